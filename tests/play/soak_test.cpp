// The soak: sixteen players, fifteen of them the computer's, and random keys on the first, menus included,
// while the console changes the level in turn through every starter level. Nothing may end the program,
// and neither the sprites in use nor the memory the program holds may grow from one round of the levels to
// the next. The suite runs a few minutes of game time; the long run is by hand:
//
//     BRAX_SOAK_MINUTES=60 build/sanitize/test_play --gtest_filter='Soak.*'
//
// BRAX_SOAK_SEED picks another sequence of keys; the same seed presses the same keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/console/console.h"
#include "game/menus/menus.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

// The bytes the program holds from the allocator (under the address sanitizer, without its quarantine).
size_t allocated_bytes() {
#ifdef SOAK_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // large blocks are mapped on their own and counted apart
#endif
}

size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

int32_t sprites_in_use() {
  int32_t count = 0;
  for (size_t status = 0; status + 1 < statusspritehead.size(); ++status)  // the last list holds the free slots
    for (int16_t i = statusspritehead[status]; i >= 0; i = statusspritenext[i]) ++count;
  return count;
}

int64_t number_from(const char* name, int64_t fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtoll(text, nullptr, 10) : fallback;
}

// Every level of the starter data, by episode and number, as the console's level command takes them.
constexpr std::pair<int, int> starter_levels[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {4, 1}, {3, 11}, {4, 11}};

// The keys pressed at random: moving, turning, looking, jumping, crouching, firing, opening, weapons, the map,
// the inventory, and the menus with their keys. The console's key stays out, and the questions whether to
// quit are answered no.
const char* const random_keys[] = {"Up",   "Down",  "Left",   "Right",  "LCtrl",  "Space",  "LAlt", "A", "Z",
                                   "PgUp", "PgDn",  "Home",   "End",    "LShift", "CapLck", "Tab",  "1", "2",
                                   "3",    "4",     "5",      "6",      "7",      "8",      "9",    "0", "[",
                                   "]",    "Enter", "Escape", "Escape", "Kpad8",  "Kpad2",  "Q",    "E", "F1",
                                   "F5",   "F7",    "F8",     "F11",    "-",      "="};

constexpr int32_t skill_screen = 110;

class Soak {
 public:
  // What the soak itself records is held in room taken at the start, so that its own holdings do not grow.
  Soak(int64_t minutes, uint32_t seed) : end_tick_(minutes * 60 * 30), keys_(seed) {
    samples.reserve(static_cast<size_t>(minutes) + 2);
    entries.reserve(static_cast<size_t>(minutes) * entries_a_minute + entries_a_minute);
  }

  bool step() {
    if (!GameRun::frame_shown()) return false;
    ++frames_;
    // Space and Enter answer yes to the question whether to quit, and the key that opened it may still be
    // down: the question is answered no at the first frame it shows. A skill chosen would start a new game
    // of one player, so the skill screen is left at once, too.
    const bool in_menus = local_player().mode & player_mode::menu;
    if (in_menus && (menuscreen == skill_screen || (menuscreen >= 500 && menuscreen <= 503))) {
      kbd_release_all();
      held_ = static_cast<uint8_t>(kbd_code_from_name(menuscreen == skill_screen ? "Escape" : "N") & 127);
      GameRun::press(held_);
      return false;
    }
    // Typing goes on through a level change; a level that stays stopped (paused under a menu of a game the
    // keys made single-player, or a screen waiting) gets the next level typed after a while.
    if (!typing_.empty()) return type_level_change();
    if (!levelrunning) return ++stopped_frames_ < 600 ? between_levels() : type_level_change();
    stopped_frames_ = 0;
    if (gametickcount != last_tick_) {
      if (gametickcount < last_tick_) entered();
      last_tick_ = gametickcount;
      total_ticks_ += 1;
    }
    if (total_ticks_ % (30 * 60) == 0 && total_ticks_ != last_sample_) sample();
    if (total_ticks_ >= end_tick_) return true;
    if (total_ticks_ - level_ticks_ >= level_length_) return type_level_change();
    press_random_key();
    return false;
  }

  struct Sample {
    int64_t tick;
    int32_t sprites;
    size_t allocated;  // less what the console held
    size_t console;
    size_t resident;
  };
  std::vector<Sample> samples;
  // The sprites in use at each entry of a level.
  struct Entry {
    std::array<int32_t, 4> entered;
    int32_t sprites;
  };
  static constexpr int64_t entries_a_minute = 60;  // a level change each 15 s, and some deaths and new games
  std::vector<Entry> entries;
  int64_t entries_unrecorded = 0;
  int64_t levels_changed = 0;

 private:
  // The menus may start a new single-player game at another skill, so the counts are kept by what was
  // entered: episode, level, skill and players.
  void entered() {
    if (entries.size() == entries.capacity()) {
      ++entries_unrecorded;
      return;
    }
    entries.push_back({{curvolume, curlevel, curskill, gameplayers}, sprites_in_use()});
  }

  // The console keeps every log line and every typed line until it is cleared, by design: each level change
  // adds a few. What it holds is measured by clearing it, as its "clear" does, so that the rest of the
  // program's holdings can be held to staying flat.
  void sample() {
    last_sample_ = total_ticks_;
    const size_t with_console = allocated_bytes();
    CONSOLE_FreeOutput();
    CONSOLE_FreeHistory();
    const size_t without_console = allocated_bytes();
    samples.push_back(
        {total_ticks_, sprites_in_use(), without_console, with_console - without_console, resident_bytes()});
  }

