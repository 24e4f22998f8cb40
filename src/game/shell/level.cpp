// Starting a game and entering a level, with the small services of level entry: the loading screen, the sky
// and the resets of counters.
#include "game/shell/level.h"
#include "game/content/quotes.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"

#include <array>
#include <cstdio>
#include <string>

#include "audio/fx.h"
#include "audio/music.h"
#include "base/fatal.h"
#include "base/fixed.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/util.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/menus/level_entry.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/screens/cutscenes.h"
#include "game/screens/results.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "game/shell/demos.h"
#include "game/shell/exit.h"
#include "game/shell/fades.h"
#include "game/shell/level_objects.h"
#include "game/shell/ticks.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"

namespace {

// Floors that start the player with bare hands.
constexpr int16_t bare_start_floors[] = {tile::night_ceiling, tile::shock_floor, tile::slime_floor};
// A skill voice that never ends (no sound device, a looped sound) must not stop the game.
constexpr int voice_wait_passes = 3000;

bool playing_user_map() { return usermapname[0] != '\0' && menulevel == user_map_level && menuvolume == 0; }

void draw_loading_picture() {
  drawscreentile(160 << 16, 100 << 16, 65536, 0, tile::loading_screen, 0, 0, tile_flag::on_screen | tile_flag::opaque,
                 0, 0, screenwidth - 1, screenheight - 1);
}

void wait_for_skill_voice() {
  if (skillvoice < 0) return;
  if (skillvoice < max_sounds) {
    const uint8_t& hold = soundslot[skillvoice].hold;
    for (int pass = 0; pass < voice_wait_passes && lock_read(hold) >= lock_pinned; ++pass) events_pump_idle();
  }
  skillvoice = -1;
}

void play_episode_four_introduction() {
  MUSIC_Stop();
  startsong(menumusicfiles[1].data());
  clearscreentiles();
  setviewport(0, 0, screenwidth - 1, screenheight - 1);
  fillviewwindow(0);
  presentframe();
  playcutscene("vol41a.anm", film::fourth_episode_opening);
  fillviewwindow(0);
  presentframe();
  playcutscene("vol42a.anm", film::fourth_episode_opening_2);
  playcutscene("vol43a.anm", film::fourth_episode_opening_3);
  fillviewwindow(0);
  presentframe();
  FX_StopAll();
}

// The path of a map: in the game folder when it is there, else the bare name.
std::string map_path(const char* name) {
  if (gamedir[0] != '\0') {
    std::string in_folder = path_join(gamedir, name);
    if (FileAccessible(in_folder.c_str())) return in_folder;
  }
  return name;
}

[[noreturn]] void refuse_internal_map(const char* name) {
  std::snprintf(scratchtext, sizeof scratchtext, "Internal Map %s not found! Not using the right grp file?\n", name);
  exitprogram_failure(scratchtext);
}

// Loads the level's map into player record 0's start position. A map whose start lies in no sector fails.
void load_level_map() {
  playerrec& start = players[0];
  const auto load = [&](const std::string& path) {
    if (loadmapfile(path.c_str(), &start.eyex, &start.eyey, &start.eyez, &start.angle, &start.sector) != 0)
      return false;
    return start.sector >= 0 && start.sector < mapsectorcount;
  };
  if (playing_user_map()) {
    const std::string path = map_path(usermapname);
    if (!load(path)) {
      std::snprintf(scratchtext, sizeof scratchtext, "User Map %s not found!\n", path.c_str());
      exitprogram_failure(scratchtext);
    }
    return;
  }
  const int32_t slot = level_slot(curvolume, curlevel);
  const char* name = levelmapfiles[slot].data();
  const std::string path = map_path(name);
  CONSOLE_Log("filename=%s\n", path.c_str());
  if (!load(path)) refuse_internal_map(name);
}

void check_versions(uint8_t mode) {
  if (mode & player_mode::demo) return;
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    // The own record always matches itself.
    if (p == myconnectindex || playerversion[p][0] != 0 || players[p].isbot != 0) continue;
    mark_exit_as_failure();
    FatalExit(0, "Your opponent [%s] is using an unknown version of xBrax.You are using v%d.%d\n",
              playernames[p].data(), version_major, version_minor);
  }
}

void show_level_messages() {
  const auto show = [](const char* text) {
    std::snprintf(quotetable[quote::game_line].data(), quote_length, "%s", text);
    showquote(quote::game_line, &local_player(), 1);
  };
  char version[32];
  std::snprintf(version, sizeof version, "xBrax v%d.%d", version_major, version_minor);
  show(version);
  if (demomode == demo_mode::playing_back) return;
  if (AutoAim == 1) show("Autoaim set to Bullet only");
  if (autoaimoffanswer == 1) show("Autoaim disabled by host");
}

