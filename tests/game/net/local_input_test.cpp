// The local input record from held keys: movement in world axes, slow then fast turning, the weapon
// request, and what a blocked or paused game sends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/net/local_input.h"
#include "game/net/net_game.h"
#include "game/players/player_tick.h"
#include "game/players/player_world.h"
#include "game/players/running_game.h"
#include "platform/controls.h"
#include "platform/keyboard.h"

using namespace player_world;

namespace {

// One key per function, by function number, so that a test holds a function by its key.
uint8_t key_of(int32_t function) { return static_cast<uint8_t>(0x02 + function); }

class LocalInput : public testing::Test {
 protected:
  void SetUp() override {
    stand_in_square_room(8192, 4096, 4096);
    kbd_clear_state();
    for (int32_t f = 0; f < game_function_count; ++f) ctl_assign_keys(f, 0, 0);
    for (int32_t f : {gamefunc::move_forward, gamefunc::turn_left, gamefunc::turn_right, gamefunc::strafe,
                      gamefunc::fire, gamefunc::weapon_3, gamefunc::next_weapon, gamefunc::weapon_10})
      ctl_assign_keys(f, key_of(f), 0);
    ControllerType = 0;
    RunMode = 0;
    AimingFlag = 0;
    WeaponAutoSwitch = 0;
    AutoAim = 1;
    localinput = {};
    timerclock = 0;
  }
  void TearDown() override { kbd_clear_state(); }

  static void hold(int32_t function, bool down = true) { kbd_state[key_of(function)] = down ? 1 : 0; }
  static void sample() { gatherlocalinput(0); }
};

// The record is packed: its fields are read by value.
int32_t movex() { return localinput.movex; }
int32_t movey() { return localinput.movey; }
int32_t turn() { return localinput.turn; }
uint32_t actions() { return localinput.actions; }
uint32_t weapon_request() { return (actions() & action::weapon_mask) >> action::weapon_shift; }

}  // namespace

TEST_F(LocalInput, ForwardAtAngleZeroMovesAlongX) {
  hold(gamefunc::move_forward);
  sample();
  EXPECT_EQ(movex(), 1280);
  EXPECT_EQ(movey(), 0);
  RunMode = 1;
  sample();
  EXPECT_EQ(movex(), 2560);

  players[0].angle = 512;  // facing +y
  sample();
  EXPECT_EQ(movex(), 0);
  EXPECT_EQ(movey(), 2560);
}

TEST_F(LocalInput, ATapTurnsSlowlyAndAHeldKeyFast) {
  timerclock = 5000;
  sample();
  timerclock = 0;  // a new level starts the clock again
  hold(gamefunc::turn_right);
  sample();
  EXPECT_EQ(turn(), 5);
  timerclock += 8;
  sample();
  EXPECT_EQ(turn(), 5);
  timerclock += 8;  // held for more than an eighth of a second
  sample();
  EXPECT_EQ(turn(), 15);
  hold(gamefunc::turn_right, false);
  sample();
  EXPECT_EQ(turn(), 0);
  hold(gamefunc::turn_left);
  sample();
  EXPECT_EQ(turn(), -5);
}

// Each turn key held adds the time since the last sample: with both held, the right one, tested second, reaches
// the eighth of a second first.
TEST_F(LocalInput, BothTurnKeysCountTheHeldTimeTwice) {
  sample();  // no key held: the time starts from this sample
  hold(gamefunc::turn_left);
  hold(gamefunc::turn_right);
  sample();
  EXPECT_EQ(turn(), 0);
  timerclock += 8;
  sample();
  EXPECT_EQ(turn(), -5 + 15);
}

TEST_F(LocalInput, StrafeTurnsTheTurnKeysIntoSideSteps) {
  hold(gamefunc::strafe);
  hold(gamefunc::turn_left);
  sample();
  EXPECT_EQ(turn(), 0);
  EXPECT_EQ(movex(), 0);
  EXPECT_EQ(movey(), -1280);  // 40 to the left
}

TEST_F(LocalInput, TheLastWeaponKeyTestedWins) {
  hold(gamefunc::weapon_3);
  hold(gamefunc::next_weapon);
  sample();
  EXPECT_EQ(weapon_request(), 12u);
  hold(gamefunc::weapon_10);
  sample();
  EXPECT_EQ(weapon_request(), 10u);
}

TEST_F(LocalInput, ASettingAboveOneSetsOnlyItsOwnBit) {
  WeaponAutoSwitch = 3;
  sample();
  EXPECT_EQ(actions(), action::autoswitch);
}

TEST_F(LocalInput, PausedOrInAMenuOnlyTheLeaveRequestGetsThrough) {
  hold(gamefunc::fire);
  hold(gamefunc::move_forward);
  quitrequested = 1;
  pausemode = pause_mode::shown;
  sample();
  EXPECT_EQ(actions(), action::leave);
  EXPECT_EQ(movex(), 0);
  pausemode = pause_mode::running;
  players[0].mode |= player_mode::menu;
  sample();
  EXPECT_EQ(actions(), action::leave);
  quitrequested = 0;
  players[0].mode = player_mode::in_game;
  sample();
  EXPECT_EQ(actions(), action::fire);
}

// Read while a frame may be being drawn, perhaps into a tile: the view window stays as it is until the frame
// loop sets it again.
TEST_F(LocalInput, TheHideAndAutoAimKeysSetTheViewWindowOnlyBetweenFrames) {
  std::vector<uint8_t> screen(640 * 480);
  setframebuffer(screen.data(), 640, 480);
  ScreenSize = 8;
  autoaimoffanswer = 0;
  for (const int32_t function : {gamefunc::hide_weapon, gamefunc::auto_aim}) {
    SCOPED_TRACE(function);
    ctl_assign_keys(function, key_of(function), 0);
    setviewport(0, 0, 127, 127);  // a tile's view
    const int32_t hidden = HideWeapon, aim = AutoAim;
    hold(function);
    sample();
    EXPECT_TRUE(HideWeapon != hidden || AutoAim != aim);
    EXPECT_EQ(viewright, 127);
    EXPECT_EQ(viewbottom, 127);
    carryoutviewwindowrequest();
    EXPECT_EQ(viewright, 639);
    setviewport(0, 0, 127, 127);
    carryoutviewwindowrequest();  // once per request
    EXPECT_EQ(viewright, 127);
  }
}
