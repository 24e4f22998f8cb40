// The event pump: window key events become the set-1 byte stream of a PC keyboard; three key chords and the
// window's close button are handled here.
#include "platform/events.h"

#include <array>
#include <cstdint>
#include <utility>

#include "base/fatal.h"
#include "os/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl_state.h"

namespace {

constexpr int32_t extended = 0xE000;

// The set-1 code of each key symbol (0xE000 + code for an extended key), by the key's place on a US keyboard.
std::array<int32_t, SDLK_LAST> keysym_scancode{};

constexpr std::pair<SDLKey, int32_t> key_positions[] = {
    {SDLK_BACKSPACE, 0x0E},
    {SDLK_TAB, 0x0F},
    {SDLK_RETURN, 0x1C},
    {SDLK_PAUSE, 0x59},
    {SDLK_ESCAPE, 0x01},
    {SDLK_SPACE, 0x39},
    {SDLK_QUOTE, 0x28},
    {SDLK_COMMA, 0x33},
    {SDLK_MINUS, 0x0C},
    {SDLK_PERIOD, 0x34},
    {SDLK_SLASH, 0x35},
    {SDLK_0, 0x0B},
    {SDLK_1, 0x02},
    {SDLK_2, 0x03},
    {SDLK_3, 0x04},
    {SDLK_4, 0x05},
    {SDLK_5, 0x06},
    {SDLK_6, 0x07},
    {SDLK_7, 0x08},
    {SDLK_8, 0x09},
    {SDLK_9, 0x0A},
    {SDLK_SEMICOLON, 0x27},
    {SDLK_EQUALS, 0x0D},
    {SDLK_LEFTBRACKET, 0x1A},
    {SDLK_BACKSLASH, 0x2B},
    {SDLK_RIGHTBRACKET, 0x1B},
    {SDLK_BACKQUOTE, 0x29},
    {SDLK_a, 0x1E},
    {SDLK_b, 0x30},
    {SDLK_c, 0x2E},
    {SDLK_d, 0x20},
    {SDLK_e, 0x12},
    {SDLK_f, 0x21},
    {SDLK_g, 0x22},
    {SDLK_h, 0x23},
    {SDLK_i, 0x17},
    {SDLK_j, 0x24},
    {SDLK_k, 0x25},
    {SDLK_l, 0x26},
    {SDLK_m, 0x32},
    {SDLK_n, 0x31},
    {SDLK_o, 0x18},
    {SDLK_p, 0x19},
    {SDLK_q, 0x10},
    {SDLK_r, 0x13},
    {SDLK_s, 0x1F},
    {SDLK_t, 0x14},
    {SDLK_u, 0x16},
    {SDLK_v, 0x2F},
    {SDLK_w, 0x11},
    {SDLK_x, 0x2D},
    {SDLK_y, 0x15},
    {SDLK_z, 0x2C},
    {SDLK_DELETE, extended + 0x53},
    {SDLK_KP0, 0x52},
    {SDLK_KP1, 0x4F},
    {SDLK_KP2, 0x50},
    {SDLK_KP3, 0x51},
    {SDLK_KP4, 0x4B},
    {SDLK_KP5, 0x4C},
    {SDLK_KP6, 0x4D},
    {SDLK_KP7, 0x47},
    {SDLK_KP8, 0x48},
    {SDLK_KP9, 0x49},
    {SDLK_KP_PERIOD, 0x53},
    {SDLK_KP_DIVIDE, extended + 0x35},
    {SDLK_KP_MULTIPLY, 0x37},
    {SDLK_KP_MINUS, 0x4A},
    {SDLK_KP_PLUS, 0x4E},
    {SDLK_KP_ENTER, extended + 0x1C},
    {SDLK_UP, extended + 0x48},
    {SDLK_DOWN, extended + 0x50},
    {SDLK_RIGHT, extended + 0x4D},
    {SDLK_LEFT, extended + 0x4B},
    {SDLK_INSERT, extended + 0x52},
    {SDLK_HOME, extended + 0x47},
    {SDLK_END, extended + 0x4F},
    {SDLK_PAGEUP, extended + 0x49},
    {SDLK_PAGEDOWN, extended + 0x51},
    {SDLK_F1, 0x3B},
    {SDLK_F2, 0x3C},
    {SDLK_F3, 0x3D},
    {SDLK_F4, 0x3E},
    {SDLK_F5, 0x3F},
    {SDLK_F6, 0x40},
    {SDLK_F7, 0x41},
    {SDLK_F8, 0x42},
    {SDLK_F9, 0x43},
    {SDLK_F10, 0x44},
    {SDLK_F11, 0x57},
    {SDLK_F12, 0x58},
    {SDLK_NUMLOCK, 0x45},
    {SDLK_CAPSLOCK, 0x3A},
    {SDLK_SCROLLOCK, 0x46},
    {SDLK_RSHIFT, 0x36},
    {SDLK_LSHIFT, 0x2A},
    {SDLK_RCTRL, extended + 0x1D},
    {SDLK_LCTRL, 0x1D},
    {SDLK_RALT, extended + 0x38},
    {SDLK_LALT, 0x38},
    {SDLK_PRINT, extended + 0x37},
    {SDLK_SYSREQ, extended + 0x37},
};

// Presses of Alt+Enter not yet carried out: an odd count toggles once, an even one leaves the screen as it is.
bool fullscreen_toggle_held = false;
bool shift_enter_down = false;  // the last Return press went out as keypad Enter

void feed_code(int32_t code, bool pressed) {
  if (code & extended) kbd_feed_byte(kbd_extended_prefix);
  const auto low = static_cast<uint8_t>(code & 0x7F);
  kbd_feed_byte(pressed ? low : static_cast<uint8_t>(low | kbd_release_bit));
}

void toggle_fullscreen() {
  fullscreen_toggle_held = !fullscreen_toggle_held;
  // The Alt keys went down before the toggle; their releases may never arrive.
  feed_code(extended + 0x38, false);
  feed_code(0x38, false);
  SDL_SetModState(KMOD_NONE);
}

// Return with Shift is keypad Enter: a press is so when its own event has Shift, and a release goes out as its
// press did, also when Shift was let go first. A press found keypad Enter still down lets it go first, as its
// release never came.
int32_t key_code(const SDL_KeyboardEvent& event, bool pressed) {
  const SDLKey sym = event.keysym.sym;
  if (sym == SDLK_RETURN) {
    const bool was_keypad = shift_enter_down;
    if (pressed) {
      shift_enter_down = (event.keysym.mod & KMOD_SHIFT) != 0;
      if (was_keypad && !shift_enter_down) feed_code(keysym_scancode[SDLK_KP_ENTER], false);
    } else {
      shift_enter_down = false;
    }
    if (pressed ? shift_enter_down : was_keypad) return keysym_scancode[SDLK_KP_ENTER];
  }
  if (sym < 0 || sym >= SDLK_LAST) return 0;
  return keysym_scancode[sym];
}

void events_on_key(const SDL_KeyboardEvent& event) {
  const bool pressed = event.type == SDL_KEYDOWN;
  const SDLKey sym = event.keysym.sym;
  if (pressed && sym == SDLK_m && (event.keysym.mod & KMOD_CTRL)) {
    mouse_toggle_grab();
    return;
  }
  if (pressed && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.keysym.mod & KMOD_ALT)) {
    toggle_fullscreen();
    return;
  }
  const int32_t code = key_code(event, pressed);
  if (code != 0) feed_code(code, pressed);
}

