// The screens that start, leave and explain a game: the main and in-game menus, episode and skill, the
// network set-up, help, credits and the quit confirmations.
#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/engine_hooks.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/trig.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/menus/level_entry.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/screens/results.h"
#include "game/script/tables.h"
#include "game/sound/sound_layer.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"

namespace {

bool networkgame() { return netplayercount > 1; }

void drawlogo(int32_t y) {
  drawmenutile(160, y, tile::menu_logo, 0, 0);
  // The mask keeps the index within 0 to 2047, so the badge's shade runs through one full wave
  // every 128 ticks.
  if (fourepisodeset())
    drawmenutile(260, 36, tile::menu_logo_badge, static_cast<int8_t>(sinelookup[(timerclock * 16) & 2047] >> 11), 0);
}

// The start and step have to equal those given to menuselect, or the cursor would no longer stand
// beside its row.
void drawrows(int32_t y, int32_t step, std::initializer_list<std::pair<const char*, uint8_t>> rows) {
  for (const auto& [text, palette] : rows) {
    drawbigfonttext(160, y, 0, palette, text);
    y += step;
  }
}

void drawquestion(const char* question) {
  drawmenutext(160, 90, question);
  drawmenutext(160, 99, "(Y/N)");
}

// Page turning shared by help and credits: -1 back a page, 1 on, 0 neither.
int32_t page_turn() {
  // Back keys are looked at first and win when both kinds are down. The whole group is cleared on
  // a turn, so one press turns one page even with two of its keys held.
  static constexpr std::array<uint8_t, 5> back_keys{key::left, key::kpad4, key::up, key::pgup, key::kpad8};
  static constexpr std::array<uint8_t, 9> on_keys{key::pgdn,  key::enter, key::kpad_enter, key::right, key::down,
                                                  key::kpad2, key::kpad9, key::space,      key::kpad6};
  auto any = [](const auto& keys) {
    return std::any_of(keys.begin(), keys.end(), [](uint8_t k) { return kbd_state[k] != 0; });
  };
  auto clear = [](const auto& keys) {
    for (uint8_t k : keys) kbd_state[k] = 0;
  };
  if (any(back_keys)) {
    clear(back_keys);
    soundatlistener(sound::menu_step);
    return -1;
  }
  if (any(on_keys)) {
    clear(on_keys);
    soundatlistener(sound::menu_step);
    return 1;
  }
  return 0;
}

// Wraps at both ends, changing menuscreen directly; the screens from first to last must therefore
// have consecutive numbers.
void turn_page(int32_t first, int32_t last) {
  const int32_t turn = page_turn();
  if (turn < 0) menuscreen = menuscreen == first ? last : menuscreen - 1;
  if (turn > 0) menuscreen = menuscreen == last ? first : menuscreen + 1;
}

// Counted from 0, as are the levels of lastlevel: seven in the first episode and eleven in the
// others.
int32_t lastepisode() { return fourepisodeset() ? 3 : 2; }
int32_t lastlevel(int32_t volume) { return volume == 0 ? 6 : 10; }

// A level the episode lacks goes back to the first one, not to the nearest: level 9 becomes 0 when
// the episode changes to 0.
void fitlevel() {
  if (menuvolume == 0 && menulevel > 6) menulevel = 0;
  if (menulevel > 10) menulevel = 0;
}

// The skill lists show the skills from 1 up under titles from 0 up; the network set-up keeps the row.
constexpr int32_t listed_skill(int32_t row) { return row + 1; }

// The MONSTERS row: a row for each listed skill, then one for none.
constexpr int32_t no_monsters = skill::listed;
// Folds the monsters flag and the skill into one row number. The flag counts only at the lowest
// skill; with a higher one the row shows that skill.
int32_t monsterchoice() { return (menumonstersoff && menuskill <= skill::lowest) ? no_monsters : menuskill; }
void setmonsterchoice(int32_t choice) {
  menumonstersoff = choice == no_monsters;
  menuskill = choice == no_monsters ? 0 : choice;
}

void changesetuprow(int32_t row, int32_t direction) {
  switch (row) {
    case 0:
      // Adding 3 keeps the remainder from going negative: type 0 stepped back is (0 - 1 + 3) % 3 =
      // 2.
      menugametype = (menugametype + direction + 3) % 3;
      break;
    case 1:
      menuvolume += direction;
      if (menuvolume > lastepisode()) menuvolume = 0;
      if (menuvolume < 0) menuvolume = lastepisode();
      // The new episode may be shorter, so the level is fitted again before it is used to look up
      // a title.
      fitlevel();
      break;
    case 2:
      menulevel += direction;
      if (menulevel > lastlevel(menuvolume)) menulevel = 0;
      if (menulevel < 0) menulevel = lastlevel(menuvolume);
      fitlevel();
      break;
    case 3:
      // A flag that monsterchoice() ignores is dropped first, so that the stored pair agrees with
      // the row on show. The step then goes round all skills and NONE: back from skill 0 gives
      // no_monsters, and on from NONE gives 0.
      if (menumonstersoff && menuskill > skill::lowest) menumonstersoff = 0;
      setmonsterchoice((monsterchoice() + direction + no_monsters + 1) % (no_monsters + 1));
      break;
    case 4:
      if (menugametype == game_type::deathmatch) menumarkers = !menumarkers;
      break;
    case 5:
      if (menugametype == game_type::cooperative) menufriendlyfire = !menufriendlyfire;
      break;
    default:
      // Rows 6 and 7 have no value to step, so they leave the arrow keys set and make no sound.
      return;
  }
  // Makes one press one step; a key left set would change the row again on the next call.
  kbd_state[key::left] = kbd_state[key::kpad4] = kbd_state[key::right] = kbd_state[key::kpad6] = 0;
  soundatlistener(sound::click);
}

void startnetgame() {
  // The set-up keeps the skill as a row from 0, so it goes through listed_skill here, in the
  // packet and at the launch. All three must agree, or the machines would start with different
  // skills.
  menurespawnmonsters = listed_skill(menuskill) == skill::respawning;
  menurespawnitems = menugametype == game_type::deathmatch;
  menurespawninventory = 1;
  // The byte positions are the message's format, so a field added or moved here has to be matched
  // where the packet is read.
  const std::array<uint8_t, 11> packet{packet::new_game,
                                       static_cast<uint8_t>(menulevel),
                                       static_cast<uint8_t>(menuvolume),
                                       static_cast<uint8_t>(listed_skill(menuskill)),
                                       static_cast<uint8_t>(menumonstersoff),
                                       static_cast<uint8_t>(menurespawnmonsters),
                                       static_cast<uint8_t>(menurespawnitems),
                                       1,
                                       static_cast<uint8_t>(menugametype),
                                       static_cast<uint8_t>(menumarkers),
                                       static_cast<uint8_t>(menufriendlyfire)};
  std::copy(packet.begin(), packet.end(), scratchtext);
  // A negative number ends the list. Each player on it, this one included, gets the starting
  // weapons and a cleared inventory; only the others are sent the packet.
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    givestartweapons(p);
    clearinventory(p);
    if (p != myconnectindex) net_send(p, scratchtext, static_cast<int32_t>(packet.size()));
  }
  // Starts this machine's game from the same values that were just sent.
  launchgame(static_cast<uint8_t>(menuvolume), static_cast<uint8_t>(menulevel),
             static_cast<uint8_t>(listed_skill(menuskill)));
  beginlevel(player_mode::in_game);
}

