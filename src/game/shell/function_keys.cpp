// The keys that act on this machine directly, one function per key.
#include "game/shell/function_keys.h"
#include "game/content/sounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/fx.h"
#include "audio/music.h"
#include "base/util.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/quotes.h"
#include "game/hud/hud_layout.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/hud/overlay_state.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/screens/screenshot.h"
#include "game/script/data_set_kind.h"
#include "game/script/tables.h"
#include "game/shell/ticks.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "game/sound/taunts.h"
#include "game/view/view_palettes.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

// The scan code of function key F1 .. F10, which follow each other.
constexpr uint8_t function_key(int n) { return static_cast<uint8_t>(key::f1 + n - 1); }

playerrec& viewed_player() { return players[viewedplayer]; }
bool single_player() { return gameplayers < 2; }
bool playing_demo() { return demomode == demo_mode::playing_back; }

// Takes a function's press once.
bool take_function(int32_t f) {
  if (!ctl_function_active(f)) return false;
  ctl_function_release(f);
  return true;
}

// Clearing the state uses up the press, so later checks in the same pass see the key as up.
// Callers that test a condition before this call leave the press in place when the condition
// fails.
bool take_key(uint8_t code) {
  if (!kbd_state[code]) return false;
  kbd_state[code] = 0;
  return true;
}

void show(int32_t number, playerrec& player) { showquote(number, &player, 1); }

// Setting the clock back to the last tick drops the units gathered since then, so no tick falls
// due for the time before the stop. Does nothing in a game that cannot be paused.
void stop_single_player_game() {
  if (!pausable_game()) return;
  levelrunning = 0;
  timerclock = lasttickclock;
}

// A negative screen keeps the menu that the caller has already set, as open_save_screen does.
// Sounds are stopped before the menu mode goes on.
void open_menu(int32_t screen) {
  if (screen >= 0) setmenu(screen);
  FX_StopAll();
  releaseallsounds();
  local_player().mode |= player_mode::menu;
}

// With a slow link only the first player of the list saves and loads for everybody.
bool may_save_or_load() { return sendfewerfactor != 4 || myconnectindex == playerlisthead; }

// Not a silent test: it also shows the refusal quote, so call it only when a save was really asked
// for. An invalid sprite number counts as dead.
bool local_player_dead() {
  const int16_t sprite = local_player().sprite;
  if (valid_sprite(sprite) && sprites[sprite].aux > 0) return false;
  show(quote::dead_cannot_save, local_player());
  return true;
}

// With a map open this returns before taking the presses, because zoom_map reads the same two
// functions. Size 4 has two stages told apart by ExtScreenSize. Enlarging from 8 goes to 4 with 0,
// then 4 with 1, then size 0; shrinking walks the same steps back.
void resize_view() {
  if (alt_held() || mapmode != map_mode::none) return;
  if (take_function(gamefunc::enlarge_screen)) {
    if (ScreenSize > 0) soundatlistener(sound::view_resized);
    if (ScreenSize == 4) {
      if (++ExtScreenSize >= 2) ExtScreenSize = 1, ScreenSize -= 4;
    } else {
      ScreenSize -= 4;
    }
    layoutfragbar();
    setviewwindow();
  }
  if (take_function(gamefunc::shrink_screen)) {
    if (ScreenSize < 64) soundatlistener(sound::view_resized);
    if (ScreenSize == 4) {
      if (--ExtScreenSize < 0) ExtScreenSize = 0, ScreenSize += 4;
    } else {
      ScreenSize += 4;
    }
    layoutfragbar();
    setviewwindow();
  }
  // Away from size 4 the extra stage is fixed by the side the view is on, so size 4 is always
  // entered at the stage next to the size just left.
  if (ScreenSize < 4) ExtScreenSize = 1;
  if (ScreenSize > 4) ExtScreenSize = 0;
}

void next_view_player() {
  // The press is taken last, so in other kinds of game it stays unused. The end of the player
  // list, -1, wraps to its head.
  if (!(gametype == game_type::cooperative || playing_demo()) || !take_function(gamefunc::see_coop_view)) return;
  viewedplayer = playerlistnext[viewedplayer] != -1 ? playerlistnext[viewedplayer] : playerlisthead;
  palettechanged = 1;
}

