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

namespace {

// Where the sliding door's pointed panels reach along the passage's middle line: the middle while closed.
int32_t panel_tip_y(int16_t door) {
  const sectorrec& d = sectors[door];
  for (int16_t w = d.firstwall; w < d.firstwall + d.wallcount; ++w)
    if (walls[w].x == 2112 && walls[w].y != 1024) return walls[w].y;
  return 1024;
}

}  // namespace

class PumpStation : public ::testing::TestWithParam<int32_t> {};

TEST_P(PumpStation, ItsMachineryWorksAlongTheWalkToTheColossus) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  int16_t door = -1, gallery = -1;
  int32_t door_tip_y = 0;
  int8_t dark_shade = 0, lit_shade = 0;
  int16_t remote = -1;
  int32_t start_eye = 0, balcony_eye = 0;
  const std::vector<Step> start = {
      {"start",
       [&](int32_t ticks) {
         door = sector_at(2060, 1024);
         gallery = sector_at(3000, 1500);
         dark_shade = sectors[gallery].floorshading;
         start_eye = local_player().eyez;
         return ticks > 30;
       }},
      look("hall", 0),
  };
  const std::vector<Step> gallery_and_yard = {
      go(1850, 1024),
      use_until("open the sliding door", 1850, 1024, 0, [&] { return std::abs(panel_tip_y(door) - 1024) > 200; }),
      {"door open",
       [&](int32_t) {
         door_tip_y = panel_tip_y(door);
         keep_frame("door-open");
         return true;
       }},
      go(2400, 1024),
      go(2360, 400),
      use_until("press the light switch", 2360, 400, 1024, [&] { return sectors[gallery].floorshading != dark_shade; }),
      {"lit",
       [&](int32_t) {
         lit_shade = sectors[gallery].floorshading;
         return true;
       }},
      go(2432, 240),
      use_until("watch the monitor", 2432, 240, 1536, [] { return local_player().remoteview >= 0; }),
      {"camera view",
       [&](int32_t ticks) {
         remote = local_player().remoteview;
         if (ticks < 10) return false;
         keep_frame("camera");
         return true;
       }},
      {"leave the camera",
       [](int32_t ticks) {
         hold(key::up, ticks < 8);  // a step ends the view
         return ticks > 40 && local_player().remoteview < 0;
       }},
      go(2432, 900),
      look("monitor", 1536),
      go(2800, 256),
      go(3600, 256),
      go(3900, 256),
      {"balcony",
       [&](int32_t ticks) {
         balcony_eye = local_player().eyez;
         return ticks > 10;
       }},
      look("glass", 0),
      look("ramp", 1024),
      go(3200, 1600),
      look("mirror", 512),
      look("sprites", 1536),
      go(3950, 1024),
      open_door("open the way out", 3950, 1024),
      go(5000, 1024),
      look("yard", 0),
      go(7600, 2700),
      go(9300, 2700),
      look("yard-far-end", 0),
      go(12000, 1024),
  };
  const std::vector<Step> steps =
      join({start, arm_in_the_first_hall(), gallery_and_yard, fell_the_colossus(12000, 12352, 1024)});
  const Walked walked = walk_level({"/v2", "/l1", "/s1"}, steps, GetParam());
  expect_episode_ended(walked, steps.size());
  ASSERT_GE(door, 0);
  EXPECT_NE(door_tip_y, 1024) << "the sliding door's panels stayed in the middle";
  EXPECT_LT(lit_shade, dark_shade) << "the gallery's light did not come on";
  EXPECT_GE(remote, 0) << "the monitor showed no camera";
  EXPECT_LT(balcony_eye, start_eye - 3000) << "the ramp did not carry the player up";
}

INSTANTIATE_TEST_SUITE_P(StartDelays, PumpStation, ::testing::ValuesIn(walk::start_delays), walk::delay_name);
