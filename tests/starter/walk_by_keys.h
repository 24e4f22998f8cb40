// A level walked by keys through the running game, step by step, for the starter levels' own tests: each step
// runs every tick until it reports done; a step that takes over thirty seconds stops the walk. With
// BRAX_FRAMES set, the pictures the steps keep are written there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/players/player_record.h"

namespace walk {

playerrec& me();
void hold(uint8_t key, bool down);
// Holds the turning keys toward the angle; true once the player faces it.
bool face(int16_t angle);
// Walks toward the point; true on arrival.
bool walk_to(int32_t x, int32_t y);
int16_t sector_at(int32_t x, int32_t y);
void keep_frame(const std::string& name);

struct Step {
  std::string what;
  std::function<bool(int32_t ticks)> run;  // the ticks since the step began
};

Step go(int32_t x, int32_t y);
// Faces the angle, taps the open key once and waits the given ticks.
Step use_facing(const std::string& what, int16_t angle, int32_t wait);
// Faces the angle and keeps the frame under the name.
Step look(const std::string& name, int16_t angle);

struct Walked {
  size_t steps_done = 0;
  std::string stuck;  // the step that was not done in time, and where the player stood
  std::string log;    // what the program printed
};

// Runs the program with the arguments and walks the steps once the level runs.
Walked walk_level(const std::vector<std::string>& arguments, const std::vector<Step>& steps);

}  // namespace walk
