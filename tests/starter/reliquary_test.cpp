// The fourth episode's reliquary played by keys through the game: the hall's mirror, the pad that sends the
// player to its twin in the nave, and the font, where crouching dives into the flooded crypt whose ceiling
// shows the nave above; swimming up and climbing out, the player opens the colossus's hall and fells it, which
// ends the episode. With BRAX_FRAMES set, a picture of each sight and of the ending is kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/content/sector_kinds.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {}  // namespace

class Reliquary : public ::testing::TestWithParam<int32_t> {};

TEST_P(Reliquary, ThePadAndTheFontLeadOnToTheColossus) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  int32_t sent_to_x = 0;
  int32_t in_since = 0;
  int16_t surfaced = -1;
  const std::vector<Step> steps = join({arm_in_the_first_hall(),
                                        {look("reliquary-mirror", 1024),
                                         {"onto the pad",
                                          [&](int32_t ticks) {
                                            sent_to_x = local_player().eyex;
                                            if (sent_to_x > 4000)
                                              return true;  // the twin pad lies at the far end of the nave
                                            walk_to(1728, 320);
                                            return ticks > 300;
                                          }},
                                         dash(4450, -200),  // off the pad, out of the line of fire onto it
                                         look("reliquary-nave", 512),
                                         go(3456, 1300),
                                         go(3456, 1900),
                                         {"in the font",
                                          [&](int32_t ticks) {
                                            // Into the water, wherever a fight or the fall left the player.
                                            if (sectors[local_player().sector].lotag != sector_kind::shallow_water) {
                                              walk_to(3456, 2048);
                                              in_since = ticks;
                                              return false;
                                            }
                                            hold(key::up, false);
                                            if (ticks - in_since == 15) keep_frame("reliquary-font");
                                            return ticks - in_since > 15;
                                          }},
                                         {"dive",
                                          [&](int32_t) {
                                            GameRun::hold_function(gamefunc::crouch, true);
                                            return sectors[local_player().sector].lotag == sector_kind::under_water;
                                          }},
                                         {"look up from the crypt",
                                          [&](int32_t ticks) {
                                            GameRun::hold_function(gamefunc::crouch, false);
                                            GameRun::hold_function(gamefunc::look_up, ticks < 20);
                                            if (ticks < 24) return false;
                                            keep_frame("reliquary-crypt");
                                            return true;
                                          }},
                                         {"swim up",
                                          [&](int32_t) {
                                            GameRun::hold_function(gamefunc::look_up, false);
                                            GameRun::hold_function(gamefunc::jump, true);
                                            surfaced = sectors[local_player().sector].lotag;
                                            return surfaced != sector_kind::under_water;
                                          }},
                                         {"climb out of the font",
                                          [&](int32_t ticks) {
                                            GameRun::hold_function(gamefunc::jump, ticks % 20 < 4);
                                            if (!walk_to(3456, 1000)) return false;
                                            GameRun::hold_function(gamefunc::jump, false);
                                            return true;
                                          },
                                          true},
                                         look("reliquary-font-from-the-nave", 512),
                                         go(5000, 1024),
                                         go(5250, 1024)},
                                        fell_the_colossus(5250, 5568, 1024)});
  const Walked walked = walk_level({"/v4", "/l1", "/s1"}, steps, GetParam());
  expect_episode_ended(walked, steps.size());
  EXPECT_GT(sent_to_x, 4000) << "the pad sent the player nowhere";
  EXPECT_EQ(surfaced, sector_kind::shallow_water) << "swimming up from the crypt never reached the font";
}

INSTANTIATE_TEST_SUITE_P(StartDelays, Reliquary, ::testing::ValuesIn(walk::start_delays), walk::delay_name);
