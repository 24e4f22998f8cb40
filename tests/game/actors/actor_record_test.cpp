// Sprite creation's initial values and the interpolation list.
#include <gtest/gtest.h>

#include "game/actors/actor_record.h"
#include "game/content/tiles.h"
#include "game/script/compiled.h"

// Checks how creation fills a sprite and its actor record, how the interpolation list smooths
// floors and walls between ticks, and which numbers stand for sector and wall values. The world,
// script and list are globals, so SetUp clears the parts these tests depend on. Interpolation
// calls follow a fixed order: add handles, snapshot the tick's start, move the world, apply a
// fraction, then undo to get the true values back.
class ActorRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    resetspritelists();
    sectors = {};
    walls = {};
    actor_code = {};
    con_code = {};
    interp_count = 0;
  }
};

TEST_F(ActorRecords, CreatedSpriteInheritsFromItsParent) {
  const int16_t parent = allocsprite(3, 1);
  sprites[parent].tile = tile::player;
  // SetUp zeroed the sectors, so finding these values on the shot proves they came from the
  // parent.
  actors[parent].floor_below = 8192;
  actors[parent].ceiling_above = -4096;
  // Bit 3 marks sector 3 as seen, and a sprite created there gets its own seen bit at once.
  seensectorbits[0] = 1 << 3;
  const int16_t shot = createsprite(3, 10, 20, 30, 2605, -4, 32, 48, 512, 700, -100, parent, 4);
  const spriterec& s = sprites[shot];
  const actorrec& a = actors[shot];
  EXPECT_EQ(s.status, 4);
  EXPECT_EQ(s.tile, tile::rocket);
  EXPECT_EQ(s.velx, 700);
  EXPECT_EQ(s.vely, 0);
  EXPECT_EQ(s.aux, 0);  // no actor code: no strength
  EXPECT_EQ(a.hit_tile, tile::player);
  EXPECT_EQ(a.hit_source, parent);
  EXPECT_EQ(a.hit_damage, -1);
  EXPECT_EQ(a.stayput_sector, -1);
  EXPECT_EQ(a.floor_below, 8192);
  EXPECT_EQ(a.ceiling_above, -4096);
  EXPECT_EQ(a.prev_x, 10);
  EXPECT_TRUE(test_bit(seenspritebits.data(), shot));
}

TEST_F(ActorRecords, ActorHeadGivesStrengthActionMoveAndFlags) {
  con_code[1] = 30;                  // strength
  con_code[2] = script_address(5);   // action
  con_code[3] = script_address(10);  // move
  con_code[4] = 0x48;                // move flags
  // The head is read from cell 1 onwards: strength goes to aux, action to work[4], move to work[1]
  // and flags to hitag.
  actor_code[5000] = script_address(1);
  const int16_t parent = allocsprite(0, 1);
  const int16_t a = createsprite(0, 0, 0, 0, 5000, 0, 40, 40, 0, 0, 0, parent, 1);
  EXPECT_EQ(sprites[a].aux, 30);
  EXPECT_EQ(sprites[a].hitag, 0x48);
  EXPECT_EQ(actors[a].work[4], script_address(5));
  EXPECT_EQ(actors[a].work[1], script_address(10));
}

TEST_F(ActorRecords, SpriteWithoutParentTakesItsSectorsPlanes) {
  sectors[2].floorheight = 5000;
  sectors[2].ceilheight = -5000;
  const int16_t decoy = createsprite(2, 0, 0, 0, 1405, 0, 40, 40, 0, 0, 0, -1, 1);
  EXPECT_EQ(actors[decoy].hit_tile, 0);
  EXPECT_EQ(actors[decoy].floor_below, 5000);
  EXPECT_EQ(actors[decoy].ceiling_above, -5000);
}

TEST_F(ActorRecords, InterpolationSmoothsBetweenTickStartAndNow) {
  sectors[1].floorheight = 1000;
  walls[4].x = 64;
  interp_add(sector_floor(1));
  interp_add(sector_floor(1));
  interp_add(wall_x(4));
  EXPECT_EQ(interp_count, 2);
  interp_snapshot();
  sectors[1].floorheight = 3000;
  walls[4].x = 63;
  // 16384 of 65536 is a quarter of the way, so the floor shows 1000 + 2000 / 4 = 1500.
  apply_interpolation(16384);
  EXPECT_EQ(sectors[1].floorheight, 1500);
  EXPECT_EQ(walls[4].x, 63);  // -1 * 1/4 floors to -1
  undo_interpolation();
  EXPECT_EQ(sectors[1].floorheight, 3000);
  EXPECT_EQ(walls[4].x, 63);
  apply_interpolation(0);
  EXPECT_EQ(sectors[1].floorheight, 1000);
  undo_interpolation();
}

TEST_F(ActorRecords, RemovalMovesTheLastEntryIntoThePlace) {
  for (int s = 0; s < 3; ++s) interp_add(sector_ceiling(s));
  // This handle was not added, so removing it must leave the list alone.
  interp_remove(sector_ceiling(7));
  EXPECT_EQ(interp_count, 3);
  interp_remove(sector_ceiling(0));
  EXPECT_EQ(interp_count, 2);
  EXPECT_EQ(interp_ptrs[0], sector_ceiling(2));
  // These are more than the list can hold; adds past the limit are dropped.
  for (int i = 0; i < 5000; ++i) interp_add(wall_y(i));
  EXPECT_EQ(interp_count, max_interpolations);
}

// The numbers fit sector records of 40 bytes with the ceiling at 4 and the floor at 8, so ceiling
// 2 is 2 * 40 + 4 = 84. Walls follow at 1024 * 40 = 40960, 32 bytes apart, with y 4 bytes after x.
TEST(WorldValues, HandlesAreTheirSavedOffsets) {
  EXPECT_EQ(sector_floor(0), 8);
  EXPECT_EQ(sector_ceiling(2), 84);
  EXPECT_EQ(wall_x(0), 40960);
  EXPECT_EQ(wall_y(3), 40960 + 96 + 4);
  EXPECT_TRUE(valid_worldvalue(sector_floor(1023)));
  EXPECT_FALSE(valid_worldvalue(sector_floor(1023) + 2));
  EXPECT_FALSE(valid_worldvalue(-4));
  EXPECT_FALSE(valid_worldvalue(wall_values_base + max_walls * 32));
}
