// The menus' state machine: the frame entry, the row selector with its keys, mouse and repeat, and the slider.
#include <algorithm>

#include "audio/fx.h"
#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/trig.h"
#include "game/console/console.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/overlay_state.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/compiled.h"
#include "game/script/data_set_kind.h"
#include "game/sound/sound_layer.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Runs the menu screen named by menuscreen, one pass per runmenus call, while the local player's
// menu bit is set. Each pass samples the mouse buttons and the shade pulse, then run_screen hands
// control to one screen function. The row selector and the slider take their input from shared
// globals (kbd_state, menumousebuttons, menudeviceinput) and clear the keys they act on, so one
// press does not count twice. setmenu switches screens and places the cursor. open_menu_on_escape
// sets the menu bit and halts a pausable game; closemenus and resumeclock undo those two steps.
int16_t skillvoice = -1;
int16_t menuprevcursor = -1;
int16_t menumainrow, menuingamerow, menuslotrow;
// Nonzero while left and right adjust the highlighted row: the selector then reports that row for
// those keys, and runmenus passes held mouse buttons through on every pass.
int16_t menurowadjust;
int16_t menushade;
int16_t menumousebuttons;
deviceinputrec menudeviceinput;
// Mouse travel summed over calls, so slow movement still adds up to a step once it passes 1024
// either way.
int32_t menumousey;
// Clock time of the last step in each direction; 0 means that direction is not being pressed.
int32_t menuuptime, menudowntime;
int32_t menuupdelay = 50, menudowndelay = 50;

namespace {

// The cursor animation has seven frames, text_cursor + 0 to + 6; the modulo 7 in draw_cursor
// relies on that.
constexpr int16_t cursor_last = tile::text_cursor + 6;
constexpr int32_t select_sound = 0;
constexpr int32_t first_repeat = 50, next_repeat = 10;

int32_t menu_scale() { return hudlayout[hud_element::menu].scale; }
int16_t menu_flags(int16_t base) { return static_cast<int16_t>(base + hudaspect(hud_element::menu)); }

void draw_tile_scaled(int32_t x, int32_t y, int32_t zoom, int16_t tile, int8_t shade, uint8_t palette, int16_t flags) {
  drawscreentile(menuxpos(x), menuypos(y), zoom, 0, tile, shade, palette, flags, 0, 0, screenwidth - 1,
                 screenheight - 1);
}

// One direction of the selector's stepping: a first press moves at once, a held key again after the long
// wait and then after every short one; the mouse and the wheel move each time they ask.
struct steprule {
  uint8_t key1, key2, key3;
  // References to the direction's own globals, because the repeat state has to survive from one
  // call to the next.
  int32_t& time;
  int32_t& delay;
  int direction;
};

// A key pressed at clock 1000 moves at once, again on the first call after 1050, and from then on
// whenever more than 10 ticks have passed since the last step. Letting go clears the time and
// restores the long wait.
void step_cursor(steprule rule, bool mouse, int32_t count) {
  const bool keys = kbd_state[rule.key1] || kbd_state[rule.key2] || kbd_state[rule.key3];
  if (!keys && !mouse) {
    kbd_state[rule.key1] = kbd_state[rule.key2] = kbd_state[rule.key3] = 0;
    rule.time = 0;
    rule.delay = first_repeat;
    return;
  }
  const bool expired = rule.time != 0 && timerclock - rule.time > rule.delay;
  if (rule.time != 0 && !expired && !mouse) return;
  // Travel starts again from zero after each step, so the next row needs another full 1024.
  menumousey = 0;
  soundatlistener(select_sound);
  menucursor += rule.direction;
  // Only the upper end wraps here; running past the last row is caught in menuselectscaled after
  // both directions have been stepped.
  if (menucursor < 0) menucursor = count - 1;
  menudeviceinput.forward = menudeviceinput.look = 0;
  if (expired) rule.delay = next_repeat;
  rule.time = timerclock;
}

void draw_cursor(int32_t x, int32_t y, int32_t scale) {
  // A scale of 65536 is full size, so 32768 would halve the cursor.
  const int32_t zoom = muldiv(menu_scale(), scale, 65536);
  const int32_t frame = (timerclock >> 3) % 7;
  const auto tile = static_cast<int16_t>(tile::text_cursor + frame);
  const int16_t flags = menu_flags(tile_flag::on_screen);
  // x 160 means centred text, which gets a cursor on each side; any other x gets one to the left
  // of the text.
  if (x == 160) {
    // Plays the frames backwards, so the two cursors turn in opposite directions: when the left
    // one shows frame 0, 1, 2 this one shows 0, 6, 5.
    const auto reverse = static_cast<int16_t>(cursor_last - ((timerclock >> 3) + 6) % 7);
    draw_tile_scaled(270, y, zoom, reverse, static_cast<int8_t>(menushade), 0, flags);
    draw_tile_scaled(50, y, zoom, tile, static_cast<int8_t>(menushade), 0, flags);
  } else {
    draw_tile_scaled(x - tilewidth[tile::menu_cursor_gap] - 4, y, zoom, tile, static_cast<int8_t>(menushade), 0, flags);
  }
}

// The open menus' screen by number; false when no screen has that number.
bool run_screen(bool& leave) {
  using namespace menu_screen;
  const int32_t s = menuscreen;
  const auto slot_screen = [s](int32_t base) { return s >= base && s < base + slot_count; };
  if (s == main_menu) {
    leave = mainmenuscreen();
  } else if (s == in_game_menu) {
    leave = ingamemenuscreen();
  } else if (s == episode) {
    leave = episodescreen();
  } else if (s == menu_screen::skill) {
    leave = skillscreen();
  } else if (s == abort_game) {
    leave = abortgamescreen();
  } else if (s == net_setup) {
    leave = netsetupscreen();
  } else if (s == help || s == help_2) {
    leave = helpscreen_page();
  } else if (s >= credits && s <= credits_last) {
    leave = creditsscreen();
  } else if (s >= quit_over_level && s <= quit_from_game) {
    leave = quitscreen();
  } else if (s == quit_to_title) {
    leave = quittotitlescreen();
  } else if (s == save_capture) {
    leave = capturescreen();
  } else if (s == load_list || s == save_list) {
    leave = slotlistscreen();
  } else if (slot_screen(naming_slot)) {
    leave = namingscreen();
  } else if (slot_screen(load_confirm_slot)) {
    leave = loadconfirmscreen();
  } else if (s == load_refused) {
    leave = loadrefusedscreen();
  } else if (slot_screen(overwrite_slot)) {
    leave = overwritescreen();
  } else if (s == load_last_save || s == quick_load) {
    leave = lastgamescreen();
  } else if (s == no_quick_slot) {
    leave = noquickslotscreen();
  } else if (s >= keyboard_setup && s <= hud_setup) {
    // Indexed by the distance from keyboard_setup, so the entries must follow the order of the
    // screen numbers, with one for every number up to hud_setup.
    static constexpr bool (*setup_screens[])() = {keyboardsetupscreen, mousebuttonsscreen, digitalaxesscreen,
                                                  videosetupscreen, hudsetupscreen};
    leave = setup_screens[s - keyboard_setup]();
  } else if (s == options) {
    leave = optionsscreen();
  } else if (s == sound_setup) {
    leave = soundscreen();
  } else if (s == mouse_setup) {
    leave = mousescreen();
  } else if (s == game_options) {
    leave = gameoptionsscreen();
  } else if (s == parental_lock || s == parental_password) {
    leave = parentallockscreen();
  } else {
    return false;
  }
  return true;
}

}  // namespace

