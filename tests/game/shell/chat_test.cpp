// The line editor of chat and names: typed keys become upper-case text in the order they were pressed, and
// either Enter ends the line. The chat's receiver menu: the key pressed picks one player, all or nobody.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/shell/chat.h"
#include "platform/keyboard.h"
#include "support/fake_transport.h"
#include "support/output_capture.h"
#include "transport/dispatch.h"
#include "transport/player_list.h"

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

namespace {

std::vector<int32_t> receivers;  // the player of each chat message sent

const transportops chat_transport = fake_transport(
    [](int32_t other, const void* data, int32_t) {
      if (*static_cast<const uint8_t*>(data) == packet::chat) receivers.push_back(other);
    },
    [](int16_t*, void*) -> int16_t { return 0; });

// A finished line at player 0 of a game of four, whose receiver is picked with one key.
class ReceiverMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    kbd_clear_state();
    screen.assign(320 * 200, 0);
    setframebuffer(screen.data(), 320, 200);
    graphicsmode = 200;
    replace_transport(&chat_transport);
    receivers.clear();
    set_player_list(4, 0);
    netplayercount = 4;
    gameplayers = 4;
    sendfewerfactor = 1;
    chattarget = -1;
    std::snprintf(chattext, sizeof chattext, "%s", "HELLO");
    players[0].mode = player_mode::in_game | player_mode::typing | player_mode::chat_recipient;
    messagelines = {};
  }
  void TearDown() override {
    replace_transport(nullptr);
    set_player_list(1, 0);
    netplayercount = 1;
    gameplayers = 1;
    players[0].mode = 0;
    framebuffer = nullptr;
    graphicsmode = 0;
    kbd_clear_state();
  }
  // The receivers of the line when this key is pressed in the menu; the line is over either way.
  std::vector<int32_t> choose(uint8_t code) {
    handlechat();  // the menu, waiting for its key
    EXPECT_TRUE(receivers.empty());
    kbd_feed_byte(code);
    handlechat();
    EXPECT_EQ(players[0].mode & (player_mode::typing | player_mode::chat_recipient), 0);
    EXPECT_EQ(chattarget, -1);
    return receivers;
  }
  bool shown_here() const { return std::string(messagelines[0].data()).find("HELLO") != std::string::npos; }

  std::vector<uint8_t> screen;
  OutputCapture log;  // the console's copy of each line shown
};

constexpr uint8_t key_0 = 0x0B, key_2 = 0x03, key_4 = 0x05, key_5 = 0x06, key_9 = 0x0A, key_b = 0x30;

TEST_F(ReceiverMenu, AKeyPicksOnePlayerAllOrNobody) {
  const std::vector<int32_t> all{1, 2, 3};
  struct Case {
    uint8_t key;
    std::vector<int32_t> receivers;
    bool shown_here;
  } cases[] = {
      {key_2, {1}, false},     {key_4, {3}, false}, {key_5, all, true}, {key_9, all, true},       {key::a, all, true},
      {key::enter, all, true}, {key_b, all, true},  {key_0, {}, false}, {key::escape, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetUp();
    EXPECT_EQ(choose(c.key), c.receivers);
    EXPECT_EQ(shown_here(), c.shown_here);
    kbd_clear_state();
  }
}

TEST_F(ReceiverMenu, ThePlaceOfAPlayerWhoLeftGetsNothing) {
  playerlistnext[0] = 2;  // player 1 has left; the others play on
  gameplayers = 3;
  EXPECT_TRUE(choose(key_2).empty());
  EXPECT_FALSE(shown_here());
}

}  // namespace