const char* title_of(const std::array<char, 33>& entry) { return entry.data(); }

// The people behind the game, a page to a screen.
constexpr std::array<std::array<const char*, 10>, 8> credit_pages{{
    {"GAME DESIGN", "", "THE BRAX TOVAR TEAM", "", "LEVEL DESIGN", "", "THE MAP MAKERS OF THE TEAM"},
    {"PROGRAMMING", "", "THE ENGINE GROUP", "THE GAME GROUP", "", "NETWORK PLAY", "", "THE NETWORK GROUP"},
    {"ART AND ANIMATION", "", "THE ART GROUP", "", "CUT-SCENES", "", "THE ANIMATION GROUP"},
    {"SOUND AND MUSIC", "", "THE SOUND GROUP", "", "VOICES", "", "THE VOICE CAST"},
    {"TESTING", "", "EVERYONE WHO PLAYED", "THE EARLY BUILDS"},
    {"PRODUCTION", "", "THE PRODUCTION OFFICE"},
    {"SPECIAL THANKS", "", "OUR FAMILIES AND FRIENDS", "FOR THEIR PATIENCE"},
    {"THANK YOU FOR PLAYING", "", "BRAX TOVAR 3D"},
}};

}  // namespace

bool mainmenuscreen() {
  drawlogo(28);
  const int16_t r = menuselect(160, 67, 16, 6);
  // NEW GAME in a network game is held back here and goes to the network set-up below, unless a
  // demo is playing, when it opens the episode list as in single play.
  if (r >= 0 && (!networkgame() || r != 0 || demomode == demo_mode::playing_back)) {
    menumainrow = r;
    switch (r) {
      case 0:
        setmenu(menu_screen::episode);
        break;
      case 1:
        setmenu(menu_screen::options);
        break;
      case 2:
        if (!notmaster()) setmenu(menu_screen::load_list);
        break;
      case 3:
        kbd_pump_and_clear();
        setmenu(menu_screen::help);
        break;
      case 4:
        setmenu(menu_screen::credits);
        break;
      default:
        setmenu(menu_screen::quit_from_main);
        break;
    }
  } else if (r == 0 && !notmaster()) {
    menumainrow = 0;
    setmenu(menu_screen::net_setup);
  }
  if (kbd_state[key::q]) setmenu(menu_screen::quit_from_main);
  // Leaving closes the menus only over a playing demo; otherwise there is nothing behind them and
  // the screen stays.
  if (r == -1 && demomode == demo_mode::playing_back) closemenus();
  // closemenus may just have ended the menu mode, and the rows are then not drawn for that last
  // frame.
  if (local_player().mode & player_mode::menu) {
    const uint8_t master = greyif(notmaster());
    drawrows(67, 16,
             {{"NEW GAME", master},
              {"OPTIONS", normal},
              {"LOAD GAME", master},
              {"HELP", normal},
              {"CREDITS", normal},
              {"QUIT", normal}});
  }
  return false;
}

