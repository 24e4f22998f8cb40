/*
 * Plays the game from a queue of steps, each a function that presses keys or reads the world and
 * returns true once its goal is reached. The helpers add, go, turn, tap, wait and take_pictures
 * only queue steps; nothing is pressed until play_by_keys runs the game and its callback drives
 * tick. The steps run strictly in the order queued, one at a time, and a step past its limit stops
 * the run with the reason in failure. The remaining functions read the world's arrays for the
 * steps to test, or write the map to play.
 */
#include "key_player.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/sector_kinds.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/sectors/machinery.h"
#include "platform/controls.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/steering.h"
#include "transport/player_list.h"

int16_t health() { return sprites[local_player().sprite].aux; }

void hold(int32_t function, bool down) { GameRun::hold_function(function, down); }

void release_all() {
  for (int32_t f = 0; f < game_function_count; ++f) kbd_state[GameRun::function_key(f)] = 0;
}

// Sets both turn keys on each call, so it must be called every tick until it returns true.
bool face(int16_t angle) {
  const Steering steering = steer(angle, 300, 4);
  hold(gamefunc::turn_right, steering.right);
  hold(gamefunc::turn_left, steering.left);
  return steering.facing;
}

bool has_sprite(int16_t tile) {
  for (int16_t i = 0; i < max_sprites; ++i)
    if (sprite_in_use(i) && sprites[i].tile == tile) return true;
  return false;
}

// Returns true when the run should stop, whether the steps are finished or one has failed; failure
// tells which.
bool KeyPlayer::tick() {
  if (next_ >= steps_.size()) return true;
  const Step& s = steps_[next_];
  // The callback can come several times within one game tick, but a step acts once per tick, so
  // its counts such as t < 3 measure game time.
  if (gametickcount == last_tick_ && !s.every_reading) return false;
  last_tick_ = gametickcount;
  const int32_t ticks = gametickcount - began_ - 1;  // 0 at the first tick of the step
  // A step with limit 200 still acts at ticks 0 to 200 and fails at 201.
  if (ticks > s.limit) {
    failure = "not done in time: " + s.name + " at " + std::to_string(local_player().eyex) + "," +
              std::to_string(local_player().eyey) + "," + std::to_string(local_player().eyez) + " with health " +
              std::to_string(health()) + " and weapon " + std::to_string(local_player().weapon);
    picture("stuck");
    return true;
  }
  if (!s.act(ticks)) return false;
  // Steps may finish with a key still held; without this it would stay down into the next step.
  release_all();
  done.push_back(s.name);
  ++next_;
  began_ = gametickcount;
  return next_ >= steps_.size();
}

bool KeyPlayer::level_ended() {
  // Only the last step may be completed by the level's end; at any earlier step the end is a
  // failure.
  if (next_ + 1 == steps_.size() && (local_player().mode & player_mode::level_ended)) {
    done.push_back(steps_[next_].name);
    ++next_;
  } else if (next_ < steps_.size() && failure.empty()) {
    failure = "the level ended during " + steps_[next_].name;
  }
  return true;
}

void KeyPlayer::add(std::string name, std::function<bool(int32_t)> act, int32_t limit) {
  steps_.push_back({std::move(name), std::move(act), limit});
}

void KeyPlayer::picture(const std::string& name) const { keep_frame(pictures_ + "-" + name); }

void KeyPlayer::go(const std::string& name, int32_t x, int32_t y, int32_t reach) {
  add("walk to " + name + " at " + std::to_string(x) + "," + std::to_string(y), [x, y, reach](int32_t) {
    const int32_t dx = x - local_player().eyex, dy = y - local_player().eyey;
    // The distance is the sum of both axes: with a reach of 64, an offset of 40,20 has arrived and
    // 40,30 has not.
    if (std::abs(dx) + std::abs(dy) <= reach) return true;
    const int16_t angle = static_cast<int16_t>(vectorangle(dx, dy));
    face(angle);
    // Walks only when within 128 of the heading, a sixteenth of the 2048-unit circle; otherwise it
    // turns on the spot.
    hold(gamefunc::move_forward, std::abs(GameRun::turn_to(angle)) < 128);
    return false;
  });
}

void KeyPlayer::turn(int16_t angle) {
  add("turn to " + std::to_string(angle), [angle](int32_t) {
    hold(gamefunc::move_forward, false);
    return face(angle);
  });
}

void KeyPlayer::tap(const std::string& name, int32_t function, std::function<bool()> seen, int32_t limit) {
  add(
      name,
      [function, seen = std::move(seen)](int32_t t) {
        hold(function, t < 3);
        // The key goes down once, for ticks 0 to 2, so a toggle is not switched back. The
        // condition is first asked at tick 4, after the release; with none given the step ends
        // there.
        return t >= 4 && (!seen || seen());
      },
      limit);
}

void KeyPlayer::wait(const std::string& name, std::function<bool()> seen, int32_t limit) {
  add(
      name, [seen = std::move(seen)](int32_t) { return seen(); }, limit);
}

void KeyPlayer::take_pictures(const std::string& name) {
  add("picture of " + name, [this, name](int32_t) {
    if (!GameRun::frame_shown()) return false;
    picture(name);
    return true;
  });
  // Lets the step ask for a shown frame at every callback, not just the first in each tick.
  steps_.back().every_reading = true;
}

int16_t sector_of_kind(int16_t kind) {
  // Masking ignores flags such as the lock. The first match wins, so a caller needs a map with one
  // sector of that kind.
  for (int16_t i = 0; i < mapsectorcount; ++i)
    if ((sectors[i].lotag & sector_kind::kind_mask) == kind) return i;
  return -1;
}

bool animating(int16_t sector) {
  for (int32_t i = 0; i < heightanimcount; ++i)
    if (heightanimsector[i] == sector) return true;
  return false;
}

// Orders by x, then y, so outlines compare equal whichever wall comes first.
std::vector<starter::Point> sorted_points(std::vector<starter::Point> points) {
  std::sort(points.begin(), points.end(),
            [](starter::Point a, starter::Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return points;
}

std::vector<starter::Point> wall_points(int16_t sector) {
  std::vector<starter::Point> points;
  const sectorrec& s = sectors[sector];
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) points.push_back({walls[w].x, walls[w].y});
  return sorted_points(points);
}

// GoogleTest finds this by the argument's namespace and prints readable points when an expectation
// fails.
void starter::PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

KeyRun play_by_keys(const std::string& map_file, KeyPlayer& player) {
  KeyRun result;
  OutputCapture output;
  GameRun game;
  levelrunning = 0;  // a level of an earlier run in this process is over
  bool entered = false;
  result.status = game.run({"-map", map_file, "/m"},
                           [&] {
                             // Stays true once set, so a level that has stopped running can be
                             // told from one not yet begun.
                             entered = entered || (levelrunning && gametickcount >= 2);
                             if (!entered) return false;
                             // Once the level has ended the ticks stop; the last step reads the end from the mode.
                             if (levelrunning) return player.tick();
                             return (local_player().mode & player_mode::level_ended) ? player.level_ended()
                                                                                     : false;  // else a restart
                           })
                      .status;
  result.printed = output.text();
  return result;
}

std::string write_map(const starter::MapPlan& plan, const std::string& file) {
  const starter::BuildResult built = starter::build_map(plan);
  // A failed build always yields some text, since an empty result means success to the caller.
  if (!built.map) return built.error.empty() ? "no map" : built.error;
  const std::vector<uint8_t> bytes = starter::map_file_bytes(*built.map);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return "";
}
