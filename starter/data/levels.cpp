// The levels, each a plan of rooms and things.
#include "starter/data/levels.h"

#include "game/content/tiles.h"
#include "starter/data/level_kit.h"

namespace starter {
namespace {

// Episode one, level one: a lit hall with a pillar opens north through a low doorway onto a walled yard
// under a cloudy sky, with a pool in its corner; a corridor east leads up a step into a store room.
MapPlan first_level() {
  MapPlan plan;
  Room hall = room({{0, 2048}, {0, 0}, {1024, 0}, {2048, 0}, {3072, 0}, {3072, 768}, {3072, 1280}, {3072, 2048}}, 0,
                   -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall);
  hall.holes.push_back(rectangle(1280, 768, 1792, 1280));
  Room doorway = room(rectangle(1024, -256, 2048, 0), 0, -storey + 4096, tile::metal_plate, tile::metal_plate,
                      tile::hazard_stripes, 4);
  Room yard = room({{0, -3328}, {3072, -3328}, {3072, -256}, {2048, -256}, {1024, -256}, {0, -256}}, 2048, -3 * storey,
                   tile::grass, tile::sky_clouds, tile::rock_wall, 2);
  sky(yard, tile::sky_clouds);
  yard.holes.push_back(rectangle(2048, -2560, 2816, -1280));
  Room pool =
      room(rectangle(2048, -2560, 2816, -1280), 4096, -3 * storey, tile::water, tile::sky_clouds, tile::rock_wall, 2);
  sky(pool, tile::sky_clouds);
  Room corridor = room(rectangle(3072, 768, 4096, 1280), 0, -storey + 4096, tile::metal_plate, tile::panel_wall,
                       tile::brick_wall, 6);
  Room store = room({{4096, 0}, {5120, 0}, {5120, 2048}, {4096, 2048}, {4096, 1280}, {4096, 768}}, -1024,
                    -storey - 4096, tile::planks, tile::concrete, tile::brick_wall, 8);
  plan.rooms = {hall, doorway, yard, pool, corridor, store};
  plan.start = {512, 1536};
  plan.start_z = eye_height;
  plan.start_angle = 1536;
  add_start_spots(plan, {256, -3000}, {160, 0}, 512);
  return plan;
}

}  // namespace

std::vector<ArchiveEntry> level_maps() { return {{"E1L1.MAP", built_map_file("E1L1.MAP", first_level())}}; }

}  // namespace starter
