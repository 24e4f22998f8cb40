// The second episode's pump station played by keys through the game: the sliding door opens by its wall
// points, the light switch lights the gallery, the monitor shows the yard's camera, the ramp carries the
// player up to the balcony, the door out opens onto the yard, and past the yard the colossus falls in its pit,
// which ends the episode. With BRAX_FRAMES set, a picture of each sight and of the ending is kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

TEST(PumpStation, ItsMachineryWorksAlongTheWalkToTheColossus) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  int16_t door = -1, gallery = -1;
  int32_t door_tip_y = 0;
  int8_t dark_shade = 0, lit_shade = 0;
  int16_t remote = -1;
  int32_t start_eye = 0, balcony_eye = 0;
  const std::vector<Step> steps = {
      {"start",
       [&](int32_t ticks) {
         door = sector_at(2060, 1024);
         gallery = sector_at(3000, 1500);
         start_eye = me().eyez;
         return ticks > 30;
       }},
      look("hall", 0),
      go(1850, 1024),
      use_at("open the sliding door", 1850, 1024, 0, 45),
      {"door open",
       [&](int32_t) {
         // Both pointed panels have left the middle of the passage.
         const sectorrec& d = sectors[door];
         door_tip_y = 1024;
         for (int16_t w = d.firstwall; w < d.firstwall + d.wallcount; ++w)
           if (walls[w].x == 2112 && walls[w].y != 1024) door_tip_y = walls[w].y;
         keep_frame("door-open");
         return true;
       }},
      go(2400, 1024),
      go(2300, 400),
      {"dark",
       [&](int32_t ticks) {
         dark_shade = sectors[gallery].floorshading;
         return ticks > 2;
       }},
      use_at("press the light switch", 2300, 400, 1024, 60),
      {"lit",
       [&](int32_t) {
         lit_shade = sectors[gallery].floorshading;
         return true;
       }},
      go(2432, 240),
      use_at("watch the monitor", 2432, 240, 1536, 20),
      {"camera view",
       [&](int32_t) {
         remote = me().remoteview;
         keep_frame("camera");
         return true;
       }},
      {"leave the camera",
       [](int32_t ticks) {
         hold(key::up, ticks < 8);  // a step ends the view
         return ticks > 40 && me().remoteview < 0;
       }},
      go(2432, 900),
      look("monitor", 1536),
      go(2800, 256),
      go(3600, 256),
      go(4000, 256),
      {"balcony",
       [&](int32_t ticks) {
         balcony_eye = me().eyez;
         return ticks > 10;
       }},
      look("glass", 0),
      look("ramp", 1024),
      go(3200, 1600),
      look("mirror", 512),
      look("sprites", 1536),
      go(3950, 1024),
      use_at("open the way out", 3950, 1024, 0, 60),
      go(5000, 1024),
      look("yard", 0),
      go(7600, 2700),
      go(9300, 2700),
      look("yard-far-end", 0),
      go(12000, 1024),
      use_at("open the pit's door", 12000, 1024, 0, 60),
      toward_the_boss(go(12700, 1024)),
      kill("colossus-down", 2630),
      level_ends("ending"),
  };
  const walk::Walked walked = walk::walk_level({"/v2", "/l1", "/s1"}, steps);
  EXPECT_EQ(walked.stuck, "") << walked.log;
  ASSERT_GE(door, 0);
  EXPECT_NE(door_tip_y, 1024) << "the sliding door's panels stayed in the middle";
  EXPECT_LT(lit_shade, dark_shade) << "the gallery's light did not come on";
  EXPECT_GE(remote, 0) << "the monitor showed no camera";
  EXPECT_LT(balcony_eye, start_eye - 3000) << "the ramp did not carry the player up";
  EXPECT_TRUE(walked.episode_ended) << "the episode did not end";
  EXPECT_EQ(walked.steps_done, steps.size());
}
