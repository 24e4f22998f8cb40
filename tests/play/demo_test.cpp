// Demos: a level recorded and then played back in the title loop reproduces the same world tick by tick.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/render/screen.h"
#include "game/config/config.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/shell/demo_header.h"
#include "game/shell/demos.h"
#include "platform/display.h"
#include "play/tick_worlds.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

using tick_worlds::first_difference;
using tick_worlds::remember;
using tick_worlds::sound_off_in_a_small_window;
using tick_worlds::Worlds;

constexpr int32_t recorded_ticks = 300;

struct Recording {
  Worlds recorded, played;
  int32_t ticks = 0;
};

// Records `recorded_ticks` of a game started with `arguments` ("/r" among them), leaves for the title as the
// menus would, and watches the title loop play the recording back.
Recording record_and_play_back(
    const std::vector<std::string>& arguments, const std::function<void()>& before_playback = [] {}) {
  Recording r;
  bool playing_back = false;
  GameRun game("y", 2000);  // fine steps: every tick is seen
  game.run(arguments, [&] {
    playerrec& me = local_player();
    if (demomode == 1 && levelrunning) {
      remember(r.recorded);
      if (gametickcount < recorded_ticks) return false;
      // What the menus do when the player leaves for the title: the recording ends, the title loop plays it.
      r.ticks = gametickcount;
      finishdemorecording();
      before_playback();
      me.mode = player_mode::demo;
      return false;
    }
    // The playback's level starts afresh: its ticks count from 0 again.
    if (demomode == 2 && gametickcount < r.ticks) playing_back = true;
    if (playing_back) remember(r.played);
    return r.played.count(r.ticks) != 0 || (r.ticks == 0 && r.recorded.size() > 1000);
  });
  std::fflush(stdout);
  return r;
}

void expect_same_world(const Recording& r) {
  ASSERT_GE(r.ticks, recorded_ticks);
  EXPECT_NE(r.recorded.at(1).records.front(), r.recorded.at(r.ticks).records.front());  // the world went on
  EXPECT_EQ(first_difference(r.recorded, r.played, r.ticks), "");
}

}  // namespace

TEST(Demo, ALevelRecordedPlaysBackToTheSameWorld) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  const Recording r = record_and_play_back({"/r", "/v1", "/l1"});
  const std::vector<uint8_t> file = folder.read("demo1.dmo");
  ByteReader header(file);
  EXPECT_EQ(static_cast<int32_t>(header.u32()), r.ticks);  // one player: one record a tick
  EXPECT_TRUE(output.contains("demo1.dmo has version = 119\n"));
  expect_same_world(r);
}

// The world does not depend on the screen: a demo recorded at 640 by 480 replays the same at 320 by 200 in a window.
TEST(Demo, APlaybackAtAnotherResolutionReachesTheSameWorld) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  int32_t width = 0;
  const Recording r = record_and_play_back({"/r", "/v1", "/l1"}, [&] {
    width = screenwidth;
    sound_off_in_a_small_window();
  });
  EXPECT_EQ(width, 640);
  EXPECT_EQ(screenwidth, 320);
  expect_same_world(r);
}

// The machine hall, where every kind of sector machine runs from the first tick, replays to the same world:
// recorded with sound at 640 by 480, played back without sound at 320 by 200, as the menus would switch them.
TEST(Demo, TheMachineHallRecordedPlaysBackToTheSameWorld) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  link_starter_file("machines.map");
  int32_t recorded_with_sound = 0;
  const Recording r = record_and_play_back({"/r", "-map", "machines.map"}, [&] {
    recorded_with_sound = SoundToggle;
    sound_off_in_a_small_window();
  });
  EXPECT_EQ(recorded_with_sound, 1);
  EXPECT_EQ(screenwidth, 320);
  expect_same_world(r);
}

TEST(Demo, ADemoOfOtherArchivesIsRefusedArchiveByArchive) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  bool refused = false;
  GameRun game("y", 2000);  // fine steps: every tick is seen
  game.run({"/r", "/v1", "/l1"}, [&] {
    if (demomode == 1 && levelrunning && gametickcount >= 30) {
      finishdemorecording();
      std::vector<uint8_t> file = folder.read("demo1.dmo");
      file[9] ^= 0x5A;  // the CRC of the second archive
      folder.write("demo1.dmo", file);
      local_player().mode = player_mode::demo;
      return false;
    }
    std::fflush(stdout);
    refused = refused || output.contains("this demo expects");
    return refused && (local_player().mode & player_mode::menu);
  });
  std::fflush(stdout);
  const std::string text = output.text();
  EXPECT_TRUE(refused);
  EXPECT_NE(text.find("You have GRP #0:  HACK/UNKNOWN   (CRC32="), std::string::npos);
  EXPECT_NE(text.find("You have GRP #1:"), std::string::npos);
  EXPECT_EQ(text.find("You have GRP #2:"), std::string::npos);
  EXPECT_EQ(demomode, 0);  // the title shows instead
}

