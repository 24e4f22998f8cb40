// Every starter level and the machine hall recorded as a demo while keys are pressed, then played back by the
// title loop in another window size, with or without sound, or with no frame drawn at all: the playback must
// reach the recorded world at every tick. A first level recorded as a later game of the process must play back
// too, since a demo holds only the inputs and start-up must leave nothing of an earlier game. Each recording
// is kept in the build's replay folder, with the worlds of its ticks, for other builds to play back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/shell/demos.h"
#include "play/tick_worlds.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/scoped_call.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

using namespace tick_worlds;

// The playback's window and sound, as the menus would switch them before it, or no drawing at all: the world
// must not depend on them. The recording is made at 640 by 480 with sound.
struct Playback {
  int32_t width, height;
  bool sound;
  bool drawn = true;
};

struct LevelCase {
  DemoLevel level;
  Playback playback;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.level.name; }

// True from the first clock reading at which the run's own level runs: its ticks count from 0, where an
// earlier run may have left the count and the running flag standing.
bool entered(bool& seen) {
  seen = seen || (levelrunning && gametickcount <= 1);
  return seen;
}

// The sprites freed since the player's deeds were last looked at, each with the health it had as it went.
struct FreedSprite {
  int16_t sprite, health;
};
std::vector<FreedSprite> freed_sprites;
upward_call<void(int16_t)> game_report_of_freed;

void note_freed_sprite(int16_t sprite) {
  freed_sprites.push_back({sprite, sprites[sprite].aux});
  game_report_of_freed(sprite);
}

// While it lives, the engine's report of a freed sprite is noted before it goes on to the game's own.
class FreedSpriteWatch {
 public:
  FreedSpriteWatch() : noting_(report_sprite_freed, note_freed_sprite) {
    game_report_of_freed = noting_.previous();
    freed_sprites.clear();
  }
  ~FreedSpriteWatch() { game_report_of_freed.set(nullptr); }
  FreedSpriteWatch(const FreedSpriteWatch&) = delete;
  FreedSpriteWatch& operator=(const FreedSpriteWatch&) = delete;

 private:
  ScopedCall<decltype(report_sprite_freed)> noting_;
};

// What the player did in a recording: rounds fired, and blows that took health from an enemy. An enemy is
// known by its sprite slot only until the slot is freed, under a `FreedSpriteWatch`: a new sprite handed the
// slot is another enemy, and a blow to one freed between two looks counts with the health it went with.
class Deeds {
 public:
  void watch() {
    const playerrec& me = local_player();
    for (int32_t w = 0; w < weapon::count; ++w) rounds_ += std::max(0, ammo_[w] - me.ammo[w]);
    ammo_ = me.ammo;
    for (const FreedSprite& freed : freed_sprites) {
      const auto before = health_.find(freed.sprite);
      if (before == health_.end()) continue;
      if (freed.health < before->second) ++blows_;
      health_.erase(before);
    }
    freed_sprites.clear();
    for (int16_t s = statusspritehead[status::actors]; s >= 0; s = statusspritenext[s]) {
      const int16_t health = sprites[s].aux;
      const auto before = health_.find(s);
      if (before != health_.end() && health < before->second) ++blows_;
      health_[s] = health;
    }
  }
  int32_t rounds() const { return rounds_; }
  int32_t blows() const { return blows_; }

 private:
  std::array<int16_t, weapon::count> ammo_{};
  std::map<int16_t, int16_t> health_;  // of each actor at the last look, by its slot
  int32_t rounds_ = 0, blows_ = 0;
};

struct Recording {
  std::string level;
  Worlds recorded, played;
  int32_t ticks = 0;
  Deeds deeds;
  bool drawn = true;
  int32_t undrawn_frames = 0;  // frames shown while a playback that draws nothing ran
};

// Records `demo_ticks` of the level with its keys pressed, or until the player dies (a death ends the
// recording), leaves for the title as the menus would, and keeps the worlds of the title loop's playback of the
// recording in the window and with the sound of `playback`.
Recording record_and_play_back(const DemoLevel& level, const Playback& playback = {640, 480, true}) {
  const std::vector<std::string> arguments = level_arguments(level, {"/r"});
  Recording r;
  r.level = level.name;
  r.drawn = playback.drawn;
  bool in_level = false, recording = false, playing_back = false;
  UndrawnPlayback undrawn;
  std::optional<FreedSpriteWatch> following;  // while the recording runs
  int64_t readings = 0;                       // a minute of the program's time without the end of the playback gives up
  GameRun game("y", 2000);                    // fine steps: nearly every tick is seen
  game.run(arguments, [&] {
    if (undrawn.busy()) return false;
    if (demomode == 1 && entered(in_level)) {
      if (!following) following.emplace();
      recording = true;
      if (gametickcount > 0 && !r.recorded.count(gametickcount)) r.deeds.watch();
      remember(r.recorded);
      level.press_keys(gametickcount);
      if (gametickcount < demo_ticks) return false;
      finishdemorecording();
    }
    if (recording) {
      // What the menus do when the player leaves for the title: the title loop plays the recording.
      recording = false;
      following.reset();
      readings = 0;
      r.ticks = r.recorded.empty() ? 0 : r.recorded.rbegin()->first;
      demo_keys::release();
      change_window(playback.width, playback.height, playback.sound);
      local_player().mode = player_mode::demo;
      return false;
    }
    if (r.ticks == 0) return ++readings > 60 * 1000 * 1000 / 2000;  // a level that never starts
    if (!playback.drawn && undrawn.take_over(r.played)) return true;
    // The playback's level starts afresh: its ticks count from 0 again.
    if (demomode == 2 && gametickcount < r.ticks) playing_back = true;
    if (playing_back && playback.drawn) remember(r.played);
    return r.played.count(r.ticks) != 0 || ++readings > 60 * 1000 * 1000 / 2000;
  });
  demo_keys::release();
  std::fflush(stdout);
  r.undrawn_frames = undrawn.frames_shown();
  return r;
}

