// Window key events through the event pump into the key-state array, the chords the pump handles itself,
// characters and key names.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/sdl_state.h"
#include "platform_fixture.h"
#include "support/program_exit.h"
#include "support/scoped_call.h"

namespace {

class Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    start_display(640, 480);
    events_pump();
    kbd_clear_state();
  }
  void TearDown() override { setvmode(3); }
};

}  // namespace

TEST_F(Keyboard, ExtendedKeysArriveRemappedWithTheirPrefix) {
  push_key(SDLK_RCTRL, true);
  events_pump();
  EXPECT_EQ(kbd_state[key::rctrl], 1);
  EXPECT_EQ(kbd_latest_key, key::rctrl);
  EXPECT_EQ(kbd_hit, 0);  // a modifier is no key hit
  EXPECT_EQ(kbd_state[key::lctrl], 0);
  push_key(SDLK_RCTRL, false);
  events_pump();
  EXPECT_EQ(kbd_state[key::rctrl], 0);
  EXPECT_EQ(driver_read_scancode(), 0x9D);  // the release of 0x1D after its prefix
  EXPECT_EQ(kbd_latest_key, key::rctrl);

  const struct {
    SDLKey sym;
    uint8_t code;
  } keys[] = {{SDLK_PRINT, key::print_screen},
              {SDLK_SYSREQ, key::print_screen},
              {SDLK_KP_ENTER, key::kpad_enter},
              {SDLK_KP_DIVIDE, key::kpad_divide},
              {SDLK_DELETE, key::del},
              {SDLK_a, 0x1E},
              {SDLK_KP6, 0x4D},
              {SDLK_F12, key::f12},
              {SDLK_LALT, key::lalt}};
  for (const auto& [sym, code] : keys) {
    push_key(sym, true);
    events_pump();
    EXPECT_EQ(kbd_state[code], 1) << sym;
    EXPECT_EQ(kbd_latest_key, code) << sym;
    push_key(sym, false);
    events_pump();
    EXPECT_EQ(kbd_state[code], 0) << sym;
  }
}

TEST_F(Keyboard, KeysWithoutCodeAndUnknownExtensionsTouchNoNamedKey) {
  press_key(SDLK_F13);
  press_key(SDLK_WORLD_5);
  events_pump();
  EXPECT_EQ(kbd_hit, 0);
  kbd_feed_byte(0xE0);
  kbd_feed_byte(0x10);  // no extended key has this code
  EXPECT_EQ(kbd_state[0], 1);
  EXPECT_EQ(kbd_state[0x10], 0);
  EXPECT_EQ(kbd_code_name(0), nullptr);
}

TEST_F(Keyboard, PauseNeverReportsARelease) {
  press_key(SDLK_PAUSE);
  events_pump();
  EXPECT_EQ(kbd_state[key::pause], 1);
}

TEST_F(Keyboard, ShiftEnterIsKeypadEnterUntilItsRelease) {
  push_key(SDLK_RETURN, true, KMOD_LSHIFT);
  events_pump();
  EXPECT_EQ(kbd_state[key::kpad_enter], 1);
  EXPECT_EQ(kbd_state[key::enter], 0);
  push_key(SDLK_RETURN, false);  // Shift was let go first
  events_pump();
  EXPECT_EQ(kbd_state[key::kpad_enter], 0);
  push_key(SDLK_RETURN, true);
  events_pump();
  EXPECT_EQ(kbd_state[key::enter], 1);
  EXPECT_EQ(kbd_state[key::kpad_enter], 0);
}

// A Shift+Return whose release never came (the window lost the keyboard meanwhile): the next plain Return is
// the main Enter, and keypad Enter is let go.
TEST_F(Keyboard, AReturnAfterALostShiftEnterReleaseIsThePlainEnter) {
  push_key(SDLK_RETURN, true, KMOD_RSHIFT);
  events_pump();
  ASSERT_EQ(kbd_state[key::kpad_enter], 1);
  push_key(SDLK_RETURN, true);
  events_pump();
  EXPECT_EQ(kbd_state[key::enter], 1);
  EXPECT_EQ(kbd_state[key::kpad_enter], 0);
  EXPECT_EQ(kbd_latest_key, key::enter);
  push_key(SDLK_RETURN, false);
  events_pump();
  EXPECT_EQ(kbd_state[key::enter], 0);
}

