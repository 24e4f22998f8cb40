// The game's side of the engine's freed-sprite report.
#include "game/actors/freed_sprites.h"

#include <algorithm>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/script/tables.h"

namespace {

void forget_prey(int16_t list, int16_t sprite) {
  walk_status_list(list, [sprite](int16_t i) {
    std::array<int32_t, 6>& work = actors[i].work;
    if (work[5] == sprite && tile::is_clinging_creature(sprites[i].tile)) work[5] = -1;
  });
}

// A crane's load lets go; a crane whose chain is gone has no points left and stays idle.
void forget_crane_load(int16_t sprite) {
  walk_status_list(status::fixtures, [sprite](int16_t i) {
    spriterec& crane = sprites[i];
    if (!tile::is_crane(crane.tile)) return;
    if (crane.parent == sprite) crane.parent = -1;
    const int32_t k = actors[i].work[4];
    if (k >= 0 && k + 2 < max_mover_walls && mover_wall_dy[k + 2] == sprite) mover_wall_dy[k + 2] = -1;
  });
}

void forget_in_players(int16_t sprite) {
  for (playerrec& p : players) {
    if (p.clinger == sprite) p.clinger = -1;
    if (p.cranesprite == sprite) p.cranesprite = -1;
    if (p.decoysprite == sprite) p.decoysprite = -1;
    if (p.wadermarker == sprite) p.wadermarker = -1;
  }
}

}  // namespace

void forget_freed_sprite(int16_t sprite) {
  if (!valid_sprite(sprite)) return;
  const auto used = static_cast<std::ptrdiff_t>(std::clamp<int32_t>(debris_queue_size, 0, debris_queue.size()));
  std::replace(debris_queue.begin(), debris_queue.begin() + used, sprite, static_cast<int16_t>(-1));
  // Whatever the freed sprite's tile now is: prey may have turned into something else before it was freed.
  forget_prey(status::actors, sprite);
  forget_prey(status::dormant, sprite);
  forget_crane_load(sprite);
  forget_in_players(sprite);
}
