// The world after each tick of a run, record by record, so that two runs of the same inputs can be compared and
// a difference named by its first tick and the first record in which it lies; the levels that demos are
// recorded in, and the keys that each level's demo holds by the tick.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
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
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/world_hash.h"
#include "transport/player_list.h"

namespace tick_worlds {

using RecordKey = std::pair<int, int>;  // a record's kind and index

// The world after a tick, record by record (`world_records`), and where the local player stood. The records
// with named fields keep their contents (`record_contents`) at the ticks where they are new or changed since
// the tick before, so that a difference can be named by its field.
struct World {
  int32_t eyex = 0, eyey = 0;
  std::vector<WorldRecord> records;
  std::map<RecordKey, std::vector<uint8_t>> changed;
  bool operator==(const World& other) const { return records == other.records; }
};
using Worlds = std::map<int32_t, World>;  // by the tick just run

inline RecordKey key_of(const WorldRecord& r) { return {r.what, r.index}; }

// The world now, with the contents of the records that are new or changed since `before`.
inline World world_now(const World* before) {
  const playerrec& me = local_player();
  World now{me.eyex, me.eyey, world_records(), {}};
  const std::vector<WorldRecord> none;
  const std::vector<WorldRecord>& old = before ? before->records : none;
  auto o = old.begin();  // both hold their records in the order of kind and index
  for (const WorldRecord& r : now.records) {
    while (o != old.end() && key_of(*o) < key_of(r)) ++o;
    if (o != old.end() && key_of(*o) == key_of(r) && o->crc == r.crc) continue;
    std::vector<uint8_t> contents = record_contents(r.what, r.index);
    if (!contents.empty()) now.changed[key_of(r)] = std::move(contents);
  }
  return now;
}

// Keeps the world of each tick once, at the first clock reading that sees it. The ticks come in their order.
inline void remember(Worlds& worlds) {
  if (gametickcount <= 0 || worlds.count(gametickcount)) return;
  const auto after = worlds.lower_bound(gametickcount);
  worlds[gametickcount] = world_now(after == worlds.begin() ? nullptr : &std::prev(after)->second);
}

// The contents of a record at a tick of `worlds`, as the last tick up to it where the record changed kept
// them; empty when none did.
inline std::span<const uint8_t> contents_at(const Worlds& worlds, int32_t tick, RecordKey key) {
  for (auto w = worlds.upper_bound(tick); w != worlds.begin();) {
    --w;
    if (const auto c = w->second.changed.find(key); c != w->second.changed.end()) return c->second;
  }
  return {};
}

// The first record in which the worlds of a tick differ, with the fields that differ in it where it has them,
// and how many more records differ; empty when none does.
inline std::string differing_records(const Worlds& recorded, const Worlds& played, int32_t tick) {
  const std::vector<WorldRecord>&a = recorded.at(tick).records, &b = played.at(tick).records;
  const auto key = key_of;
  const auto name = [](const WorldRecord& r) { return record_name(r.what, r.index); };
  const auto name_with_fields = [&](const WorldRecord& r) {
    const std::string fields =
        differing_fields(r.what, contents_at(recorded, tick, key(r)), contents_at(played, tick, key(r)));
    return name(r) + (fields.empty() ? "" : " (" + fields + ")");
  };
  std::string first;
  int32_t differing = 0;
  const auto differs = [&](std::string record) {
    if (differing++ == 0) first = std::move(record);
  };
  // Both hold their records in the order of kind and index: the walk goes through them side by side.
  for (size_t i = 0, j = 0; i < a.size() || j < b.size();) {
    if (j == b.size() || (i < a.size() && key(a[i]) < key(b[j])))
      differs(name(a[i++]) + " (only in the recording)");
    else if (i == a.size() || key(b[j]) < key(a[i]))
      differs(name(b[j++]) + " (only in the playback)");
    else if (a[i++].crc != b[j++].crc)
      differs(name_with_fields(a[i - 1]));
  }
  if (differing > 1) first += " and " + std::to_string(differing - 1) + " more record" + (differing > 2 ? "s" : "");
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
    const std::string records = differing_records(recorded, played, tick);
    if (!records.empty()) return "tick " + std::to_string(tick) + " differs in " + records;
  }
  return "";
}

// Worlds kept in a file, for a build to compare its playback with another build's recording. Text: a line
// "tick T EYEX EYEY" for each tick, followed by the records that changed since the tick before it, one a line
// as "KIND INDEX CRC" (the CRC in hex) with the record's contents in hex after it where the world kept them,
// or "KIND INDEX -" for one that went.
inline constexpr std::string_view tick_line = "tick ";
using RecordCrcs = std::map<RecordKey, uint32_t>;

inline RecordCrcs crcs_of(const World& world) {
  RecordCrcs crcs;
  for (const WorldRecord& r : world.records) crcs[{r.what, r.index}] = r.crc;
  return crcs;
}

