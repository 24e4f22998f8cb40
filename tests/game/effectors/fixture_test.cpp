// Fixtures: chains of charges that count down and go off with their channel's effectors, master switches that
// start their sector's machines, touch plates that sink under a player.
#include "effector_fixture.h"
#include "game/content/tiles.h"

using namespace world_fixture;

class Fixtures : public EffectorWorld {
 protected:
  static int16_t add_fixture(int16_t sector, int16_t tile, int16_t lotag, int16_t hitag) {
    const int16_t f = add_sprite(sector, 512, 512, sectors[sector].floorheight, 0, tile);
    sprites[f].lotag = lotag;
    sprites[f].hitag = hitag;
    switchspritestatus(f, status::fixtures);
    actors[f].hit_damage = -1;  // no pending hit
    return f;
  }
};

TEST_F(Fixtures, CountingChargeBurnsItsFuseAndStartsItsChannel) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  const int16_t opening = add_effector(s, 100, 100, 0, effector::blast_opening, 7, 0);
  const int16_t charge = add_fixture(s, 1079, 6, 7);
  sprites[charge].shading = -32;
  tick_fixtures();
  EXPECT_EQ(sprites[charge].lotag, 3);
  tick_fixtures();
  EXPECT_EQ(sprites[charge].lotag, -99);  // counted out
  tick_fixtures();
  EXPECT_EQ(sprites[charge].shading, -33);  // the fuse burns
  for (int32_t i = 0; i < 2; ++i) tick_fixtures();
  EXPECT_TRUE(sprite_in_use(charge));
  tick_fixtures();  // every third tick of the fuse: it goes off
  EXPECT_FALSE(sprite_in_use(charge));
  EXPECT_EQ(actors[opening].work[2], 1);
  EXPECT_EQ(quake_timer, 16);
}

TEST_F(Fixtures, TimedChargeStepsItsPicturesBeforeGoingOff) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  const int16_t charge = add_fixture(s, 1247, 0, 0);
  sprites[charge].shading = -33;
  std::vector<int16_t> tiles;
  for (int32_t i = 0; i < 9 && sprite_in_use(charge); ++i) {
    tick_fixtures();
    if (sprite_in_use(charge)) tiles.push_back(sprites[charge].tile);
  }
  EXPECT_EQ(tiles, (std::vector<int16_t>{tile::timed_charge, tile::timed_charge, tile::timed_charge + 1,
                                         tile::timed_charge + 1, tile::timed_charge + 1, tile::timed_charge_last,
                                         tile::timed_charge_last, tile::timed_charge_last}));
  EXPECT_FALSE(sprite_in_use(charge));
}

TEST_F(Fixtures, ArmedMasterSwitchStartsItsSectorsMachinesAndGoes) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  const int16_t quake = add_effector(s, 100, 100, 0, effector::earthquake, 0, 0);
  const int16_t light = add_effector(s, 100, 100, 0, effector::shot_out_light, 0, 0);
  const int16_t master = add_fixture(s, 8, 1, 2);
  tick_fixtures();
  EXPECT_EQ(sprites[master].hitag, 2);  // not armed
  sprites[master].vely = 1;
  tick_fixtures();
  EXPECT_TRUE(sprite_in_use(master));
  tick_fixtures();
  EXPECT_FALSE(sprite_in_use(master));
  EXPECT_EQ(actors[quake].work[0], 1);
  EXPECT_EQ(actors[light].work[4], 1);
}

