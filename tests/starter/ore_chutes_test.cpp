// The third episode's ore chutes played by keys through the game: the player boards the ore car, pulls its
// lever, and rides it south along the yard. With BRAX_FRAMES set, a picture of the ride is kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

TEST(OreChutes, TheOreCarCarriesThePlayerAlongTheYard) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  constexpr int16_t lever_pulled = 165;
  int32_t boarded_y = 0, ridden_y = 0;
  int16_t lever = -1;
  const std::vector<Step> steps = {
      {"start", [](int32_t ticks) { return ticks > 30; }},
      go(1900, 1024),
      use_facing("open the door", 0, 60),
      go(2300, 1024),
      go(2688, -560),
      {"aboard",
       [&](int32_t ticks) {
         boarded_y = me().eyey;
         for (int16_t i = 0; i < max_sprites; ++i)
           if (sprite_in_use(i) && sprites[i].tile == lever_pulled - 1) lever = i;
         return ticks > 10 && lever >= 0;
       }},
      {"pull the lever",
       [&](int32_t ticks) {
         // The car's lever turns to its second picture once pulled.
         const spriterec& l = sprites[lever];
         if (face(vectorangle(l.x - me().eyex, l.y - me().eyey))) hold(key::space, ticks % 20 < 2);
         return sprites[lever].tile == lever_pulled;
       }},
      {"ride",
       [&](int32_t ticks) {
         ridden_y = me().eyey;
         if (ticks == 6) keep_frame("ore-car");
         return ridden_y > boarded_y + 1500 || ticks > 600;
       }},
  };
  const Walked walked = walk_level({"/v3", "/l1", "/m"}, steps);
  EXPECT_EQ(walked.stuck, "") << walked.log;
  EXPECT_GT(ridden_y, boarded_y + 1500) << "the car did not carry the player along the yard";
  EXPECT_EQ(walked.steps_done, steps.size());
}
