// The effectors' machines tick by tick: doors, the quake, planes, the wave floor, trains that lose their
// track, and the walk that survives an effector freeing itself.
#include <cstring>

#include "effector_fixture.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/status_walk.h"
#include "game/players/player_record.h"
#include "support/output_capture.h"
#include "support/program_exit.h"

using namespace world_fixture;

TEST_F(EffectorWorld, SlidingSectorSlidesHalfATileAtDefaultSpeed) {
  const int16_t s = add_box(0, 0, 1024, 512);
  sectors[s].aux = 256;
  const int16_t door = add_effector(s, 512, 256, 0, effector::sliding_sector, 0, 0);
  actors[door].work[4] = 1;
  run_ticks(40);
  EXPECT_EQ(actors[door].work[4], 0);
  EXPECT_EQ(sprites[door].x, 512 + 32 * 16);
  EXPECT_EQ(walls[sectors[s].firstwall].x, 512);
  EXPECT_EQ(walls[sectors[s].firstwall + 1].x, 1024 + 512);
}

TEST_F(EffectorWorld, SwingingDoorTurnsAQuarterInEightTicks) {
  const int16_t s = add_box(0, 0, 1024, 128);
  sectors[s].aux = 256;
  const int16_t door = add_effector(s, 0, 0, 0, effector::swinging_door, 0, 0);
  EXPECT_EQ(actors[door].work[3], -2);
  actors[door].work[4] = 1;  // opened: the step's sign flips
  actors[door].work[3] = 2;
  run_ticks(1);
  EXPECT_EQ(actors[door].work[2], 64);
  run_ticks(7);
  EXPECT_EQ(actors[door].work[4], 0);
  EXPECT_EQ(actors[door].work[2], 512);
  const wallrec& far = walls[sectors[s].firstwall + 1];  // (1024, 0) turned a quarter about the hinge
  EXPECT_EQ(far.x, 0);
  EXPECT_EQ(far.y, 1024);
  run_ticks(3);
  EXPECT_EQ(actors[door].work[2], 512);  // idle until the next start
}

TEST_F(EffectorWorld, EarthquakeShakesAndSwaysItsSectorThenEnds) {
  const int16_t s = add_box(0, 0, 4096, 4096);
  const int16_t quake = add_effector(s, 2048, 2048, 0, effector::earthquake, 0, 0);
  const int16_t crate = add_sprite(s, 1000, 1000, 8192, 0, 100);
  actors[quake].work[0] = 1;
  std::vector<int32_t> shakes;
  for (int32_t tick = 1; tick <= 100 && sprite_in_use(quake); ++tick) {
    quake_timer = 0;
    tick_effectors();
    if (quake_timer == 48) shakes.push_back(actors[quake].work[0]);
  }
  EXPECT_EQ(shakes, (std::vector<int32_t>{8, 40, 72}));
  EXPECT_FALSE(sprite_in_use(quake));
  EXPECT_EQ(sprites[crate].x, 1000 + 95 * 3);
  EXPECT_EQ(walls[sectors[s].firstwall].x, 95 * 3);
}

TEST_F(EffectorWorld, AnEffectorThatFreesItselfDoesNotStopTheWalk) {
  const int16_t s = add_box(0, 0, 512, 512, -8192, 8192);
  sectors[s].aux = 1024;
  const int16_t wave = add_effector(s, 0, 0, 4096, effector::wave_floor, 0, 0);
  const int16_t step = add_effector(s, 0, 0, 8000, effector::stepping_plane, 0, 0);
  ASSERT_EQ(statusspritehead[status::effectors], step);
  actors[step].work[0] = 1;
  sprites[wave].vely = 0;
  run_ticks(1);
  EXPECT_FALSE(sprite_in_use(step));
  EXPECT_EQ(sectors[s].floorheight, 4096);  // the wave still ran after the step ended
  EXPECT_EQ(sprites[wave].hitag, 64);
}

TEST_F(EffectorWorld, WaveFloorsOfFourWallsTiltTowardTheirThirdWallsNeighbour) {
  const int16_t wave = add_box(0, 0, 1024, 1024, -8192, 0);
  add_box(0, 1024, 1024, 2048, -8192, 4096);  // beyond the third wall, from (1024,1024)
  link_portals();
  add_effector(wave, 512, 512, 0, effector::wave_floor, 0, 0);
  const int16_t lone = add_box(4096, 0, 5120, 1024, -8192, 0);
  add_effector(lone, 4600, 500, 0, effector::wave_floor, 0, 0);
  run_ticks(1);
  EXPECT_NE(sectors[wave].floorslope, 0);
  EXPECT_EQ(sectors[lone].floorslope, 0);  // its third wall has no other side
}

