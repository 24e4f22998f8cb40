// The save and load screens: the slot list with its preview, naming a save, the confirmations, the load
// error and the quick-load and death prompts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/fx.h"
#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/menus/level_entry.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/script/tables.h"
#include "game/sound/sound_layer.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Runs the slot list and the prompts around it as small states held in menuscreen. Choosing a slot
// adds its number to a base such as naming_slot or load_confirm_slot, and the next screen
// subtracts the base to get the slot back. The list reads a slot's header into these preview
// values and previewshown, which the confirmation screens draw again without another read. Leaving
// a screen for play sets the player's mode to in_game, so code that runs later in the same frame
// tests the menu bit before it draws the list.
int32_t previewplayers, previewvolume, previewlevel, previewskill;

namespace {

constexpr int32_t title_length = 19;
bool previewshown;  // the last header read gave a picture

// The slot is not checked here. Callers must pass one that lies in the table, which is why the
// list and the last-game prompt test for 0 to 9 first.
const char* title(int32_t slot) { return savetitles[static_cast<size_t>(slot)].data(); }
// Escape counts as a no. The key states stay set, so the screens clear them before they move on.
bool no() { return answers_no() || kbd_state[key::escape]; }

void drawpicture(int16_t tile) {
  // The tile is drawn turned by 512, a quarter of the full 2048, and flipped. The shade 224
  // becomes -32 as a signed byte, which is brighter than normal.
  const auto flags = static_cast<int16_t>((tile_flag::on_screen | tile_flag::flip_y | tile_flag::opaque) +
                                          hudaspect(hud_element::menu));
  drawscreentile(menuxpos(101), menuypos(97), hudlayout[hud_element::menu].scale, 512, tile, static_cast<int8_t>(224),
                 0, flags, 0, 0, screenwidth - 1, screenheight - 1);
}

void drawbackdrop(const char* heading) {
  drawscreentile(160 << 16, 100 << 16, hudlayout[hud_element::menu].scale, 0, tile::dark_backdrop, 16, 0,
                 static_cast<int16_t>((tile_flag::on_screen | tile_flag::opaque) + hudaspect(hud_element::menu)), 0, 0,
                 screenwidth - 1, screenheight - 1);
  drawmenutitle(heading);
}

void drawslotlist() {
  auto tile = [](int32_t x, int32_t y, int16_t angle, int16_t t, int8_t shade) {
    drawscreentile(menuxpos(x), menuypos(y), hudlayout[hud_element::menu].scale, angle, t, shade, 0,
                   static_cast<int16_t>(tile_flag::on_screen + hudaspect(hud_element::menu)), 0, 0, screenwidth - 1,
                   screenheight - 1);
  };
  // The bars, the titles, the list's cursor and the text cursor share a step of 12 from one slot
  // to the next. Changing it in one place means changing it in menuselect's call and in
  // namingscreen too.
  for (int32_t row = 0; row < 10; ++row) tile(251, 56 + 12 * row, 0, tile::frame_bar_short, 24);
  tile(22, 97, 0, tile::frame_bar_side, 0);
  tile(180, 97, 1024, tile::frame_bar_side, 0);
  tile(99, 50, 512, tile::frame_bar, 0);
  tile(103, 144, 1536, tile::frame_bar, 0);
  for (int32_t i = 0; i < 10; ++i) drawsmalltext(224, 48 + 12 * i, title(i), 2, tile_flag::on_screen_top_left);
}

void drawinfo(int32_t players_, int32_t volume, int32_t level, int32_t skill) {
  std::snprintf(scratchtext, sizeof scratchtext, "PLAYERS: %-2d                      ", players_);
  drawmenutext(160, 158, scratchtext);
  // Episode and level are counted from 0 inside the game and shown from 1; the skill is printed as
  // stored.
  std::snprintf(scratchtext, sizeof scratchtext, "EPISODE: %-2d / LEVEL: %-2d / SKILL: %-2d", volume + 1, level + 1,
                skill);
  drawmenutext(160, 170, scratchtext);
}
void drawgameinfo() { drawinfo(gameplayers, curvolume, curlevel, curskill); }
void drawpreviewinfo() {
  if (previewshown) drawinfo(previewplayers, previewvolume, previewlevel, previewskill);
}

void readpreview(int32_t slot) {
  // A result of 0 is success. The header's values go straight into the shared preview variables,
  // so they describe only the slot read last.
  previewshown = readsaveheader(slot, &previewvolume, &previewlevel, &previewskill, &previewplayers) == 0;
}

void closeandresume() {
  // The whole mode is replaced, not just one bit added, so the menu bit goes with it and the rest
  // of the frame can tell that the menu is closed.
  local_player().mode = player_mode::in_game;
  resumeclock();
}

}  // namespace

bool capturescreen() {
  // The state moves on to the list in the same call, so the picture is captured once and before
  // the save list is drawn.
  menuscreen = menu_screen::save_list;
  capture_thumbnail();
  return false;
}

