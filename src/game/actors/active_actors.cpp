// The mover of the active actors: scripted actors and the kinds whose behaviour is built in.
#include <array>

#include "engine/files/tiles.h"
#include "game/actors/actor_record.h"
#include "game/actors/built_in_actors.h"
#include "game/actors/movers.h"
#include "game/actors/status_walk.h"
#include "game/content/kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/script/actor_movement.h"
#include "game/script/interpreter.h"

namespace {

void run_script(int16_t index) {
  int32_t distance = 0x7FFFFFFF;
  const int16_t player = nearestplayer(index, &distance);
  run_actor_script(index, player, distance);
}

}  // namespace

bool held_by_freeze(int16_t index) {
  spriterec& sprite = sprites[index];
  if (gameplayers >= 2 || !isenemysprite(&sprite)) return false;
  switch (actorshowmode) {
    case actor_show::hidden:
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

void stand_still(int16_t) {}

// A column of flame stretches from the floor to the ceiling above it.
void tick_flame_column(int16_t index) {
  probe_floor_ceiling(index);
  spriterec& sprite = sprites[index];
  const actorrec& record = actors[index];
  int32_t height = (record.floor_below - record.ceiling_above) >> 9;
  if (height > 255) height = 255;
  int32_t width = 25 - (height >> 1);
  if (width < 8) width = 8;
  if (width > 48) width = 48;
  sprite.scaley = static_cast<uint8_t>(height);
  sprite.scalex = static_cast<uint8_t>(width);
  sprite.z = record.floor_below;
}

struct ActorKind {
  int16_t tile;
  ActorMover tick;
};

constexpr ActorKind built_in_actors[] = {
    {tile::spent_machine, stand_still},
    {tile::spent_machine_2, stand_still},
    {tile::flame_column, tick_flame_column},
    {tile::flame_column_tall, tick_flame_column},
};

const std::array<ActorMover, max_tiles> actor_movers = [] {
  std::array<ActorMover, max_tiles> table{};
  for (int32_t tile = 0; tile < max_tiles; ++tile) {
    const ActorMover built_in = built_in_actor_mover(static_cast<int16_t>(tile));
    table[tile] = built_in ? built_in : tick_generic_actor;
  }
  for (const ActorKind& kind : built_in_actors) table[kind.tick ? kind.tile : 0] = kind.tick;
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
    remember_position(index);
    actor_movers[valid_tile(sprite.tile) ? sprite.tile : 0](index);
  });
}
