// The demo that ships with the starter data: the title loop accepts it for this archive and plays it
// through, the player walking from the hall out into the yard and on to the store room.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

TEST(ShippedDemo, TheTitleLoopPlaysItThroughTheFirstLevel) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  std::error_code ignored;
  std::filesystem::create_symlink(starter_folder() + "/demo1.dmo", "demo1.dmo", ignored);
  GameRun game("y", 40000);  // coarse steps: the playback runs many ticks a frame
  int32_t last_tick = 0;
  bool in_yard = false, in_store = false;
  game.run({}, [&] {
    if (demomode != 2) return last_tick > 0;
    if (in_store) return true;  // the playback is over once the title loop leaves it
    const playerrec& me = local_player();
    last_tick = std::max(last_tick, gametickcount);
    in_yard = in_yard || me.eyey < -1000;
    in_store = in_store || me.eyex > 4200;
    return false;
  });
  EXPECT_TRUE(output.contains("demo1.dmo has version = 119\n"));
  EXPECT_GT(last_tick, 600);
  EXPECT_TRUE(in_yard);
  EXPECT_TRUE(in_store);
}