TEST_F(Fixtures, TouchPlateSinksUnderAGroundedPlayerOnce) {
  const int16_t s = add_box(0, 0, 1024, 1024, -8192, 8192);
  sectors[s].aux = 512;
  const int16_t plate = add_fixture(s, 3, 4, 0);
  actors[plate].work[2] = 9216;  // the low floor
  place_player(s, 500, 500);
  tick_fixtures();
  EXPECT_EQ(actors[plate].work[1], 1);
  EXPECT_EQ(actors[plate].work[3], 1);
  tick_fixtures();
  EXPECT_EQ(sectors[s].floorheight, 8704);
  EXPECT_EQ(players[0].eyez, 8192 - 9728 + 512);
  tick_fixtures();
  EXPECT_EQ(sectors[s].floorheight, 9216);
  EXPECT_EQ(actors[plate].work[1], 0);
  tick_fixtures();  // still pressed: no new stroke
  EXPECT_EQ(actors[plate].work[1], 0);
}

TEST_F(Fixtures, LightShaftStretchesFromFloorToCeiling) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  const int16_t f = add_fixture(s, 160, 0, 0);
  tick_fixtures();
  EXPECT_EQ(sprites[f].scalex, 16);  // the light shaft stretches from floor to ceiling
  EXPECT_EQ(sprites[f].scaley, (16384 >> 9) + 4);
}

TEST_F(Fixtures, CraneWithoutItsChainStaysIdleAndOneWithItGoesForItsLoad) {
  const int16_t s = add_box(0, 0, 4096, 4096, -16384, 8192);
  const int16_t crane = add_fixture(s, 1222, 0, 0);
  sprites[crane].z = -12000;
  actors[crane].work[1] = s;
  actors[crane].work[4] = 0;
  mover_wall_dy[2] = -1;  // no chain partner was found at spawn
  tick_fixtures();
  EXPECT_EQ(actors[crane].work[0], 0);

  const int16_t chain = add_sprite(s, 0, 0, 0, 0, 1221);  // hangs from the crane, on no mover's list
  mover_wall_dx[0] = 3000;                                // drop spot
  mover_wall_dy[0] = 3000;
  mover_wall_dx[1] = 512;  // pickup spot
  mover_wall_dy[1] = 1024;
  mover_wall_dx[2] = -13000;  // top height
  mover_wall_dy[2] = chain;
  const int16_t box = add_fixture(s, 1232, 0, 0);
  tick_fixtures();
  EXPECT_EQ(actors[crane].work[0], 1);
  EXPECT_EQ(sprites[box].x, 512);  // the load is put on the pickup spot
  EXPECT_EQ(sprites[box].y, 1024);
  EXPECT_EQ(sprites[chain].z, sprites[crane].z - 8704);
  tick_fixtures();
  EXPECT_EQ(actors[crane].work[0], 2);  // already over the pickup sector
  for (int32_t i = 0; i < 20 && actors[crane].work[0] < 4; ++i) tick_fixtures();
  EXPECT_EQ(sprites[crane].parent, box);
}

// The crane's load and then its chain are freed, each slot taken at once by a sprite far off: the crane lets
// go of the load, then stands idle without its chain, and neither newcomer is dragged to it.
TEST_F(Fixtures, CraneLetsGoOfFreedLoadAndChain) {
  const int16_t s = add_box(0, 0, 4096, 4096, -16384, 8192);
  const int16_t crane = add_fixture(s, 1222, 0, 0);
  sprites[crane].z = -4000;
  actors[crane].work[0] = 5;  // rising with its load
  actors[crane].work[1] = s;
  actors[crane].work[4] = 0;
  const int16_t chain = add_sprite(s, 0, 0, 0, 0, 1221);
  mover_wall_dx[0] = mover_wall_dy[0] = 3000;
  mover_wall_dx[1] = mover_wall_dy[1] = 512;
  mover_wall_dx[2] = -13000;
  mover_wall_dy[2] = chain;
  const int16_t load = add_fixture(s, 1232, 0, 0);
  sprites[crane].parent = load;
  tick_fixtures();
  ASSERT_EQ(sprites[load].z, sprites[crane].z);  // carried

  freesprite(load);
  const int16_t newcomer = add_sprite(s, 3900, 3900, 8192, 0, 1232);
  ASSERT_EQ(newcomer, load);
  tick_fixtures();
  EXPECT_EQ(sprites[crane].parent, -1);
  EXPECT_EQ(sprites[newcomer].x, 3900);
  EXPECT_EQ(sprites[newcomer].z, 8192);

  freesprite(chain);
  const int16_t other = add_sprite(s, 3800, 3800, 8192, 0, 1232);
  ASSERT_EQ(other, chain);
  const int32_t z = sprites[crane].z;
  tick_fixtures();
  EXPECT_EQ(mover_wall_dy[2], -1);
  EXPECT_EQ(sprites[crane].z, z);  // idle
  EXPECT_EQ(sprites[other].z, 8192);
}