void reset_menus() {
  menuscreen = menucursor = 0;
  skillvoice = menuprevcursor = -1;
  menumainrow = menuingamerow = menuslotrow = 0;
  previewplayers = previewvolume = previewlevel = previewskill = 0;
  menurowadjust = menushade = menumousebuttons = 0;
  menudeviceinput = {};
  menumousey = menuuptime = menudowntime = 0;
  menuupdelay = menudowndelay = first_repeat;
  menuaux = menuwaitkey = menumodeindex = 0;
  quitdeadline = 0;
}

void setmenu(int32_t screen) {
  menuscreen = screen;
  // A key wait that another screen interrupted does not come back with the keyboard screen.
  menuwaitkey = 0;
  if (screen == 600) clampnetsetup();
  // These screens keep the cursor and menuprevcursor as they were; every other screen gets its
  // remembered row, row 1 for 110, or the top.
  if (screen >= 1000 && screen <= 1010) return;
  if (screen == 0) {
    menucursor = menumainrow;
  } else if (screen == 50) {
    menucursor = menuingamerow;
  } else if (screen >= 300 && screen <= 399) {
    menucursor = menuslotrow;
  } else if (screen == 110) {
    menucursor = 1;
  } else {
    menucursor = 0;
  }
  menuprevcursor = -1;
}

int16_t menuselect(int32_t x, int32_t y, int32_t step, int32_t count) {
  return menuselectscaled(x, y, step, count, 65536);
}