  void press_random_key() {
    if (frames_ % 3 != 0) return;
    kbd_state[held_] = 0;
    std::uniform_int_distribution<size_t> pick(0, std::size(random_keys) - 1);
    held_ = static_cast<uint8_t>(kbd_code_from_name(random_keys[pick(keys_)]) & 127);
    GameRun::press(held_);
  }

  // Opens the console, types the level command, one key a frame, and closes it again.
  bool type_level_change() {
    if (typing_.empty()) {
      kbd_release_all();
      ++levels_changed;
      const auto [episode, level] = starter_levels[levels_changed % std::size(starter_levels)];
      typing_ = {"`", "/", "L", "E", "V", "E", "L", "Space"};
      typing_.push_back(std::to_string(episode));
      typing_.push_back("Space");
      for (char digit : std::to_string(level)) typing_.push_back(std::string(1, digit));
      typing_.push_back("Enter");
      typing_.push_back("`");
      level_ticks_ = total_ticks_;
      typed_ = 0;
    }
    if (frames_ % 2 == 0) {
      for (int code = 0; code < 128; ++code) kbd_state[code] = 0;
      return false;
    }
    if (typed_ < typing_.size()) GameRun::press(kbd_code_from_name(typing_[typed_++].c_str()) & 127);
    if (typed_ == typing_.size()) typing_.clear();
    return false;
  }

  // Between levels a key goes on past the screens; a level stopped under its menu has the menu closed.
  bool between_levels() {
    kbd_state[held_] = 0;
    const uint8_t mode = local_player().mode;
    const bool paused_in_level = (mode & player_mode::menu) && (mode & player_mode::in_game);
    if (frames_ % 20 == 0) GameRun::press(paused_in_level ? key::escape : key::space);
    return false;
  }

  const int64_t end_tick_;
  std::mt19937 keys_;
  int64_t frames_ = 0, total_ticks_ = 0, last_sample_ = -1, level_ticks_ = 0;
  int32_t last_tick_ = 0;
  const int64_t level_length_ = 30 * number_from("BRAX_SOAK_LEVEL_SECONDS", 15);
  uint8_t held_ = 0;
  std::vector<std::string> typing_;
  size_t typed_ = 0;
  int32_t stopped_frames_ = 0;
};

}  // namespace

TEST(Soak, SixteenPlayersAndRandomKeysOverEveryLevel) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  // The smallest screen: the soak is about the world and the program's holdings, not the drawing.
  folder.write("brax3d.cfg", "[Screen Setup]\nScreenWidth = 320\nScreenHeight = 200\n");
  const int64_t minutes = number_from("BRAX_SOAK_MINUTES", 3);
  const uint32_t seed = static_cast<uint32_t>(number_from("BRAX_SOAK_SEED", 1));
  GameRun game;
  Soak soak(minutes, seed);
  const auto started = std::chrono::steady_clock::now();
  const GameRunResult result = game.run({"/q16", "/a", "/v1", "/l1"}, [&soak] { return soak.step(); });
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(result.status, -1) << "the program ended itself";
  ASSERT_GE(soak.samples.size(), 2u);
  std::string figures = "minute  sprites  allocated B  console B  resident KiB\n";
  for (const Soak::Sample& s : soak.samples) {
    char line[96];
    std::snprintf(line, sizeof line, "%6lld  %7d  %11zu  %9zu  %12zu\n", static_cast<long long>(s.tick / 1800),
                  s.sprites, s.allocated, s.console, s.resident / 1024);
    figures += line;
  }
  figures += "levels changed: " + std::to_string(soak.levels_changed) + "; seconds taken: " + std::to_string(seconds);
  RecordProperty("figures", figures);
  std::fprintf(stderr, "%s\n", figures.c_str());
  EXPECT_GE(soak.levels_changed, static_cast<int64_t>(std::size(starter_levels)));
  // The same level entered again starts with the same sprites.
  EXPECT_EQ(soak.entries_unrecorded, 0) << "more level entries than the soak has room for";
  std::map<std::array<int32_t, 4>, int32_t> sprites_at_first_entry;
  for (const Soak::Entry& entry : soak.entries) {
    const auto [first, fresh] = sprites_at_first_entry.try_emplace(entry.entered, entry.sprites);
    EXPECT_EQ(entry.sprites, first->second) << "episode " << entry.entered[0] + 1 << " level " << entry.entered[1] + 1
                                            << " skill " << entry.entered[2] << ", " << entry.entered[3] << " players";
  }
  // After the first minute (the caches filled, every level loaded once or so), the memory held besides the
  // console's lines stays put: it moves by a few hundred bytes as containers are refilled, whatever the length
  // of the run, so a leak of a few bytes a second shows within minutes.
  const Soak::Sample& first = soak.samples[1];
  constexpr size_t wobble = 2048;
  const Soak::Sample& most =
      *std::max_element(soak.samples.begin() + 1, soak.samples.end(),
                        [](const Soak::Sample& a, const Soak::Sample& b) { return a.allocated < b.allocated; });
  EXPECT_LE(most.allocated, first.allocated + wobble) << "the most held, at minute " << most.tick / 1800;
}
