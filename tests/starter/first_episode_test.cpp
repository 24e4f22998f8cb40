// The first episode's three levels played by keys through the game, each from its start to its exit: the
// intake hall's store room and its exit switch, the cooling towers' door, lift and gantry, and the foundry's
// furnace hall and the colossus in its pit, whose fall ends the episode. With BRAX_FRAMES set, pictures of
// the way and of the ending are kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

class FirstEpisode : public ::testing::TestWithParam<int32_t> {
 protected:
  FirstEpisode() { link_starter_archive(); }
  TestFolder folder_;
};

}  // namespace

TEST_P(FirstEpisode, TheIntakeHallLeadsThroughTheCorridorToTheStoresExit) {
  using namespace walk;
  const std::vector<Step> steps = {
      look("intake-hall", 0),
      go(1536, 1900),
      go(2600, 1800),
      go(2700, 1024),
      look("intake-corridor", 0),
      go(3600, 1024),
      go(4600, 1024),
      look("intake-store", 1536),
      go(4600, 300),
      go(4850, 1024),
      press_exit(4850, 1024, 0),
      level_ends("intake-results"),
  };
  expect_level_exited(walk_level({"/v1", "/l1", "/s1"}, steps, GetParam()), steps.size());
}

TEST_P(FirstEpisode, TheCoolingTowersLiftCarriesThePlayerUpToTheGantrysExit) {
  using namespace walk;
  int32_t gantry_floor = 0;
  const std::vector<Step> steps = {
      go(1500, 1450),  // by the nailer and its belt
      go(1850, 1024),
      open_door("open the pump room's door", 1850, 1024),
      go(2400, 1024),
      look("cooling-tower", 0),
      go(3200, 1800),
      go(3600, 1024),
      go(4352, 1024),
      use_until("ride the lift", 4352, 1024, 0, [] { return sectors[sector_at(4352, 1024)].floorheight <= -8192; }),
      {"on the gantry",
       [&](int32_t ticks) {
         gantry_floor = sectors[local_player().sector].floorheight;
         return ticks > 10;
       }},
      look("gantry", 0),
      go(5000, 1024),
      go(5600, 1024),
      go(5900, 1024),
      press_exit(5900, 1024, 0),
      level_ends("towers-results"),
  };
  expect_level_exited(walk_level({"/v1", "/l2", "/s1"}, steps, GetParam()), steps.size());
  EXPECT_EQ(gantry_floor, -8192) << "the lift did not carry the player up";
}

TEST_P(FirstEpisode, TheFoundrysColossusFallsInItsPitAndEndsTheEpisode) {
  using namespace walk;
  const std::vector<Step> steps = join({{
                                            go(1250, 500),   // by the howler and its rockets
                                            go(1250, 1050),  // by the nailer and its belt
                                            go(1400, 768),
                                            go(2400, 768),
                                            look("furnace-hall", 0),
                                            go(2800, -800),
                                            go(3000, 2300),
                                            go(3600, 768),
                                            go(5200, -600),  // by the overcharge
                                            go(5400, 768),
                                        },
                                        fell_the_colossus(5400, 5696, 768)});
  expect_episode_ended(walk_level({"/v1", "/l3", "/s1"}, steps, GetParam()), steps.size());
}

INSTANTIATE_TEST_SUITE_P(StartDelays, FirstEpisode, ::testing::ValuesIn(walk::start_delays), walk::delay_name);