void strip_players_on_bare_floors() {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    const int16_t sprite = players[p].sprite;
    if (!valid_sprite(sprite)) continue;
    const int16_t sector = sprites[sprite].sector;
    if (!valid_sector(sector)) continue;
    bool bare = false;
    for (int16_t floor : bare_start_floors) bare = bare || sectors[sector].floortile == floor;
    if (!bare) continue;
    givestartweapons(p);
    clearinventory(p);
    playerrec& pl = players[p];
    pl.hasweapon[weapon::pistol] = 0;
    pl.ammo[weapon::pistol] = 0;
    pl.weapon = weapon::kick;
    pl.weaponanim = 0;
  }
}

void send_map_checksum() {
  if (netplayercount > 1) {
    const uint8_t checksum[3] = {packet::map_checksum, static_cast<uint8_t>(mapchecksum & 255),
                                 static_cast<uint8_t>(mapchecksum >> 8)};
    send_to_others(checksum, sizeof checksum);
  }
  playermapcrc[myconnectindex] = mapchecksum;
}

void copy_next_game_values(uint8_t mode) {
  if (!(mode & player_mode::demo)) demomode = menudemomode;
  respawnmonsters = menurespawnmonsters;
  respawnitems = menurespawnitems;
  respawninventory = menurespawninventory;
  monstersoff = menumonstersoff;
  gametype = menugametype;
  markers = menumarkers;
  friendlyfire = menufriendlyfire;
  if (!(mode & player_mode::demo) && demomode == demo_mode::playing_back) demomode = demo_mode::none;
}

// A level of the tables must be one with a map file; a user map is checked as it loads.
void refuse_level_without_map() {
  if (playing_user_map()) return;
  const int32_t slot = level_slot(curvolume, curlevel);
  if (slot < 0) {
    char name[32];
    std::snprintf(name, sizeof name, "E%dL%d", curvolume + 1, curlevel + 1);
    refuse_internal_map(name);
  }
  if (levelmapfiles[slot][0] == '\0') refuse_internal_map(levelmapfiles[slot].data());
}

// The loading screen fills the whole screen, whatever size the view is kept at.
void show_loading_on_whole_screen() {
  const int32_t size = ScreenSize;
  ScreenSize = 0;
  local_player().mode &= static_cast<uint8_t>(~player_mode::menu);
  showloadingscreen();
  setviewwindow();
  ScreenSize = size;
}

// The map, its objects and the players' sprites.
void load_level_world(uint8_t mode) {
  // The actor records of an earlier level's sprites are not carried into this one: the level's sprites start
  // from clean records, as in the first level of the program, so that its play does not depend on what ran before.
  actors.fill(actorrec{});
  load_level_map();
  tileusedbits.fill(0);
  setuplevelobjects(mode);
  alignlinkedelevators();
  placeplayersprites(mode);
  check_versions(mode);
}

// The tiles the map shows are loaded, and the level's song starts; a demo played back leaves the music alone.
void load_level_tiles_and_music() {
  if (demomode != demo_mode::playing_back) MUSIC_Stop();
  mark_level_tiles();
  load_marked_tiles();
  // A user map is chosen by the menu's level; the music goes by the running one, which need not name a level.
  if (const int32_t slot = level_slot(curvolume, curlevel); demomode != demo_mode::playing_back && slot >= 0) {
    currentmusic = static_cast<uint8_t>(slot);
    startsong(levelmusicfiles[slot].data());
  }
}

// The local player plays, or watches the demo played back; a demo to be recorded starts here.
void enter_local_player(playerrec& me, uint8_t mode) {
  if (mode & (player_mode::in_game | player_mode::level_ended))
    me.mode = player_mode::in_game;
  else if (mode & player_mode::restart)
    me.mode = demomode == demo_mode::playing_back ? player_mode::demo : player_mode::in_game;
  if (demomode == demo_mode::recording && !(mode & player_mode::restart)) opendemorecording();
  check_demo_recording();
}

// The first frame of the level: the full palette, the frag bar, the view window and its border.
void draw_level_frame() {
  fadepalette(0, 0, 0, 0);
  layoutfragbar();
  setviewwindow();
  fillviewwindow(0);
  drawviewborder();
}

}  // namespace

void link_local_players(int16_t count) {
  myconnectindex = 0;
  link_players(count);
}

