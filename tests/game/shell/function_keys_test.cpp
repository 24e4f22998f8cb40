// Function keys while a demo plays back: the keys that would change the game only clear themselves.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/engine_hooks.h"
#include "game/config/config.h"
#include "game/hud/messages.h"
#include "game/hud/overlay_state.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/shell/function_keys.h"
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

namespace {

// One press of a key in a single-player level; what it changed is read from the game's state.
class PlainKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    myconnectindex = 0;
    playerlisthead = 0;
    playerlistnext[0] = -1;
    gameplayers = 1;
    players[0] = {};
    players[0].mode = player_mode::in_game;
    players[0].sprite = -1;
    demomode = 0;
    helpscreen = 0;
    levelrunning = 1;
    timerclock = 500;
    lasttickclock = 480;
    lastsaveslot = -1;
    menuscreen = 0;
    Messages = 1;
    FXDevice = MusicDevice = 0;
  }
  void TearDown() override {
    kbd_clear_state();
    players[0].mode = 0;
  }
  static void press(uint8_t code) {
    kbd_state[code] = 1;
    handlefunctionkeys();
    EXPECT_EQ(kbd_state[code], 0);  // each press acts once
  }
};

}  // namespace

TEST_F(PlainKeys, MenuKeysOpenTheirScreenAndStopTheGame) {
  struct Case {
    uint8_t key;
    int32_t screen;
  };
  for (const Case c : {Case{key::f1 + 2, 300}, Case{key::f1 + 3, 700}, Case{key::f1 + 8, 25000}, Case{key::f10, 500}}) {
    SCOPED_TRACE(c.screen);
    SetUp();
    press(c.key);
    EXPECT_EQ(menuscreen, c.screen);
    EXPECT_NE(players[0].mode & player_mode::menu, 0);
    EXPECT_EQ(levelrunning, 0);
    EXPECT_EQ(timerclock, 480);  // the clock goes back to the last tick sampled
  }
  // While a menu is open the keys wait for it.
  kbd_state[key::f1 + 7] = 1;
  handlefunctionkeys();
  EXPECT_EQ(Messages, 1);
  EXPECT_EQ(kbd_state[key::f1 + 7], 1);
}

TEST_F(PlainKeys, HelpPagesStopTheGameUntilTheLastOneCloses) {
  press(key::f1);
  EXPECT_EQ(helpscreen, 1);
  EXPECT_EQ(levelrunning, 0);
  kbd_state[key::space] = 1;
  handlefunctionkeys();
  EXPECT_EQ(helpscreen, 2);
  press(key::enter);
  EXPECT_EQ(helpscreen, 0);
  EXPECT_EQ(levelrunning, 1);
  // Space means nothing to the help while no page is shown.
  kbd_state[key::space] = 1;
  handlefunctionkeys();
  EXPECT_EQ(helpscreen, 0);
}

TEST_F(PlainKeys, TogglesAndTheirQuotes) {
  press(key::f1 + 7);
  EXPECT_EQ(Messages, 0);
  EXPECT_EQ(players[0].quotenum, 24);  // messages off
  press(key::f1 + 7);
  EXPECT_EQ(Messages, 1);
  EXPECT_EQ(players[0].quotenum, 23);
  press(key::f1 + 6);
  EXPECT_EQ(players[0].thirdperson, 1);
  EXPECT_EQ(players[0].quotenum, 110);
  EXPECT_EQ(cameradist, 0);
  EXPECT_EQ(cameraclock, timerclock);
  press(key::f1 + 6);
  EXPECT_EQ(players[0].thirdperson, 0);
  EXPECT_EQ(players[0].quotenum, 109);
}

TEST_F(PlainKeys, ShiftedKeysSendMacrosAndWithAltATauntThatIsThere) {
  std::snprintf(chatmacros[2].data(), chatmacros[2].size(), "%s", "HOLD THE DOOR");
  kbd_state[key::lshift] = 1;
  press(key::f1 + 2);
  kbd_state[key::lshift] = 0;
  EXPECT_STREQ(messagelines[0].data(), "HOLD THE DOOR");
  // No taunt file is open: Alt+F1 plays nothing and starts no wait before the next one.
  tauntcooldown = 0;
  kbd_state[key::lalt] = 1;
  press(key::f1);
  kbd_state[key::lalt] = 0;
  EXPECT_EQ(tauntcooldown, 0);
}
