// The foundry's blasting store walked into by keys: the trip-wire across its mouth goes off under the
// player, and the canister by the charges, set off by that blast, fires the charges on its channel and
// clears the fall of rock in front of the hidden cache. With BRAX_FRAMES set, the sights are kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

int32_t count_of(int16_t tile) {
  int32_t count = 0;
  for (const spriterec& s : sprites) count += s.sector != free_list && s.tile == tile;
  return count;
}

}  // namespace

TEST(BlastingStore, TheTripWireGoesOffAndTheCanisterFiresTheChargesThatClearTheRock) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  int16_t rock = -1;
  int32_t beams = 0, charges_before = 0, charges_after = -1, health_before = 0, health_after = 0;
  bool closed_before = false, open_after = false, canister_gone = false;
  const std::vector<Step> steps = {
      {"start",
       [&](int32_t ticks) {
         rock = sector_at(3456, 3648);
         closed_before = rock >= 0 && sectors[rock].ceilheight == sectors[rock].floorheight;
         charges_before = count_of(tile::charge);
         return ticks > 45;  // the bomb has laid its beam
       }},
      go(1400, 768),
      go(2700, 768),
      go(3456, 2450),
      {"the beam lies across the store's mouth",
       [&](int32_t) {
         beams = count_of(tile::tripwire_beam);
         health_before = sprites[local_player().sprite].aux;
         keep_frame("blasting-store-wire");
         return true;
       }},
      {"walk over the wire",
       [&](int32_t ticks) {
         walk_to(3456, 3200);
         return count_of(tile::wall_mine) == 0 || ticks > 120;
       }},
      {"the blast carries over to the canister and the charges",
       [&](int32_t ticks) {
         hold(key::up, false);
         if (ticks < 90) return false;
         health_after = sprites[local_player().sprite].aux;
         canister_gone = count_of(tile::canister) == 0;
         charges_after = count_of(tile::charge);
         open_after = sectors[rock].ceilheight < sectors[rock].floorheight - 8192;
         return true;
       }},
      look("blasting-store-cleared", 512),
  };
  const Walked walked = walk_level({"/v1", "/l3", "/m"}, steps);
  EXPECT_EQ(walked.steps_done, steps.size()) << walked.stuck;
  ASSERT_GE(rock, 0);
  EXPECT_TRUE(closed_before) << "the rock closes the way to the cache until it is blown";
  EXPECT_GT(beams, 0);
  EXPECT_EQ(count_of(tile::tripwire_beam), 0) << "the beam goes with its bomb";
  EXPECT_LT(health_after, health_before) << "the wire's blast hurts the one who crossed it";
  EXPECT_TRUE(canister_gone);
  EXPECT_EQ(charges_before, 2);
  EXPECT_EQ(charges_after, 0);
  EXPECT_TRUE(open_after);
}
