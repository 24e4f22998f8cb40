// The binding screens: two keys for each game function, a function for each mouse button, and a function for
// each direction of the mouse's digital axes. They change the control layer's tables at once; the
// configuration writes them back at an orderly exit.
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/sound/sound_layer.h"
#include "platform/controls.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"

// On the keyboard screen this is the edited column, 0 for key1 and 1 for key2, and it lasts
// between calls. The function lists use the same variable for the step direction, 1 being
// backwards, and reset it to 0 on each call.
int32_t menuaux;
// The function waiting for a new key, plus one, so that 0 can mean not waiting and function 0 can
// still be named.
int32_t menuwaitkey;

namespace {

constexpr int32_t small_cursor = 20000;
constexpr const char* unassigned = "...";

// The pattern behind a binding list, over the menu area's full width between two design rows.
void drawbackdrop(int32_t top_row, int32_t bottom_row) {
  const int32_t left = (screenwidth - MenuWidth) / 2;
  const int32_t top = (screenheight - MenuHeight) / 2;
  const hudlayoutrec& menu = hudlayout[hud_element::menu];
  const auto flags = static_cast<int16_t>((tile_flag::on_screen_top_left | tile_flag::opaque | tile_flag::translucent) +
                                          hudaspect(hud_element::menu));
  // Rows are in 200ths of the menu's height, multiplied before dividing to keep the precision: row
  // 30 of a 400-pixel menu lies 60 pixels below its top. The right edge is inclusive, hence the
  // -1.
  drawscreentile(menuxpos(0), menuypos(0), 32 * menu.scale, 0, tile::menu_backdrop, 8, 0, flags, left,
                 top + top_row * MenuHeight / 200, left + MenuWidth - 1, top + bottom_row * MenuHeight / 200);
}

std::string keyname(uint8_t code) {
  std::string text = CONFIG_KeyText(code);
  return text.empty() ? unassigned : text;
}

const char* functionname(int32_t function) {
  const char* name = CONFIG_GameFunctionName(function);
  return name ? name : unassigned;
}

// Zeroing the state makes a press count once, instead of again on each call while it stays set.
bool take(uint8_t code) {
  if (!kbd_state[code]) return false;
  kbd_state[code] = 0;
  return true;
}

// Whether any of the keys is down; every one of them is taken.
bool take_any(std::initializer_list<uint8_t> codes) {
  bool any = false;
  // take() has to come first in the expression; the other way round, the first key found would
  // keep the later ones from being taken.
  for (const uint8_t code : codes) any = take(code) || any;
  return any;
}

// Sets the key of the edited column of a function, keeping the other column's.
void assigncolumn(int32_t function, uint8_t code) {
  // Both keys are handed over together, so the present pair is read first to pass the other
  // column's key through unchanged.
  const keyassignrec keys = ctl_key_assignments[function];
  if (menuaux == 1)
    ctl_assign_keys(function, keys.key1, code);
  else
    ctl_assign_keys(function, code, keys.key2);
}

void drawkeylist(int32_t highlighted) {
  const bool blink_off = menuwaitkey != 0 && timerclock % 128 >= 64;
  // Fifteen rows with the highlighted one fixed at y 87, so the list scrolls under the cursor.
  // With function 0 highlighted the seven rows above stay empty.
  for (int32_t i = -7; i <= 7; ++i) {
    const int32_t function = highlighted + i;
    if (function < 0 || function >= game_function_count) continue;
    const int32_t y = 87 + 8 * i;
    const keyassignrec keys = ctl_key_assignments[function];
    drawmenutext(5, y, function_names[function]);
    if (!(blink_off && i == 0 && menuaux == 0)) drawmenutext(200, y, keyname(keys.key1).c_str());
    if (!(blink_off && i == 0 && menuaux == 1)) drawmenutext(262, y, keyname(keys.key2).c_str());
  }
}

// A function binding stepped through "none" and the 55 functions: forwards past the last is none, backwards
// past none is the last.
void stepfunction(int32_t& function, bool backwards) {
  function += backwards ? -1 : 1;
  if (function > game_function_count - 1) function = -1;
  if (function < -1) function = game_function_count - 1;
}

// The shared body of the mouse-button and digital-axis screens: `bindings` holds a function per row.
void runfunctionlist(std::span<int32_t* const> bindings, int32_t back_row, int32_t footer_y) {
  menurowadjust = 0;
  const auto count = static_cast<int32_t>(bindings.size());
  // The result is a chosen row from 0 up, -1 for leaving, or -row - 2 for a row that is only
  // highlighted: -5 means the cursor rests on row 3.
  int16_t t = menuselectscaled(161, 54, 8, count, small_cursor);
  // Enter therefore steps forwards; only the left keys set it to 1.
  menuaux = 0;
  if (take_any({key::left, key::kpad4, key::backspace})) {
    menuaux = 1;
    soundatlistener(sound::menu_step);
    // Turns the highlighted row into a chosen one, so the arrows reach the same stepping code as
    // Enter.
    t = static_cast<int16_t>(menucursor);
  } else if (take_any({key::right, key::kpad6})) {
    soundatlistener(sound::menu_step);
    t = static_cast<int16_t>(menucursor);
  } else if (t <= -2 && take(key::del)) {
    *bindings[-t - 2] = -1;
    soundatlistener(sound::menu_back);
  }
  if (t == -1) {
    setmenu(menu_screen::mouse_setup);
    menucursor = back_row;
    return;
  }
  // After Del, t is still -2 or lower, so a binding just cleared is not stepped on in the same
  // call.
  if (t >= 0 && t < count) stepfunction(*bindings[t], menuaux == 1);
  for (int32_t i = 0; i < count; ++i) drawmenutext(136, 47 + 8 * i, functionname(*bindings[i]));
  drawmenutext(160, footer_y, "*** USE ARROWS OR DEL KEY ***");
}

}  // namespace

