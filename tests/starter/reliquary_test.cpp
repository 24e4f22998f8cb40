// The fourth episode's reliquary played by keys through the game: the hall's mirror, the pad that sends the
// player to its twin in the nave, and the font, where crouching dives into the flooded crypt whose ceiling
// shows the nave above. With BRAX_FRAMES set, a picture of each sight is kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/content/sector_kinds.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

constexpr uint8_t crouch_key = 0x2C;  // Z

}  // namespace

TEST(Reliquary, ThePadSendsThePlayerOnAndTheFontLeadsDownIntoTheCrypt) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  int32_t sent_to_x = 0;
  int16_t wading = -1, diving = -1;
  const std::vector<Step> steps = {
      {"start", [](int32_t ticks) { return ticks > 30; }},
      look("reliquary-mirror", 1024),
      go(1728, 700),
      {"onto the pad",
       [&](int32_t ticks) {
         sent_to_x = me().eyex;
         if (sent_to_x > 4000) return true;  // the twin pad lies at the far end of the nave
         walk_to(1728, 320);
         return ticks > 120;
       }},
      look("reliquary-nave", 512),
      go(3456, 1300),
      go(3456, 1900),
      {"in the font",
       [&](int32_t ticks) {
         wading = sectors[me().sector].lotag;
         if (ticks == 15) keep_frame("reliquary-font");
         return ticks > 15;
       }},
      {"dive",
       [&](int32_t ticks) {
         hold(crouch_key, ticks < 40);
         diving = sectors[me().sector].lotag;
         return diving == sector_kind::under_water || ticks > 60;
       }},
      {"look up from the crypt",
       [&](int32_t ticks) {
         hold(crouch_key, false);
         hold(0x49, ticks < 20);  // page up: looks up
         if (ticks < 24) return false;
         keep_frame("reliquary-crypt");
         return true;
       }},
  };
  const Walked walked = walk_level({"/v4", "/l1", "/m"}, steps);
  EXPECT_EQ(walked.stuck, "") << walked.log;
  EXPECT_GT(sent_to_x, 4000) << "the pad sent the player nowhere";
  EXPECT_EQ(wading, sector_kind::shallow_water);
  EXPECT_EQ(diving, sector_kind::under_water) << "crouching in the font never reached the crypt";
  EXPECT_EQ(walked.steps_done, steps.size());
}