bool ingamemenuscreen() {
  drawlogo(32);
  const int16_t r = menuselect(160, 67, 16, 7);
  switch (r) {
    case -1:
      closemenus();
      resumeclock();
      break;
    case 0:
      if (notmaster()) break;
      // A game of one's own is given up only after a question; a network game goes straight to the
      // set-up.
      if (!networkgame() || demomode == demo_mode::playing_back) {
        setmenu(menu_screen::abort_game);
      } else {
        menuingamerow = 0;
        setmenu(menu_screen::net_setup);
      }
      break;
    case 1:
      if (notmaster() || demomode == demo_mode::playing_back) break;
      menuingamerow = 1;
      setmenu(menu_screen::save_capture);
      break;
    case 2:
      if (notmaster()) break;
      menuingamerow = 2;
      setmenu(menu_screen::load_list);
      break;
    case 3:
      menuingamerow = 3;
      setmenu(menu_screen::options);
      break;
    case 4:
      menuingamerow = 4;
      kbd_pump_and_clear();
      setmenu(menu_screen::help);
      break;
    case 5:
      // Ignored in a network game, which is also when the row is drawn grey.
      if (networkgame()) break;
      menuingamerow = 5;
      setmenu(menu_screen::quit_to_title);
      break;
    case 6:
      menuingamerow = 6;
      setmenu(menu_screen::quit_from_game);
      break;
    default:
      break;
  }
  if (local_player().mode & player_mode::menu) {
    if (kbd_state[key::q]) setmenu(menu_screen::quit_from_game);
    const uint8_t master = greyif(notmaster());
    drawrows(67, 16,
             {{"NEW GAME", master},
              {"SAVE GAME", master},
              {"LOAD GAME", master},
              {"OPTIONS", normal},
              {" HELP", normal},
              {"QUIT TO TITLE", greyif(networkgame())},
              {"QUIT GAME", normal}});
  }
  return false;
}

bool episodescreen() {
  drawmenutitle("SELECT AN EPISODE");
  const bool four = fourepisodeset();
  const bool usermap = usermapname[0] != '\0';
  // The fourth row exists for a fourth episode or for a user map. The episode has precedence, so
  // the map is reached from here only when the set has three.
  const int16_t r = menuselect(160, 60, 20, four || usermap ? 4 : 3);
  if (r == -1) {
    backtomainmenus();
  } else if (r == 3 && !four) {
    menuvolume = 0;
    menulevel = user_map_level;
    setmenu(menu_screen::skill);
  } else if (r >= 0) {
    menuvolume = r;
    menulevel = 0;
    setmenu(menu_screen::skill);
  }
  for (int32_t e = 0; e < (four ? 4 : 3); ++e) drawbigfonttext(160, 60 + 20 * e, 0, 0, title_of(episodetitles[e]));
  return false;
}

