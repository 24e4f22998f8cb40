// The local multiplayer mode: several players on one machine, the others driven by the computer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/world/records.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/shell/game_state.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

TEST(LocalMultiplayer, FourPlayersWithColoursKeysAndComputerNames) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  bool entered = false;
  std::array<playerrec, 4> seen{};
  game.run({"/q4", "/a", "/v1", "/l1"}, [&] {
    if (!levelrunning) return false;
    if (!entered) {
      entered = true;
      for (int p = 0; p < 4; ++p) seen[p] = players[p];
    }
    return gametickcount >= 60;
  });
  ASSERT_TRUE(entered);
  EXPECT_EQ(gameplayers, 4);
  EXPECT_EQ(netplayercount, 1);
  std::set<std::string> names;
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(seen[p].colour, 9 + p);
    EXPECT_EQ(seen[p].keycards, 7);
    EXPECT_GE(seen[p].sprite, 0);
    if (p > 0) {
      EXPECT_EQ(playernames[p][0], '*');
      EXPECT_EQ(playernames[p][1], ' ');
      EXPECT_NE(seen[p].isbot, 0);
      names.insert(playernames[p].data());
    }
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(inputcount[3], inputcount[0]);  // every player's input arrives with the own
}

TEST(LocalMultiplayer, TheFirstFrameOfTheLevel) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  game.run({"/v1", "/l1"}, [&] { return levelrunning && gametickcount >= 30; });
  const char* keep = std::getenv("BRAX_FRAMES");
  if (keep) save_frame_png(std::string(keep) + "/first_level.png");
  EXPECT_NE(frame_checksum(), 0u);
}