void expect_played_back(const Recording& r) {
  ASSERT_EQ(r.ticks, demo_ticks) << "the demo of " << r.level << " ended at tick " << r.ticks;
  EXPECT_NE(r.recorded.at(1).records.front(), r.recorded.at(r.ticks).records.front());  // the world went on
  EXPECT_NE(r.recorded.at(1).eyex + r.recorded.at(1).eyey,
            r.recorded.at(r.ticks).eyex + r.recorded.at(r.ticks).eyey);  // and the player walked
  EXPECT_GT(r.deeds.rounds(), 0) << "the player of " << r.level << "'s demo never fired";
  EXPECT_EQ(first_difference(r.recorded, r.played, r.ticks), "");
  if (r.drawn) return;
  EXPECT_GE(r.played.size(), static_cast<size_t>(r.ticks));  // every tick was seen
  EXPECT_EQ(r.undrawn_frames, 0);
}

// Keeps the recording and its worlds where other builds find them.
void keep_for_other_builds(const TestFolder& folder, const std::string& name, const Recording& r) {
  const std::filesystem::path kept = replay_folder();
  ASSERT_FALSE(kept.empty());
  std::filesystem::create_directories(kept);
  std::filesystem::copy_file(folder.file("demo1.dmo"), kept / (name + ".dmo"),
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(write_worlds((kept / (name + ".worlds")).string(), r.recorded));
}

// Plays `level` for some ticks with keys pressed, as a game of the process before the one under test, with the
// options given; the test ends the run, as a crash or a closed window would.
void play_a_while(const DemoLevel& level, const std::vector<std::string>& options = {}) {
  std::vector<std::string> arguments = level_arguments(level);
  arguments.insert(arguments.end(), options.begin(), options.end());
  bool in_level = false;
  GameRun game("y", 2000);
  game.run(arguments, [&] {
    if (!entered(in_level)) return false;
    level.press_keys(gametickcount);
    return gametickcount >= demo_ticks;
  });
  demo_keys::release();
}

const DemoLevel& level_named(const std::string& name) {
  static const std::vector<DemoLevel> levels = demo_levels();
  for (const DemoLevel& level : levels)
    if (level.name == name) return level;
  throw std::invalid_argument("no demo level " + name);
}

class DemoOfLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(DemoOfLevel, RecordedWithKeysPlaysBackToTheSameWorld) {
  TestFolder folder;
  link_level_files(GetParam().level);
  Recording r;
  {
    OutputCapture output;
    r = record_and_play_back(GetParam().level, GetParam().playback);
  }
  keep_for_other_builds(folder, GetParam().level.name, r);
  expect_played_back(r);
  if (GetParam().level.fights) {
    EXPECT_GT(r.deeds.blows(), 0) << "no enemy of " << r.level << " was hurt";
  }
}

// Each level is played back in a small window without sound, in a wide one with sound, or not drawn at all.
constexpr Playback small_silent{320, 200, false}, wide{1280, 720, true}, undrawn{640, 480, true, false};
INSTANTIATE_TEST_SUITE_P(
    StarterLevels, DemoOfLevel,
    ::testing::Values(LevelCase{level_named("E1L1"), small_silent}, LevelCase{level_named("E1L2"), wide},
                      LevelCase{level_named("E1L3"), undrawn}, LevelCase{level_named("E2L1"), wide},
                      LevelCase{level_named("E3L1"), small_silent}, LevelCase{level_named("E4L1"), undrawn},
                      LevelCase{level_named("E3L11"), small_silent}, LevelCase{level_named("E4L11"), wide},
                      LevelCase{level_named("E1L4"), undrawn}, LevelCase{level_named("machines"), undrawn},
                      LevelCase{level_named("user"), wide}, LevelCase{level_named("addon"), small_silent}),
    [](const ::testing::TestParamInfo<LevelCase>& info) {
      const LevelCase& c = info.param;
      if (!c.playback.drawn) return c.level.name + "_not_drawn";
      return c.level.name + "_at_" + std::to_string(c.playback.width) + "x" + std::to_string(c.playback.height) +
             (c.playback.sound ? "_with_sound" : "_without_sound");
    });

TEST(DemoOfLevel, AFirstLevelRecordedAsALaterGamePlaysBackToTheSameWorld) {
  TestFolder folder;
  link_starter_archive();
  Recording r;
  {
    OutputCapture output;
    play_a_while(level_named("E1L3"));
    play_a_while(level_named("E2L1"));
    r = record_and_play_back(level_named("E1L1"));
  }
  expect_played_back(r);
}

}  // namespace

namespace {

// The worlds of a run of `level` with keys pressed, tick by tick.
Worlds worlds_of_a_run(const DemoLevel& level) {
  Worlds worlds;
  bool in_level = false;
  GameRun game("y", 2000);
  game.run(level_arguments(level), [&] {
    if (!entered(in_level)) return false;
    remember(worlds);
    level.press_keys(gametickcount);
    return gametickcount >= demo_ticks;
  });
  demo_keys::release();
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
    first = worlds_of_a_run(level_named("E1L1"));
    play_a_while(level_named("E1L3"), {"/m"});
    play_a_while(level_named("E2L1"), {"/r", "/s4"});
    third = worlds_of_a_run(level_named("E1L1"));
  }
  EXPECT_EQ(first_difference(first, third, demo_ticks), "");
}