TEST(Demo, ClosingTheWindowWhileRecordingKeepsTheTicksRecorded) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  int32_t ticks = 0;
  bool closed = false;
  GameRun game("y", 2000);
  const GameRunResult result = game.run({"/r", "/v1", "/l1"}, [&] {
    if (closed || demomode != 1 || !levelrunning || gametickcount < 100) return false;
    ticks = gametickcount;
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    closed = true;
    return false;
  });
  std::fflush(stdout);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(output.contains("Exit through SDL"));
  ASSERT_TRUE(closed);
  const std::vector<uint8_t> file = folder.read("demo1.dmo");
  ByteReader header(file);
  const auto records = static_cast<int32_t>(header.u32());
  EXPECT_GE(records, ticks);  // every tick run until the window went, one player
  EXPECT_LE(records, ticks + 4);
}

// Alt+Enter over a demo at the title changes the screen between two of the demo's frames, not when a
// game is started later.
TEST(Demo, AltEnterOverTheTitleDemoTogglesTheScreenAtOnce) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  link_starter_file("demo1.dmo");
  int32_t before = -1, after = -1, frames_after = -1;
  bool still_playing = false;
  GameRun game;
  game.run({}, [&] {
    if (!GameRun::frame_shown()) return timerclock > 120 * 60;
    if (frames_after < 0) {
      if (demomode != demo_mode::playing_back || gametickcount < 30) return timerclock > 120 * 60;
      before = Fullscreen;
      GameRun::press_alt_enter();
      frames_after = 0;
      return false;
    }
    if (++frames_after < 3) return false;
    after = Fullscreen;
    still_playing = demomode == demo_mode::playing_back && !levelrunning;
    return true;
  });
  ASSERT_GE(before, 0) << "the demo did not play";
  EXPECT_EQ(after, 1 - before);
  EXPECT_TRUE(still_playing);
}

// Loading a saved game switches the recording off under it: the file keeps the ticks recorded until then, so
// that it plays as a demo rather than holding no records.
TEST(Demo, LoadingASavedGameFinishesTheRecording) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  int32_t ticks_at_load = 0, frames_after = 0;
  GameRun game("y", 2000);
  game.run({"/r", "/v1", "/l1"}, [&] {
    if (!GameRun::frame_shown()) return false;
    if (ticks_at_load == 0) {
      if (demomode != 1 || !levelrunning || gametickcount < 60) return false;
      EXPECT_EQ(writesavegame(0), 0);
      ticks_at_load = gametickcount;
      EXPECT_EQ(loadsavegame(0), 0);
      EXPECT_EQ(demomode, 0);
      return false;
    }
    return ++frames_after > 3;
  });
  ASSERT_GT(ticks_at_load, 0);
  const std::vector<uint8_t> file = folder.read("demo1.dmo");
  ByteReader header(file);
  EXPECT_EQ(static_cast<int32_t>(header.u32()), ticks_at_load);  // one player: one record a tick
  EXPECT_GT(file.size(), static_cast<size_t>(demo_header_size(own_version, 1)));
}