inline bool write_worlds(const std::string& path, const Worlds& worlds) {
  std::ofstream out(path, std::ios::trunc);
  RecordCrcs before;
  for (const auto& [tick, world] : worlds) {
    out << tick_line << tick << ' ' << world.eyex << ' ' << world.eyey << '\n';
    RecordCrcs now = crcs_of(world);
    for (const auto& [key, crc] : now) {
      const auto old = before.find(key);
      if (old != before.end() && old->second == crc) continue;
      out << key.first << ' ' << key.second << ' ' << std::hex << crc;
      if (const auto contents = world.changed.find(key); contents != world.changed.end()) {
        out << ' ' << std::setfill('0');
        for (const uint8_t byte : contents->second) out << std::setw(2) << int{byte};
      }
      out << std::dec << '\n';
    }
    for (const auto& [key, crc] : before)
      if (!now.count(key)) out << key.first << ' ' << key.second << " -\n";
    before = std::move(now);
  }
  return static_cast<bool>(out.flush());
}

// Applies one record line of `write_worlds` to `records`, and its contents to `changed`; false when it is
// damaged.
inline bool read_record_change(const std::string& line, RecordCrcs& records,
                               std::map<RecordKey, std::vector<uint8_t>>& changed) {
  std::istringstream words(line);
  int kind = 0, index = 0;
  std::string text;
  if (!(words >> kind >> index >> text) || kind < 0 || kind >= WorldRecord::kind_count) return false;
  if (text == "-") {
    records.erase({kind, index});
    return true;
  }
  uint32_t crc = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), crc, 16);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  records[{kind, index}] = crc;
  if (!(words >> text)) return true;
  if (text.size() % 2 != 0) return false;
  std::vector<uint8_t> contents(text.size() / 2);
  for (size_t i = 0; i < contents.size(); ++i) {
    const char* digits = text.data() + 2 * i;
    const auto [at, bad] = std::from_chars(digits, digits + 2, contents[i], 16);
    if (bad != std::errc() || at != digits + 2) return false;
  }
  changed[{kind, index}] = std::move(contents);
  return true;
}

