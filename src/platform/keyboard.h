// The keyboard layer: the key-state array of set-1 scan codes (extended keys remapped to 0x5A..0x6C), key
// names, and character reads for text entry.
#pragma once

#include <array>
#include <cstdint>

#include "base/upward_call.h"

namespace key {
inline constexpr uint8_t escape = 0x01;
inline constexpr uint8_t backspace = 0x0E;
inline constexpr uint8_t q = 0x10;
inline constexpr uint8_t y = 0x15;
inline constexpr uint8_t enter = 0x1C;
inline constexpr uint8_t lctrl = 0x1D;
inline constexpr uint8_t a = 0x1E;
inline constexpr uint8_t h = 0x23;
inline constexpr uint8_t lshift = 0x2A;
inline constexpr uint8_t z = 0x2C;
inline constexpr uint8_t n = 0x31;
inline constexpr uint8_t m = 0x32;
inline constexpr uint8_t rshift = 0x36;
inline constexpr uint8_t lalt = 0x38;
inline constexpr uint8_t space = 0x39;
inline constexpr uint8_t capslock = 0x3A;
inline constexpr uint8_t f1 = 0x3B;
inline constexpr uint8_t f10 = 0x44;
inline constexpr uint8_t kpad8 = 0x48;
inline constexpr uint8_t kpad9 = 0x49;
inline constexpr uint8_t kpad4 = 0x4B;
inline constexpr uint8_t kpad6 = 0x4D;
inline constexpr uint8_t kpad2 = 0x50;
inline constexpr uint8_t f11 = 0x57;
inline constexpr uint8_t f12 = 0x58;
inline constexpr uint8_t pause = 0x59;
inline constexpr uint8_t up = 0x5A;
inline constexpr uint8_t insert = 0x5E;
inline constexpr uint8_t del = 0x5F;
inline constexpr uint8_t home = 0x61;
inline constexpr uint8_t end = 0x62;
inline constexpr uint8_t pgup = 0x63;
inline constexpr uint8_t pgdn = 0x64;
inline constexpr uint8_t ralt = 0x65;
inline constexpr uint8_t rctrl = 0x66;
inline constexpr uint8_t kpad_divide = 0x67;
inline constexpr uint8_t kpad_enter = 0x68;
inline constexpr uint8_t print_screen = 0x69;
inline constexpr uint8_t down = 0x6A;
inline constexpr uint8_t left = 0x6B;
inline constexpr uint8_t right = 0x6C;
}  // namespace key

// A character table's mark for a key that types nothing.
inline constexpr uint8_t no_character = 0xFF;

extern std::array<uint8_t, 128> kbd_state;  // 1 while the key is down; readers clear what they consume
extern uint8_t kbd_latest_key;              // last key pressed; readers set it to 0 after use
extern uint8_t kbd_hit;                     // a key other than Shift, Ctrl or Alt went down since last cleared
// Either Shift key, or either Alt key, is down.
inline bool shift_held() { return kbd_state[key::lshift] || kbd_state[key::rshift]; }
inline bool alt_held() { return kbd_state[key::lalt] || kbd_state[key::ralt]; }

void kbd_make_tables();
void kbd_clear_state();
void kbd_release_all();
void kbd_pump_and_clear();
uint8_t kbd_any_key_hit();
uint8_t kbd_wait_char();  // `no_character` for a key without a character
const char* kbd_code_name(int32_t code);
int32_t kbd_code_from_name(const char* name);

// The byte stream of a PC keyboard in set 1: an 0xE0 prefix before an extended key, the code + 0x80 for a
// release. The event pump feeds it one byte at a time; `driver_read_scancode` gives the byte being fed.
inline constexpr uint8_t kbd_extended_prefix = 0xE0;
inline constexpr uint8_t kbd_release_bit = 0x80;
void kbd_feed_byte(uint8_t byte);
uint8_t driver_read_scancode();

// The console's open state, asked by `kbd_wait_char` (which does not wait while the console is open).
extern upward_call<int32_t()> console_open_query;