bool skillscreen() {
  drawmenutitle("SELECT SKILL");
  const int16_t r = menuselect(160, 70, 19, skill::listed);
  if (r == -1) {
    setmenu(menu_screen::episode);
    // Clears the key that left this screen, so it does not also leave the episode list.
    kbd_pump_and_clear();
  } else if (r >= 0) {
    skillvoice = sound::skill_voices[r];
    soundatlistener(skillvoice);
    // Row 0 starts skill 1, and menuskill then holds the skill itself, while the network set-up
    // keeps the row in the same variable; clampnetsetup brings it back into the row range.
    menuskill = listed_skill(r);
    menurespawnmonsters = menuskill == skill::respawning;
    // Clears what an earlier network set-up may have left in these settings before a game for one
    // player.
    monstersoff = menumonstersoff = 0;
    menurespawnitems = menurespawninventory = 0;
    gameplayers = 1;
    launchgame(static_cast<uint8_t>(menuvolume), static_cast<uint8_t>(menulevel), static_cast<uint8_t>(menuskill));
    beginlevel(player_mode::in_game);
    // Returns before the titles are drawn, as the level has already been entered.
    return false;
  }
  for (int32_t s = 0; s < skill::listed; ++s) drawbigfonttext(160, 70 + 19 * s, 0, 0, title_of(skilltitles[s]));
  return false;
}

bool abortgamescreen() {
  drawquestion("ABORT this game?");
  if (answers_yes()) {
    kbd_pump_and_clear();
    setmenu(menu_screen::episode);
    return false;
  }
  // Escape is tested directly and cleared here, so the result of the empty menuselect below can be
  // dropped.
  if (answers_no() || kbd_state[key::escape]) {
    kbd_state[key::n] = kbd_state[key::escape] = 0;
    resumeclock();
    closemenus();
    soundatlistener(sound::menu_back);
    return false;
  }
  menuselect(186, 124, 0, 0);
  return false;
}

void clampnetsetup() {
  menuskill = std::clamp(menuskill, 0, skill::listed - 1);
  menuvolume = std::clamp(menuvolume, 0, lastepisode());
  // Must come after the episode is clamped, because the last level depends on it: level 9 with
  // episode 0 becomes 6.
  menulevel = std::clamp(menulevel, 0, lastlevel(menuvolume));
  menugametype = std::clamp(menugametype, 0, 2);
}

bool netsetupscreen() {
  if (!inlevel()) drawfragbar();
  drawmenutile(160, 26, tile::menu_title_bar, 16, 0);
  drawbigfonttext(160, 31, 0, 0, playernames[myconnectindex].data());
  const int16_t r = menuselect(40, 49, 16, 8);
  // Undoes menuselect's coding of a row that is only highlighted: -4 gives row 2. A chosen row
  // gives -1, so Enter and an arrow cannot both step in one call.
  const int32_t highlighted = r < -1 ? -r - 2 : -1;
  if (r == -1) {
    menudemomode = 0;
    backtomainmenus();
    return false;
  }
  // USER MAP starts the game just as START GAME does, but only when a map is named; without one,
  // row 6 falls through all the tests and does nothing.
  if (r == 7 || (r == 6 && usermapname[0] != '\0')) {
    if (r == 6) {
      // The user map's level is set in the menu's and the current values before startnetgame
      // copies the menu's into the packet.
      menulevel = curlevel = 7;
      menuvolume = curvolume = 0;
    }
    startnetgame();
    return true;
  }
  if (r >= 0 && r < 6) changesetuprow(r, 1);
  if (highlighted >= 0) {
    // changesetuprow clears the left keys too, so with both directions held only the step to the
    // right is taken.
    if (kbd_state[key::right] || kbd_state[key::kpad6]) changesetuprow(highlighted, 1);
    if (kbd_state[key::left] || kbd_state[key::kpad4]) changesetuprow(highlighted, -1);
  }

  static constexpr std::array<const char*, 3> types{"VIRAVAVIR (SPAWN)", "COOPERATIVE PLAY", "VIRAVAVIR (NO SPAWN)"};
  char label[40];
  drawbigfonttext(36, 48, 0, 0, "GAME TYPE");
  drawmenutext(150, 41, types[static_cast<size_t>(std::clamp(menugametype, 0, 2))]);
  std::snprintf(label, sizeof label, "EPISODE %d", menuvolume + 1);
  drawbigfonttext(36, 64, 0, 0, label);
  drawmenutext(150, 57, title_of(episodetitles[static_cast<size_t>(std::clamp(menuvolume, 0, 3))]));
  std::snprintf(label, sizeof label, "LEVEL %d", menulevel + 1);
  drawbigfonttext(36, 80, 0, 0, label);
  // The titles lie eleven to an episode: episode 2, level 3 is entry 25. Both parts are clamped,
  // so the index stays within 0 to 43 even when a user map's level is set.
  const int32_t slot = std::clamp(menuvolume, 0, 3) * 11 + std::clamp(menulevel, 0, 10);
  drawmenutext(150, 73, title_of(leveltitles[static_cast<size_t>(slot)]));
  drawbigfonttext(36, 96, 0, 0, "MONSTERS");
  drawmenutext(150, 89,
               monsterchoice() == no_monsters
                   ? "NONE"
                   : title_of(skilltitles[static_cast<size_t>(std::clamp(menuskill, 0, skill::listed - 1))]));
  drawbigfonttext(36, 112, 0, greyif(menugametype != game_type::deathmatch), "MARKERS");
  if (menugametype == game_type::deathmatch) drawmenutext(150, 105, menumarkers ? "ON" : "OFF");
  drawbigfonttext(36, 128, 0, greyif(menugametype != game_type::cooperative), "FR. FIRE");
  if (menugametype == game_type::cooperative) drawmenutext(150, 121, menufriendlyfire ? "ON" : "OFF");
  drawbigfonttext(36, 144, 0, greyif(usermapname[0] == '\0'), "USER MAP");
  if (usermapname[0] != '\0') drawmenutext(150, 137, usermapname);
  drawbigfonttext(36, 160, 0, 0, "START GAME");
  return false;
}

