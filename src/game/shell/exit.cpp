// The orderly exit: leave the other players, close the demo, show the totals and the exit picture, run the
// shutdown routine once, close the archives and end through the fatal exit.
#include "game/shell/exit.h"
#include "game/content/tiles.h"

#include <cstdio>
#include <string>

#include "audio/music.h"
#include "base/fatal.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/screens/results.h"
#include "game/script/data_set_kind.h"
#include "game/script/program_end.h"
#include "game/shell/demos.h"
#include "game/shell/fades.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"

namespace {

// Waits for a key while the music goes on; without anyone at the window the wait ends after a few
// seconds of no answer, so an exit never hangs.
void wait_for_exit_key() {
  timerclock = 0;
  while (!kbd_any_key_hit()) {
    MUSIC_Pump();
    clock_advance();
    if (timerclock > 120 * 30) break;
    events_pump_idle();
  }
}

}  // namespace

void exithook() {}

void showexitscreens() {
  if (plays_as_v13() || graphicsmode != graphics_mode_on) return;
  setviewport(0, 0, screenwidth - 1, screenheight - 1);
  clearscreentiles();
  local_player().viewpalette = viewpalette_id::base;
  fade_out_to_black();
  kbd_pump_and_clear();
  fillviewwindow(0);
  drawscreentile(0, 0, 65536, 0, tile::exit_screen, 0, 0, tile_flag::on_screen_top_left | tile_flag::opaque, 0, 0,
                 screenwidth - 1, screenheight - 1);
  presentframe();
  fade_in_from_black();
  wait_for_exit_key();
}

void exitprogram(const char* message) {
  const std::string text = message ? message : "";
  if (!text.empty()) local_player().viewpalette = viewpalette_id::base;
  if (netplayercount > 1) sendexitkeepalives();
  if (demomode == demo_mode::recording) finishdemorecording();
  closedemofiles();

  if (!quickexitdone) {
    if (enteredlevel >= 0 && totalsplayers > 1 && gametype != game_type::cooperative && text[0] == ' ') {
      local_player().mode &= static_cast<uint8_t>(~player_mode::menu);
      showlevelresults(1);
    }
    if (totalsplayers > 1) net_shutdown();
    if (!text.empty() && text.size() >= 1 && (text.size() < 2 || (text[1] != 'V' && text[1] != 'Y')) && ShowCinematics)
      showexitscreens();
  }
  RunExitCallback();
  if (!text.empty()) {
    setvmode(3);
    exithook();
    std::printf("\n%s", text == " " ? "" : text.c_str());
  }
  grpunmountall();
  std::remove("brax3d.tmp");
  FatalExit(0, "%s", "");
}

void exitprogram_failure(const char* message) {
  mark_exit_as_failure();
  exitprogram(message);
}

namespace {

// The world, the script compiler, the menus and the network end the program through this exit.
[[maybe_unused]] const bool program_end_set =
    (orderly_end.set(exitprogram), orderly_failure_end.set(exitprogram_failure), true);

}  // namespace