TEST_F(Keyboard, AltEnterLeavesNoAltDownAndTogglesWhenTheFrameIsShown) {
  ASSERT_EQ(Fullscreen, 0);
  push_key(SDLK_LALT, true);
  push_key(SDLK_RALT, true);
  push_key(SDLK_RETURN, true, KMOD_LALT);
  uint8_t* const drawn_into = framebuffer;
  events_pump();  // as from inside a drawing loop: the frame buffer stays
  EXPECT_EQ(Fullscreen, 0);
  EXPECT_EQ(framebuffer, drawn_into);
  EXPECT_EQ(kbd_state[key::lalt], 0);
  EXPECT_EQ(kbd_state[key::ralt], 0);
  EXPECT_EQ(kbd_state[key::enter], 0);
  EXPECT_EQ(SDL_GetModState(), KMOD_NONE);
  display_present();
  EXPECT_EQ(Fullscreen, 1);
  ASSERT_NE(display_surface, nullptr);
  EXPECT_TRUE(display_surface->flags & SDL_FULLSCREEN);
}

// Every press counts, however many come before the screen may change: an even number changes nothing and opens
// no new surface. The idle pump, which waits outside the drawing, carries them out as a shown frame does.
TEST_F(Keyboard, EachAltEnterTogglesOnceAtTheNextShownFrameOrIdlePump) {
  const struct {
    int presses;
    void (*then)();
  } cases[] = {
      {1, display_present}, {2, display_present}, {3, display_present}, {1, events_pump_idle}, {2, events_pump_idle}};
  for (const auto& c : cases) {
    LoggedLines log;
    const int32_t before = Fullscreen;
    for (int i = 0; i < c.presses; ++i) {
      push_key(SDLK_KP_ENTER, true, KMOD_RALT);
      push_key(SDLK_KP_ENTER, false, KMOD_RALT);
      events_pump();
    }
    EXPECT_EQ(kbd_state[key::kpad_enter], 0);
    c.then();
    const bool toggled = c.presses % 2 == 1;
    EXPECT_EQ(Fullscreen, toggled ? 1 - before : before) << c.presses;
    EXPECT_EQ(display_is_fullscreen(), Fullscreen == 1) << c.presses;
    EXPECT_EQ(log.contains("init_new_res_vars"), toggled) << c.presses;
    display_present();  // nothing is left waiting
    EXPECT_EQ(Fullscreen, toggled ? 1 - before : before) << c.presses;
  }
}

TEST_F(Keyboard, CtrlMIsTheGrabAndNoKey) {
  push_key(SDLK_m, true, KMOD_RCTRL);
  events_pump();
  EXPECT_EQ(kbd_state[key::m], 0);
  EXPECT_EQ(kbd_hit, 0);
}

// Alt+Tab to another window: the window sees Alt go down and the focus go, never the Tab. Shift, Ctrl and Alt
// are keys of their own in the key state, and the latest key for the binding screens, but no key hit for a
// screen that waits for one; the key pressed with them is.
TEST_F(Keyboard, ShiftCtrlAndAltAloneAreNoKeyHit) {
  const struct {
    SDLKey sym;
    uint8_t code;
  } modifiers[] = {{SDLK_LSHIFT, key::lshift}, {SDLK_RSHIFT, key::rshift}, {SDLK_LCTRL, key::lctrl},
                   {SDLK_RCTRL, key::rctrl},   {SDLK_LALT, key::lalt},     {SDLK_RALT, key::ralt}};
  for (const auto& [sym, code] : modifiers) {
    push_key(sym, true);
    EXPECT_EQ(kbd_any_key_hit(), 0) << sym;
    EXPECT_EQ(kbd_state[code], 1) << sym;
    EXPECT_EQ(kbd_latest_key, code) << sym;
    SDL_Event focus_lost{};
    focus_lost.type = SDL_ACTIVEEVENT;
    focus_lost.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    SDL_PushEvent(&focus_lost);
    push_key(sym, false);
    EXPECT_EQ(kbd_any_key_hit(), 0) << sym;
    push_key(sym, true);
    push_key(SDLK_TAB, true, KMOD_ALT);
    EXPECT_EQ(kbd_any_key_hit(), 1) << sym;
    EXPECT_EQ(kbd_latest_key, 0x0F) << sym;
    push_key(SDLK_TAB, false);
    push_key(sym, false);
    kbd_pump_and_clear();
  }
  push_key(SDLK_CAPSLOCK, true);  // a lock key is pressed for itself
  EXPECT_EQ(kbd_any_key_hit(), 1);
}