bool helpscreen_page() {
  // Turned before drawing, so the new page shows in the same call.
  turn_page(menu_screen::help, menu_screen::help_2);
  if (kbd_state[key::escape]) {
    kbd_state[key::escape] = 0;
    backtomainmenus();
    return true;
  }
  clearscreentiles();
  drawmenupicture(menuscreen == menu_screen::help ? tile::help_page : tile::help_page_2);
  return false;
}

bool creditsscreen() {
  const bool four = fourepisodeset();
  // With four episodes the credits are three picture pages; otherwise they run on to credits_last,
  // whose page must stay within the eight of credit_pages.
  turn_page(menu_screen::credits, four ? menu_screen::credits + 2 : menu_screen::credits_last);
  if (kbd_state[key::escape]) {
    kbd_state[key::escape] = 0;
    setmenu(menu_screen::main_menu);
    return false;
  }
  const int32_t page = menuscreen - menu_screen::credits;
  if (!four) {
    drawmenutitle("CREDITS");
    const auto& lines = credit_pages[static_cast<size_t>(page)];
    int32_t y = 40;
    for (const char* line : lines) {
      // A page with fewer than ten lines ends in null pointers, which are skipped; the empty
      // strings are the gaps between groups. Both still move y on by a row.
      if (line != nullptr) drawmenutext(160, y, line);
      y += 11;
    }
  }
  // Only the first three pages have a picture. In the longer credits it is drawn after the text.
  if (page <= 2) drawmenupicture(static_cast<int16_t>(tile::credits_page + page));
  return false;
}

bool quitscreen() {
  drawquestion("Are you sure you want to quit?");
  events_pump();
  if (answers_yes()) {
    requestquit();
    return false;
  }
  const int16_t r = menuselect(186, 124, 0, 0);
  if (r == -1 || answers_no()) {
    kbd_state[key::n] = 0;
    // Answering no also takes back the deadline for quitting, so it cannot run out later.
    quitdeadline = 0;
    // Three screens share this question, and the answer no returns to where each was opened; the
    // one over a level has no menu to go back to.
    if (menuscreen == menu_screen::quit_over_level) {
      closemenus();
    } else {
      setmenu(menuscreen == menu_screen::quit_from_main ? menu_screen::main_menu : menu_screen::in_game_menu);
    }
  }
  return false;
}

bool quittotitlescreen() {
  drawquestion("Quit to Title?");
  if (answers_yes()) {
    kbd_pump_and_clear();
    // Assigned, not combined, so every other mode bit is dropped, the in-game one among them.
    local_player().mode = player_mode::demo;
    if (demomode == demo_mode::recording) end_demo_recording();
    // Results are shown only for a level really entered by several players outside cooperative
    // play. The test needs the old enteredlevel, so the reset to -1 has to come after it.
    if (menudemomode != 2 && enteredlevel >= 0 && gameplayers > 1 && gametype != game_type::cooperative)
      showlevelresults(1);
    enteredlevel = -1;
    setmenu(menu_screen::main_menu);
    return false;
  }
  const int16_t r = menuselect(186, 124, 0, 0);
  if (r == -1 || answers_no()) {
    kbd_state[key::n] = 0;
    setmenu(menu_screen::in_game_menu);
    resumeclock();
  }
  return false;
}
