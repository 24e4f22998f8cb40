// A real window on a virtual X server, driven by synthetic X input: the window's size against the desktop,
// keys, the grab and mouse motion as they come from the window system. Each test re-runs itself on a server
// of its own, and fails where the tools are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>

#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "other_client.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "platform/sdl_state.h"
#include "platform_fixture.h"
#include "support/virtual_display.h"

namespace {

void xdotool(const std::string& arguments) { ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0); }

}  // namespace

#define REAL_WINDOW_TEST(name)                                                               \
  void real_window_##name();                                                                 \
  TEST(RealWindow, name) {                                                                   \
    if (!on_own_virtual_display()) {                                                         \
      ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool"; \
      rerun_on_virtual_display(1920, 1080, 60);                                              \
      return;                                                                                \
    }                                                                                        \
    real_window_##name();                                                                    \
  }                                                                                          \
  void real_window_##name()

REAL_WINDOW_TEST(AWindowMustBeSmallerThanTheDesktop) {
  LoggedLines log;
  start_display(1920, 1080);
  EXPECT_TRUE(log.contains("init_new_res_vars 1680 1050\n"));
  EXPECT_EQ(screenwidth, 1680);
  start_display(1024, 768);
  EXPECT_EQ(screenwidth, 1024);
  EXPECT_EQ(rendersize_count, 18);
}

// The virtual screen lists only its own size, 1920 x 1080; full screen shows any table size that fits in it.
REAL_WINDOW_TEST(FullScreenShowsTheSizesThatFitOnTheScreen) {
  LoggedLines log;
  start_display(640, 480, true);
  EXPECT_FALSE(log.contains("unsupported"));
  EXPECT_EQ(screenwidth, 640);
  EXPECT_TRUE(display_surface->flags & SDL_FULLSCREEN);
  setvmode(3);
  start_display(1920, 1200, true);
  EXPECT_TRUE(log.contains("1920 x 1200 unsupported. Changed to 640 x 480\n"));
  EXPECT_EQ(screenwidth, 640);
  setvmode(3);
}

REAL_WINDOW_TEST(RealKeysReachTheKeyStates) {
  kbd_make_tables();
  start_display(640, 480);
  ctl_assign_keys(gamefunc::fire, key::lctrl, key::rctrl);
  xdotool("keydown Control_R");
  EXPECT_TRUE(pump_until([] { return kbd_state[key::rctrl] == 1; }));
  EXPECT_EQ(ctl_function_active(gamefunc::fire), 1);
  xdotool("keyup Control_R");
  EXPECT_TRUE(pump_until([] { return kbd_state[key::rctrl] == 0; }));

  xdotool("keydown Shift_L keydown Return");
  EXPECT_TRUE(pump_until([] { return kbd_state[key::kpad_enter] == 1; }));
  EXPECT_EQ(kbd_state[key::enter], 0);
  xdotool("keyup Shift_L keyup Return");
  EXPECT_TRUE(pump_until([] { return kbd_state[key::kpad_enter] == 0; }));

  // Caps Lock reports a press and a release per stroke.
  xdotool("key Caps_Lock");
  EXPECT_TRUE(pump_until([] { return kbd_latest_key == key::capslock && kbd_state[key::capslock] == 0; }));
}

// Alt+Tab as a window system carries it out: Alt goes down in the game's window, the focus moves to another
// window, which gets the Tab and Alt's release. Nothing waiting for a key takes that for one, and Alt is not
// left down for the game when the player comes back.
REAL_WINDOW_TEST(AltTabToAnotherWindowIsNoKeyAndLeavesNoKeyDown) {
  kbd_make_tables();
  start_display(640, 480);
  kbd_pump_and_clear();
  xdotool("keydown Alt_L");
  EXPECT_TRUE(pump_until([] { return kbd_state[key::lalt] == 1; }));
  ASSERT_TRUE(input_grabbed());
  OtherClientGrab other;
  other.take_focus();
  ASSERT_TRUE(pump_until([] { return !input_grabbed(); }));  // the grab goes with the focus
  EXPECT_EQ(kbd_state[key::lalt], 0);
  xdotool("key Tab");
  xdotool("keyup Alt_L");
  ASSERT_NE(game_window(), 0UL);
  other.give_focus(game_window());
  pump_until([] { return kbd_hit != 0; });  // the window has its focus back; nothing arrives
  EXPECT_EQ(kbd_any_key_hit(), 0);
  EXPECT_EQ(kbd_state[key::lalt], 0);
  EXPECT_EQ(kbd_state[0x0F], 0);
}

REAL_WINDOW_TEST(TheGrabTogglesAndMotionTurns) {
  kbd_make_tables();
  start_display(640, 480);
  ASSERT_TRUE(input_grabbed());
  xdotool("key ctrl+m");
  EXPECT_TRUE(pump_until([] { return !input_grabbed(); }));
  EXPECT_EQ(kbd_state[key::m], 0);
  xdotool("key ctrl+m");
  EXPECT_TRUE(pump_until([] { return input_grabbed(); }));

  ControllerType = 1;
  AimingFlag = 0;
  ctl_mouse_sens_x_set(4);
  deviceinputrec input{};
  ctl_read_devices(&input);
  xdotool("mousemove_relative -- 3 0");
  int32_t turn = 0;
  EXPECT_TRUE(pump_until([&] {
    ctl_read_devices(&input);
    turn += input.turn;
    return turn != 0;
  }));
  EXPECT_EQ(turn, 48);
}

// A second program on the same screen holding the grab: the window still opens, a toggle does not wait for the
// grab either, and once the other lets go the pump takes the grab, with no change of focus.
REAL_WINDOW_TEST(AGrabHeldByAnotherProgramDoesNotHoldUpTheWindow) {
  kbd_make_tables();
  OtherClientGrab other;
  ASSERT_TRUE(other.held());
  start_display(640, 480);
  EXPECT_FALSE(input_grabbed());
  EXPECT_EQ(mouseactive, 1);
  // The keys go to the window under the pointer, here the centred window; the A behind the toggle shows that the
  // toggle has been handled.
  xdotool("mousemove 960 540 key ctrl+m keydown a");
  EXPECT_TRUE(pump_until([] { return kbd_state[key::a] == 1; }));
  EXPECT_FALSE(input_grabbed());
  xdotool("keyup a");

  other.let_go();
  EXPECT_TRUE(pump_until([] { return input_grabbed(); }));
}

// The focus going to another program's window takes the grab with it. Coming back while that program holds the
// pointer, the game goes on (SDL's own grab would wait there for the pointer) and takes the grab once it is free.
REAL_WINDOW_TEST(TheGrabGoesWithTheFocusAndComesBackWithoutWaiting) {
  kbd_make_tables();
  start_display(640, 480);
  ASSERT_TRUE(input_grabbed());
  OtherClientGrab other;
  EXPECT_FALSE(other.held());
  other.take_focus();
  EXPECT_TRUE(pump_until([] { return !input_grabbed(); }));

  other.grab();
  ASSERT_TRUE(other.held());
  ASSERT_NE(game_window(), 0UL);
  other.give_focus(game_window());
  std::thread letting_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    other.let_go();
  });
  // SDL takes its grab again a second and a half after the focus came back.
  auto longest = std::chrono::steady_clock::duration::zero();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  while (std::chrono::steady_clock::now() < until) {
    const auto start = std::chrono::steady_clock::now();
    events_pump();
    longest = std::max(longest, std::chrono::steady_clock::now() - start);
    SDL_Delay(5);
  }
  EXPECT_LT(longest, std::chrono::milliseconds(500));
  EXPECT_FALSE(input_grabbed());
  letting_go.join();
  EXPECT_TRUE(pump_until([] { return input_grabbed(); }));
}