// The worlds of a file that `write_worlds` wrote; empty when it is missing or damaged.
inline Worlds read_worlds(const std::string& path) {
  std::ifstream in(path);
  Worlds worlds;
  RecordCrcs records;
  World* world = nullptr;  // the tick being read, whose records follow its line
  const auto close_tick = [&] {
    if (!world) return;
    for (const auto& [key, crc] : records)
      world->records.push_back({static_cast<WorldRecord::kind>(key.first), static_cast<int16_t>(key.second), crc});
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(tick_line)) {
      if (!world || !read_record_change(line, records, world->changed)) return {};
      continue;
    }
    close_tick();
    std::istringstream words(line.substr(tick_line.size()));
    int32_t tick = 0;
    World next;
    if (!(words >> tick >> next.eyex >> next.eyey)) return {};
    world = &(worlds[tick] = std::move(next));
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

// How many ticks each demo of `demo_levels` is recorded for: the player lives through all of them.
inline constexpr int32_t demo_ticks = 150;

// Keys held by the tick, by the game function they are bound to, as a player holds them; each level's demo
// presses one of these sets. `held` is true from tick `from` up to, not including, tick `to`. A set decides
// each function in one call a tick: a second call for it would let go of what the first held.
namespace demo_keys {

inline bool held(int32_t tick, int32_t from, int32_t to) { return tick >= from && tick < to; }
inline void hold(int32_t function, bool down) { GameRun::hold_function(function, down); }

// The player walks, turns both ways, fires and jumps, over and over.
inline void wander(int32_t tick) {
  hold(gamefunc::move_forward, tick % 60 < 42);
  hold(gamefunc::turn_left, held(tick % 90, 40, 52));
  hold(gamefunc::turn_right, tick % 70 >= 58);
  hold(gamefunc::fire, tick % 24 < 3);
  hold(gamefunc::jump, held(tick % 45, 12, 14));
}

// In the arena the howler lies a few steps east of the start, where `wander` would soon fire it at a wall
// point-blank, and its long walks end in the far corners. Here the player walks east, turns south down into
// the sunken yard (where a user map built on the arena keeps its enemies) and goes round it in short steps,
// turning right between them, away from the howler, and firing.
inline void round_the_arena_yard(int32_t tick) {
  constexpr int32_t walking_east = 8, turning = 10, in_yard = walking_east + turning, round = 30;
  if (tick < in_yard) {
    hold(gamefunc::move_forward, tick < walking_east);
    hold(gamefunc::turn_right, tick >= walking_east);
    return;
  }
  const int32_t step = (tick - in_yard) % round;
  hold(gamefunc::move_forward, step < 6);
  hold(gamefunc::turn_right, held(step, 14, 20));
  hold(gamefunc::fire, step % 6 < 4);
}

// In the intake hall the player walks north, turns right along the north wall to the low doorway onto the
// yard, and fires the pistol at the troopers that come out of it, turning left to each in turn.
inline void at_the_intake_doorway(int32_t tick) {
  hold(gamefunc::move_forward, held(tick, 2, 9) || held(tick, 24, 30));
  hold(gamefunc::turn_right, held(tick, 12, 20));
  hold(gamefunc::turn_left, held(tick, 36, 43) || held(tick, 86, 91));
  hold(gamefunc::fire, tick >= 24 && tick % 6 < 4);
}

// The towers' pump room ends in a door onto a yard whose troopers wait beside it. The player opens it, takes
// the nailer, backs off across the room and fires through the door, turning a little either way.
inline void through_the_towers_door(int32_t tick) {
  hold(gamefunc::move_forward, held(tick, 0, 12));
  hold(gamefunc::open, held(tick, 12, 14));
  hold(gamefunc::weapon_4, held(tick, 20, 22));
  hold(gamefunc::move_backward, held(tick, 24, 30));
  hold(gamefunc::turn_left, held(tick, 60, 63) || held(tick, 120, 123));
  hold(gamefunc::turn_right, held(tick, 90, 96));
  hold(gamefunc::fire, tick >= 30 && tick % 6 < 4);
}

// The pump station's hall ends in a closed sliding door, which `wander` fires the howler into point-blank.
// Here the player opens that door, crosses the gallery and opens the door out; he takes the nailer (the howler
// would hit the trooper beside that door point-blank), steps into the yard, turns north to the trooper and
// fires until it falls, then turns to the crawler coming across the yard.
inline void into_the_pump_station_yard(int32_t tick) {
  hold(gamefunc::move_forward, held(tick, 0, 12) || held(tick, 30, 48) || held(tick, 75, 80));
  hold(gamefunc::open, held(tick, 12, 14) || held(tick, 48, 50));
  hold(gamefunc::weapon_4, held(tick, 60, 62));
  hold(gamefunc::turn_left, held(tick, 80, 91));
  hold(gamefunc::turn_right, held(tick, 116, 129));
  hold(gamefunc::fire, tick >= 84 && tick % 6 < 4);
}

// The later episodes' hall ends in a door onto a yard with three enemies. The player opens it, takes the
// nailer, steps a little way into the yard and fires from there, turning left for `first_turn` ticks and then
// right across the yard.
template <int32_t first_turn>
void into_the_yard(int32_t tick) {
  hold(gamefunc::move_forward, held(tick, 0, 12) || held(tick, 30, 36));
  hold(gamefunc::open, held(tick, 12, 14));
  hold(gamefunc::weapon_4, held(tick, 20, 22));
  hold(gamefunc::turn_left, held(tick, 40, 40 + first_turn));
  hold(gamefunc::turn_right, held(tick, 74, 84) || held(tick, 110, 116));
  hold(gamefunc::fire, tick >= 36 && tick % 6 < 4);
}
// In the ore chutes a short first turn keeps the nailer on the gun pilot across the yard; in the add-on's level a
// long one brings it round to the trooper that comes from the north.
inline constexpr auto into_the_ore_chutes_yard = into_the_yard<5>;
inline constexpr auto into_the_addon_yard = into_the_yard<14>;

// Lets go of every key that the sets above hold.
inline void release() {
  for (const int32_t function :
       {gamefunc::move_forward, gamefunc::move_backward, gamefunc::turn_left, gamefunc::turn_right, gamefunc::fire,
        gamefunc::jump, gamefunc::open, gamefunc::weapon_4})
    kbd_state[GameRun::function_key(function)] = 0;
}

}  // namespace demo_keys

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
  void (*press_keys)(int32_t tick) = demo_keys::wander;  // the keys held at each tick of its demo
  bool fights = false;                                   // its demo meets enemies and hurts them
};

inline std::vector<DemoLevel> demo_levels() {
  using namespace demo_keys;
  const auto slot = [](int32_t episode, int32_t level, void (*keys)(int32_t), bool fights) {
    const std::string e = std::to_string(episode), l = std::to_string(level);
    return DemoLevel{"E" + e + "L" + l, {"/v" + e, "/l" + l}, "", {}, keys, fights};
  };
  return {
      slot(1, 1, at_the_intake_doorway, true),
      slot(1, 2, through_the_towers_door, true),
      slot(1, 3, wander, true),
      slot(1, 4, round_the_arena_yard, false),  // the arena, which has no enemies
      slot(2, 1, into_the_pump_station_yard, true),
      slot(3, 1, into_the_ore_chutes_yard, true),
      slot(4, 1, wander, true),  // its hall's pad sends the player on to the nave's enemies
      slot(3, 11, round_the_arena_yard, false),
      slot(4, 11, round_the_arena_yard, false),
      {"machines", {"-map", "machines.map"}, "machines.map", {}},
      {"user", {"-map", "brxuser.map"}, "brxuser.map", {}, round_the_arena_yard, true},  // the arena with enemies
      {"addon", {"-map", "ADDON.MAP"}, "addon.grp", {"/gaddon"}, into_the_addon_yard, true},
  };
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
