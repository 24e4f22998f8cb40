// The world after each tick of a run, record by record, so that two runs of the same inputs can be compared and
// a difference named by its first tick and the first record in which it lies; and keys pressed by the tick, as
// a player would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/fx.h"
#include "engine/engine_hooks.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/shell/demos.h"
#include "game/sound/sound_layer.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/world_hash.h"
#include "transport/player_list.h"

namespace tick_worlds {

// The world after a tick, record by record (`world_records`), and where the local player stood.
struct World {
  int32_t eyex = 0, eyey = 0;
  std::vector<WorldRecord> records;
  bool operator==(const World& other) const { return records == other.records; }
};
using Worlds = std::map<int32_t, World>;  // by the tick just run

inline World world_now() {
  const playerrec& me = local_player();
  return {me.eyex, me.eyey, world_records()};
}

// Keeps the world of each tick once, at the first clock reading that sees it.
inline void remember(Worlds& worlds) {
  if (gametickcount > 0 && !worlds.count(gametickcount)) worlds[gametickcount] = world_now();
}

// The first record in which two worlds differ, and how many more differ; empty when none does.
inline std::string differing_records(const World& recorded, const World& played) {
  const std::vector<WorldRecord>&a = recorded.records, &b = played.records;
  std::string first;
  int32_t more = -1;
  const auto key = [](const WorldRecord& r) { return std::pair(r.what, r.index); };
  for (size_t i = 0, j = 0; i < a.size() || j < b.size();) {
    std::string here;
    if (j == b.size() || (i < a.size() && key(a[i]) < key(b[j]))) {
      here = record_name(a[i].what, a[i].index) + " (only in the recording)";
      ++i;
    } else if (i == a.size() || key(b[j]) < key(a[i])) {
      here = record_name(b[j].what, b[j].index) + " (only in the playback)";
      ++j;
    } else {
      if (a[i].crc != b[j].crc) here = record_name(a[i].what, a[i].index);
      ++i, ++j;
    }
    if (here.empty()) continue;
    if (first.empty()) first = here;
    ++more;
  }
  if (more > 0) first += " and " + std::to_string(more) + " more record" + (more > 1 ? "s" : "");
  return first;
}

// Empty when `played` holds the same world as `recorded` at every tick from 1 to `last` that both saw (a tick
// run straight after another, within one clock reading, may be seen by neither), and both saw `last`; else the
// first tick that differs and the first record that differs there.
inline std::string first_difference(const Worlds& recorded, const Worlds& played, int32_t last) {
  for (int32_t tick = 1; tick <= last; ++tick) {
    const auto a = recorded.find(tick), b = played.find(tick);
    if (tick == last && a == recorded.end()) return "the last tick, " + std::to_string(tick) + ", was not seen";
    if (tick == last && b == played.end()) return "the last tick, " + std::to_string(tick) + ", was not replayed";
    if (a == recorded.end() || b == played.end()) continue;
    const std::string records = differing_records(a->second, b->second);
    if (!records.empty()) return "tick " + std::to_string(tick) + " differs in " + records;
  }
  return "";
}

// Worlds kept in a file, for a build to compare its playback with another build's recording. Text: a line
// "tick T EYEX EYEY" for each tick, followed by the records that changed since the tick before it, one a line
// as "KIND INDEX CRC" (the CRC in hex), or "KIND INDEX -" for one that went.
inline bool write_worlds(const std::string& path, const Worlds& worlds) {
  std::ofstream out(path, std::ios::trunc);
  std::map<std::pair<int, int>, uint32_t> before;
  for (const auto& [tick, world] : worlds) {
    out << "tick " << tick << ' ' << world.eyex << ' ' << world.eyey << '\n';
    std::map<std::pair<int, int>, uint32_t> now;
    for (const WorldRecord& r : world.records) now[{r.what, r.index}] = r.crc;
    for (const auto& [key, crc] : now) {
      const auto old = before.find(key);
      if (old == before.end() || old->second != crc)
        out << key.first << ' ' << key.second << ' ' << std::hex << crc << std::dec << '\n';
    }
    for (const auto& [key, crc] : before)
      if (!now.count(key)) out << key.first << ' ' << key.second << " -\n";
    before = std::move(now);
  }
  return static_cast<bool>(out.flush());
}

// The worlds of a file that `write_worlds` wrote; empty when it is missing or damaged.
inline Worlds read_worlds(const std::string& path) {
  std::ifstream in(path);
  Worlds worlds;
  std::map<std::pair<int, int>, uint32_t> records;
  std::string line;
  int32_t tick = -1;
  World world;
  const auto close_tick = [&] {
    if (tick < 0) return;
    for (const auto& [key, crc] : records)
      world.records.push_back({static_cast<WorldRecord::kind>(key.first), static_cast<int16_t>(key.second), crc});
    worlds[tick] = std::move(world);
    world = {};
  };
  while (std::getline(in, line)) {
    std::istringstream words(line);
    if (line.starts_with("tick ")) {
      close_tick();
      std::string word;
      if (!(words >> word >> tick >> world.eyex >> world.eyey)) return {};
      continue;
    }
    int kind = 0, index = 0;
    std::string crc;
    if (tick < 0 || !(words >> kind >> index >> crc) || kind < 0 || kind >= WorldRecord::kind_count) return {};
    if (crc == "-")
      records.erase({kind, index});
    else
      records[{kind, index}] = static_cast<uint32_t>(std::stoul(crc, nullptr, 16));
  }
  close_tick();
  return worlds;
}

// A playback with no frame drawn. At the title loop's first clock reading of a demo's level, before it draws
// anything, `take_over` runs every tick of the demo itself, as the title loop would without its drawing, and
// keeps the world after each; the run may end then. The ticks read the clock too: a driver returns at once
// while `busy`, which also counts the frames that anything shows meanwhile (there should be none).
class UndrawnPlayback {
 public:
  // Call at every clock reading. True once the demo has been played.
  bool take_over(Worlds& played) {
    if (busy_ || done_ || demomode != 2) return done_;
    loading_seen_ = loading_seen_ || GameRun::frame_shown();  // the level's loading screen
    // The level has been entered and its clocks reset, and nothing has run since.
    if (!loading_seen_ || timerclock != 0 || gameclock != 0 || gametickcount != 0) return false;
    busy_ = true;
    while (demobuffered > 0) {
      timerclock = gameclock + tick_units();
      if (!play_due_ticks()) break;
      remember(played);
    }
    busy_ = false;
    return done_ = true;
  }
  bool busy() {
    if (busy_ && GameRun::frame_shown()) ++frames_;
    return busy_;
  }
  int32_t frames_shown() const { return frames_; }

