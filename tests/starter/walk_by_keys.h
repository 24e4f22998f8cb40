// A level walked by keys through the running game, step by step, for the starter levels' own tests: each step
// runs every tick until it reports done; a step that takes over thirty seconds stops the walk. During a walk
// to a point or a look round, the player fights any enemy in sight first. With BRAX_FRAMES set, the pictures
// the steps keep are written there.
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
// The live enemy nearest the player's eye that the eye can see within the reach, or -1.
int16_t enemy_in_sight(int32_t reach);
// Aims at the sprite, with a weapon whose blast spares the player, and fires once facing it; true when facing.
bool shoot_at(int16_t sprite);

struct Step {
  std::string what;
  std::function<bool(int32_t ticks)> run;  // the ticks since the step began
  bool may_fight = false;                  // an enemy in sight may break into the step
  bool ends_with_level = false;            // done once the episode is over, whoever felled the boss
};

Step go(int32_t x, int32_t y);
// Walks to the point without stopping to fight.
Step dash(int32_t x, int32_t y);
// Walks to the point and stands still there, faces the angle, taps the open key once and waits the given ticks.
Step use_at(const std::string& what, int32_t x, int32_t y, int16_t angle, int32_t wait);
// Faces the angle and keeps the frame under the name.
Step look(const std::string& name, int16_t angle);
// Fires at the enemy of the tile nearest in sight until it is dead, the frame kept under the name once it is.
Step kill(const std::string& name, int16_t tile);
// A step on the way to the boss, passed over when a fight on the way has felled it already.
Step toward_the_boss(Step step);
// Waits for the level to end (counted done once it has); its frames of the ending are kept under the name.
Step level_ends(const std::string& name);

struct Walked {
  size_t steps_done = 0;
  bool episode_ended = false;  // the game was told the episode is over
  std::string stuck;           // the step that was not done in time, and where the player stood
  std::string log;             // what the program printed
};

// Runs the program with the arguments and walks the steps once the level runs.
Walked walk_level(const std::vector<std::string>& arguments, const std::vector<Step>& steps);

}  // namespace walk