void start_new_game(uint8_t volume, uint8_t level, uint8_t skill) {
  wait_for_skill_voice();
  waitforeverybodyatnewgame();
  levelrunning = 0;
  if (enteredlevel >= 0 && gameplayers > 1 && gametype != game_type::cooperative) {
    local_player().mode &= static_cast<uint8_t>(~player_mode::menu);
    showlevelresults(1);
  }
  if (ShowCinematics && level == 0 && volume == 3 && gameplayers < 2 && !Out) play_episode_four_introduction();

  curlevel = level;
  curvolume = volume;
  curskill = skill;
  returnlevel = secretlevel = 0;
  skyyscale = 0;
  enteredlevel = -1;
  lastsaveslot = -1;

  mirrorpass = 0;

  // Record 0, not the local one, so that every machine does the same.
  playerrec& first = players[0];
  first.mapzoom = 768;
  first.mode = 0;
  if (menugametype != game_type::cooperative) {
    first.weapon = weapon::pistol;
    first.hasweapon[weapon::kick] = first.hasweapon[weapon::pistol] = first.hasweapon[weapon::detonator] = 1;
    first.ammo[weapon::pistol] = weapon::starting_pistol_rounds;
    first.prevweapon = -1;
  }

  // After the others have left a network game, this machine plays as player 0 of its own list.
  if (gameplayers > 1 && netplayercount < 2)
    link_local_players(static_cast<int16_t>(gameplayers));
  else if (gameplayers <= 1)
    link_local_players(1);
}

void enter_level(uint8_t mode) {
  kbd_state[key::pause] = 0;
  copy_next_game_values(mode);
  FX_StopAll();
  releaseallsounds();
  FX_SetFPReverbLevel(0);
  refuse_level_without_map();
  show_loading_on_whole_screen();
  load_level_world(mode);
  load_level_tiles_and_music();

  playerrec& me = local_player();
  enter_local_player(me, mode);
  show_level_messages();
  strip_players_on_bare_floors();
  resetpredictionstate();
  me.viewpalette = viewpalette_id::base;
  fadepalette(0, 0, 0, 0);
  setplayerpalette(&me);
  clearscreentiles();

  tickparity = 0;
  tickrandom = 0;
  enteredlevel = static_cast<int16_t>(curlevel + 1);
  resetinputqueues();
  palettechanged = 1;
  net_level_reset_stub();
  waitforeverybody();
  draw_level_frame();

  me.thirdperson = 0;
  clearlevelcounters();
  resetclocks();
  send_map_checksum();
}

void showloadingscreen() {
  playerrec& me = local_player();
  if (demomode == demo_mode::playing_back) {
    fillviewwindow(0);
    me.viewpalette = viewpalette_id::base;
    fadepalette(0, 0, 0, 0);
    draw_loading_picture();
    drawbigfonttext(160, 105, 0, 0, "LOADING...");
    presentframe();
    return;
  }
  me.viewpalette = viewpalette_id::base;
  fade_out_to_black(56);
  const int32_t size = ScreenSize;
  ScreenSize = 0;
  setviewwindow();
  fillviewwindow(0);
  draw_loading_picture();
  if (usermapname[0] != '\0' && curlevel == user_map_level && curvolume == 0) {
    drawbigfonttext(160, 90, 0, 0, "ENTERING USER MAP");
    drawfonttextplain(160, 100, usermapname, 14, 2);
  } else {
    drawbigfonttext(160, 90, 0, 0, "ENTERING");
    const int32_t slot = level_slot(curvolume, curlevel);
    if (slot >= 0) drawbigfonttext(160, 114, 0, 0, leveltitles[slot].data());
  }
  presentframe();
  fade_in_from_black();
  kbd_pump_and_clear();
  ScreenSize = size;
}

void setupsky(int16_t tile) {
  skytileoffsets.fill(0);
  if (skyyscale != 65536) skyyscale = 32768;
  switch (tile) {
    case tile::sky_stars:
      skyyscale = 65536;
      break;
    case tile::sky_ridges:
      skytileoffsets[6] = 1, skytileoffsets[1] = 2, skytileoffsets[4] = 2, skytileoffsets[2] = 3;
      break;
    case tile::sky_towers:
      skytileoffsets[5] = 1, skytileoffsets[6] = 2, skytileoffsets[7] = 3, skytileoffsets[2] = 4;
      break;
    case tile::sky_dunes: {
      skyyscale = 0x4400;
      constexpr int16_t pieces[8] = {1, 2, 1, 3, 4, 0, 2, 3};
      for (int i = 0; i < 8; ++i) skytileoffsets[i] = pieces[i];
      break;
    }
    default:
      break;
  }
  skytilebits = 3;
}

void clearlevelcounters() {
  for (playerrec& pl : players) pl.fragcount = pl.suicides = 0;
  for (auto& row : fragmatrix) row.fill(0);
}
