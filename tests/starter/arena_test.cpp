// The arena played by sixteen in a deathmatch: the local player and fifteen computer players start on spots of
// their own, the local player walks the ring of halls by keys round the sunken yard, and the computer players
// find one another and score. With BRAX_FRAMES set, the views along the ring are kept there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

constexpr int32_t players_in_game = 16;

int32_t frags_among_computers() {
  int32_t frags = 0;
  for (int32_t killer = 1; killer < players_in_game; ++killer)
    for (int32_t victim = 1; victim < players_in_game; ++victim)
      if (killer != victim) frags += fragmatrix[killer][victim];
  return frags;
}

}  // namespace

TEST(Arena, SixteenPlayersStartApartAndFightRoundTheRing) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  std::set<std::pair<int32_t, int32_t>> spots;
  int32_t frags = 0;
  const std::vector<Step> steps = {
      {"start",
       [&](int32_t ticks) {
         if (spots.empty())
           for (int32_t p = 0; p < players_in_game; ++p) spots.insert({players[p].eyex, players[p].eyey});
         return ticks > 10;
       }},
      look("arena-start", 0),
      look("arena-yard", 512),
      go(3600, 600),
      look("arena-north-east", 512),
      go(3600, 3500),
      look("arena-south-east", 1024),
      go(500, 3500),
      look("arena-south-west", 1536),
      go(500, 600),
      {"the computer players score",
       [&](int32_t ticks) {
         frags = frags_among_computers();
         if (ticks % 300 == 0) keep_frame("arena-" + std::to_string(ticks / 300));
         return frags >= 3 || ticks > 30 * 25;
       }},
  };
  const Walked walked = walk_level({"/q16", "/a", "/c1", "/v1", "/l4"}, steps);
  EXPECT_EQ(walked.stuck, "") << walked.log;
  EXPECT_EQ(gameplayers, players_in_game);
  EXPECT_EQ(spots.size(), static_cast<size_t>(players_in_game)) << "two players started on one spot";
  EXPECT_GE(frags, 3) << "the computer players hardly fought";
  EXPECT_EQ(walked.steps_done, steps.size());
}
