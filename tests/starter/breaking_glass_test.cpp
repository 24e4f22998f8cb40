// Glass that a shot breaks falls apart over the ticks after the hit, a picture a tick, before the way opens:
// the pump station's balcony window, shot from the balcony, shows a painted picture at every step. With
// BRAX_FRAMES set, the frame of each step is kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

// The sliding door into the gallery is open once its pointed panels have left the middle of its passage.
bool sliding_door_open() {
  const sectorrec& door = sectors[walk::sector_at(2060, 1024)];
  for (int16_t w = door.firstwall; w < door.firstwall + door.wallcount; ++w)
    if (walls[w].x == 2112 && std::abs(walls[w].y - 1024) > 200) return true;
  return false;
}

}  // namespace

TEST(BreakingGlass, TheBalconyWindowShowsEveryStepOfItsBreaking) {
  using namespace walk;
  constexpr int16_t pistol = 1;
  TestFolder folder;
  link_starter_archive();
  int16_t window = -1;
  std::vector<int16_t> shown;      // the masked tiles of the window after the hit, as the ticks show them
  std::vector<int16_t> unpainted;  // those of them that the art has no picture for
  bool opened = false;
  const std::vector<Step> steps = {
      {"find the window",
       [&](int32_t) {
         const int16_t balcony = sector_at(4000, 256);
         for (int16_t w = sectors[balcony].firstwall; w < sectors[balcony].firstwall + sectors[balcony].wallcount; ++w)
           if (walls[w].masktile == tile::window_glass) window = w;
         return true;
       }},
      go(1850, 1024),
      use_until("open the sliding door", 1850, 1024, 0, [] { return sliding_door_open(); }),
      go(2400, 1024),
      go(2800, 256),
      go(3600, 256),
      go(4000, 256),
      {"shoot the window",
       [&](int32_t) {
         const wallrec& w = walls[window];
         // With the pistol: a rocket's blast this near would fell the player.
         const bool armed = local_player().weapon == pistol;
         hold(static_cast<uint8_t>(0x02 + pistol), !armed && gametickcount % 8 == 0);  // the number key
         hold(key::lctrl, armed && face(0) && shown.empty());
         if (w.flags & wall_flag::masked) {
           if (w.masktile != tile::window_glass && (shown.empty() || shown.back() != w.masktile)) {
             shown.push_back(w.masktile);
             if (tilewidth[w.masktile] <= 0 || tileheight[w.masktile] <= 0) unpainted.push_back(w.masktile);
             keep_frame("glass-" + std::to_string(w.masktile));
           }
           return false;
         }
         opened = !shown.empty();
         hold(key::lctrl, false);
         return opened;
       }},
      {"look through",
       [](int32_t ticks) {
         if (ticks == 10) keep_frame("glass-open");
         return ticks > 10;
       }},
  };
  const walk::Walked walked = walk::walk_level({"/v2", "/l1", "/s1"}, steps);
  EXPECT_EQ(walked.stuck, "") << walked.log;
  ASSERT_GE(window, 0) << "no window on the balcony";
  EXPECT_TRUE(opened) << "the window did not break open";
  for (int16_t t = tile::cracked_glass + 1; t <= tile::cracked_glass + 5; ++t)
    EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << "the breaking glass skipped tile " << t;
  for (const int16_t t : unpainted) ADD_FAILURE() << "tile " << t << " is unpainted";
}