int16_t menuselectscaled(int32_t x, int32_t y, int32_t step, int32_t count, int32_t scale) {
  if (mouse_in_use()) {
    menudeviceinput = {};
    ctl_read_devices(&menudeviceinput);
    int32_t sensitivity = ctl_mouse_sens_y();
    // Guards the divisions below against a zero sensitivity.
    if (sensitivity == 0) sensitivity = 1;
    menumousey += menudeviceinput.forward / sensitivity + menudeviceinput.look / sensitivity;
  } else {
    menudeviceinput.forward = menudeviceinput.turn = 0;
  }

  // Up goes first and clears menumousey if it steps, so the same mouse travel cannot also trigger
  // the down step, whose condition is evaluated afterwards.
  step_cursor({key::up, key::pgup, key::kpad8, menuuptime, menuupdelay, -1},
              menumousey < -1024 || (menumousebuttons & menu_button::wheel_up), count);
  step_cursor({key::down, key::pgdn, key::kpad2, menudowntime, menudowndelay, 1},
              menumousey > 1024 || (menumousebuttons & menu_button::wheel_down), count);
  if (menucursor >= count) menucursor = 0;

  draw_cursor(x, y + step * menucursor - 4, scale);

  if (kbd_state[key::space] || kbd_state[key::kpad_enter] || kbd_state[key::enter] ||
      (menumousebuttons & menu_button::choose)) {
    if (menuscreen != menu_screen::skill) soundatlistener(sound::click);
    // Cleared so that a screen opened by this choice does not take the same press as its own
    // answer.
    kbd_state[key::enter] = kbd_state[key::space] = kbd_state[key::kpad_enter] = 0;
    return static_cast<int16_t>(menucursor);
  }
  if (kbd_state[key::escape] || (menumousebuttons & menu_button::back)) {
    menurowadjust = 0;
    kbd_state[key::escape] = 0;
    soundatlistener(sound::menu_back);
    return -1;
  }
  // Keeps the highlighted row apart from a choice (0 and up) and from backing out (-1): row 0
  // gives -2, row 3 gives -5.
  const auto hint = static_cast<int16_t>(-menucursor - 2);
  if (menurowadjust == 0) return hint;
  const bool held = (menumousebuttons & menu_button::choose) != 0;
  // The arrow keys stay set here, so a menuslider called afterwards for this row can still act on
  // them and clear them.
  if (kbd_state[key::left] || kbd_state[key::kpad4] || (held && menudeviceinput.turn < -128) || kbd_state[key::right] ||
      kbd_state[key::kpad6] || (held && menudeviceinput.turn > 128))
    return static_cast<int16_t>(menucursor);
  return hint;
}

// Moves the value only when the low byte of active is nonzero, but draws the bar and knob either
// way.
void menuslider(int32_t x, int32_t y, int16_t* value, int32_t step, int32_t active, int32_t shade, int32_t palette) {
  const bool reversed = (step & 0x8000) != 0;
  // A step of -4 has bit 15 set, so it gives size 4 with the directions swapped: right lowers the
  // value and left raises it.
  const int32_t size = reversed ? -static_cast<int16_t>(step) : step;
  if ((active & 0xFF) != 0) {
    const bool held = (menumousebuttons & menu_button::choose) != 0;
    const bool right = kbd_state[key::right] || kbd_state[key::kpad6] || (held && menudeviceinput.turn > 256);
    const bool left = kbd_state[key::left] || kbd_state[key::kpad4] || (held && menudeviceinput.turn < -256);
    const bool lower = reversed ? right : left;
    const bool raise = reversed ? left : right;
    auto consume = [](bool rightkeys) {
      if (rightkeys) {
        kbd_state[key::right] = kbd_state[key::kpad6] = 0;
      } else {
        kbd_state[key::left] = kbd_state[key::kpad4] = 0;
      }
      soundatlistener(select_sound);
    };
    if (lower) {
      *value = static_cast<int16_t>(std::max(0, *value - size));
      consume(reversed);
    }
    if (raise) {
      *value = static_cast<int16_t>(std::min(64, *value + size));
      consume(!reversed);
    }
  }
  const auto s = static_cast<int8_t>(shade);
  const auto p = static_cast<uint8_t>(palette);
  drawmenutile(x + 22, y - 5, tile::slider_bar, s, p);
  // The knob travels from x + 1 to x + 65; a reversed slider has value 0 at the right end and 64
  // at the left.
  drawmenutile(reversed ? x - *value + 65 : x + *value + 1, y - 1, tile::slider_knob, s, p);
}

void drawmenutile(int32_t x, int32_t y, int16_t tile, int8_t shade, uint8_t palette) {
  draw_tile_scaled(x, y, menu_scale(), tile, shade, palette, menu_flags(tile_flag::on_screen));
}

void drawmenupicture(int16_t tile) {
  // Placed at the centre of the 320 x 200 screen in 16.16 fixed point, without the menuxpos and
  // menuypos mapping that drawmenutile goes through.
  drawscreentile(160 << 16, 100 << 16, menu_scale(), 0, tile, 0, 0,
                 menu_flags(tile_flag::on_screen | tile_flag::opaque), 0, 0, screenwidth - 1, screenheight - 1);
}

