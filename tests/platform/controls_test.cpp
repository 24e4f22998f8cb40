// The game functions as the keys and the mouse hold them, and the analog values of a device read. The mouse
// is a stand-in behind the engine's display calls, so that a test moves it by exact amounts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/engine_hooks.h"
#include "engine/render/frame.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform_fixture.h"

namespace {

// Checks how keys, mouse and joystick turn into held game functions and into the analog values of
// a deviceinputrec. The three mouse globals are handed out by take_motion and take_buttons, which
// SetUp installs as display calls; read sets the motion, runs ctl_read_devices and returns the
// record it filled. Key states are asked directly through ctl_function_active, while tests that
// change mouse buttons or the fake stick call read first. JoystickControls builds on the same
// fixture, adds readers over the global fake stick, and takes its bindings back in TearDown
// because they would outlast the test.
int16_t mouse_dx = 0, mouse_dy = 0, mouse_buttons = 0;

// Hands over four counts for each unit a test asks for, so read(3, 0) arrives as 12 and, times the
// x sensitivity of 4, turns by 48.
void take_motion(int16_t* dx, int16_t* dy) {
  *dx = static_cast<int16_t>(mouse_dx * 4);
  *dy = static_cast<int16_t>(mouse_dy * 4);
  // Motion is relative, so it is used up by the call; a second call without new motion reports
  // none.
  mouse_dx = mouse_dy = 0;
}
void take_buttons(int16_t* buttons) { *buttons = mouse_buttons; }

class Controls : public testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    set_display_calls({nullptr, nullptr, nullptr, take_motion, take_buttons});
    mouseactive = 1;
    ControllerType = 1;
    AimingFlag = 0;
    ctl_begin(0, 0, 0);
    ctl_assign_keys(gamefunc::fire, key::lctrl, key::rctrl);
    ctl_assign_keys(gamefunc::medkit, key::m, 0);
    // The two axes get different factors, so an expected number tells which sensitivity was
    // applied.
    ctl_mouse_sens_x_set(4);
    ctl_mouse_sens_y_set(8);
  }
  // The display calls are global and would otherwise go on pointing at this test's functions.
  void TearDown() override { set_display_calls({}); }

  static deviceinputrec read(int16_t dx = 0, int16_t dy = 0) {
    mouse_dx = dx;
    mouse_dy = dy;
    deviceinputrec input{};
    ctl_read_devices(&input);
    return input;
  }
};

}  // namespace

TEST_F(Controls, EitherKeyHoldsAFunctionUntilItIsConsumed) {
  kbd_state[key::rctrl] = 1;
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 1);
  // The release works on the key state itself, and finds the key although it is the second of the
  // two bound to the function.
  ctl_function_release(gamefunc::fire);
  EXPECT_EQ(kbd_state[key::rctrl], 0);
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 0);
  kbd_state[key::lctrl] = 1;
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 1);
  kbd_state[key::m] = 1;
  EXPECT_EQ(ctl_function_active(gamefunc::medkit), 1);
  kbd_state[0] = 1;  // where a byte without a key lands
  // move_forward has no key here, and an unbound key is stored as 0, so the state at index 0 must
  // not count as a press.
  EXPECT_EQ(ctl_function_active(gamefunc::move_forward), 0);
  EXPECT_EQ(ctl_function_active(-1), 0);
  EXPECT_EQ(ctl_function_active(game_function_count), 0);
  // Nothing to compare: the call only has to leave an index past the end alone.
  ctl_function_release(game_function_count);
}

TEST_F(Controls, EscapeIsNeverBound) {
  LoggedLines log;
  ctl_assign_keys(gamefunc::fire, key::escape, key::escape);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key1, 0);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key2, 0);
  // Both keys were escape, yet the discard is logged once for the function.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Discarding ESCAPE key for function : Fire\n");
  ctl_assign_keys(gamefunc::open, key::space, key::escape);
  EXPECT_EQ(ctl_key_assignments[gamefunc::open].key1, key::space);
  EXPECT_EQ(ctl_key_assignments[gamefunc::open].key2, 0);
  ctl_assign_keys(99, key::space, 0);  // no such function: ignored
}

