// A player of the shipped program driven by its built-in keys alone. The driver only presses keys; it reads
// the world to steer, as a player reads the screen. Its plan is a list of steps, each run at every tick until
// it reports itself done. With BRAX_FRAMES set, the pictures a plan asks for are written there.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/players/player_record.h"
#include "starter/builders/map_builder.h"

int16_t health();
void hold(int32_t function, bool down);  // holds or lets go the key of a game function
void release_all();
bool face(int16_t angle);       // holds the turning keys toward the angle; true once the player faces it
bool has_sprite(int16_t tile);  // any sprite of the tile in use

int16_t sector_of_kind(int16_t kind);  // the first sector of the kind, whatever its open and lock bits
bool animating(int16_t sector);        // a height animation of the sector runs

// The points of a sector's walls in order of place, x first: the builder may start a loop anywhere.
std::vector<starter::Point> sorted_points(std::vector<starter::Point> points);
std::vector<starter::Point> wall_points(int16_t sector);

namespace starter {
void PrintTo(const Point& p, std::ostream* out);
}  // namespace starter

// One thing the player does: `act` runs every tick until it reports the step done.
struct Step {
  std::string name;
  std::function<bool(int32_t ticks)> act;  // ticks since the step began
  int32_t limit = 300;
  bool every_reading = false;  // runs at every clock reading, not once a tick (pictures wait for a frame)
};

class KeyPlayer {
 public:
  // `pictures` names the pictures of this plan: "<pictures>-<station>.png".
  explicit KeyPlayer(std::string pictures) : pictures_(std::move(pictures)) {}

  bool tick();          // true once the plan is done or has failed
  bool level_ended();   // the level is over: a failure unless it was the last step
  std::string failure;  // empty while every step is done in time
  std::vector<std::string> done;

 protected:
  void add(std::string name, std::function<bool(int32_t)> act, int32_t limit = 300);
  void go(const std::string& name, int32_t x, int32_t y, int32_t reach = 96);  // faces the point, walks there
  void turn(int16_t angle);
  // A key pressed and released; then the step waits for `seen` (or only the release without it).
  void tap(const std::string& name, int32_t function, std::function<bool()> seen = {}, int32_t limit = 120);
  void wait(const std::string& name, std::function<bool()> seen, int32_t limit = 300);
  void take_pictures(const std::string& name);
  void picture(const std::string& name) const;

 private:
  std::string pictures_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int32_t began_ = 0, last_tick_ = -1;
};

// Plays the map in the shipped program by the player's keys until the plan is done, has failed, or the
// program ends; returns the program's status (-1 when the plan ended the run) and what it printed.
struct KeyRun {
  int status = 0;
  std::string printed;
};
KeyRun play_by_keys(const std::string& map_file, KeyPlayer& player);

// Builds the plan into a map file in the working folder: the builder's complaint, or empty.
std::string write_map(const starter::MapPlan& plan, const std::string& file);
