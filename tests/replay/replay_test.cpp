// Demos that another build recorded, played back by this one: each recording of a starter level or the machine
// hall in the replay folder must reach, tick by tick, the worlds that the recording build saw, both drawn by
// the title loop with sound and with no frame drawn at all. The folder is BRAX_REPLAYS, and BRAX_STARTER names
// the data set the recording was made with; by default both are this build's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/players/game_clock.h"
#include "game/players/running_game.h"
#include "play/tick_worlds.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"

namespace {

using namespace tick_worlds;

struct ReplayCase {
  DemoLevel level;
  bool drawn;
};
void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.level.name << (c.drawn ? ", drawn" : ", not drawn"); }

std::vector<ReplayCase> replay_cases() {
  std::vector<ReplayCase> cases;
  for (const DemoLevel& level : demo_levels())
    for (const bool drawn : {true, false}) cases.push_back({level, drawn});
  return cases;
}

struct Playback {
  Worlds played;
  int32_t undrawn_frames = 0;  // frames shown while a playback that draws nothing ran
};

// The worlds of the title loop's playback of the demo of `level` in the working folder, up to tick `last`, with
// the archives that the level was recorded with mounted.
Playback play_back(const DemoLevel& level, bool drawn, int32_t last) {
  Playback p;
  Worlds& played = p.played;
  UndrawnPlayback undrawn;
  bool playing_back = false;
  int64_t readings = 0;  // a minute of the program's time without the end of the playback gives up
  GameRun game("y", drawn ? 8000 : 2000);
  game.run(level.mounts, [&] {
    if (undrawn.busy()) return false;
    if (!drawn) return undrawn.take_over(played) || ++readings > 60 * 1000 * 1000 / 2000;
    if (demomode == 2 && gametickcount < last) playing_back = true;
    if (playing_back) remember(played);
    return played.count(last) != 0 || ++readings > 60 * 1000 * 1000 / 8000;
  });
  std::fflush(stdout);
  p.undrawn_frames = undrawn.frames_shown();
  return p;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replay, ARecordingOfAnotherBuildReachesItsWorldAtEveryTick) {
  const DemoLevel& level = GetParam().level;
  const std::filesystem::path kept = replay_folder();
  const std::filesystem::path demo = kept / (level.name + ".dmo");
  const Worlds recorded = read_worlds((kept / (level.name + ".worlds")).string());
  ASSERT_TRUE(std::filesystem::exists(demo)) << demo << " is missing: the recording build did not keep it";
  ASSERT_FALSE(recorded.empty()) << "the worlds of " << demo << " are missing or damaged";
  const int32_t last = recorded.rbegin()->first;
  ASSERT_EQ(last, demo_ticks) << "the recording of " << level.name << " ended at tick " << last;

  TestFolder folder;
  link_level_files(level);
  std::filesystem::copy_file(demo, folder.file("demo1.dmo"));
  // Drawn at a size of its own with sound, or silent and never drawn.
  folder.write("brax3d.cfg",
               GetParam().drawn
                   ? "[Screen Setup]\nScreenWidth = 800\nScreenHeight = 600\n[Sound Setup]\nSoundToggle = 1\n"
                   : "[Sound Setup]\nSoundToggle = 0\n");
  Playback p;
  {
    OutputCapture output;
    p = play_back(level, GetParam().drawn, last);
  }
  EXPECT_EQ(first_difference(recorded, p.played, last), "") << demo;
  if (GetParam().drawn) return;
  EXPECT_GE(p.played.size(), static_cast<size_t>(last));  // every tick was seen
  EXPECT_EQ(p.undrawn_frames, 0);
}

INSTANTIATE_TEST_SUITE_P(KeptDemos, Replay, ::testing::ValuesIn(replay_cases()),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                           return info.param.level.name + (info.param.drawn ? "_drawn" : "_not_drawn");
                         });

}  // namespace
