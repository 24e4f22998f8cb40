// A level walked by keys through the running game, step by step, for the starter levels' own tests: each step
// runs every tick until it reports done; a step that takes over thirty seconds stops the walk, and so does the
// player's death. During a walk to a point or a look round, the player fights any enemy in sight first, then
// retraces the way the fight took it. The walker decides by what the world shows at each tick, so that a walk
// holds however the fights go. With BRAX_FRAMES set, the pictures the steps keep are written there.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/players/player_record.h"
#include "support/picture.h"

namespace walk {

void hold(uint8_t key, bool down);
// Holds the turning keys toward the angle; true once the player faces it.
bool face(int16_t angle);
// Walks toward the point; true on arrival.
bool walk_to(int32_t x, int32_t y);
int16_t sector_at(int32_t x, int32_t y);
// The live enemy on the way (the colossus aside) nearest the player's eye that the eye can see within the
// reach, or -1.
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
// Walks to the point and stands still there, faces the angle and taps the open key until `done` holds; a tap
// that changes nothing in two seconds is tried again from the point.
Step use_until(const std::string& what, int32_t x, int32_t y, int16_t angle, std::function<bool()> done);
// Opens the first ceiling door east of the point from there, as `use_until` does, until a player walks under it.
Step open_door(const std::string& what, int32_t x, int32_t y);
// Presses the exit switch on the wall facing the angle from the point until the level ends.
Step press_exit(int32_t x, int32_t y, int16_t angle);
// Faces the angle and keeps the frame under the name.
Step look(const std::string& name, int16_t angle);
// Fights the colossus from (from_x, y), west of its hall's door at door_x, until it falls; its frame is kept
// then.
Step fight_the_colossus(int32_t from_x, int32_t door_x, int32_t y);
// Waits for the level to end (counted done once it has); its frames of the ending are kept under the name.
Step level_ends(const std::string& name);

// Steps one after another.
std::vector<Step> join(std::initializer_list<std::vector<Step>> parts);

// The later episodes' levels open with one hall and end in the colossus's hall. In the first hall the player
// takes the weapons that lie about: the nailer and its belt, the howler and its rockets.
std::vector<Step> arm_in_the_first_hall();
// The door of the colossus's hall at door_x, opened from (from_x, y) west of it, and the colossus felled
// through it, which ends the episode.
std::vector<Step> fell_the_colossus(int32_t from_x, int32_t door_x, int32_t y);

struct Walked {
  size_t steps_done = 0;
  bool episode_ended = false;  // the game was told the episode is over
  bool level_exited = false;   // the level ended by its exit or the boss's fall
  std::string stuck;           // the step that was not done in time, and where the player stood
  std::string log;             // what the program printed
};

// Runs the program with the arguments and walks the steps once the level runs, after the player has stood idle
// for the delay: the enemies are then elsewhere when the walk begins, and its fights go otherwise.
Walked walk_level(const std::vector<std::string>& arguments, const std::vector<Step>& steps, int32_t delay = 0);

// The walk went through every step to the level's end, or on to the end of its episode.
void expect_level_exited(const Walked& walked, size_t steps);
void expect_episode_ended(const Walked& walked, size_t steps);

// The start delays that each level's walk is played from.
inline constexpr int32_t start_delays[] = {0, 7, 23, 31, 40, 61};
// The name of a walk's test by its delay.
std::string delay_name(const ::testing::TestParamInfo<int32_t>& delay);

}  // namespace walk