// Full screen would take the pointer as well: while another program holds it, the mode opens in a window, and
// the first toggle once the other has let go is full screen.
REAL_WINDOW_TEST(FullScreenWhileAnotherProgramHoldsTheGrabOpensAWindow) {
  OtherClientGrab other;
  ASSERT_TRUE(other.held());
  start_display(640, 480, true);
  EXPECT_EQ(screenwidth, 640);
  EXPECT_FALSE(display_surface->flags & SDL_FULLSCREEN);
  EXPECT_EQ(Fullscreen, 1);
  other.let_go();
  display_flip_fullscreen();
  EXPECT_TRUE(display_surface->flags & SDL_FULLSCREEN);
  EXPECT_EQ(Fullscreen, 1);
  setvmode(3);
}

// Every game function, held by its built-in first key as the window system sends it, and fire by the left
// mouse button.
REAL_WINDOW_TEST(RealKeysAndTheMouseDriveEveryGameFunction) {
  struct Binding {
    int32_t function;
    const char* key_name;  // the configuration's name of the key
    const char* keysym;    // the window system's
  };
  static constexpr Binding bindings[] = {
      {gamefunc::move_forward, "Up", "Up"},
      {gamefunc::move_backward, "Down", "Down"},
      {gamefunc::turn_left, "Left", "Left"},
      {gamefunc::turn_right, "Right", "Right"},
      {gamefunc::strafe, "LAlt", "Alt_L"},
      {gamefunc::fire, "LCtrl", "Control_L"},
      {gamefunc::open, "Space", "space"},
      {gamefunc::run, "LShift", "Shift_L"},
      {gamefunc::autorun, "CapLck", "Caps_Lock"},
      {gamefunc::jump, "A", "a"},
      {gamefunc::crouch, "Z", "z"},
      {gamefunc::look_up, "PgUp", "Prior"},
      {gamefunc::look_down, "PgDn", "Next"},
      {gamefunc::look_left, "Insert", "Insert"},
      {gamefunc::look_right, "Delete", "Delete"},
      {gamefunc::strafe_left, ",", "comma"},
      {gamefunc::strafe_right, ".", "period"},
      {gamefunc::aim_up, "Home", "Home"},
      {gamefunc::aim_down, "End", "End"},
      {gamefunc::weapon_1, "1", "1"},
      {gamefunc::weapon_2, "2", "2"},
      {gamefunc::weapon_3, "3", "3"},
      {gamefunc::weapon_4, "4", "4"},
      {gamefunc::weapon_5, "5", "5"},
      {gamefunc::weapon_6, "6", "6"},
      {gamefunc::weapon_7, "7", "7"},
      {gamefunc::weapon_8, "8", "8"},
      {gamefunc::weapon_9, "9", "9"},
      {gamefunc::weapon_10, "0", "0"},
      {gamefunc::inventory, "Enter", "Return"},
      {gamefunc::inventory_left, "[", "bracketleft"},
      {gamefunc::inventory_right, "]", "bracketright"},
      {gamefunc::holo_brax, "H", "h"},
      {gamefunc::jetpack, "J", "j"},
      {gamefunc::nightvision, "N", "n"},
      {gamefunc::medkit, "M", "m"},
      {gamefunc::turnaround, "BakSpc", "BackSpace"},
      {gamefunc::sendmessage, "T", "t"},
      {gamefunc::map, "Tab", "Tab"},
      {gamefunc::shrink_screen, "-", "minus"},
      {gamefunc::enlarge_screen, "=", "equal"},
      {gamefunc::center_view, "Kpad5", "KP_Begin"},
      {gamefunc::holster_weapon, "ScrLck", "Scroll_Lock"},
      {gamefunc::show_opponents_weapon, "W", "w"},
      {gamefunc::map_follow_mode, "F", "f"},
      {gamefunc::see_coop_view, "K", "k"},
      {gamefunc::mouse_aiming, "U", "u"},
      {gamefunc::toggle_crosshair, "I", "i"},
      {gamefunc::steroids, "R", "r"},
      {gamefunc::quick_kick, "C", "c"},
      {gamefunc::next_weapon, "'", "apostrophe"},
      {gamefunc::previous_weapon, ";", "semicolon"},
      {gamefunc::hide_weapon, "S", "s"},
      {gamefunc::auto_aim, "V", "v"},
      {gamefunc::console, "`", "grave"},
  };
  static_assert(std::size(bindings) == game_function_count);
  kbd_make_tables();
  start_display(640, 480);
  for (const Binding& binding : bindings) {
    const int32_t code = kbd_code_from_name(binding.key_name);
    ASSERT_GT(code, 0) << binding.key_name;
    ctl_assign_keys(binding.function, static_cast<uint8_t>(code), 0);
  }
  for (const Binding& binding : bindings) {
    SCOPED_TRACE(function_names[binding.function]);
    xdotool(std::string("keydown ") + binding.keysym);
    EXPECT_TRUE(pump_until([&] { return ctl_function_active(binding.function) == 1; }));
    xdotool(std::string("keyup ") + binding.keysym);
    EXPECT_TRUE(pump_until([&] { return ctl_function_active(binding.function) == 0; }));
  }

  ControllerType = 1;
  ctl_assign_mouse_button(gamefunc::fire, 0, 0);
  ctl_assign_keys(gamefunc::fire, 0, 0);
  const auto fire_held = [] {
    deviceinputrec input{};
    ctl_read_devices(&input);
    return ctl_function_active(gamefunc::fire);
  };
  xdotool("mousedown 1");
  EXPECT_TRUE(pump_until([&] { return fire_held() == 1; }));
  xdotool("mouseup 1");
  EXPECT_TRUE(pump_until([&] { return fire_held() == 0; }));
}

