// A handle to one 32-bit value of the world that the game animates: a sector's floor or ceiling height, or a
// wall point's x or y. Its number is also its saved form: a sector field is its byte offset in the sector
// array (sector x 40 + field offset); a wall field is 40960 + wall x 32 + field offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/records.h"

using worldvalue = int32_t;

inline constexpr worldvalue wall_values_base = max_sectors * static_cast<int32_t>(sizeof(sectorrec));
inline constexpr worldvalue world_values_end = wall_values_base + max_walls * static_cast<int32_t>(sizeof(wallrec));

inline constexpr worldvalue sector_floor(int32_t sector) {
  return sector * static_cast<int32_t>(sizeof(sectorrec)) + static_cast<int32_t>(offsetof(sectorrec, floorheight));
}
inline constexpr worldvalue sector_ceiling(int32_t sector) {
  return sector * static_cast<int32_t>(sizeof(sectorrec)) + static_cast<int32_t>(offsetof(sectorrec, ceilheight));
}
inline constexpr worldvalue wall_x(int32_t wall) {
  return wall_values_base + wall * static_cast<int32_t>(sizeof(wallrec)) + static_cast<int32_t>(offsetof(wallrec, x));
}
inline constexpr worldvalue wall_y(int32_t wall) {
  return wall_values_base + wall * static_cast<int32_t>(sizeof(wallrec)) + static_cast<int32_t>(offsetof(wallrec, y));
}

// True for a handle that names one of the four animated fields of an existing record (a saved game's handle
// is checked with this before use).
bool valid_worldvalue(worldvalue value);

// The value behind a valid handle.
int32_t& world_value_ref(worldvalue value);
