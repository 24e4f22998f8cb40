// Mouse buttons and motion gathered from window events, the grab's flush and its retries while another program
// holds it, and life without a joystick.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/frame.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform_fixture.h"

namespace {

class Mouse : public testing::Test {
 protected:
  void SetUp() override {
    start_display(640, 480);
    int16_t ignored = 0;
    mouse_take_buttons(&ignored);
    mouse_take_motion(nullptr, nullptr);
  }
  void TearDown() override { setvmode(3); }

  static int16_t buttons() {
    events_pump();
    int16_t bits = 0;
    mouse_take_buttons(&bits);
    return bits;
  }
};

void push_motion(uint8_t type, int16_t dx, int16_t dy) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_JOYBALLMOTION) {
    event.jball.type = type;
    event.jball.xrel = dx;
    event.jball.yrel = dy;
  } else {
    event.motion.type = type;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
  }
  SDL_PushEvent(&event);
}

}  // namespace

TEST_F(Mouse, ButtonsCountRightBeforeMiddle) {
  EXPECT_EQ(mouseactive, 1);
  push_mouse_button(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(buttons(), mouse_bit::left);
  push_mouse_button(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(buttons(), mouse_bit::left | mouse_bit::right);
  push_mouse_button(SDL_BUTTON_MIDDLE, true);
  push_mouse_button(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(buttons(), mouse_bit::right | mouse_bit::middle);
  push_mouse_button(SDL_BUTTON_RIGHT, false);
  push_mouse_button(SDL_BUTTON_MIDDLE, false);
  EXPECT_EQ(buttons(), 0);
}

TEST_F(Mouse, AWheelStepIsSeenByOneReadOnly) {
  push_mouse_button(SDL_BUTTON_WHEELUP, true);
  push_mouse_button(SDL_BUTTON_WHEELUP, false);
  EXPECT_EQ(buttons(), mouse_bit::wheel_up);
  EXPECT_EQ(buttons(), 0);
  push_mouse_button(SDL_BUTTON_WHEELDOWN, true);
  EXPECT_EQ(buttons(), mouse_bit::wheel_down);
  EXPECT_EQ(buttons(), 0);
}

TEST_F(Mouse, AReleaseWhosePressWasLostLeavesTheButtonUp) {
  push_mouse_button(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(buttons(), 0);
  push_mouse_button(SDL_BUTTON_LEFT, true);
  push_mouse_button(SDL_BUTTON_LEFT, false);
  push_mouse_button(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(buttons(), mouse_bit::left);  // the click itself is seen once
  EXPECT_EQ(buttons(), 0);
  push_mouse_button(0, true);   // no button
  push_mouse_button(16, true);  // beyond the bits
  push_mouse_button(15, true);
  EXPECT_EQ(buttons(), static_cast<int16_t>(1 << 14));
}

TEST_F(Mouse, AClickBetweenTwoReadsIsSeenByTheFirst) {
  push_mouse_button(SDL_BUTTON_LEFT, true);
  push_mouse_button(SDL_BUTTON_LEFT, false);
  push_mouse_button(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(buttons(), mouse_bit::left | mouse_bit::right);
  EXPECT_EQ(buttons(), mouse_bit::right);  // still held
  push_mouse_button(SDL_BUTTON_RIGHT, false);
  EXPECT_EQ(buttons(), 0);
}

TEST_F(Mouse, MotionOutsideTheGrabIsDropped) {
  // The headless video driver holds no grab, so this is a mouse that is not captured.
  push_motion(SDL_MOUSEMOTION, 3, -2);
  events_pump();
  int16_t dx = 1, dy = 1;
  mouse_take_motion(&dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(Mouse, BallMotionIsInHundredthsAndReplacesWhatWasGathered) {
  push_motion(SDL_JOYBALLMOTION, 250, -199);
  events_pump();
  int16_t dx = 0, dy = 0;
  mouse_take_motion(&dx, &dy);
  EXPECT_EQ(dx, 8);
  EXPECT_EQ(dy, -4);
  mouse_take_motion(&dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(Mouse, TheGrabForgetsQueuedEvents) {
  kbd_make_tables();
  push_mouse_button(SDL_BUTTON_MIDDLE, true);
  events_pump();  // held, its release yet to come
  push_key(SDLK_a, true);
  push_mouse_button(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(mouse_grab(), 1);
  EXPECT_EQ(buttons(), 0);
  EXPECT_EQ(kbd_state[0x1E], 0);
  setvmode(3);
  EXPECT_EQ(mouse_grab(), 0);
}

// Pumps the events as the game does, every millisecond or so, for the time given; the milliseconds it took.
Uint32 pump_for(Uint32 ms) {
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < ms) {
    events_pump();
    SDL_Delay(1);
  }
  return SDL_GetTicks() - start;
}

void push_focus(bool gained) {
  SDL_Event event{};
  event.type = SDL_ACTIVEEVENT;
  event.active.type = SDL_ACTIVEEVENT;
  event.active.gain = gained ? 1 : 0;
  event.active.state = SDL_APPINPUTFOCUS;
  SDL_PushEvent(&event);
}

class HeldGrab : public testing::Test {
 protected:
  void TearDown() override { setvmode(3); }
  StandInGrab screen;
};

// The grab another program holds at the mode change is taken once it lets go, with no change of focus; until
// then the pump tries only a few times a second.
TEST_F(HeldGrab, IsTakenOnceTheOtherProgramLetsGo) {
  StandInGrab::held_elsewhere = true;
  start_display(640, 480);
  EXPECT_FALSE(mouse_grabbed());
  EXPECT_EQ(mouseactive, 1);
  StandInGrab::takes = 0;
  const Uint32 took = pump_for(600);
  EXPECT_GE(StandInGrab::takes, 1);
  EXPECT_LE(StandInGrab::takes, static_cast<int>(took / 250 + 1));
  StandInGrab::held_elsewhere = false;
  EXPECT_TRUE(pump_until([] { return mouse_grabbed(); }));
}

// The grab is let go with the input focus and taken again with it, never while the player has let it go, and a
// focus change that a mode change's flush throws away still counts.
TEST_F(HeldGrab, FollowsTheFocusWhileWanted) {
  kbd_make_tables();
  start_display(640, 480);
  ASSERT_TRUE(mouse_grabbed());
  press_key(SDLK_m, KMOD_LCTRL);  // let go by the player
  StandInGrab::takes = 0;
  pump_for(600);
  EXPECT_FALSE(mouse_grabbed());
  EXPECT_EQ(StandInGrab::takes, 0);
  push_focus(false);
  push_focus(true);
  events_pump();
  EXPECT_FALSE(mouse_grabbed());
  press_key(SDLK_m, KMOD_LCTRL);
  events_pump();
  EXPECT_TRUE(mouse_grabbed());

  push_focus(false);
  events_pump();
  EXPECT_FALSE(mouse_grabbed());
  StandInGrab::takes = 0;
  pump_for(600);
  EXPECT_EQ(StandInGrab::takes, 0);
  push_focus(true);
  events_pump();
  EXPECT_TRUE(mouse_grabbed());

  const struct {
    bool lost, regained;  // focus changes queued when the mode changes
    bool taken;           // once the other program has let go
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "lost " << c.lost << ", regained " << c.regained);
    StandInGrab::held_elsewhere = true;
    StandInGrab::grabbed = false;
    if (c.lost) push_focus(false);
    if (c.regained) push_focus(true);
    mouse_grab();
    StandInGrab::held_elsewhere = false;
    pump_for(600);
    EXPECT_EQ(mouse_grabbed(), c.taken);
  }
}

TEST(Joystick, WithoutOneEveryReaderIsNeutral) {
  setenv("QUARN_SDLJOYSTICK", "none", 1);
  joy_open();
  EXPECT_EQ(joy_refresh(), 0);
  for (int hat = 0; hat < 6; ++hat) EXPECT_EQ(joy_hat_bits(hat), -1);
  EXPECT_EQ(joy_axis_raw(0), 0);
  EXPECT_EQ(joy_button_down(0), 0);
  unsetenv("QUARN_SDLJOYSTICK");
  joy_open();  // no stick on this machine either
  EXPECT_EQ(joy_refresh(), 0);
  joy_close();
}
