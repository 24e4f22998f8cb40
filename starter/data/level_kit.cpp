// Level-writing shorthands.
#include "starter/data/level_kit.h"

#include <cstdio>
#include <cstdlib>

#include "game/content/tiles.h"

namespace starter {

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