void toggles() {
  if (gameplayers > 1 && take_function(gamefunc::show_opponents_weapon)) {
    ShowWeapon = flipped(ShowWeapon);
    // The "on" quote comes first and the "off" quote follows it: a setting of 1 adds 0, a setting
    // of 0 adds 1. The crosshair and message switches count the same way.
    show(quote::weapons_shown + 1 - ShowWeapon, viewed_player());
  }
  if (take_function(gamefunc::toggle_crosshair)) {
    Crosshairs = flipped(Crosshairs);
    show(quote::crosshair_on + 1 - Crosshairs, viewed_player());
  }
  if (mapmode != map_mode::none && take_function(gamefunc::map_follow_mode)) {
    mapscroll = static_cast<uint8_t>(flipped(mapscroll));
    // Scrolling starts from the viewed player's previous position and angle, not from where an
    // earlier scroll ended.
    if (mapscroll) {
      mapscrollx = viewed_player().preveyex;
      mapscrolly = viewed_player().preveyey;
      mapscrollang = viewed_player().prevangle;
    }
    show(quote::map_following + mapscroll, local_player());
  }
}

int32_t music_track_count() {
  if (is_v13_full() || (!is_known_data_set() && plays_as_v13())) return 33;
  if (is_v13_shareware()) return 6;
  return 44;
}

// Steps to the next track and wraps to 0 at the count for the data set: with 33 tracks, 32 is
// followed by 0. Showing the music quote again lets the next Shift-F5 step on, since
// shifted_function_keys looks for that quote.
void next_music() {
  currentmusic = static_cast<uint8_t>(currentmusic + 1 >= music_track_count() ? 0 : currentmusic + 1);
  std::snprintf(scratchtext, sizeof scratchtext, "PLAYING %s", levelmusicfiles[currentmusic].data());
  MUSIC_Stop();
  startsong(levelmusicfiles[currentmusic].data());
  std::snprintf(quotetable[quote::music_name].data(), quote_length, "%.63s", scratchtext);
  show(quote::music_name, local_player());
}

void chat_macro(int n) {
  const char* macro = chatmacros[n - 1].data();
  addmessageline(macro);
  if (gameplayers > 1) {
    // The packet is one type byte and then the text without its closing zero; the length sent
    // marks the end.
    std::string line(1, static_cast<char>(packet::chat));
    line += macro;
    send_to_others(line.data(), static_cast<int32_t>(line.size()));
  }
  redrawstatusbar = redrawborder = 1;
}

void remote_taunt(int n) {
  if (Out || !SoundToggle || !VoiceToggle || tauntcooldown != 0) return;
  // A number past the file's sounds plays nothing.
  if (RTS_SoundCount() < n) return;
  if (!play_taunt(n)) return;
  tauntcooldown = 7;
  if (gameplayers > 1) {
    // Sent only after the taunt has played here, so a refused or failed one never reaches the
    // other players.
    const uint8_t taunt[2] = {packet::remote_sound, static_cast<uint8_t>(n)};
    send_to_others(taunt, 2);
  }
  redrawstatusbar = redrawborder = 1;
}

void shifted_function_keys() {
  int n = 0;
  // The loop goes on after a hit so that all ten presses are used up; the highest key wins. F2 and
  // F5 together give 5.
  for (int k = 0; k < 10; ++k)
    if (take_key(function_key(k + 1))) n = k + 1;
  if (n == 0) return;
  if (shift_held()) {
    // Shift-F5 changes the track only while the music quote is still on show; at other times it
    // sends macro 5 like its neighbours.
    if (n == 5 && local_player().quotetime > 0 && local_player().quotenum == quote::music_name)
      next_music();
    else
      chat_macro(n);
    return;
  }
  remote_taunt(n);
}

void start_chat() {
  if (gameplayers <= 1 || !take_function(gamefunc::sendmessage)) return;
  // Empties the keyboard before typing starts, so that the key which opened the chat does not end
  // up in the line.
  kbd_pump_and_clear();
  local_player().mode |= player_mode::typing;
  chattext[0] = '\0';
  inputlength = 0;
}

// F1 opens the first page and turns the pages; space and both enter keys turn them only while one
// is shown. Turning past the last page closes the help and lets a pausable game run again.
void help_pages() {
  const bool more =
      helpscreen != help_shown::none && (kbd_state[key::space] || kbd_state[key::enter] || kbd_state[key::kpad_enter]);
  if (!kbd_state[key::f1] && !more) return;
  // All four keys are cleared together, so one press turns one page.
  kbd_state[key::f1] = kbd_state[key::space] = kbd_state[key::enter] = kbd_state[key::kpad_enter] = 0;
  if (++helpscreen > help_shown::last_page) {
    helpscreen = help_shown::none;
    if (pausable_game()) levelrunning = 1;
    setviewwindow();
    return;
  }
  setviewport(0, 0, screenwidth - 1, screenheight - 1);
  stop_single_player_game();
}