// The mouse's buttons, its wheel and its four directions, bound to functions, as the window system sends them:
// a button holds its function while it is down, a wheel step and a motion for one read each.
REAL_WINDOW_TEST(TheMouseButtonsWheelAndDirectionsDriveTheirFunctions) {
  kbd_make_tables();
  start_display(640, 480);
  ASSERT_TRUE(input_grabbed());
  ControllerType = 1;
  const auto active = [](int32_t function) {
    deviceinputrec input{};
    ctl_read_devices(&input);
    return ctl_function_active(function);
  };
  struct Button {
    int32_t bit;       // the control layer's button number
    const char* sent;  // the window system's
    int32_t function;
  };
  static constexpr Button held[] = {{0, "1", gamefunc::fire}, {1, "3", gamefunc::open}, {2, "2", gamefunc::jump}};
  static constexpr Button wheel[] = {{3, "4", gamefunc::next_weapon}, {4, "5", gamefunc::previous_weapon}};
  for (const Button& b : held) ctl_assign_mouse_button(b.function, b.bit, 0);
  for (const Button& b : wheel) ctl_assign_mouse_button(b.function, b.bit, 0);
  for (const Button& b : held) {
    SCOPED_TRACE(function_names[b.function]);
    xdotool(std::string("mousedown ") + b.sent);
    EXPECT_TRUE(pump_until([&] { return active(b.function) == 1; }));
    EXPECT_EQ(active(b.function), 1);  // still held
    xdotool(std::string("mouseup ") + b.sent);
    EXPECT_TRUE(pump_until([&] { return active(b.function) == 0; }));
  }
  for (const Button& b : wheel) {
    SCOPED_TRACE(function_names[b.function]);
    xdotool(std::string("click ") + b.sent);
    EXPECT_TRUE(pump_until([&] { return active(b.function) == 1; }));
    EXPECT_EQ(active(b.function), 0);  // one step, one read
  }

  ctl_assign_axis_direction(0, gamefunc::strafe_left, 0);
  ctl_assign_axis_direction(0, gamefunc::strafe_right, 1);
  ctl_assign_axis_direction(1, gamefunc::move_forward, 0);
  ctl_assign_axis_direction(1, gamefunc::move_backward, 1);
  struct Motion {
    const char* by;
    int32_t function;
  };
  static constexpr Motion motions[] = {{"-- 4 0", gamefunc::strafe_right},
                                       {"-- -4 0", gamefunc::strafe_left},
                                       {"-- 0 4", gamefunc::move_backward},
                                       {"-- 0 -4", gamefunc::move_forward}};
  for (const Motion& m : motions) {
    SCOPED_TRACE(function_names[m.function]);
    xdotool(std::string("mousemove_relative ") + m.by);
    EXPECT_TRUE(pump_until([&] { return active(m.function) == 1; }));
    EXPECT_TRUE(pump_until([&] { return active(m.function) == 0; }));  // gone once the motion was taken
  }
}

// A server started by hand starts afresh whenever its last client leaves, and drops the connections that reach
// it in that moment. The display starts again and again on one with no other client, as the program's start
// and the full-screen toggle do: SDL's own look at the server before it connects must not empty it.
TEST(RealWindow, StartsOnAServerThatResetsWhenItsLastClientLeaves) {
  if (!on_own_virtual_display()) {
    ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
    rerun_on_virtual_display(1920, 1080, 120, true);
    return;
  }
  for (int start = 0; start < 40; ++start) {
    driver_startup(0, nullptr, "Brax Tovar 3D", "Brax3D");  // a failure ends the process
    display_close();
  }
}
