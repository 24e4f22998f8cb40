// A fixture for the game's full screens: a 320 x 200 screen whose presented frames are logged by the game clock's
// time, no key down, and the virtual game clock at 120 ticks a second.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "support/virtual_clock.h"

class ShownScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.assign(320 * 200, 0);
    setframebuffer(screen.data(), 320, 200);
    graphicsmode = 200;
    presented.clear();
    set_display_calls({[] { presented.push_back(timerclock); }, nullptr, nullptr, nullptr, nullptr});
    kbd_clear_state();
    clock_startup(120);
  }
  void TearDown() override {
    set_display_calls({});
    clock_stop();
    framebuffer = nullptr;
    graphicsmode = 0;
  }

  std::vector<uint8_t> screen;
  VirtualClock clock;
  static inline std::vector<int32_t> presented;  // the clock at each presented frame
};