TEST_F(EffectorWorld, DroppingPlaneStopsAtItsGoalEvenWithALongStep) {
  const int16_t s = add_box(0, 0, 512, 512, -8192, 8192);
  sectors[s].aux = 0;
  const int16_t drop = add_effector(s, 0, 0, 5000, effector::dropping_plane, 0, 0);
  sprites[drop].vely = 256;  // 4096 a tick: it can jump across the stopping band
  actors[drop].work[0] = 1;
  run_ticks(3);
  EXPECT_EQ(sectors[s].floorheight, 5000);
  EXPECT_FALSE(sprite_in_use(drop));
}

TEST_F(EffectorWorld, SubwayWithoutLocatorsEndsTheProgramInItsFirstTick) {
  const int16_t car = add_box(0, 0, 1024, 1024);
  add_box(1024, 0, 2048, 1024);
  link_portals();
  add_effector(car, 512, 512, 0, effector::subway_engine, 3, 0);
  OutputCapture output;
  EXPECT_NE(exit_status_of([] { tick_effectors(); }), -1);
  EXPECT_TRUE(output.contains("Could not find any locators for SE# 6 and 14 with a hitag of 3.\n"));
}

TEST_F(EffectorWorld, SubwayEngineBrakesHaltsAndSpeedsUpOverAStop) {
  const int16_t car = add_box(0, 0, 1024, 1024);
  const int16_t track = add_box(1024, 0, 2048, 1024);
  link_portals();
  sectors[car].aux = 64;
  const int16_t engine = add_effector(car, 512, 512, 0, effector::subway_engine, 0, 0);
  add_locator(track, 100000, 512, 0);
  actors[engine].work[4] = 64;  // a stop starts
  sprites[engine].velx = 64;
  std::vector<int32_t> speeds;
  for (int32_t i = 0; i < 42; ++i) {
    run_ticks(1);
    speeds.push_back(sprites[engine].velx);
  }
  EXPECT_EQ(speeds[0], 62);
  EXPECT_EQ(speeds[7], 48);  // eight ticks of braking
  EXPECT_EQ(speeds[8], 0);   // halted while the count is 32..55
  EXPECT_EQ(speeds[31], 0);
  EXPECT_EQ(speeds[32], 2);  // below 32 it speeds up again
  EXPECT_EQ(speeds[39], 16);
  EXPECT_EQ(speeds[40], 64);  // full speed once the count falls below 24
  EXPECT_EQ(actors[engine].work[4], 0);
}

TEST_F(EffectorWorld, FlickeringLightOfABrokenChannelStillFlickers) {
  const int16_t s = add_box(0, 0, 512, 512);
  sectors[s].floorshading = 20;
  const int16_t light = add_effector(s, 1, 1, 0, effector::flickering_light, -1, 0);
  sprites[light].shading = 2;
  tickrandom = 3;  // below 4: a flash
  run_ticks(1);
  EXPECT_EQ(sectors[s].floorshading, 5);
  tickrandom = 9;
  run_ticks(1);
  EXPECT_EQ(sectors[s].floorshading, 20);
}

TEST_F(EffectorWorld, DoorShadesHoldBetweenTheirLimitsLightFirst) {
  const int16_t s = add_box(0, 0, 512, 512);
  sectors[s].floorshading = 10;
  sectors[s].ceilshading = 10;
  const int16_t shade = add_effector(s, 1, 1, 0, effector::door_shade, 0, 0);
  sprites[shade].shading = 12;  // a light limit darker than the dark one: the dark one wins
  actors[shade].work[4] = 1;    // started by an exploding fixture: eight ticks of fading
  run_ticks(1);
  EXPECT_EQ(sectors[s].floorshading, 10);
  run_ticks(8);
  EXPECT_FALSE(sprite_in_use(shade));
}

