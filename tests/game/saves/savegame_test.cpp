// Saved games of the shipped program's first level: the loaded world is the saved one, in a later run too,
// and a damaged file or a failed write leaves both the game and the earlier file alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/players/player_record.h"
#include "game/saves/savegame.h"
#include "game/shell/game_state.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "support/world_hash.h"
#include "transport/player_list.h"

namespace {

// Runs the first level and calls `act` with the number of ticks played, until it returns true.
void in_first_level(const std::function<bool(int32_t)>& act) {
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  int32_t last = -1;
  const GameRunResult result = game.run({"/v1", "/l1"}, [&] {
    if (!levelrunning || gametickcount == last) return false;
    last = gametickcount;
    return act(gametickcount);
  });
  EXPECT_EQ(result.status, -1) << output.text();
}

}  // namespace

TEST(SavedGames, ALoadedGameIsTheSavedWorldAndGoesOn) {
  TestFolder folder;
  uint32_t at_save = 0, later = 0, loaded = 0, loaded_later = 0;
  int32_t written = 1, result = 1, load_tick = -1;
  in_first_level([&](int32_t tick) {
    if (tick == 60) {
      // The quote that tells of the save is no part of the saved world.
      playerrec& me = players[myconnectindex];
      const int16_t quote = me.quotenum, time = me.quotetime;
      at_save = world_hash();
      written = writesavegame(0);
      me.quotenum = quote, me.quotetime = time;
    }
    if (tick == 61) later = world_hash();
    return tick >= 120;
  });
  ASSERT_EQ(written, 0);
  ASSERT_TRUE(folder.exists("game0.sav"));
  EXPECT_NE(at_save, later);
  // A later run of the program, in its own first level.
  in_first_level([&](int32_t tick) {
    if (load_tick < 0 && tick == 60) {  // the clocks that the file leaves out stand as they stood
      result = loadsavegame(0);
      loaded = world_hash();
      load_tick = gametickcount;
      return false;
    }
    if (load_tick >= 0 && gametickcount == load_tick + 30) {
      loaded_later = world_hash();
      return true;
    }
    return false;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(loaded, at_save);
  EXPECT_NE(loaded_later, loaded);  // the loaded level runs on
}

TEST(SavedGames, ADamagedOrForeignFileIsRefusedWithTheGameUntouched) {
  TestFolder folder;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<std::pair<int32_t, bool>> seen;  // result, and whether world and clocks stayed as they were
  in_first_level([&](int32_t tick) {
    if (tick == 30 && writesavegame(0) == 0) {
      const std::vector<uint8_t> whole = folder.read("game0.sav");
      std::vector<uint8_t> other_version = whole;
      other_version[4] ^= 0x01;  // the version's first packed byte
      cases = {
          {"cut in half", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
          {"cut after the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 40)},
          {"another version", other_version},
          {"empty", {}},
      };
      for (size_t i = 0; i < cases.size(); ++i) {
        folder.write("game" + std::to_string(i + 1) + ".sav", cases[i].bytes);
        const uint32_t before = world_hash();
        const int32_t result = loadsavegame(static_cast<int32_t>(i + 1));
        seen.emplace_back(result, before == world_hash() && levelrunning == 1);
      }
    }
    return tick >= 30;
  });
  ASSERT_EQ(seen.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(seen[i].first, 1) << cases[i].what;
    EXPECT_TRUE(seen[i].second) << cases[i].what;
  }
}

TEST(SavedGames, AFailedWriteKeepsTheEarlierSave) {
  TestFolder folder;
  int32_t first = 1, second = 0, outside = 0;
  in_first_level([&](int32_t tick) {
    if (tick == 10) first = writesavegame(3);
    if (tick == 20) {
      std::filesystem::create_directory("game3.sav.new");  // nothing can be written in its place
      second = writesavegame(3);
      outside = writesavegame(12);
    }
    return tick >= 20;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(outside, -1);
  EXPECT_EQ(loadsavegame(17), -1);
  EXPECT_TRUE(folder.exists("game3.sav"));
  EXPECT_FALSE(folder.exists("game12.sav"));
}
