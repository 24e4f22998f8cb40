// The mover of the active actors: scripted actors and the kinds whose behaviour is built in.
#include <array>

#include "engine/files/tiles.h"
#include "game/actors/actor_record.h"
#include "game/actors/built_in_actors.h"
#include "game/actors/movers.h"
#include "game/actors/status_walk.h"
#include "game/content/kinds.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/script/interpreter.h"

namespace {

// Ticks the sprites on the actors' status list through a table of movers indexed by tile. Tiles
// without a built-in mover go to tick_generic_actor, which runs the actor's script with the
// nearest player and its distance unless the freeze holds it.
void run_script(int16_t index) {
  int32_t distance = 0x7FFFFFFF;
  const int16_t player = nearestplayer(index, &distance);
  run_actor_script(index, player, distance);
}

}  // namespace

// Applies only to enemies with fewer than two players. Hidden mode stops the script, while solid
// mode sets the flags and lets it run.
bool held_by_freeze(int16_t index) {
  spriterec& sprite = sprites[index];
  if (gameplayers >= 2 || !isenemysprite(&sprite)) return false;
  switch (actorshowmode) {
    case actor_show::hidden:
      // Replaces the whole flag word, so flips and alignment are lost too.
      sprite.cstat = sprite_flag::invisible;
      return true;
    case actor_show::solid:
      sprite.cstat = sprite_flag::blocking;
      return false;
    default:
      return false;
  }
}

void tick_generic_actor(int16_t index) {
  if (!held_by_freeze(index)) run_script(index);
}

namespace {

// Every tile's mover: its built-in behaviour, or the script's.
const std::array<ActorMover, max_tiles> actor_movers = [] {
  std::array<ActorMover, max_tiles> table{};
  for (int32_t tile = 0; tile < max_tiles; ++tile) {
    const ActorMover built_in = built_in_actor_mover(static_cast<int16_t>(tile));
    // The fallback leaves no null entry, so tick_actors can call without a test.
    table[tile] = built_in ? built_in : tick_generic_actor;
  }
  return table;
}();

}  // namespace

void tick_actors() {
  walk_status_list(status::actors, [](int16_t index) {
    spriterec& sprite = sprites[index];
    if (sprite.scalex == 0 || !valid_sector(sprite.sector)) {
      freesprite(index);
      return;
    }
    // Must precede the mover, which may change the position.
    remember_position(index);
    // A tile number outside the table uses tile 0's mover.
    actor_movers[valid_tile(sprite.tile) ? sprite.tile : 0](index);
  });
}