// A light that goes out without a pause stays out for the rest of the tick and comes back in the next.
TEST_F(Fixtures, FlickeringLightThatGoesOutComesBackATickLater) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  place_player(s, 700, 700);
  const int16_t light = add_fixture(s, 634, 0, 0);
  sprites[light].scalex = sprites[light].scaley = 32;
  int32_t seed = 0;
  for (;; ++seed) {  // a draw that puts the light out
    randstate = seed;
    if ((enginerand() & 8) == 0) break;
  }
  randstate = seed;
  tickrandom = 0;  // and no pause
  tick_fixtures();
  EXPECT_EQ(sprites[light].scalex, 0);
  EXPECT_EQ(sprites[light].scaley, 0);
  tick_fixtures();
  EXPECT_EQ(sprites[light].scalex, 32);
  EXPECT_EQ(sprites[light].tile, tile::shaded_flicker);
}

// A hit lights a wall mine's fuse at 16; the fuse burns one a tick from the next tick on, and the mine
// goes off as it reaches 8.
TEST_F(Fixtures, WallMineGoesOffEightTicksAfterAHit) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  constexpr int16_t plain_hit = 1000;  // of a weapon of no particular kind
  const int16_t mine = add_fixture(s, tile::wall_mine, 0, 0);
  sprites[mine].aux = 20;
  actors[mine].hit_tile = plain_hit;
  actors[mine].hit_damage = 5;
  tick_fixtures();
  EXPECT_EQ(actors[mine].work[2], 16);
  int32_t ticks = 0;
  while (sprite_in_use(mine) && ticks < 20) {
    tick_fixtures();
    ++ticks;
  }
  EXPECT_EQ(ticks, 8);
}

// A wall mine lays its beam in pieces of 1024 from itself to the wall it faces. Where a broken map gives
// the ray no wall to end on (here the west wall leads into a room far to the east), no piece is laid, where
// otherwise a piece every 1024 units of an endless ray would fill the sprite table; the mine still watches.
TEST_F(Fixtures, TripwireBeamReachesTheFacingWallAndNeverIntoNothing) {
  for (const bool broken : {false, true}) {
    world_fixture::clear_world();
    actors.fill({});
    const int16_t room = add_box(0, 0, 4096, 1024);
    const int16_t far_room = add_box(100000, 0, 104096, 1024);
    if (broken) {
      const int16_t west = world_fixture::wall_at(room, 0, 1024);
      walls[west].othersector = far_room;
      walls[west].otherwall = sectors[far_room].firstwall;
    }
    const int16_t mine = add_fixture(room, tile::wall_mine, 0, 0);
    sprites[mine].x = 3584;
    actors[mine].work[5] = 1024;  // facing west
    for (int32_t tick = 0; tick < 34; ++tick) tick_fixtures();
    int32_t pieces = 0;
    for (int16_t s = statusspritehead[status::effects]; s >= 0; s = statusspritenext[s])
      pieces += sprites[s].tile == tile::tripwire_beam;
    SCOPED_TRACE(broken ? "broken map" : "sound map");
    EXPECT_EQ(actors[mine].work[0], 33);  // armed
    EXPECT_EQ(pieces, broken ? 0 : 4);
  }
}
