// The first level's pool walked up to by keys: from the hall, through the doorway and out on the yard, the
// view through the pool's surface draws the deep water under it, whose bed nothing else in the level has.
// With BRAX_FRAMES set, the sights are kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

bool bed_drawn() { return test_bit(tileusedbits.data(), tile::pool_bed); }
void forget_bed() { clear_bit(tileusedbits.data(), tile::pool_bed); }

}  // namespace

TEST(FirstLevelPool, ItsSurfaceShowsTheDeepWaterFromTheYardAndTheDoorway) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  bool from_doorway = false, from_yard = false;
  const std::vector<Step> steps = {
      go(1000, 400),
      go(1536, -60),
      {"forget", [](int32_t) { return forget_bed(), true; }},
      look("pool-from-doorway", 1700),
      {"from the doorway", [&](int32_t ticks) { return ticks > 3 && (from_doorway = bed_drawn(), true); }},
      go(2432, -1000),
      {"forget", [](int32_t) { return forget_bed(), true; }},
      look("pool-from-yard", 1650),
      {"from the yard", [&](int32_t ticks) { return ticks > 3 && (from_yard = bed_drawn(), true); }},
  };
  const Walked walked = walk_level({"/v1", "/l1", "/m"}, steps);
  EXPECT_EQ(walked.steps_done, steps.size()) << walked.stuck;
  EXPECT_TRUE(from_doorway);
  EXPECT_TRUE(from_yard);
}