TEST_F(EffectorWorld, RotatingSectorWaitsForItsPivotAndEndsWithTheCollapse) {
  const int16_t s = add_box(0, 0, 1024, 1024, -8192, 8192);
  sectors[s].aux = 256;  // turns 32 a tick
  const int16_t pivot = add_effector(s, 512, 512, 0, effector::pivot, 4, 0);
  const int16_t turning = add_effector(s, 512, 512, 0, effector::rotating_sector, 4, 512);
  const int16_t collapse = add_effector(s, 600, 600, 0, effector::ceiling_collapse, 4, 0);
  run_ticks(1);                         // the rotation runs before the pivot's first tick holds it
  EXPECT_EQ(actors[pivot].work[0], 0);  // held by the collapse of its channel
  const wallrec held = walls[sectors[s].firstwall];
  run_ticks(3);
  EXPECT_EQ(actors[turning].work[2], 32);
  EXPECT_EQ(walls[sectors[s].firstwall].x, held.x);
  actors[pivot].work[0] = 1;
  run_ticks(15);
  EXPECT_EQ(actors[turning].work[2], 16 * 32);
  EXPECT_NEAR(walls[sectors[s].firstwall].x, 1024, 1);  // a quarter turn about the centre
  EXPECT_NEAR(walls[sectors[s].firstwall].y, 0, 1);
  actors[collapse].work[0] = 1;
  sprites[collapse].vely = 8192;
  run_ticks(4);
  EXPECT_FALSE(sprite_in_use(collapse));
  EXPECT_EQ(actors[pivot].work[0], 2);
  run_ticks(1);
  EXPECT_FALSE(sprite_in_use(turning));
}

TEST_F(EffectorWorld, ConveyorPushesOnlyWhatRestsOnItsFloor) {
  const int16_t s = add_box(0, 0, 4096, 4096, -8192, 8192);
  sectors[s].aux = 256;
  add_effector(s, 100, 100, 0, effector::conveyor, 0, 0);
  struct row {
    int32_t z;
    int16_t velz;
    int32_t moved;
  };
  const row rows[] = {{8192, 0, 4}, {8192 - 4096, 0, 0}, {8192, -10, 0}};
  std::vector<int16_t> crates;
  for (const row& r : rows) {
    const int16_t c = add_sprite(s, 2000, 2000, r.z, 0, 100);
    sprites[c].velz = r.velz;
    actors[c].floor_below = 8192;
    crates.push_back(c);
  }
  place_player(s, 1000, 1000);
  run_ticks(1);
  for (size_t i = 0; i < crates.size(); ++i) EXPECT_EQ(sprites[crates[i]].x, 2000 + rows[i].moved) << i;
  EXPECT_EQ(floorpushx, (256 * 16384 >> 18) * 8);
  EXPECT_EQ(floorpushy, 0);
  players[0].sector = -1;
  run_ticks(1);
  EXPECT_EQ(floorpushx, 0);  // cleared every tick
}

TEST_F(EffectorWorld, BlastOpeningRestoresItsHeightsAndThrowsDebrisInItsFourthTick) {
  const int16_t s = add_box(0, 0, 1024, 1024, -8192, 8192);
  sectors[s].aux = 8;  // steps of 256
  const int16_t blast = add_effector(s, 512, 512, 0, effector::blast_opening, 1, 0);
  actors[blast].work[2] = 1;
  run_ticks(1);
  EXPECT_EQ(sectors[s].ceilheight, -8192);  // at once
  EXPECT_EQ(sectors[s].floorheight, 256);   // in steps
  auto pieces = [] {
    int32_t n = 0;
    walk_status_list(status::effects, [&](int16_t) { ++n; });
    return n;
  };
  run_ticks(1);
  EXPECT_EQ(pieces(), 0);
  run_ticks(1);
  EXPECT_EQ(pieces(), 7);
  run_ticks(300);
  EXPECT_FALSE(sprite_in_use(blast));
  EXPECT_EQ(sectors[s].floorheight, 8192);
}

// With no locator yet, the turret counts the locators from 0 up and makes for the one nearest the player.
TEST_F(EffectorWorld, FlyingTurretMakesForTheLocatorNearestThePlayer) {
  const int16_t turret_sector = add_box(0, 0, 1024, 1024);
  const int16_t hall = add_box(1024, 0, 30000, 1024);
  link_portals();
  const int16_t turret = add_effector(turret_sector, 512, 512, 0, effector::flying_turret, 0, 0);
  actors[turret].hit_damage = -1;  // unhurt: a hit would make its attacker what it makes for
  add_locator(hall, 2000, 512, 0);
  const int16_t nearest = add_locator(hall, 28000, 512, 1);
  add_locator(hall, 15000, 512, 2);
  place_player(hall, 29000, 512);  // out of its range of fire
  run_ticks(1);
  EXPECT_EQ(sprites[turret].parent, nearest);
  EXPECT_EQ(actors[turret].work[4], 3);  // the first number that names no locator
  EXPECT_EQ(sprites[turret].velx, 256);
}