// A mode change throws away the window events queued meanwhile; a key let go among them is up all the same,
// where it would otherwise stay down (running on) until it was pressed and let go once more.
TEST_F(Keyboard, AKeyLetGoDuringAModeChangeIsUp) {
  push_key(SDLK_UP, true);
  push_key(SDLK_RETURN, true, KMOD_LSHIFT);
  events_pump();
  ASSERT_EQ(kbd_state[key::up], 1);
  ASSERT_EQ(kbd_state[key::kpad_enter], 1);
  kbd_hit = 0;
  push_key(SDLK_UP, false);
  push_key(SDLK_RETURN, false);
  push_key(SDLK_a, true);  // a press is thrown away with the rest
  display_enter_mode(0, 800, 600);
  EXPECT_EQ(kbd_state[key::up], 0);
  EXPECT_EQ(kbd_state[key::kpad_enter], 0);
  EXPECT_EQ(kbd_state[key::a], 0);
  EXPECT_EQ(kbd_hit, 0);
}

TEST_F(Keyboard, WaitCharGivesTheCharacterWithShiftApplied) {
  press_key(SDLK_EQUALS);
  EXPECT_EQ(kbd_wait_char(), '=');
  EXPECT_EQ(kbd_hit, 0);
  push_key(SDLK_LSHIFT, true);
  press_key(SDLK_EQUALS);
  EXPECT_EQ(kbd_wait_char(), '+');
  press_key(SDLK_SPACE);
  EXPECT_EQ(kbd_wait_char(), no_character);
  push_key(SDLK_LSHIFT, false);
  press_key(SDLK_SPACE);
  EXPECT_EQ(kbd_wait_char(), ' ');
  press_key(SDLK_UP);
  EXPECT_EQ(kbd_wait_char(), no_character);
}

int32_t console_is_open() { return 1; }

TEST_F(Keyboard, WaitCharDoesNotWaitWhileTheConsoleIsOpen) {
  const ScopedCall console_open(console_open_query, console_is_open);
  kbd_latest_key = 0x1E;
  EXPECT_EQ(kbd_wait_char(), 'a');
}

TEST_F(Keyboard, ClosingTheWindowExitsWithoutError) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  testing::internal::CaptureStdout();
  EXPECT_EQ(exit_status_of([] { events_pump(); }), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Exit through SDL\n"), std::string::npos);
}

TEST(KeyNames, FirstEntryOfACodeAndNamesWithoutCase) {
  EXPECT_STREQ(kbd_code_name(0x0D), "=");
  EXPECT_STREQ(kbd_code_name(0x2B), "\\");
  EXPECT_STREQ(kbd_code_name(key::kpad_enter), "KpdEnt");
  EXPECT_EQ(kbd_code_name(0x70), nullptr);
  EXPECT_EQ(kbd_code_from_name("kpad6"), 0x4D);
  EXPECT_EQ(kbd_code_from_name("KPad7"), 0x47);
  EXPECT_EQ(kbd_code_from_name("+"), 0x0D);
  EXPECT_EQ(kbd_code_from_name("\t\t"), 0);
  EXPECT_EQ(kbd_code_from_name(""), 0);
  EXPECT_EQ(kbd_code_from_name(nullptr), 0);
}

TEST(KeyBytes, ReleasesClearAndPressesMarkTheLatestKey) {
  kbd_make_tables();
  kbd_feed_byte(0x1E);
  kbd_feed_byte(0x30);
  kbd_feed_byte(0x9E);
  EXPECT_EQ(kbd_state[0x1E], 0);
  EXPECT_EQ(kbd_state[0x30], 1);
  EXPECT_EQ(kbd_latest_key, 0x30);
  kbd_feed_byte(0xE1);  // the pause prefix is skipped
  kbd_feed_byte(0xE0);
  kbd_feed_byte(0x48);
  EXPECT_EQ(kbd_state[key::up], 1);
  kbd_pump_and_clear();
  EXPECT_EQ(kbd_state[key::up], 0);
  EXPECT_EQ(kbd_hit, 0);
}
