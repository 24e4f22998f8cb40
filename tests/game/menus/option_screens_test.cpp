// The choices of the sound and game option screens where a device is missing, a value is out of the usual
// steps, or the host holds a setting; the screens run alone, outside a game.
#include <gtest/gtest.h>

#include "audio/fx.h"
#include "game/config/config.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/menus/menus_alone.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

class OptionScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    open_menus_alone();
    FXDevice = 8;
    MusicDevice = -1;
    SoundToggle = MusicToggle = 1;
    lowsoundmode = 0;
    netplayercount = 1;
    autoaimoffanswer = 0;
  }
  void TearDown() override {
    players[0].mode = 0;
    lowsoundmode = 0;
    netplayercount = 1;
    autoaimoffanswer = 0;
  }

  // Enter on a row of a screen, for one frame.
  static void choose(int32_t screen, int32_t row, bool (*run)()) {
    menuscreen = screen;
    menucursor = row;
    kbd_state[key::enter] = 1;
    run();
    kbd_state[key::enter] = 0;
  }
};

}  // namespace

TEST_F(OptionScreens, WithoutASoundDeviceOrWithTheSlowLinkTheTogglesStayPut) {
  FXDevice = 13;
  choose(700, 0, soundscreen);
  choose(700, 4, soundscreen);
  EXPECT_EQ(SoundToggle, 1);
  EXPECT_EQ(VoiceToggle, 1);

  FXDevice = 8;
  lowsoundmode = 1;
  netplayercount = 2;
  choose(700, 1, soundscreen);
  EXPECT_EQ(MusicToggle, 1);
}

TEST_F(OptionScreens, AVolumeOf255ComesBackAs252AtTheFirstFrameAndReachesTheMixer) {
  FXVolume = 255;
  menuscreen = 700;
  menucursor = 0;
  soundscreen();
  EXPECT_EQ(FXVolume, 252);
  EXPECT_EQ(FX_QueryVolume(), 252);
  FXVolume = 256;  // 64 steps of 4: nothing to store back
  soundscreen();
  EXPECT_EQ(FXVolume, 256);
}

TEST_F(OptionScreens, AutoAimAndTiltingStepThroughTheirValues) {
  struct Case {
    int32_t before, after;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}}) {
    AutoAim = c.before;
    choose(702, 5, gameoptionsscreen);
    EXPECT_EQ(AutoAim, c.after) << c.before;
  }
  autoaimoffanswer = 1;
  AutoAim = 0;
  choose(702, 5, gameoptionsscreen);
  EXPECT_EQ(AutoAim, 0);

  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
    Tilt = c.before;
    choose(702, 1, gameoptionsscreen);
    EXPECT_EQ(Tilt, c.after) << c.before;
  }
}