bool keyboardsetupscreen() {
  drawbackdrop(30, 164);
  drawmenutitle("SETUP KEYBOARD");
  menurowadjust = 0;
  int16_t w = menuselectscaled(225 + 62 * menuaux, 94, 0, game_function_count, small_cursor);
  // Taken once at the top: a wait that begins in this call starts reading keys only in the next.
  const bool waiting = menuwaitkey != 0;
  if (waiting) {
    // Holds the cursor on the function being bound, whatever the pressed key did to the menu. For
    // function 4, menuwaitkey is 5, the cursor 4 and w -6, which can be neither a choice nor an
    // exit.
    menucursor = menuwaitkey - 1;
    w = static_cast<int16_t>(-menucursor - 2);
  }
  if (!waiting) {
    if (take_any({key::left, key::right, key::kpad4, key::kpad6})) {
      menuaux = 1 - menuaux;
      soundatlistener(sound::menu_step);
    }
    if (w <= -2 && take(key::del)) {
      assigncolumn(-w - 2, 0);
      soundatlistener(sound::menu_back);
    }
    if (w >= 0) {
      menuwaitkey = w + 1;
      // Forgets the key that chose the row, which would otherwise be bound at once.
      kbd_latest_key = 0;
    }
  } else if (kbd_latest_key != 0) {
    // Escape ends the wait and leaves the old key in place, so it cannot be bound from this
    // screen.
    if (kbd_latest_key != key::escape) {
      assigncolumn(menuwaitkey - 1, kbd_latest_key);
      soundatlistener(sound::menu_step);
    }
    kbd_latest_key = 0;
    // The new key may also be a menu key; clearing it keeps it from moving the cursor or leaving
    // the screen on the next call.
    kbd_pump_and_clear();
    kbd_clear_state();
    menuwaitkey = 0;
  }
  if (w == -1 && !waiting) {
    setmenu(menu_screen::options);
    menucursor = 1;
    return false;
  }
  drawkeylist(menucursor);
  // Tests menuwaitkey, not waiting, so the prompt changes in the same call as the state.
  drawmenutext(160, 155, menuwaitkey != 0 ? "*** HIT A NEW KEY ***" : "*** HIT ENTER OR DEL KEY ***");
  return false;
}

bool mousebuttonsscreen() {
  static constexpr const char* names[mouse_button_count] = {" Left",       " Right",   " Middle", " Wheel up",
                                                            " Wheel down", " (Extra)", " (Extra)"};
  drawbackdrop(40, 125);
  drawmenutitle("SETUP MOUSE");
  for (int32_t i = 0; i < mouse_button_count; ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "#%d%s", i, names[i]);
    // The same row positions as in runfunctionlist, which writes the functions beside these
    // labels.
    drawmenutext(15, 47 + 8 * i, label);
  }
  // Pointers into the control layer's own table, so a step takes effect without any copying back.
  // The footer's y follows the row count as 55 + 8 * count: 111 for seven rows here, 87 for the
  // four axes.
  int32_t* const bindings[mouse_button_count] = {
      &ctl_mouse_button_fn[0], &ctl_mouse_button_fn[1], &ctl_mouse_button_fn[2], &ctl_mouse_button_fn[3],
      &ctl_mouse_button_fn[4], &ctl_mouse_button_fn[5], &ctl_mouse_button_fn[6]};
  runfunctionlist(bindings, 6, 111);
  return false;
}

bool digitalaxesscreen() {
  static constexpr const char* names[4] = {"X left", "X right", "Y up", "Y down"};
  drawbackdrop(40, 100);
  drawmenutitle("DIGITAL AXES");
  for (int32_t i = 0; i < 4; ++i) drawmenutext(15, 47 + 8 * i, names[i]);
  // In the order of the names above: axis first, then direction.
  int32_t* const bindings[4] = {&ctl_axis_direction_fn[0][0], &ctl_axis_direction_fn[0][1],
                                &ctl_axis_direction_fn[1][0], &ctl_axis_direction_fn[1][1]};
  runfunctionlist(bindings, 7, 87);
  return false;
}