TEST_F(Controls, MouseMotionTurnsAndMovesOrLooks) {
  // Direction 1 of the axis is positive motion and direction 0 negative, so read(3, 0) holds
  // turn_right alone.
  ctl_assign_axis_direction(0, gamefunc::turn_right, 1);
  ctl_assign_axis_direction(0, gamefunc::turn_left, 0);
  deviceinputrec input = read(3, 0);
  EXPECT_EQ(input.turn, 48);
  EXPECT_EQ(input.forward, 0);
  EXPECT_EQ(ctl_function_active(gamefunc::turn_right), 1);
  EXPECT_EQ(ctl_function_active(gamefunc::turn_left), 0);
  // A read without motion ends the function that the axis held.
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::turn_right), 0);

  input = read(0, 2);
  EXPECT_EQ(input.forward, 2 * 4 * 8 * 2);
  AimingFlag = 1;
  input = read(0, 2);
  EXPECT_EQ(input.look, 128);
  EXPECT_EQ(input.forward, 0);
  // With type 2 the vertical motion is dropped from both look and forward, while the horizontal
  // still turns: -1 * 4 * 4 = -16.
  ControllerType = 2;
  input = read(-1, 2);
  EXPECT_EQ(input.look, 0);
  EXPECT_EQ(input.forward, 0);
  EXPECT_EQ(input.turn, -16);
  EXPECT_EQ(input.strafe, 0);
}

TEST_F(Controls, AHeldMouseButtonOutlastsEveryRelease) {
  ctl_assign_mouse_button(gamefunc::map, 1, 0);
  ctl_assign_mouse_button(gamefunc::jump, 2, 1);  // double-click bindings are not kept
  EXPECT_EQ(ctl_mouse_button_fn[2], -1);
  mouse_buttons = mouse_bit::right | mouse_bit::middle;
  for (int reads = 0; reads < 3; ++reads) {
    read();
    EXPECT_EQ(ctl_function_active(gamefunc::map), 1);
    // The release lasts only until the next read, which sets the function again from the button
    // that is still down.
    ctl_function_release(gamefunc::map);
  }
  EXPECT_EQ(ctl_function_active(gamefunc::jump), 0);
  // The raw state includes the middle button although no function is bound to it.
  EXPECT_EQ(ctl_mouse_button_state(), mouse_bit::right | mouse_bit::middle);
  mouse_buttons = 0;
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::map), 0);
}

TEST_F(Controls, OnlyMouseControllerTypesCountTheMouse) {
  ctl_assign_mouse_button(gamefunc::fire, 0, 0);
  mouse_buttons = mouse_bit::left;
  read();
  // There is no new read inside the loop: the controller type is applied when the function is
  // asked for, not when the buttons are read.
  for (const auto& [type, active] : {std::pair{1, 1}, {7, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}) {
    ControllerType = type;
    EXPECT_EQ(ctl_function_active(gamefunc::fire), active) << type;
  }
  mouse_buttons = 0;
}

// Holds in whatever order the tests run, because JoystickControls sets each binding back to -1 in
// its TearDown.
TEST_F(Controls, JoystickBindingsStartUnbound) {
  for (const int32_t function : ctl_joy_button_fn) EXPECT_EQ(function, -1);
  for (const auto& hat : ctl_joy_hat_fn)
    for (const int32_t function : hat) EXPECT_EQ(function, -1);
  for (const int32_t role : ctl_joy_axis_analog) EXPECT_EQ(role, -1);
}

// A stick that is not there: its axes, buttons and hats are what the test says.
struct FakeStick {
  // The readers below index these arrays without a check, so the sizes have to cover each index
  // the control code asks for.
  std::array<int32_t, 6> axes{};
  std::array<int32_t, 32> buttons{};
  std::array<int32_t, 6> hats{};
} fake;

int32_t fake_refresh() { return 1; }
int32_t fake_axis(int32_t axis) { return fake.axes[axis]; }
int32_t fake_button(int32_t button) { return fake.buttons[button]; }
int32_t fake_hat(int32_t hat) { return fake.hats[hat]; }

class JoystickControls : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    fake = {};
    ctl_set_joystick_readers({fake_refresh, fake_axis, fake_button, fake_hat});
    ctl_joystick_enabled = 1;
    ControllerType = 2;
  }
  // Bindings, readers and the enabled flag are global. They are reset here before the base fixture
  // drops the display calls.
  void TearDown() override {
    ctl_set_joystick_readers({});
    ctl_joystick_enabled = 0;
    for (int b = 0; b < joy_button_count; ++b) ctl_assign_joy_button(-1, b, 0);
    for (int h = 0; h < joy_hat_count; ++h)
      for (int d = 0; d < joy_hat_direction_count; ++d) ctl_assign_joy_hat(-1, h, d);
    for (int a = 0; a < joy_axis_count; ++a) ctl_assign_joy_axis(a, -1);
    Controls::TearDown();
  }
};

