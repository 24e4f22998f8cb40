// The outer loop alternates the title and its demos with games; the frame loop runs the ticks that are due,
// draws a frame and presents it, once per pass.
#include "game/shell/frame_loop.h"

#include "audio/fx.h"
#include "audio/music.h"
#include "engine/engine_hooks.h"
#include "engine/render/frame.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/overlay_state.h"
#include "game/hud/overlays.h"
#include "game/hud/typed_codes.h"
#include "game/menus/level_entry.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/screens/results.h"
#include "game/shell/chat.h"
#include "game/shell/command_line.h"
#include "game/shell/demos.h"
#include "game/shell/exit.h"
#include "game/shell/function_keys.h"
#include "game/shell/level.h"
#include "game/shell/startup.h"
#include "game/shell/ticks.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "platform/game_clock.h"
#include "transport/player_list.h"

namespace {

// Where a frame sends the loops next.
enum class frameresult { next_frame, restart_frame, to_title };

void set_respawns(int32_t items, int32_t inventory) {
  respawnitems = menurespawnitems = items;
  respawninventory = menurespawninventory = inventory;
}

// What comes back in a network game, in the running game and the next, by the kind of game chosen: a
// deathmatch brings back items and inventory, a cooperative game the inventory, the other deathmatch neither.
void set_network_respawns() {
  if (menugametype == game_type::deathmatch) set_respawns(1, 1);
  if (menugametype == game_type::cooperative) set_respawns(0, 1);
  if (menugametype == game_type::deathmatch_no_spawn) set_respawns(0, 0);
  menurespawnmonsters = menuskill == skill::respawning ? 1 : 0;
}

void start_network_game_here() {
  set_network_respawns();
  waitforeverybody();
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    givestartweapons(p);
    clearinventory(p);
  }
}

void start_chosen_game() {
  launchgame(static_cast<uint8_t>(menuvolume), static_cast<uint8_t>(menulevel), static_cast<uint8_t>(menuskill));
  beginlevel(player_mode::in_game);
}

// One pass of the outer loop before the frames: true when the frames may begin, false when a demo of the
// title played to its end and the pass starts again.
bool prepare_game() {
  if (autostart == start_with::title) {
    if (netplayercount > 1 && usermapname[0] != '\0') {
      menulevel = user_map_level;
      curlevel = menulevel, curvolume = menuvolume, curskill = menuskill;
      start_network_game_here();
      start_chosen_game();
    } else {
      showintro();
    }
  }
  if (autostart == start_with::chosen_level) {
    if (netplayercount > 1) start_network_game_here();
    start_chosen_game();
  }
  if (autostart >= start_with::saved_game) setviewwindow();
  if (autostart == start_with::title && runtitleloop() == titleend::demo_played) {
    FX_StopAll();
    releaseallsounds();
    logoshown = 1;
    return false;
  }
  autostart = start_with::title;
  return true;
}

// A help page or a menu stops the ticks of a game that they pause, and its view stands at the last tick.
bool paused_by_help_or_menu() {
  return pausable_game() && (helpscreen != help_shown::none || (local_player().mode & player_mode::menu) != 0);
}

bool ticks_may_run() { return !paused_by_help_or_menu() && (local_player().mode & player_mode::in_game) != 0; }

frameresult end_or_restart_level() {
  playerrec& me = local_player();
  if (me.mode & player_mode::level_ended) {
    finishdemorecording();
    levelrunning = 0;
    const int32_t size = ScreenSize;
    ScreenSize = 0;
    setviewwindow();
    ScreenSize = size;
    showlevelresults(0);
    if (episodeended) {
      episodeended = 0;
      if (gameplayers < 2) {
        me.mode = player_mode::menu;
        setmenu(menu_screen::main_menu);
        menucursor = 0;
        return frameresult::to_title;
      }
      menulevel = curlevel = 0;
    }
  }
  levelrunning = 0;
  if (netplayercount > 1) me.mode = player_mode::in_game;
  beginlevel(me.mode);
  return frameresult::restart_frame;
}

int32_t frame_smoothratio() {
  if (paused_by_help_or_menu()) return 65536;
  return clamp_smoothratio(timerclock - lasttickclock);
}

frameresult run_frame() {
  if (local_player().mode & player_mode::leaving) exitprogram(" ");
  // A loaded game ends a recording by its mode alone; the file gets its records here.
  if (demomode != demo_mode::recording) finish_open_recording();
  MUSIC_Pump();
  clock_advance();
  carryoutviewwindowrequest();
  if (ticks_may_run() && runpendingticks()) return frameresult::restart_frame;
  if (local_player().mode & (player_mode::level_ended | player_mode::restart)) return end_or_restart_level();
  checktypedcodes();
  if (!CONSOLE_IsOpen()) handlefunctionkeys();
  smoothratio = frame_smoothratio();
  drawplayerview(viewedplayer, smoothratio);
  drawoverlays(smoothratio);
  if (local_player().mode & player_mode::demo) return frameresult::to_title;
  if (showlockedlist) drawlockedlist();
  checkoutofsync();
  presentframe();
  return frameresult::next_frame;
}

}  // namespace

int32_t clamp_smoothratio(int32_t units) {
  // The product wraps for gaps above 131072 units; clamp the gap first.
  const int32_t per_unit = 65536 / tick_units();
  if (units <= 0) return 0;
  if (units >= 65536 / per_unit + 1) return 65536;
  const int32_t v = units * per_unit;
  return v >= 65536 ? 65536 : v;
}

void runoutermostloop() {
  for (;;) {
    if (!prepare_game()) continue;
    while (run_frame() != frameresult::to_title) {
    }
  }
}

void drawoverlays(int32_t smoothratio) {
  if (draw_help_page()) return;
  draw_view_overlays(smoothratio);
  open_menu_on_escape();
  draw_crosshair();
  if (local_player().mode & player_mode::typing) {
    handlechat();
  } else {
    CONSOLE_ProcessKeys();
    if (!CONSOLE_IsOpen()) runmenus();
  }
  CONSOLE_Draw();
  if (pausemode == pause_mode::shown && !(local_player().mode & player_mode::menu))
    drawbigfonttext(160, CONSOLE_IsOpen() ? 120 : 100, 0, 0, "GAME PAUSED");
  if (showpositionreadout) drawpositionreadout(viewedplayer);
  apply_palette_flashes();
}