 private:
  bool busy_ = false, done_ = false, loading_seen_ = false;
  int32_t frames_ = 0;
};

// Keys held by the tick, as a player walks, turns both ways, fires and jumps (the jump key is "A").
inline constexpr uint8_t jump_key = 0x1E;
inline void press_keys_for(int32_t tick) {
  const auto hold = GameRun::hold;
  hold(key::up, tick % 60 < 42);
  hold(key::left, tick % 90 >= 40 && tick % 90 < 52);
  hold(key::right, tick % 70 >= 58);
  hold(key::lctrl, tick % 24 < 3);
  hold(jump_key, tick % 45 == 12 || tick % 45 == 13);
}

// In the arena the howler lies a few steps east of the start, on the way of those keys, which would
// soon fire it at a wall point-blank, and their long walks end in its far corners. There the player walks east,
// turns south down into the sunken yard (where a user map built on the arena keeps its enemies) and goes round
// it in short steps, turning right between them, away from the howler, and firing.
inline void press_arena_keys_for(int32_t tick) {
  constexpr int32_t walking_east = 8, turning = 10, in_yard = walking_east + turning;
  const auto hold = GameRun::hold;
  if (tick < in_yard) {
    hold(key::up, tick < walking_east);
    hold(key::right, tick >= walking_east);
    return;
  }
  const int32_t step = (tick - in_yard) % 30;
  hold(key::up, step < 6);
  hold(key::right, step >= 14 && step < 20);
  hold(key::lctrl, step % 6 < 4);
}

inline void release_keys() {
  for (const uint8_t key : {key::up, key::left, key::right, key::lctrl, jump_key}) kbd_state[key] = 0;
}

// The levels that demos are recorded in: every level of the starter data set (the episodes' own maps, the
// proving ground that fills their other slots, the user map and the add-on archive's level), and the machine
// hall, where every kind of sector machine runs from the first tick.
struct DemoLevel {
  std::string name;
  std::vector<std::string> arguments;  // the options that choose the level
  std::string starter_file;            // a file of the starter folder that the level needs beside the archive, if any
  // Options that mount an add-on archive before the level is chosen. A demo plays back only with the archives
  // it was recorded with, so the playback is started with them too.
  std::vector<std::string> mounts;
  void (*press_keys)(int32_t tick) = press_keys_for;  // the keys held at each tick of its demo
};

inline std::vector<DemoLevel> demo_levels() {
  std::vector<DemoLevel> levels;
  // The fourth level of the first episode and the eleventh of the third and the fourth are the arena.
  for (const auto& [episode, level] :
       {std::pair(1, 1), {1, 2}, {1, 3}, {1, 4}, {2, 1}, {3, 1}, {4, 1}, {3, 11}, {4, 11}})
    levels.push_back({"E" + std::to_string(episode) + "L" + std::to_string(level),
                      {"/v" + std::to_string(episode), "/l" + std::to_string(level)},
                      "",
                      {},
                      level == 4 || level == 11 ? press_arena_keys_for : press_keys_for});
  levels.push_back({"machines", {"-map", "machines.map"}, "machines.map", {}});
  levels.push_back({"user", {"-map", "brxuser.map"}, "brxuser.map", {}, press_arena_keys_for});  // on the arena
  levels.push_back({"addon", {"-map", "ADDON.MAP"}, "addon.grp", {"/gaddon"}});
  return levels;
}

// The options that start `level`, after `before`.
inline std::vector<std::string> level_arguments(const DemoLevel& level, std::vector<std::string> before = {}) {
  before.insert(before.end(), level.mounts.begin(), level.mounts.end());
  before.insert(before.end(), level.arguments.begin(), level.arguments.end());
  return before;
}

// Makes the starter files that `level` needs appear in the working folder.
inline void link_level_files(const DemoLevel& level) {
  link_starter_archive();
  if (!level.starter_file.empty()) link_starter_file(level.starter_file);
}

// The folder where a build keeps the demos it recorded of `demo_levels` and the worlds of their ticks, for
// other builds to play back: "NAME.dmo" and "NAME.worlds".
inline std::string replay_folder() {
  const char* folder = std::getenv("BRAX_REPLAYS");
  return folder ? folder : "";
}

// What the menus do when the player picks another window size, and switches the sound off or leaves it on.
inline void change_window(int32_t width, int32_t height, bool sound) {
  if (!sound) {
    SoundToggle = 0;
    FX_StopAll();
    releaseallsounds();
  }
  Fullscreen = 0;
  ScreenWidth = width;
  ScreenHeight = height;
  display_enter_mode(0, width, height);
  setviewwindow();
}

inline void sound_off_in_a_small_window() { change_window(320, 200, false); }

}  // namespace tick_worlds
