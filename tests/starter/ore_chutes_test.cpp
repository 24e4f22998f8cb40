// The third episode's ore chutes played by keys through the game, from the start to the episode's end: the
// player boards the ore car, pulls its lever, rides it south along the yard, opens the crusher's hall and fells
// the colossus. With BRAX_FRAMES set, pictures of the way and of the ending are kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

TEST(OreChutes, TheOreCarCarriesThePlayerOnToTheColossus) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  constexpr int16_t lever_pulled = 165;
  int32_t boarded_y = 0, ridden_y = 0, still_since = 0;
  int16_t lever = -1;
  const std::vector<Step> steps = {
      {"start", [](int32_t ticks) { return ticks > 30; }},
      go(1850, 1024),
      use_at("open the door", 1850, 1024, 0, 60),
      go(2300, 1024),
      go(2688, -560),
      {"aboard",
       [&](int32_t ticks) {
         boarded_y = me().eyey;
         // A stray shot may have pulled the lever already; then the car is on its way.
         for (int16_t i = 0; i < max_sprites; ++i)
           if (sprite_in_use(i) && (sprites[i].tile == lever_pulled - 1 || sprites[i].tile == lever_pulled)) lever = i;
         return ticks > 10 && lever >= 0;
       }},
      {"pull the lever",
       [&](int32_t ticks) {
         // The car's lever turns to its second picture once pulled, from the car's middle.
         if (std::abs(me().eyex - 2688) + std::abs(me().eyey + 600) > 160) {
           walk_to(2688, -600);
           return false;
         }
         hold(key::up, false);
         const spriterec& l = sprites[lever];
         if (face(vectorangle(l.x - me().eyex, l.y - me().eyey))) hold(key::space, ticks % 20 < 2);
         return sprites[lever].tile == lever_pulled;
       }},
      {"ride",
       [&](int32_t ticks) {
         if (ticks == 6) keep_frame("ore-car");
         // The ride is over once the car has stood still for a second.
         if (me().eyey != ridden_y) ridden_y = me().eyey, still_since = ticks;
         return ticks - still_since > 30;
       }},
      look("ride-end", 0),
      go(3400, 2000),
      go(4800, 1024),
      look("to-the-crusher", 0),
      go(5250, 1024),
      use_at("open the crusher's door", 5250, 1024, 0, 60),
      toward_the_boss(go(5900, 1024)),
      kill("colossus-down", 2630),
      level_ends("ending"),
  };
  const Walked walked = walk_level({"/v3", "/l1", "/s1"}, steps);
  EXPECT_EQ(walked.stuck, "") << walked.log;
  EXPECT_GT(ridden_y, boarded_y + 1500) << "the car did not carry the player along the yard";
  EXPECT_TRUE(walked.episode_ended) << "the episode did not end";
  EXPECT_EQ(walked.steps_done, steps.size());
}
