// Function keys while a demo plays back: the keys that would change the game only clear themselves.
#include <gtest/gtest.h>

#include "game/players/player_record.h"
#include "game/saves/savegame.h"
#include "game/shell/demos.h"
#include "game/shell/function_keys.h"
#include "game/shell/game_state.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

TEST(FunctionKeys, QuickSaveWithoutASlotDuringPlaybackLeavesNoSaveKeyBehind) {
  kbd_make_tables();
  myconnectindex = 0;
  players[0] = {};
  players[0].mode = player_mode::in_game;
  lastsaveslot = -1;
  demomode = 2;
  kbd_state[key::f1 + 5] = 1;
  handlefunctionkeys();
  demomode = 0;
  EXPECT_EQ(kbd_state[key::f1 + 5], 0);
  EXPECT_EQ(kbd_state[key::f1 + 1], 0);  // F2 would open the save screen once the playback ends
  EXPECT_EQ(players[0].mode & player_mode::menu, 0);
  kbd_clear_state();
}

}  // namespace
