// Computer players in the shipped program: three of them beside an idle player in the first level, with the
// monsters left out, find one another through the level and score kills. With BRAX_FRAMES set, the view of a
// computer player at its first kill is written there as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"

namespace {

constexpr int32_t computer_players = 3;

// Kills that one computer player scored against another.
int32_t kills_among_computers() {
  int32_t kills = 0;
  for (int32_t killer = 1; killer <= computer_players; ++killer)
    for (int32_t victim = 1; victim <= computer_players; ++victim)
      if (killer != victim) kills += fragmatrix[killer][victim];
  return kills;
}

}  // namespace

TEST(BotsInGame, FourPlayersWithThreeComputersFindAndKillEachOther) {
  TestFolder folder;
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;  // a level of an earlier run in this process is over
  int32_t first_kill_tick = -1;
  int32_t frame_after = -1;
  bool fired = false;
  const GameRunResult result = game.run({"/q4", "/a", "/m", "/v1", "/l1"}, [&] {
    if (!levelrunning || gametickcount < 1) return false;
    for (int32_t p = 1; p <= computer_players; ++p)
      if (players[p].weaponanim > 0) fired = true;
    if (first_kill_tick < 0 && kills_among_computers() > 0) {
      first_kill_tick = gametickcount;
      frame_after = gametickcount + 3;
    }
    if (frame_after >= 0 && gametickcount >= frame_after && GameRun::frame_shown()) {
      keep_frame("bots-first-kill");
      return kills_among_computers() >= 2 || gametickcount > 30 * 60 * 8;
    }
    return gametickcount > 30 * 60 * 8;  // eight minutes of play
  });
  EXPECT_EQ(result.status, -1);
  EXPECT_EQ(gameplayers, 1 + computer_players);
  EXPECT_TRUE(fired);
  EXPECT_GE(first_kill_tick, 0) << "no computer player killed another in eight minutes";
  // Every kill among them is a death of its victim, who came back to fight on.
  int32_t frags = 0;
  for (int32_t p = 1; p <= computer_players; ++p) frags += players[p].fragcount;
  EXPECT_GE(frags, kills_among_computers());
}