bool slotlistscreen() {
  const bool loading = menuscreen == menu_screen::load_list;
  drawbackdrop(loading ? "LOAD GAME" : "SAVE GAME");
  menuslotrow = static_cast<int16_t>(menucursor);
  const int16_t r = menuselect(228, 54, 12, 10);
  // The cursor is read after menuselect, which may have moved it, so the preview belongs to the
  // row now marked.
  const int32_t slot = menucursor;
  if (slot >= 0 && slot < 10 && title(slot)[0] != '\0') {
    // The header is read only when the cursor comes to another slot, not on every frame. In the
    // load list a slot whose header could not be read is not remembered, so it is tried again on
    // the next frame.
    if (slot != menuprevcursor) {
      readpreview(slot);
      if (!loading || previewshown) menuprevcursor = static_cast<int16_t>(slot);
    }
    if (previewshown) drawpicture(tile::slot_preview);
  } else {
    drawbigfonttext(69, 70, 0, 0, "EMPTY");
  }
  if (loading) {
    drawpreviewinfo();
  } else {
    drawgameinfo();
  }
  if (r == -1) {
    // The save list returns to the running level. The load list can also be reached without a
    // level, and then the main menu is the place to go back to.
    if (!loading) {
      closeandresume();
    } else if (inlevel()) {
      closemenus();
      resumeclock();
    } else {
      setmenu(menu_screen::main_menu);
    }
  } else if (r >= 0) {
    if (loading) {
      // An empty slot cannot be loaded, so choosing one leaves the list as it is.
      if (title(r)[0] != '\0') menuscreen = menu_screen::load_confirm_slot + r;
    } else if (title(r)[0] != '\0') {
      menuscreen = menu_screen::overwrite_slot + r;
    } else {
      // The key that chose the slot must not reach the text entry that follows. The name starts
      // empty here, while overwriting a slot keeps the old title for editing.
      kbd_pump_and_clear();
      menuscreen = menu_screen::naming_slot + r;
      savetitles[static_cast<size_t>(r)][0] = '\0';
      inputlength = 0;
    }
  }
  if (local_player().mode & player_mode::menu) drawslotlist();
  return false;
}

bool namingscreen() {
  const int32_t slot = menuscreen - menu_screen::naming_slot;
  drawbackdrop("SAVE GAME");
  drawgameinfo();
  // The entry edits the slot's title in place, so the list drawn below shows the name as it is
  // typed.
  char* text = savetitles[static_cast<size_t>(slot)].data();
  // The length is held to the text really in the buffer, so that the entry does not continue past
  // its end.
  inputlength = std::min<int32_t>(inputlength, static_cast<int32_t>(std::strlen(text)));
  const int32_t r = textentry(160, 184, text, title_length, textentry_hidden);
  if (r == -1) {
    closeandresume();
  } else if (r == 1 && text[0] != '\0') {
    int32_t written = 0;
    if (netplayercount < 2) {
      written = writesavegame(slot);
    } else {
      // In a net game the slot is passed inverted: slot 3 becomes -4, a negative number that no
      // real slot has. The result is not looked at, so written stays 0.
      writesavegame(~slot);
    }
    if (written != 0) {
      // The message is put into its place in the quote table first, since showquote is given only
      // the number. lastsaveslot keeps the earlier slot after a failed write.
      std::snprintf(quotetable[quote::save_message].data(), quote_length, "CAN'T WRITE FILE!");
      showquote(quote::save_message, &local_player(), 1);
    } else {
      lastsaveslot = static_cast<int16_t>(slot);
    }
    closeandresume();
    kbd_state[key::escape] = 0;
    soundatlistener(sound::menu_back);
  } else if (r == 1) {
    // Confirming an empty name writes nothing and goes back to the list.
    kbd_pump_and_clear();
    menuscreen = menu_screen::save_list;
  }
  drawpicture(tile::save_thumbnail);
  if (local_player().mode & player_mode::menu) {
    drawslotlist();
    // The cursor assumes 4 units per letter: a name of 5 letters puts it at 227 + 20 = 247. It is
    // drawn at 22528/65536, about a third, of the menu's scale and steps through seven tiles, one
    // every 8 clock units.
    drawscreentile(menuxpos(227 + 4 * static_cast<int32_t>(std::strlen(text))), menuypos(50 + 12 * menucursor),
                   muldiv(hudlayout[hud_element::menu].scale, 22528, 65536), 0,
                   static_cast<int16_t>(tile::text_cursor + ((timerclock >> 3) % 7)), 0, 0,
                   static_cast<int16_t>(tile_flag::on_screen + hudaspect(hud_element::menu)), 0, 0, screenwidth - 1,
                   screenheight - 1);
  }
  return false;
}