// The save screen with a fresh picture of the view, as F2 opens it.
void open_save_screen() {
  if (!may_save_or_load() || local_player_dead()) return;
  // The screen is set first and the picture taken next; open_menu then gets -1 so that it keeps
  // this screen and only adds the menu mode.
  setmenu(menu_screen::save_capture);
  capture_thumbnail();
  open_menu(-1);
  if (single_player()) {
    levelrunning = 0;
    timerclock = lasttickclock;
    viewedplayer = myconnectindex;
  }
}

void save_key() {
  // The demo test comes first, so during playback F2 is not taken.
  if (!playing_demo() && take_key(function_key(2))) open_save_screen();
}

void load_key() {
  if (!take_key(function_key(3)) || !may_save_or_load()) return;
  open_menu(menu_screen::load_list);
  stop_single_player_game();
  viewedplayer = myconnectindex;
}

void sound_menu_key() {
  if (FXDevice == no_sound_device || !take_key(function_key(4))) return;
  FX_StopAll();
  releaseallsounds();
  local_player().mode |= player_mode::menu;
  stop_single_player_game();
  setmenu(menu_screen::sound_setup);
}

void quick_save_key() {
  if (!(local_player().mode & player_mode::in_game) || !kbd_state[function_key(6)]) return;
  kbd_state[function_key(6)] = 0;
  if (lastsaveslot == -1) {
    // As F2, which does nothing while a demo plays.
    if (!playing_demo()) open_save_screen();
    return;
  }
  if (!may_save_or_load()) return;
  kbd_pump_and_clear();
  if (local_player_dead()) return;
  capture_thumbnail();
  // Editing starts at the end of the slot's old title. The naming screens follow each other by
  // slot, so slot 3 uses naming_slot + 3.
  inputlength = static_cast<int32_t>(std::strlen(savetitles[lastsaveslot].data()));
  menuscreen = menu_screen::naming_slot + lastsaveslot;
  menucursor = lastsaveslot;
  FX_StopAll();
  releaseallsounds();
  setviewport(0, 0, screenwidth - 1, screenheight - 1);
  local_player().mode |= player_mode::menu;
  stop_single_player_game();
}

void third_person_key() {
  if (!take_key(function_key(7))) return;
  playerrec& me = local_player();
  me.thirdperson = static_cast<int16_t>(me.thirdperson ? 0 : 1);
  if (me.thirdperson) {
    cameradist = 0;
    cameraclock = timerclock;
  }
  show(quote::first_person + me.thirdperson, me);
}

void music_name_key() {
  if (MusicDevice == no_sound_device || !take_key(function_key(5))) return;
  // An index past the level slots falls back to the first name. The quote shown here is also what
  // lets Shift-F5 change the track.
  std::snprintf(quotetable[quote::music_name].data(), quote_length, "%s.  USE SHIFT-F5 TO CHANGE.",
                levelmusicfiles[currentmusic < level_slots ? currentmusic : 0].data());
  show(quote::music_name, local_player());
}

void messages_key() {
  if (!take_key(function_key(8))) return;
  Messages = flipped(Messages);
  show(quote::messages_on + 1 - Messages, local_player());
}

void quick_load_key() {
  if (!(local_player().mode & player_mode::in_game) || !take_key(function_key(9)) || !may_save_or_load()) return;
  open_menu(lastsaveslot != -1 ? menu_screen::quick_load : menu_screen::no_quick_slot);
  stop_single_player_game();
}

void quit_key() {
  if (!take_key(key::f10)) return;
  open_menu(menu_screen::quit_over_level);
  stop_single_player_game();
}