void drawmenutitle(const char* title, int32_t bar_y, int32_t text_y) {
  drawmenutile(160, bar_y, tile::menu_title_bar, 16, 0);
  drawbigfonttext(160, text_y, 0, 0, title);
}

void drawmenutext(int32_t x, int32_t y, const char* text) {
  drawfonttext(x, y, text, 0, tile_flag::on_screen_top_left);
}

uint8_t greyif(bool condition) { return condition ? greyed : normal; }

// Unlike the selector, this leaves the keys set, so a caller that acts on the answer has to clear
// them itself or the next reader sees the same press.
bool answers_yes() {
  return kbd_state[key::space] || kbd_state[key::enter] || kbd_state[key::kpad_enter] || kbd_state[key::y] ||
         (menumousebuttons & menu_button::choose);
}

bool answers_no() { return kbd_state[key::n] || (menumousebuttons & menu_button::back); }

// Row 0 sits at y 43 and row 3 at 91.
int32_t option_row_y(int32_t row) { return 43 + 16 * row; }

void drawoptionrow(int32_t row, const char* label, const char* value, uint8_t palette) {
  drawbigfonttext(option_label_x, option_row_y(row), 0, palette, label);
  if (value) drawbigfonttext(option_value_x, option_row_y(row), 0, palette, value);
}

const char* onoff(bool on) { return on ? "ON" : "OFF"; }

bool inlevel() { return (local_player().mode & player_mode::in_game) != 0; }

// False for everyone unless sendfewerfactor is 4, whatever the player's place in the list.
bool notmaster() { return sendfewerfactor == 4 && myconnectindex != playerlisthead; }

bool fourepisodeset() {
  if (groupcrc[0] == datasetidtable[2].crc || groupcrc[0] == datasetidtable[3].crc) return true;
  // A recognised data set other than the two above answers false; an unrecognised one is judged by
  // its script version.
  return !is_known_data_set() && con_version != 13;
}

void closemenus() { local_player().mode &= static_cast<uint8_t>(~player_mode::menu); }

// Setting the clock back to the last tick keeps the game from catching up on the time spent in
// menus. A game that cannot be paused never stopped, so its clock is left alone.
void resumeclock() {
  if (pausable_game()) {
    levelrunning = 1;
    timerclock = lasttickclock;
  }
}

void backtomainmenus() { setmenu(inlevel() ? menu_screen::in_game_menu : menu_screen::main_menu); }

void open_menu_on_escape() {
  const playerrec& me = local_player();
  if (!kbd_state[key::escape] || mapmode != map_mode::none || helpscreen != help_shown::none || me.remoteview != -1 ||
      CONSOLE_IsOpen())
    return;
  if (me.mode & (player_mode::menu | player_mode::typing)) return;
  // Without this the menu opened below would read the same press as backing out.
  kbd_state[key::escape] = 0;
  FX_StopAll();
  releaseallsounds();
  menuentrysound();
  local_player().mode |= player_mode::menu;
  if (pausable_game()) levelrunning = 0;
  setmenu((local_player().mode & player_mode::in_game) ? menu_screen::in_game_menu : menu_screen::main_menu);
  viewedplayer = myconnectindex;
}

void runmenus() {
  processnetpackets();
  if (mouse_in_use()) {
    // A click acts once: the first pass stores the raw bits, and while the button stays down later
    // passes shift them by 6, so choose (0x01) becomes 0x40, which matches no menu_button. The
    // value stays nonzero until release, which re-arms the raw read.
    if (menumousebuttons == 0 || menurowadjust != 0) {
      menumousebuttons = static_cast<int16_t>(ctl_mouse_button_state());
    } else {
      menumousebuttons = static_cast<int16_t>(ctl_mouse_button_state() << 6);
    }
  } else {
    menumousebuttons = 0;
  }
  playerrec& player = local_player();
  if (!(player.mode & player_mode::menu)) {
    lock_write(tilelock[tile::slot_preview], lock_evictable);
    return;
  }
  player.mode &= static_cast<uint8_t>(~player_mode::typing);
  player.quotetime = 0;
  // The shade pulses once every 128 ticks, since 128 * 16 covers the 2048 table entries.
  menushade = static_cast<int16_t>(4 - (sinelookup[(timerclock * 16) & 2047] >> 11));
  setviewwindow();

  bool leave = false;
  if (!run_screen(leave) && kbd_state[key::escape]) {
    // A screen number without a screen: Escape goes back instead of leaving the player there.
    kbd_state[key::escape] = 0;
    backtomainmenus();
    return;
  }
  // Goes on only when the screen has just closed the menus; the view window and the camera's clock
  // and distance are then set afresh for the game view.
  if (leave || (player.mode & player_mode::menu)) return;
  setviewwindow();
  cameraclock = timerclock;
  cameradist = 65536;
}
