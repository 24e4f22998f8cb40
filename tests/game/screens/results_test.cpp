// The level statistics screen: its reveal by the clock, the two keys, and the screens it leaves out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "game/config/config.h"
#include "game/players/player_record.h"
#include "game/screens/results.h"
#include "game/shell/game_state.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "shown_screen.h"
#include "support/virtual_clock.h"
#include "transport/player_list.h"

namespace {

struct Results : ShownScreen {
  void SetUp() override {
    ShownScreen::SetUp();
    set_player_list(1, 0);
    players[0] = {};
    players[0].mode = player_mode::in_game | player_mode::level_ended;
    gameplayers = 1, totalsplayers = 1, gametype = 0;
    SoundToggle = 0;  // no mixer runs here
    curvolume = 0, enteredlevel = 1, episodeended = 0;
  }
  void TearDown() override {
    ShownScreen::TearDown();
    SoundToggle = 1;
  }
};

TEST_F(Results, OnlyTheTotalsAreAskedForAlone) {
  showlevelresults(1);
  EXPECT_EQ(presented.size(), 1u);  // the cleared screen
}

TEST_F(Results, TheFirstKeyRevealsAllAndTheSecondClosesTheScreen) {
  // Keys at the first frames after 300 and after 1000 units of the statistics loop.
  static int32_t presses = 0;
  presses = 0;
  set_display_calls({[] {
                       presented.push_back(timerclock);
                       if ((presses == 0 && timerclock > 300 && timerclock < 700) ||
                           (presses == 1 && timerclock > 1000 && timerclock < 2000)) {
                         kbd_hit = 1;
                         ++presses;
                       }
                     },
                     nullptr, nullptr, nullptr, nullptr});
  showlevelresults(0);
  EXPECT_EQ(presses, 2);
  // The closing window runs about 320 units past the second key, then the loop ends by itself.
  ASSERT_FALSE(presented.empty());
  EXPECT_GE(presented.back(), 1000000000 + 300);
  EXPECT_LT(presented.back(), 1000000000 + 330);
}

}  // namespace