void events_dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      events_on_key(event.key);
      break;
    case SDL_KEYUP:
      // Pause never reports a release.
      if (event.key.keysym.sym != SDLK_PAUSE) events_on_key(event.key);
      break;
    case SDL_MOUSEMOTION:
    case SDL_JOYBALLMOTION:
      events_on_motion(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      events_on_mouse_button(event.button);
      break;
    case SDL_ACTIVEEVENT:
      if (event.active.state & SDL_APPINPUTFOCUS) mouse_on_focus(event.active.gain != 0);
      break;
    case SDL_QUIT:
      window_close_handler();
      FatalExit(0, "Exit through SDL\n");
    default:
      break;
  }
}

}  // namespace

void events_on_discarded_release(const SDL_KeyboardEvent& event) {
  if (event.type == SDL_KEYUP && event.keysym.sym != SDLK_PAUSE) events_on_key(event);
}

void events_fill_key_table() {
  keysym_scancode.fill(0);
  for (const auto& [sym, code] : key_positions) keysym_scancode[sym] = code;
}

void events_pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) events_dispatch(event);
  mouse_keep_grab();
}

void events_pump_idle() {
  if (display_surface) {
    events_pump();
    run_held_fullscreen_toggle();
  }
  os_sleep_ms(1);
}

constinit upward_call<void()> window_close_handler;

void run_held_fullscreen_toggle() {
  if (!fullscreen_toggle_held) return;
  fullscreen_toggle_held = false;
  display_flip_fullscreen();
}
