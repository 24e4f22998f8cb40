// Handles to animated world values.
#include "engine/world/world_value.h"

namespace {
// Turns a handle's number into a record and field by dividing by the record size. world_value_ref
// does no checking of its own, so a handle from outside must pass valid_worldvalue first.
constexpr int32_t sector_size = sizeof(sectorrec);
constexpr int32_t wall_size = sizeof(wallrec);
}  // namespace

bool valid_worldvalue(worldvalue value) {
  if (value >= 0 && value < wall_values_base) {
    // Handle 88 is 2 x 40 + 8, the floor height of sector 2.
    const int32_t field = value % sector_size;
    return field == offsetof(sectorrec, floorheight) || field == offsetof(sectorrec, ceilheight);
  }
  if (value >= wall_values_base && value < world_values_end) {
    const int32_t field = (value - wall_values_base) % wall_size;
    return field == offsetof(wallrec, x) || field == offsetof(wallrec, y);
  }
  return false;
}

int32_t& world_value_ref(worldvalue value) {
  if (value < wall_values_base) {
    sectorrec& sector = sectors[value / sector_size];
    return value % sector_size == offsetof(sectorrec, floorheight) ? sector.floorheight : sector.ceilheight;
  }
  // Handle 41060 leaves 100, which is 3 x 32 + 4: the y of wall 3.
  const int32_t offset = value - wall_values_base;
  wallrec& wall = walls[offset / wall_size];
  return offset % wall_size == offsetof(wallrec, x) ? wall.x : wall.y;
}
