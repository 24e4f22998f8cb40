// Every starter level recorded as a demo while keys are pressed, then played back by the title loop in another
// window size, with or without sound: the playback must reach the recorded world at every tick. A first level recorded
// as a later game of the process must play back too, since a demo holds only the inputs and start-up must leave nothing
// of an earlier game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/players/player_record.h"
#include "game/shell/demos.h"
#include "game/shell/game_state.h"
#include "play/tick_worlds.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

using namespace tick_worlds;

constexpr int32_t recorded_ticks = 150;

struct Level {
  int episode, level;
};

// The playback's window and sound, as the menus would switch them before it: the world must not depend on them.
// The recording is made at 640 by 480 with sound.
struct Playback {
  int32_t width, height;
  bool sound;
};

struct LevelCase {
  Level level;
  Playback playback;
};

std::vector<std::string> level_arguments(const Level& l) {
  return {"/v" + std::to_string(l.episode), "/l" + std::to_string(l.level)};
}

// True from the first clock reading at which the run's own level runs: its ticks count from 0, where an
// earlier run may have left the count and the running flag standing.
bool entered(bool& seen) {
  seen = seen || (levelrunning && gametickcount <= 1);
  return seen;
}

struct Recording {
  Worlds recorded, played;
  int32_t ticks = 0;
};

// Records `recorded_ticks` of the level with keys pressed, or until the player dies (a death ends the recording),
// leaves for the title as the menus would, and keeps the worlds of the title loop's playback of the recording in
// the window and with the sound of `playback`.
Recording record_and_play_back(const Level& level, const Playback& playback = {640, 480, true}) {
  std::vector<std::string> arguments = level_arguments(level);
  arguments.insert(arguments.begin(), "/r");
  Recording r;
  bool in_level = false, recording = false, playing_back = false;
  int64_t readings = 0;     // a minute of the program's time without the end of the playback gives up
  GameRun game("y", 2000);  // fine steps: nearly every tick is seen
  game.run(arguments, [&] {
    if (demomode == 1 && entered(in_level)) {
      recording = true;
      remember(r.recorded);
      press_keys_for(gametickcount);
      if (gametickcount < recorded_ticks) return false;
      finishdemorecording();
    }
    if (recording) {
      // What the menus do when the player leaves for the title: the title loop plays the recording.
      recording = false;
      readings = 0;
      r.ticks = r.recorded.empty() ? 0 : r.recorded.rbegin()->first;
      release_keys();
      change_window(playback.width, playback.height, playback.sound);
      players[myconnectindex].mode = player_mode::demo;
      return false;
    }
    // The playback's level starts afresh: its ticks count from 0 again.
    if (demomode == 2 && gametickcount < r.ticks) playing_back = true;
    if (playing_back) remember(r.played);
    if (r.ticks == 0) return ++readings > 60 * 1000 * 1000 / 2000;  // a level that never starts
    return r.played.count(r.ticks) != 0 || ++readings > 60 * 1000 * 1000 / 2000;
  });
  release_keys();
  std::fflush(stdout);
  return r;
}

void expect_played_back(const Recording& r) {
  // The keys fire at walls point-blank too, which in some levels kills the player early.
  ASSERT_GE(r.ticks, 30);
  EXPECT_NE(r.recorded.at(1)[random_state], r.recorded.at(r.ticks)[random_state]);  // the world went on
  EXPECT_NE(r.recorded.at(1)[eye_x] + r.recorded.at(1)[eye_y],
            r.recorded.at(r.ticks)[eye_x] + r.recorded.at(r.ticks)[eye_y]);  // and the player walked
  EXPECT_EQ(first_difference(r.recorded, r.played, r.ticks), "");
}

// Plays `level` for some ticks with keys pressed, as a game of the process before the one under test, with the
// options given; the test ends the run, as a crash or a closed window would.
void play_a_while(const Level& level, const std::vector<std::string>& options = {}) {
  std::vector<std::string> arguments = level_arguments(level);
  arguments.insert(arguments.end(), options.begin(), options.end());
  bool in_level = false;
  GameRun game("y", 2000);
  game.run(arguments, [&] {
    if (!entered(in_level)) return false;
    press_keys_for(gametickcount);
    return gametickcount >= recorded_ticks;
  });
  release_keys();
}

class DemoOfLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(DemoOfLevel, RecordedWithKeysPlaysBackToTheSameWorld) {
  TestFolder folder;
  link_starter_archive();
  Recording r;
  {
    OutputCapture output;
    r = record_and_play_back(GetParam().level, GetParam().playback);
  }
  expect_played_back(r);
}

// Each level is played back in a small window without sound or in a wide one with sound.
constexpr Playback small_silent{320, 200, false}, wide{1280, 720, true};
INSTANTIATE_TEST_SUITE_P(StarterLevels, DemoOfLevel,
                         ::testing::Values(LevelCase{{1, 1}, small_silent}, LevelCase{{1, 2}, wide},
                                           LevelCase{{1, 3}, small_silent}, LevelCase{{2, 1}, wide},
                                           LevelCase{{3, 1}, small_silent}, LevelCase{{4, 1}, wide},
                                           LevelCase{{3, 11}, small_silent}, LevelCase{{4, 11}, wide}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           const LevelCase& c = info.param;
                           return "E" + std::to_string(c.level.episode) + "L" + std::to_string(c.level.level) + "_at_" +
                                  std::to_string(c.playback.width) + "x" + std::to_string(c.playback.height) +
                                  (c.playback.sound ? "_with_sound" : "_without_sound");
                         });

TEST(DemoOfLevel, AFirstLevelRecordedAsALaterGamePlaysBackToTheSameWorld) {
  TestFolder folder;
  link_starter_archive();
  Recording r;
  {
    OutputCapture output;
    play_a_while({1, 3});
    play_a_while({2, 1});
    r = record_and_play_back({1, 1});
  }
  expect_played_back(r);
}

}  // namespace

namespace {

// The worlds of a run of `level` with keys pressed, tick by tick.
Worlds worlds_of_a_run(const Level& level) {
  Worlds worlds;
  bool in_level = false;
  GameRun game("y", 2000);
  game.run(level_arguments(level), [&] {
    if (!entered(in_level)) return false;
    remember(worlds);
    press_keys_for(gametickcount);
    return gametickcount >= recorded_ticks;
  });
  release_keys();
  return worlds;
}

}  // namespace

// Start-up leaves nothing of an earlier game: the first level played again after two other games of the process,
// one without monsters and one recorded, goes through the same worlds as when it was the first.
TEST(LaterGame, GoesThroughTheSameWorldsAsTheFirstGameOfTheProcess) {
  TestFolder folder;
  link_starter_archive();
  Worlds first, third;
  {
    OutputCapture output;
    first = worlds_of_a_run({1, 1});
    play_a_while({1, 3}, {"/m"});
    play_a_while({2, 1}, {"/r", "/s4"});
    third = worlds_of_a_run({1, 1});
  }
  EXPECT_EQ(first_difference(first, third, recorded_ticks), "");
}