bool loadconfirmscreen() {
  const int32_t slot = menuscreen - menu_screen::load_confirm_slot;
  drawbackdrop("LOAD GAME");
  if (previewshown) drawpicture(tile::slot_preview);
  drawslotlist();
  drawpreviewinfo();
  drawmenutext(160, 90, "LOAD game:");
  std::snprintf(scratchtext, sizeof scratchtext, "\"%s\"", title(slot));
  drawmenutext(160, 99, scratchtext);
  drawmenutext(160, 108, "(Y/N)");
  events_pump();
  if (answers_yes()) {
    lastsaveslot = static_cast<int16_t>(slot);
    kbd_pump_and_clear();
    if (netplayercount < 2) {
      // A refused load keeps the menu mode and goes on to the error screen; the mode changes only
      // after a load that worked.
      if (loadsavegame(slot) != 0) {
        menuscreen = menu_screen::load_refused;
      } else {
        local_player().mode = player_mode::in_game;
        // The clock is put back to the last tick, so the time spent in the menu does not count as
        // ticks still to be run.
        if (demomode != demo_mode::playing_back) timerclock = lasttickclock;
      }
    } else if (inlevel()) {
      loadsavegame(~slot);
      local_player().mode = player_mode::in_game;
    } else {
      // Outside a level the other players are told the slot before this machine starts its own
      // load. The slot is 0 to 9 and fits the single byte.
      const uint8_t packet[2]{packet::load_game, static_cast<uint8_t>(slot)};
      send_to_others(packet, 2);
      processnetpackets();
      loadsavegame(slot);
      netsaverequest[0] = 0;
    }
    return false;
  }
  if (no()) {
    // Cleared so that the same key press is not taken by the list as a second step back.
    kbd_state[key::n] = kbd_state[key::escape] = 0;
    soundatlistener(sound::menu_back);
    menuscreen = menu_screen::load_list;
  }
  return false;
}

bool loadrefusedscreen() {
  drawmenutext(160, 99, "YOU CAN'T LOAD THIS GAME");
  drawmenutext(160, 108, "EITHER A WONG VERSION");
  drawmenutext(160, 117, "OR BAD # OF PLAYERS OR...");
  events_pump();
  if (kbd_state[key::space] || kbd_state[key::escape] || kbd_state[key::enter] ||
      (menumousebuttons & menu_button::back)) {
    // Enter especially must not remain set, or the list could choose the same slot again at once.
    kbd_state[key::space] = kbd_state[key::escape] = kbd_state[key::enter] = 0;
    soundatlistener(sound::menu_back);
    menuscreen = menu_screen::load_list;
  }
  return false;
}

bool overwritescreen() {
  const int32_t slot = menuscreen - menu_screen::overwrite_slot;
  drawbackdrop("SAVE GAME");
  if (previewshown) drawpicture(tile::slot_preview);
  drawgameinfo();
  drawslotlist();
  drawmenutext(160, 90, "OVERWRITE previous SAVED game?");
  drawmenutext(160, 99, "(Y/N)");
  events_pump();
  if (answers_yes()) {
    kbd_pump_and_clear();
    // The old title stays in the buffer, and the length places the entry at its end, so the player
    // can keep the name or change it.
    inputlength = static_cast<int32_t>(std::strlen(title(slot)));
    menuscreen = menu_screen::naming_slot + slot;
    kbd_pump_and_clear();
    return false;
  }
  if (no()) {
    kbd_state[key::n] = kbd_state[key::escape] = 0;
    menuscreen = menu_screen::save_list;
    soundatlistener(sound::menu_back);
    return false;
  }
  menuselect(186, 124, 0, 0);
  return false;
}

bool lastgamescreen() {
  const int32_t slot = lastsaveslot;
  drawmenutext(160, 90, "LOAD last game:");
  // lastsaveslot may name no slot; the quotes then stay empty and the title table is not indexed.
  std::snprintf(scratchtext, sizeof scratchtext, "\"%s\"", slot >= 0 && slot < 10 ? title(slot) : "");
  drawmenutext(160, 99, scratchtext);
  drawmenutext(160, 108, "(Y/N)");
  events_pump();
  if (no()) {
    // The sprite number is checked before it is used as an index. Without a valid sprite, or with
    // aux below 1, there is no play to return to, so a no starts the level again and true is
    // returned.
    if (!valid_sprite(local_player().sprite) || sprites[static_cast<size_t>(local_player().sprite)].aux < 1) {
      beginlevel(player_mode::in_game);
      return true;
    }
    kbd_state[key::n] = kbd_state[key::escape] = 0;
    closemenus();
    resumeclock();
    return false;
  }
  if (answers_yes()) {
    kbd_pump_and_clear();
    FX_StopAll();
    if (netplayercount > 1) {
      loadsavegame(~slot);
      // A single player's failed load leaves the mode alone, so the prompt is not closed by it.
      local_player().mode = player_mode::in_game;
    } else if (loadsavegame(slot) == 0) {
      local_player().mode = player_mode::in_game;
    }
    return false;
  }
  menuselect(186, 133, 0, 0);
  return false;
}

bool noquickslotscreen() {
  drawmenutext(160, 90, "SELECT A SAVE SPOT BEFORE");
  drawmenutext(160, 99, "YOU QUICK RESTORE.");
  // Both a choice and a step back are -1 or above and close the notice; lower results mean that
  // nothing was chosen yet.
  if (menuselect(186, 124, 0, 0) >= -1) {
    resumeclock();
    closemenus();
  }
  return false;
}
