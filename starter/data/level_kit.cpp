// Level-writing shorthands.
#include "starter/data/level_kit.h"

#include <cstdio>
#include <cstdlib>

#include "game/content/tiles.h"

namespace starter {

wallrec wall_style(int16_t tile, int8_t shading) {
  wallrec style{};
  style.tile = tile;
  style.shading = shading;
  style.repeaty = 8;
  style.aux = -1;
  return style;
}

Room room(std::vector<Point> outline, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t ceiling_tile,
          int16_t wall_tile, int8_t shading) {
  Room r;
  r.outline = std::move(outline);
  r.sector.floorheight = floor;
  r.sector.ceilheight = ceiling;
  r.sector.floortile = floor_tile;
  r.sector.ceiltile = ceiling_tile;
  r.sector.floorshading = shading;
  r.sector.ceilshading = shading;
  r.sector.aux = -1;
  r.wall = wall_style(wall_tile, shading);
  return r;
}

Room& sky(Room& r, int16_t sky_tile) {
  r.sector.ceilflags |= plane_flag::sky;
  r.sector.ceiltile = sky_tile;
  return r;
}

Thing thing(int16_t tile, int32_t x, int32_t y, int16_t angle, int16_t status) {
  Thing t;
  t.sprite.x = x;
  t.sprite.y = y;
  t.sprite.tile = tile;
  t.sprite.angle = angle;
  t.sprite.status = status;
  t.sprite.scalex = 64;
  t.sprite.scaley = 64;
  t.sprite.clipdist = 32;
  t.sprite.parent = -1;
  t.sprite.aux = -1;
  return t;
}

void add_start_spots(MapPlan& plan, Point first, Point step, int16_t angle) {
  for (int16_t game_type = 0; game_type < 2; ++game_type)
    for (int32_t i = 0; i < 15; ++i) {
      // The cooperative row lies beside the deathmatch row, one step across.
      const Point at{first.x + step.x * i - step.y * game_type, first.y + step.y * i + step.x * game_type};
      Thing spot = thing(tile::player, at.x, at.y, angle);
      spot.sprite.lotag = game_type;  // 0 for deathmatch, 1 for cooperative games
      spot.sprite.scalex = spot.sprite.scaley = 42;
      spot.sprite.cstat = sprite_flag::invisible;
      plan.things.push_back(spot);
    }
}

std::vector<uint8_t> built_map_file(const char* name, const MapPlan& plan) {
  const BuildResult result = build_map(plan);
  if (!result.map) {
    std::fprintf(stderr, "The map %s cannot be built: %s\n", name, result.error.c_str());
    std::exit(1);
  }
  return map_file_bytes(*result.map);
}

}  // namespace starter