// A demo that claims no records, or more than its file holds, never runs a tick it does not have: the
// first shows the title and its menus at once, the second ends its playback before its first tick.
TEST(Demo, AnEmptyOrCutShortDemoRunsNoTicks) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  demoheaderrec empty{};
  empty.version = own_version;
  empty.players = 1;
  std::vector<uint8_t> file = encode_demo_header(empty);
  folder.write("demo1.dmo", file);
  GameRun game("y", 2000);
  game.run({}, [&] { return demomode == 0 && (local_player().mode & player_mode::menu) != 0; });
  std::fflush(stdout);
  EXPECT_TRUE(output.contains("demo1.dmo is damaged or holds no ticks.\n"));
  EXPECT_EQ(demomode, 0);

  // A recording of 40 ticks whose count says there are 5000.
  GameRun recorder("y", 2000);
  recorder.run({"/r", "/v1", "/l1"}, [&] {
    if (demomode != 1 || !levelrunning || gametickcount < 40) return false;
    finishdemorecording();
    return true;
  });
  file = folder.read("demo1.dmo");
  ASSERT_GT(file.size(), 4u);
  file[0] = 5000 & 255, file[1] = 5000 >> 8, file[2] = file[3] = 0;
  folder.write("demo1.dmo", file);
  int32_t played = 0;
  gametickcount = 0;  // the recording's count, until the playback's level starts its own
  std::fflush(stdout);
  const size_t before = output.text().size();
  GameRun player("y", 2000);
  player.run({}, [&] {
    if (demomode == 2) played = std::max(played, gametickcount);
    std::fflush(stdout);
    // The cycle came back to the demo: its first playback is over.
    const std::string text = output.text().substr(before);
    const std::string opened = "demo1.dmo has version = 119\n";
    return text.find(opened) != text.rfind(opened);
  });
  EXPECT_EQ(played, 0);
}

namespace {

// The recording of the fight, made by the test program started again for this test alone: three computer
// players fight beside an idle player until they have fired, recorded into the folder `folder`, whose file
// "recorded.worlds" then holds the worlds of the recording.
void record_the_fight(const std::string& folder) {
  std::filesystem::current_path(folder);
  Worlds recorded;
  int32_t shots = 0;
  {
    OutputCapture output;
    GameRun game("y", 2000);
    game.run({"/r", "/q4", "/a", "/m", "/v1", "/l1"}, [&] {
      if (demomode != 1 || !levelrunning) return false;
      remember(recorded);
      if (gametickcount < recorded_ticks) return false;
      // How soon they find each other follows the runtime's random numbers: the recording goes on until they
      // have fought.
      shots = 0;
      for (int32_t p = 1; p < 4; ++p) shots += 48 - players[p].ammo[weapon::pistol];
      if (shots == 0 && gametickcount < 10 * recorded_ticks) return false;
      finishdemorecording();
      return true;
    });
  }
  ASSERT_GT(shots, 0) << "the computer players never fired";
  ASSERT_TRUE(tick_worlds::write_worlds("recorded.worlds", recorded));
}

// Starts this test program again, for `test` alone, with `variable` set to `value`; its exit status.
int run_test_in_a_program_of_its_own(const std::string& test, const std::string& variable, const std::string& value) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  environment.push_back(variable + "=" + value);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe", filter = "--gtest_filter=" + test;
  char* argv[] = {program.data(), filter.data(), nullptr};
  std::fflush(nullptr);
  // Only the exec follows the fork: the child of a process that has run games shares no lock of theirs.
  const pid_t child = fork();
  if (child == 0) {
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  int status = -1;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Computer players choose their moves by the runtime's own random numbers, which no demo holds: the demo holds
// the moves, so three of them fighting beside an idle player replay to the same world. The title loop plays
// no demo while several players share the machine, so the fight is recorded by a program of its own, and this
// one plays it back.
TEST(Demo, ComputerPlayersFightingPlayBackToTheSameWorld) {
  if (const char* folder = std::getenv("BRAX_RECORD_THE_FIGHT_IN")) return record_the_fight(folder);
  TestFolder folder;
  link_starter_archive();
  ASSERT_EQ(run_test_in_a_program_of_its_own("Demo.ComputerPlayersFightingPlayBackToTheSameWorld",
                                             "BRAX_RECORD_THE_FIGHT_IN", folder.path().string()),
            0)
      << "the recording of the fight failed";
  const std::string recorded_path = folder.file("recorded.worlds");

  Recording r;
  {
    r.recorded = tick_worlds::read_worlds(recorded_path);
    ASSERT_FALSE(r.recorded.empty());
    r.ticks = r.recorded.rbegin()->first;
  }
  {
    OutputCapture output;
    GameRun game("y", 2000);
    bool playing_back = false;
    int64_t readings = 0;  // a minute of the program's time without a playback gives up
    game.run({}, [&] {
      // The playback's level starts afresh: its ticks count from 0 again.
      if (demomode == 2 && gametickcount < r.ticks) playing_back = true;
      if (playing_back) remember(r.played);
      return r.played.count(r.ticks) != 0 || (!playing_back && ++readings > 60 * 1000 * 1000 / 2000);
    });
    std::fflush(stdout);
  }
  expect_same_world(r);
}
