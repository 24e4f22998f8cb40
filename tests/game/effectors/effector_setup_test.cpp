// The spawn's set-up of effectors: what each kind keeps of its sector, its partners, and the broken maps that
// end the program.

#include "effector_fixture.h"
#include "support/output_capture.h"
#include "support/program_exit.h"

using namespace world_fixture;

TEST_F(EffectorWorld, MovingSectorKeepsWallOffsetsAndGoesOnTheEffectorsList) {
  const int16_t s = add_box(0, 0, 1024, 512);
  const int16_t door = add_effector(s, 256, 128, 0, effector::sliding_sector, 0);
  EXPECT_EQ(actors[door].work[1], 0);
  EXPECT_EQ(mover_wall_count, 4);
  EXPECT_EQ(mover_wall_dx[1], 1024 - 256);
  EXPECT_EQ(mover_wall_dy[2], 512 - 128);
  EXPECT_EQ(sprites[door].status, status::effectors);
  EXPECT_TRUE(sprites[door].cstat & sprite_flag::invisible);
  EXPECT_EQ(sprites[door].scalex, 0);
  EXPECT_EQ(interp_count, 8);  // both coordinates of its four wall points
}

TEST_F(EffectorWorld, RotatingSectorFindsTheLowestPivotOfItsChannel) {
  const int16_t s = add_box(0, 0, 2048, 2048);
  place_effector(s, 100, 100, 0, effector::pivot, 7);  // another channel
  const int16_t pivot = place_effector(s, 900, 800, 0, effector::pivot, 3);
  place_effector(s, 1000, 800, 0, effector::pivot, 3);
  const int16_t turning = add_effector(s, 512, 512, 0, effector::rotating_sector, 3, 512);
  const int16_t staying = add_effector(s, 512, 512, 0, effector::rotating_sector, 3, 0);
  EXPECT_EQ(sprites[turning].parent, pivot);
  EXPECT_EQ(sprites[staying].parent, pivot);
  EXPECT_EQ(sprites[turning].x, 900);  // angle 512 moves onto the pivot before the offsets are taken
  EXPECT_EQ(mover_wall_dx[0], -900);
  EXPECT_EQ(sprites[staying].x, 512);
}

TEST_F(EffectorWorld, BrokenMapsEndTheProgramWithTheirMessages) {
  const int16_t s = add_box(0, 0, 2048, 4096);
  const int16_t lonely = place_effector(s, 1024, 2048, 0, effector::rotating_sector, 5);
  OutputCapture output;
  EXPECT_NE(exit_status_of([&] { set_up_effector(lonely); }), -1);
  EXPECT_TRUE(output.contains("Found lonely Sector Effector (lotag 0) at (1024,2048)\n"));

  const int16_t train = place_effector(s, 10, 20, 0, effector::subway_engine, 1);
  EXPECT_NE(exit_status_of([&] { set_up_effector(train); }), -1);
  EXPECT_TRUE(output.contains("Subway found no zero'd sectors with locators\nat (10,20).\n"));

  mover_wall_count = max_mover_walls - 2;
  const int16_t wide = place_effector(s, 0, 0, 0, effector::sliding_sector, 0);
  EXPECT_NE(exit_status_of([&] { set_up_effector(wide); }), -1);
  EXPECT_TRUE(output.contains("Too many moving sectors at (2048,4096).\n"));
}

TEST_F(EffectorWorld, BlastOpeningKeepsItsHeightsAndTakesItsPlace) {
  struct row {
    int32_t z;
    int16_t angle;
    int16_t parent;
    int32_t ceil, floor;
  };
  const row rows[] = {
      {0, 0, 0, 0, 0},               // halfway counts as a floor effector; any angle closes both planes
      {-6000, 512, 1, -6000, 8192},  // near the ceiling: only the ceiling moves
      {6000, 512, 0, -8192, 6000},   // near the floor: only the floor
  };
  for (const row& r : rows) {
    SetUp();
    const int16_t s = add_box(0, 0, 512, 512);
    const int16_t e = add_effector(s, 256, 256, r.z, effector::blast_opening, 1, r.angle);
    EXPECT_EQ(sprites[e].parent, r.parent) << r.z;
    EXPECT_EQ(actors[e].work[0], -8192);
    EXPECT_EQ(actors[e].work[1], 8192);
    EXPECT_EQ(sectors[s].ceilheight, r.ceil) << r.z;
    EXPECT_EQ(sectors[s].floorheight, r.floor) << r.z;
  }
}

TEST_F(EffectorWorld, SpeedsComeFromTheSectorAndConveyorsDoubleThem) {
  const int16_t s = add_box(0, 0, 512, 512);
  sectors[s].aux = 100;
  EXPECT_EQ(sprites[add_effector(s, 1, 1, 0, effector::fast_conveyor, 0)].vely, 200);
  EXPECT_EQ(sprites[add_effector(s, 1, 1, 0, effector::conveyor, 0)].vely, 100);
}

TEST_F(EffectorWorld, TeleportersPairUpAndLeaveTheEffectorsList) {
  const int16_t a = add_box(0, 0, 512, 512);
  const int16_t b = add_box(1024, 0, 1536, 512);
  const int16_t receiver = place_effector(b, 1200, 200, 8192, effector::receiving_teleporter, 4);
  const int16_t sender = add_effector(a, 200, 200, 8192, effector::teleporter, 4);
  set_up_effector(receiver);
  EXPECT_EQ(sprites[sender].parent, receiver);
  EXPECT_EQ(sprites[receiver].parent, receiver);
  EXPECT_EQ(sprites[sender].status, status::teleporters);
  EXPECT_EQ(actors[sender].work[4], 1);  // on the floor: a pad
  EXPECT_EQ(sprites[sender].cstat, 0);
}

TEST_F(EffectorWorld, SeeThroughLinksGoOnTheirOwnList) {
  const int16_t s = add_box(0, 0, 512, 512);
  EXPECT_EQ(sprites[add_effector(s, 1, 1, 0, effector::floor_anchor, 1)].status, status::see_through_links);
  EXPECT_EQ(sprites[add_effector(s, 1, 1, 0, effector::view_floor_marker, 1)].status, status::effectors);
}
