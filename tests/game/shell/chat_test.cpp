// The line editor of chat and names: typed keys become upper-case text in the order they were pressed, and
// either Enter ends the line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t key_h = 0x23, key_i = 0x17;
constexpr uint8_t release = 0x80;

class LineEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    std::memset(line, 0, sizeof line);
    inputlength = 0;
  }
  void TearDown() override { kbd_clear_state(); }

  static void press(uint8_t code, bool extended = false) {
    if (extended) kbd_feed_byte(0xE0);
    kbd_feed_byte(code);
  }
  static void let_go(uint8_t code, bool extended = false) {
    if (extended) kbd_feed_byte(0xE0);
    kbd_feed_byte(code | release);
  }
  int32_t edit() { return textentry(0, 0, line, 30, 999); }

  char line[41];
};

TEST_F(LineEditor, KeypadEnterEndsTheLineWhenItIsTheKeyPressed) {
  press(key_h);
  EXPECT_EQ(edit(), 0);
  let_go(key_h);
  press(0x1C, true);  // keypad Enter
  EXPECT_EQ(edit(), 1);
  EXPECT_STREQ(line, "H");
  EXPECT_EQ(kbd_state[key::kpad_enter], 0);
}

TEST_F(LineEditor, AKeyPressedWhileKeypadEnterIsDownIsTyped) {
  press(0x1C, true);
  kbd_wait_char();  // that press was read elsewhere; the key is still down
  press(key_i);
  EXPECT_EQ(edit(), 0);
  EXPECT_STREQ(line, "I");
  EXPECT_EQ(inputlength, 1);
}

}  // namespace