TEST_F(JoystickControls, AFunctionIsHeldWhileAnyOfItsButtonsIsDown) {
  ctl_assign_joy_button(gamefunc::move_forward, 2, 0);
  ctl_assign_joy_button(gamefunc::move_forward, 5, 0);
  ctl_assign_joy_button(gamefunc::fire, 6, 1);  // double-click bindings are not kept
  fake.buttons[5] = 1;
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::move_forward), 1);  // button 2 is up, yet 5 holds it
  ctl_function_release(gamefunc::move_forward);
  EXPECT_EQ(ctl_function_active(gamefunc::move_forward), 0);
  read();  // still held: back at the next read
  EXPECT_EQ(ctl_function_active(gamefunc::move_forward), 1);
  fake.buttons[5] = 0;
  fake.buttons[6] = 1;
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::move_forward), 0);
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 0);
}

TEST_F(JoystickControls, HatDirectionsActOnTheirEdges) {
  ctl_assign_joy_hat(gamefunc::look_up, 0, 0);
  ctl_assign_joy_hat(gamefunc::turn_right, 0, 1);
  fake.hats[0] = SDL_HAT_UP;
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::look_up), 1);
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::look_up), 1);
  ctl_function_release(gamefunc::look_up);
  read();  // held, but only a new push sets it again
  EXPECT_EQ(ctl_function_active(gamefunc::look_up), 0);
  // Up was down already and gives no new edge, while right is newly pushed and sets turn_right.
  fake.hats[0] = SDL_HAT_RIGHTUP;
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::turn_right), 1);
  EXPECT_EQ(ctl_function_active(gamefunc::move_forward), 0);  // unnamed directions hold nothing
  fake.hats[0] = SDL_HAT_CENTERED;
  read();
  EXPECT_EQ(ctl_function_active(gamefunc::turn_right), 0);
}

TEST_F(JoystickControls, AxesAddToTheirRolesAndCountForEveryControllerType) {
  ctl_assign_joy_axis(0, joy_axis_role::turning);
  ctl_assign_joy_axis(1, joy_axis_role::moving);
  ctl_assign_joy_axis(2, joy_axis_role::strafing);
  ctl_assign_joy_axis(3, joy_axis_role::looking);
  ctl_assign_joy_axis(4, 3);  // no role
  // The zone applies to axis 0 alone: its 1000 lies below 1024 and counts as 0, while the -7 of
  // axis 3 passes.
  ctl_joy_deadzone_set(0, 1024);
  // Gives -2000 * 0.5 = -1000, which is also what ctl_joy_axis_used reports for the axis.
  ctl_joy_scale_set(1, 0.5f);
  ctl_joy_scale_set(2, 0.0f);  // taken as 1
  fake.axes = {1000, -2000, 300, -7, 32767, 0};
  ControllerType = 5;
  ctl_assign_joy_button(gamefunc::fire, 0, 0);
  fake.buttons[0] = 1;
  const deviceinputrec input = read(1, 0);
  EXPECT_EQ(input.turn, 4 * 4);  // the mouse alone: the axis is inside its dead zone
  EXPECT_EQ(input.forward, -1000);
  EXPECT_EQ(input.strafe, 300);
  EXPECT_EQ(input.look, -7);
  EXPECT_EQ(ctl_joy_axis_used(1), -1000);
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 0);  // type 5 counts no joystick buttons
  ControllerType = 7;
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 1);
}

// A value is cut to 0 only while its size is below the zone. At 1024 it passes whole, without the
// zone being subtracted.
TEST(AxisValues, DeadZoneAndScale) {
  EXPECT_EQ(ctl_apply_deadzone(1000, 1024), 0);
  EXPECT_EQ(ctl_apply_deadzone(-1023, 1024), 0);
  EXPECT_EQ(ctl_apply_deadzone(1024, 1024), 1024);
  EXPECT_EQ(ctl_apply_deadzone(-2000, 1024), -2000);
  // Results are cut toward zero, so 32767 * 1.5 = 49150.5 gives 49150 and -1.5 gives -1. Products
  // beyond 32 bits stop at the limits and NaN gives 0, since converting such floats to an integer
  // is undefined in C++.
  const struct {
    int32_t value;
    float scale;
    int32_t result;
  } cases[] = {
      {-2000, 0.5f, -1000},
      {32767, 1.5f, 49150},
      {-3, 0.5f, -1},
      {32767, 1e30f, std::numeric_limits<int32_t>::max()},
      {-32768, 1e30f, std::numeric_limits<int32_t>::min()},
      {1000, std::nanf(""), 0},
      {1000, std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(ctl_scale_axis(c.value, c.scale), c.result) << c.value << " " << c.scale;
}