// Reads the functions without releasing them, so the zoom goes on while a key is held, at a speed
// set by the clock and not the frame rate. At zoom 512, 4 units give 4 * 512 >> 6 = 32. Below 256
// the step is worked out as for 256, so 4 units give 16. The product is 64 bits wide to avoid
// overflow.
void zoom_map() {
  if (mapmode == map_mode::none) return;
  const int32_t d = timerclock - mapzoomclock;
  mapzoomclock = timerclock;
  playerrec& me = local_player();
  const int32_t step = static_cast<int32_t>((int64_t{d} * std::max(me.mapzoom, int32_t{256})) >> 6);
  if (ctl_function_active(gamefunc::enlarge_screen)) me.mapzoom += step;
  if (ctl_function_active(gamefunc::shrink_screen)) me.mapzoom -= step;
  me.mapzoom = std::clamp(me.mapzoom, int32_t{48}, int32_t{2048});
}

void map_keys() {
  // Taking Escape here, before drawoverlays runs, keeps the same press from also opening the menu.
  // The mode is remembered for the map key.
  if (mapmode != map_mode::none && local_player().remoteview == -1 && take_key(key::escape)) {
    savedmapmode = mapmode;
    mapmode = map_mode::none;
    mapscroll = 0;
    setviewwindow();
  }
  if (take_function(gamefunc::autorun)) {
    RunMode = flipped(RunMode);
    show(quote::walking + RunMode, local_player());
  }
  if (take_function(gamefunc::map)) {
    // After Escape the map key brings back the remembered mode and forgets it; the press after
    // that steps on to the next mode. Otherwise each press counts up and wraps at map_mode::count.
    if (savedmapmode != 0 && savedmapmode != mapmode) {
      mapmode = savedmapmode;
      savedmapmode = 0;
    } else {
      mapmode = static_cast<uint8_t>((mapmode + 1) % map_mode::count);
      savedmapmode = mapmode;
    }
    palettechanged = 1;
    setviewwindow();
  }
}

void brightness_key() {
  if (!take_key(key::f11)) return;
  // Runs over 0 to 56 in steps of 8 and wraps both ways: 56 goes up to 0, and with shift 0 goes
  // down to 56.
  ScreenGamma += shift_held() ? -8 : 8;
  if (ScreenGamma > 56) ScreenGamma = 0;
  if (ScreenGamma < 0) ScreenGamma = 56;
  applybrightness(ScreenGamma >> 2, view_palette_colours(local_player().viewpalette));
  // The quotes lie in two runs, but the index keeps counting across the split: 32 gives
  // brightness_low + 4, 40 gives brightness_high + 5.
  show(ScreenGamma < 40 ? quote::brightness_low + (ScreenGamma >> 3) : quote::brightness_high + (ScreenGamma >> 3),
       local_player());
}

}  // namespace

// The three numbers are ignored. Each character goes out through its own format, so a percent sign
// in the text prints as it is.
void printcharwise(int32_t, int32_t, const char* text, int32_t) {
  for (; *text; ++text) std::printf("%c", *text);
}

int32_t timertick() { return ++timerclock; }

// Opens and closes the file on each call, so every line is written out before the call returns. If
// the file cannot be opened the numbers are dropped.
void appenddebugnumbers(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
  std::FILE* file = std::fopen("debug.txt", "a");
  if (!file) return;
  std::fprintf(file, "%ld %ld %ld %ld %ld %ld %ld\n", static_cast<long>(a), static_cast<long>(b), static_cast<long>(c),
               static_cast<long>(d), static_cast<long>(e), static_cast<long>(f), static_cast<long>(g));
  std::fclose(file);
}

void handlefunctionkeys() {
  if (playing_demo()) {
    // The players' moves come from the demo's records during playback, so the input read here is
    // thrown away.
    deviceinputrec devices{};
    ctl_read_devices(&devices);
  }
  if (take_key(key::f12)) takescreenshot();
  resize_view();
  const bool busy = local_player().codephase == code_phase::reading ||
                    (local_player().mode & (player_mode::menu | player_mode::typing));
  // While a code, a menu or a chat line is taking keys, the rest are left alone; the screenshot
  // and the view size have already been handled.
  if (busy) return;
  {
    next_view_player();
    toggles();
    // With shift or alt held, the function keys mean macros and taunts, so the plain handlers must
    // not run. Brightness stays outside this choice because shift gives F11 its direction.
    if (shift_held() || alt_held()) {
      shifted_function_keys();
    } else {
      start_chat();
      help_pages();
      save_key();
      load_key();
      sound_menu_key();
      quick_save_key();
      third_person_key();
      music_name_key();
      messages_key();
      quick_load_key();
      quit_key();
      zoom_map();
    }
  }
  map_keys();
  brightness_key();
}
