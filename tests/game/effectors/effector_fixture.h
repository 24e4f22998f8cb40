// A small world for effector tests: boxes of sectors, effectors set up as the spawn does, one player.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine_hooks.h"
#include "engine/world/world_fixture.h"
#include "game/actors/actor_record.h"
#include "game/actors/freed_sprites.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/effectors/effector_spawn.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/sectors/level_tables.h"
#include "support/scoped_call.h"
#include "transport/player_list.h"

class EffectorWorld : public ::testing::Test {
 protected:
  // The game's own report of freed sprites, as start-up installs it.
  const ScopedCall<decltype(report_sprite_freed)> reporting{report_sprite_freed, forget_freed_sprite};

  void SetUp() override {
    world_fixture::clear_world();
    fill_sine_table();
    initsqrttables();
    initreciptable();
    actors.fill({});
    players.fill({});
    tickinputs.fill({});
    interp_count = 0;
    mover_wall_count = 0;
    cycling_count = 0;
    quake_timer = 0;
    tickrandom = 0;
    randstate = 17;
    demomode = 0;
    set_player_list(1, 0);
    viewedplayer = 0;
    players[0].sprite = -1;
    players[0].sector = -1;
  }

  // A tile-1 effector of a kind and channel, set up as the spawn does.
  static int16_t add_effector(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t kind, int16_t channel,
                              int16_t angle = 0) {
    const int16_t e = place_effector(sector, x, y, z, kind, channel, angle);
    set_up_effector(e);
    return e;
  }

  // The same, left for a later set-up (partners placed afterwards).
  static int16_t place_effector(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t kind, int16_t channel,
                                int16_t angle = 0) {
    const int16_t e = world_fixture::add_sprite(sector, x, y, z, 0, control_tile::effector);
    sprites[e].lotag = kind;
    sprites[e].hitag = channel;
    sprites[e].angle = angle;
    return e;
  }

  static int16_t add_locator(int16_t sector, int32_t x, int32_t y, int16_t number, int16_t hitag = 0) {
    const int16_t l = world_fixture::add_sprite(sector, x, y, 0, 0, control_tile::locator);
    sprites[l].lotag = number;
    sprites[l].hitag = hitag;
    switchspritestatus(l, status::locators);
    return l;
  }

  // Player 0 standing on the floor of a sector, with a body sprite.
  static void place_player(int16_t sector, int32_t x, int32_t y) {
    playerrec& p = players[0];
    const int16_t body = world_fixture::add_sprite(sector, x, y, sectors[sector].floorheight, 0, 1405);
    switchspritestatus(body, status::player_sprites);
    sprites[body].aux = 100;
    sprites[body].vely = 0;
    p.sprite = body;
    p.sector = sector;
    p.eyex = p.preveyex = p.stridex = x;
    p.eyey = p.preveyey = p.stridey = y;
    p.eyez = p.preveyez = sectors[sector].floorheight - 9728;
    p.floorunder = sectors[sector].floorheight;
    p.grounded = 1;
  }

  static void run_ticks(int32_t count) {
    for (int32_t i = 0; i < count; ++i) tick_effectors();
  }

  static bool on_list(int16_t sprite, int16_t list) { return sprite_in_use(sprite) && sprites[sprite].status == list; }
};
