// Small maps for the player's tick.
#include "player_world.h"

#include <gtest/gtest.h>

#include "engine/files/tiles.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "support/trig_tables.h"
#include "transport/player_list.h"

namespace player_world {

void load(const starter::MapPlan& plan) {
  fill_sine_table();
  initsqrttables();
  const starter::BuildResult built = starter::build_map(plan);
  // A failed build stops load here, before any world record has been changed.
  ASSERT_TRUE(built.map) << built.error;
  // The copies below overwrite only as many records as the new map has, so the arrays are emptied
  // first; a larger map from an earlier test would otherwise show through behind it.
  sectors.fill({});
  walls.fill({});
  sprites.fill({});
  std::copy(built.map->sectors.begin(), built.map->sectors.end(), sectors.begin());
  std::copy(built.map->walls.begin(), built.map->walls.end(), walls.begin());
  mapsectorcount = static_cast<int16_t>(built.map->sectors.size());
  mapwallcount = static_cast<int16_t>(built.map->walls.size());
  // Only sectors and walls come from the plan. The sprite lists start empty, and the tests place
  // their sprites with allocsprite.
  resetspritelists();
  actors.fill({});
  // The player's body reaches above its eye, so that its own top is never the floor it stands on.
  tilewidth[tile::player] = 32;
  tileheight[tile::player] = 72;
  // Friction of 49152 is three quarters of 65536, the share of its speed a walking player keeps
  // from tick to tick.
  player_friction = 49152;
  gravity = 176;
  full_health = 100;
  tickrate = 120;
  ticksperframe = 26;
  gameplayers = 1;
  netplayercount = 1;
  myconnectindex = 0;
  viewedplayer = 0;
  // The player list holds player 0 alone: it is the head, and -1 ends the list.
  playerlisthead = 0;
  playerlistnext.fill(-1);
  passwalls = 0;
  pausemode = pause_mode::running;
  // A fixed seed makes the random numbers the same in each test, whatever ran before it.
  randstate = 1;
  tickinputs.fill({});
}

starter::Room room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling) {
  starter::Room r;
  r.outline = starter::rectangle(x0, y0, x1, y1);
  r.sector.floorheight = floor;
  // The ceiling is given relative to the floor: floor 1024 with -32768 puts it at -31744.
  r.sector.ceilheight = floor + ceiling;
  return r;
}

starter::Room furnished_room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling,
                             int16_t floor_tile, int16_t ceiling_tile, int16_t wall_tile, int16_t lotag) {
  starter::Room r =
      starter::room(starter::rectangle(x0, y0, x1, y1), floor, ceiling, floor_tile, ceiling_tile, wall_tile);
  r.sector.lotag = lotag;
  return r;
}

playerrec& stand_player(int32_t x, int32_t y, int16_t angle) {
  int16_t sector = 0;
  // findsector takes the sector to start from and writes its answer back into the same variable. A
  // point outside the map fails the check below.
  findsector(x, y, &sector);
  EXPECT_GE(sector, 0);
  const int16_t s = allocsprite(sector, 10);
  spriterec& body = sprites[s];
  body.x = x;
  body.y = y;
  body.z = floorheightat(sector, x, y);
  body.tile = tile::player;
  body.scalex = body.scaley = 42;
  body.cstat = 257;
  body.aux = 100;
  body.vely = 0;
  playerrec& p = players[0];
  // Clearing the whole record drops latches, timers and speeds left by an earlier test. The lines
  // after it set what must not be zero.
  p = {};
  p.sprite = s;
  p.sector = sector;
  // The eye, its previous place and the stride's start agree, so the first tick sees no movement
  // that did not happen.
  p.eyex = p.preveyex = p.stridex = x;
  p.eyey = p.preveyey = p.stridey = y;
  p.eyez = p.preveyez = body.z - 40 * 256;
  p.angle = p.prevangle = angle;
  p.horizon = 100;
  p.grounded = 1;
  p.prevhealth = 100;
  // These fields hold indices, and 0 is a valid one, so "none" has to be written as -1 after the
  // clearing.
  p.remoteview = p.cranesprite = p.kicktarget = p.decoysprite = p.wadermarker = -1;
  p.prevweapon = p.cardsprite = -1;
  p.breath = 390;
  p.mode = player_mode::in_game;
  return p;
}

playerrec& stand_in_square_room(int32_t size, int32_t x, int32_t y, int32_t ceiling) {
  starter::MapPlan plan;
  plan.rooms.push_back(room(0, 0, size, size, 0, ceiling));
  plan.start = {x, y};
  load(plan);
  return stand_player(x, y);
}

void load_hall_beside(const starter::Room& beside) {
  starter::MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms.push_back(room(0, 0, 4096, 4096, 0, -16384));
  plan.rooms.push_back(beside);
  plan.start = {2048, 2048};
  load(plan);
}

inputrec with(uint32_t actions, int16_t movex, int16_t movey, int8_t turn) {
  // Fields that are not passed in, such as the pitch, stay zero.
  inputrec in{};
  in.actions = actions;
  in.movex = movex;
  in.movey = movey;
  in.turn = turn;
  return in;
}

void run(int32_t ticks, const inputrec& input) {
  for (int32_t i = 0; i < ticks; ++i) {
    // The input is written again before each tick, so each one starts from the same keys whatever
    // the tick before did to the record. Only the player's tick runs here; other actors stand
    // still.
    tickinputs[0] = input;
    playertick(0);
  }
}

// Health lives in the body sprite's aux, not in the player's record. The reference lets a test set
// it as well as read it, and each call looks up the current body of player 0.
int16_t& health() { return sprites[players[0].sprite].aux; }

}  // namespace player_world
