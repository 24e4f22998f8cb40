// The sprite lists: head insertion, last-in first-out free lists and refusals that change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "support/scoped_call.h"
#include "world_fixture.h"

// The lists are global arrays that outlive a test, so each test starts from a reset; the literal
// indices expected below rely on it.
class SpriteLists : public ::testing::Test {
 protected:
  void SetUp() override { resetspritelists(); }
};

TEST_F(SpriteLists, AllocationsComeInIndexOrderAndHeadTheirLists) {
  EXPECT_EQ(allocsprite(5, 1), 0);
  EXPECT_EQ(sectorspritehead[5], 0);
  EXPECT_EQ(statusspritehead[1], 0);
  EXPECT_EQ(allocsprite(5, 1), 1);
  EXPECT_EQ(sectorspritehead[5], 1);
  // Sprite 1 went in at the head of sector 5's list, so sprite 0 now follows it, and 0's back link
  // must name 1 for a later removal to work.
  EXPECT_EQ(sectorspritenext[1], 0);
  EXPECT_EQ(sectorspriteprev[0], 1);
  EXPECT_EQ(sprites[1].sector, 5);
  EXPECT_EQ(sprites[1].status, 1);
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(SpriteLists, FreedSpriteIsTheNextOneHandedOut) {
  for (int i = 0; i < 10; ++i) allocsprite(0, 0);
  EXPECT_EQ(freesprite(7), 0);
  EXPECT_EQ(sprites[7].sector, free_list);
  // A sector equal to free_list marks sprite 7 as already free, and the second call is refused.
  // Were it linked in twice, the free list could hand out the same index twice.
  EXPECT_EQ(freesprite(7), -1);
  EXPECT_EQ(allocsprite(3, 4), 7);
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(SpriteLists, EveryFreedSpriteIsReportedOnceAndOffItsLists) {
  // Static because the lambda captures nothing and can still name it; cleared by hand because it
  // would keep its entries if the test were repeated in one process.
  static std::vector<int16_t> reported;
  reported.clear();
  {
    const ScopedCall reporting(report_sprite_freed, [](int16_t sprite) {
      EXPECT_EQ(sprites[sprite].sector, free_list);  // gone from its lists before anyone hears of it
      EXPECT_EQ(statusspritehead[free_list], sprite);
      reported.push_back(sprite);
    });
    for (int i = 0; i < 4; ++i) allocsprite(0, 1);
    freesprite(2);
    freesprite(2);   // already free
    freesprite(-1);  // no sprite
    freesprite(0);
  }
  // The ScopedCall ended with the block above, so this free succeeds unheard and 1 stays out of
  // the expected list.
  freesprite(1);  // with nobody listening
  EXPECT_EQ(reported, (std::vector<int16_t>{2, 0}));
}

TEST_F(SpriteLists, SwitchingKeepsTheIndexAndRefusesBadTargets) {
  const int16_t a = allocsprite(2, 0);
  const int16_t b = allocsprite(2, 0);
  EXPECT_EQ(switchspritesector(a, 2), 0);
  // Sprite b was allocated last and heads the list. Had the switch to the same sector unlinked a
  // and put it back, a would be the head instead.
  EXPECT_EQ(sectorspritehead[2], b);  // unchanged place
  EXPECT_EQ(switchspritesector(a, 9), 0);
  EXPECT_EQ(sectorspritehead[9], a);
  EXPECT_EQ(sectorspritehead[2], b);
  EXPECT_EQ(switchspritesector(a, 1024), -1);
  EXPECT_EQ(switchspritesector(a, -1), -1);
  EXPECT_EQ(switchspritestatus(a, 6), 0);
  EXPECT_EQ(statusspritehead[6], a);
  EXPECT_EQ(switchspritestatus(4000, 6), -1);  // a free sprite
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(SpriteLists, OutOfRangeIndicesAreRefused) {
  EXPECT_EQ(allocsprite(1024, 0), -1);
  EXPECT_EQ(allocsprite(0, -1), -1);
  EXPECT_EQ(freesprite(-1), -1);
  EXPECT_EQ(freesprite(4096), -1);
  EXPECT_EQ(switchspritesector(-1, 3), -1);
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(SpriteLists, AllSpritesInUseRefusesTheNext) {
  // The modulo keeps the sector below 1024, the first number allocsprite refuses, while the
  // sprites run past it. The draws must come in index order, here down to the last sprite.
  for (int i = 0; i < max_sprites; ++i) ASSERT_EQ(allocsprite(static_cast<int16_t>(i % 1024), 0), i);
  EXPECT_EQ(allocsprite(0, 0), -1);
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(SpriteLists, PlacingMovesIntoTheSectorThatHoldsThePoint) {
  // This resets the sprite lists too, so it must come before the allocations. The two boxes become
  // sectors 0 and 1, the numbers used below.
  world_fixture::clear_world();
  world_fixture::add_box(0, 0, 1024, 1024);
  world_fixture::add_box(1024, 0, 2048, 1024);
  const int16_t a = allocsprite(0, 0);
  const int16_t b = allocsprite(1, 0);
  EXPECT_EQ(placesprite(a, 1500, 500, 77), 0);
  EXPECT_EQ(sprites[a].sector, 1);
  EXPECT_EQ(sectorspritehead[1], a);
  // Sprite b was already in sector 1, so a enters ahead of it, as a new allocation would.
  EXPECT_EQ(sectorspritenext[a], b);
  EXPECT_EQ(sprites[a].z, 77);
  EXPECT_EQ(placesprite(a, 5000, 500, 0), -1);  // outside the map: moved, but its sector kept
  EXPECT_EQ(sprites[a].x, 5000);
  EXPECT_EQ(sprites[a].sector, 1);
  EXPECT_EQ(placesprite(-1, 0, 0, 0), -1);
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(SpriteLists, FreeListsInADifferentOrderAreInconsistent) {
  allocsprite(0, 0);
  allocsprite(0, 0);
  EXPECT_TRUE(spritelists_consistent());
  // Freed through the primitives in opposite orders: each family is sound, but the free lists differ.
  sectorlistremove(0);
  sectorlistremove(1);
  statuslistremove(1);
  statuslistremove(0);
  // Whichever sprite was removed last heads a free list: sector links gave up 0 then 1, status
  // links 1 then 0.
  EXPECT_EQ(sectorspritehead[free_list], 1);
  EXPECT_EQ(statusspritehead[free_list], 0);
  EXPECT_FALSE(spritelists_consistent());
}
