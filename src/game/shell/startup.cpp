// Program entry: the start-up in its fixed order, the subsystems' start and shutdown, and the system report.
#include "game/shell/startup.h"
#include "game/content/tiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "audio/fx.h"
#include "audio/music.h"
#include "base/crc.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/util.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/actors/freed_sprites.h"
#include "game/config/config.h"
#include "game/config/scriplib.h"
#include "game/console/console.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/menus/level_entry.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/screens/cutscenes.h"
#include "game/script/compiler.h"
#include "game/script/script_commands.h"
#include "game/shell/chat.h"
#include "game/shell/command_line.h"
#include "game/shell/data_set.h"
#include "game/shell/demos.h"
#include "game/shell/exit.h"
#include "game/shell/frame_loop.h"
#include "game/shell/game_state.h"
#include "game/shell/level.h"
#include "game/shell/palettes.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "game/sound/taunts.h"
#include "os/console.h"
#include "os/system.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"
#include "transport/udp.h"

uint8_t logoshown;
int32_t osnt60, osnt61;

namespace {

constexpr int32_t timbre_bank_size = 8000;

uint32_t crc_of_own_file() {
  const std::string path = os_program_file();
  if (path.empty()) return 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  uint32_t crc = 0;
  std::vector<char> piece(1 << 16);
  while (file) {
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    crc = crc32update(piece.data(), static_cast<size_t>(file.gcount()), crc);
  }
  return crc;
}

// "-game_dir" is needed by the archive search, which comes before the command line is read.
void pick_out_game_folder(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (strcasecmp(argv[i], "-game_dir") == 0 && std::strlen(argv[i + 1]) < sizeof gamedir)
      std::snprintf(gamedir, sizeof gamedir, "%s", argv[i + 1]);
}

void show_uart_warning() {
  static constexpr const char* lines[] = {
      "\n=========================================================================",
      "WARNING: 8250 UART detected.",
      "Music is being disabled and lower quality sound is being set.  We apologize",
      "for this, but it is necessary to maintain high frame rates while trying to",
      "play the game on an 8250.  We suggest upgrading to a 16550 or better UART",
      "for maximum performance.  Press any key to continue.",
      "=========================================================================\n",
  };
  for (const char* line : lines) std::printf("%s\n", line);
  std::fflush(stdout);
  // No window is open yet, so the key is the console's; while the warning waits for it, the other players'
  // packets are served as in every other wait.
  if (!os_console_is_terminal()) return;
  while (os_poll_console_key(1) == console_no_key) processnetpackets();
}

void load_saved_game_at_start() {
  fillviewwindow(0);
  local_player().viewpalette = viewpalette_id::base;
  fadepalette(0, 0, 0, 0);
  drawscreentile(160 << 16, 100 << 16, 65536, 0, tile::loading_screen, 0, 0, tile_flag::on_screen | tile_flag::opaque,
                 0, 0, screenwidth - 1, screenheight - 1);
  drawbigfonttext(160, 105, 0, 0, "LOADING SAVED GAME...");
  presentframe();
  if (loadsavegame(autostart - start_with::saved_game) != 0) autostart = start_with::title;
}

// The menus, the network and saved games start games and enter levels through these calls, set before the
// program starts so that the game's parts find them even when they are driven without the start-up.
[[maybe_unused]] const bool level_entry_calls_set =
    (level_entry_calls.set({start_new_game, enter_level, mark_level_tiles, load_marked_tiles}), true);
// A player who died alone is offered the last saved game through this call.
[[maybe_unused]] const bool last_save_offer_set =
    (offer_last_save.set([] { setmenu(menu_screen::load_last_save); }), true);

// The lower libraries' calls upwards.
void install_upward_calls() {
  sample_input.set(sampleandsendinput);
  report_sprite_freed.set(forget_freed_sprite);
  window_close_handler.set(finish_open_recording);
  installhudhooks();
}

// The calibration prompts the control layer is handed; it asks for none of them.
void promptjoystickcenter() { std::printf("Center the joystick and press a button\n"); }
void promptjoystickupperleft() { std::printf("Move joystick to upper-left corner and press a button\n"); }
void promptjoysticklowerright() { std::printf("Move joystick to lower-right corner and press a button\n"); }
void promptthrottlecenter() { std::printf("Center the throttle control and press a button\n"); }
void promptruddercenter() { std::printf("Center the rudder control and press a button\n"); }

// The program may be started again in the same process (the tests do so). It then begins as the first start
// did: nothing of an earlier run's window, game, clock, keys, demo files, settings files or command line is left
// over.
void begin_afresh() {
  setvmode(3);
  screenwidth = screenheight = 0;  // no mode is shown until this run sets one
  clock_stop();
  timerclock = 0;
  kbd_release_all();
  reset_game_state();
  reset_command_line_values();
  reset_demos();
  SCRIPLIB_Reset();
  reset_setup_file();
  reset_menus();
  chatline[0] = '\0';
  chattarget = -1;
  forget_network_exit();
  players.fill(playerrec{});
  gamedir[0] = usermapname[0] = '\0';
  logoshown = 0;
  ownfilecrc = 0;
  osnt60 = osnt61 = 0;
}

void initcontrolflags() {
  for (int32_t function = 0; function <= 51; ++function) ctl_function_mode_stub(function, 0);
  ctl_function_mode_stub(54, 0);
}

}  // namespace

void identifyos() {
  osnt60 = osnt61 = 0;
  const OsVersion version = os_version();
  if (version.name.empty()) {
    CONSOLE_Log("The system's version could not be read\n");
    return;
  }
  std::string name = version.name + " " + version.release;
  if (name.size() > 33) name.resize(33);
  if (version.wide_process) name += " 64-bit";
  CONSOLE_Log("Operating System identified as:\n");
  CONSOLE_Log("%s\n\n", name.c_str());
}

void compileactorscript() { compile_script(scriptfilename.c_str(), 0); }

void loadtmb() {
  const int32_t handle = grpopen("b3dtimbr.tmb", 0);
  if (handle == -1) return;
  static std::vector<uint8_t> bank;
  bank.assign(timbre_bank_size, 0);
  const int32_t length = std::min(grplength(handle), timbre_bank_size);
  grpread(handle, bank.data(), length);
  MUSIC_AcceptPatchBank(bank.data());
  grpclose(handle);
}

void startupsubsystems() {
  kbd_make_tables();
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  compileactorscript();
  if (nosound) SoundToggle = 0;
  if (nomusic) MusicToggle = 0;
  ctl_begin(ControllerType, 0, tickrate);
  enginestartup();
  clock_startup(tickrate);
  CONSOLE_Log("Loading art header.\n");
  loadartfiles("tiles000.art", gamedir);
  CONFIG_ReadSlotTitles();
  tilewidth[tile::mirror] = tileheight[tile::mirror] = 0;
  reset_ready_counts();
  net_startup(0, 0, 0);
  if (netplayercount > 1) CONSOLE_Log("Multiplayer initialized.\n");
  local_player().viewpalette = viewpalette_id::base;
  initcontrolflags();
  if (networkmode == network_mode_unset) networkmode = network_mode_peer_to_peer;
  CONSOLE_Log("Checking sound inits.\n");
  opensoundfx();
  CONSOLE_Log("Checking music inits.\n");
  openmusic();
  if (autoaimoffanswer != 0) AutoAim = 0;
  CONSOLE_Log("loadtmb()\n");
  loadtmb();
}

void shutdownsubsystems(int) {
  closemusic();
  closesoundfx();
  clock_stop();
  engineshutdown();
  ctl_end();
  CONFIG_WriteSetup();
  kbd_release_all();
  CONSOLE_Shutdown();
}

int brax_main(int argc, char** argv) {
  begin_afresh();
  os_fill_closed_standard_streams();
  set_program_arguments(argc, argv);
  install_upward_calls();
  CONSOLE_Start();
  CONSOLE_Log("*** xBrax v%d.%d ***\n\n", version_major, version_minor);
  identifyos();
  gameplayers = 1;

  pick_out_game_folder(argc, argv);
  if (!openbasegroupfile()) {
    mark_exit_as_failure();
    FatalExit(0,
              "Could not initialize any original BASE brax3d*.grp file\nEven if you are playing a custom GRP you "
              "still need\nan original base GRP file as Shareware/Full 1.3D GRP or\nthe v1.5 PLASMA GRP file. "
              "Such a file seems to be missing\nor is corrupted\n");
  }
  identifydataset();
  ownfilecrc = crc_of_own_file();
  programcrc[0] = ownfilecrc;

  parsecommandline(argc, argv);
  setvmode(3);
  CONFIG_ReadFullscreen();
  driver_startup(argc, argv, "Brax Tovar 3D", "Brax3D");
  setcpuflag(std::getenv("QUARN_NOPENTIUM") ? 0 : 1);
  if (heapreport) CONSOLE_Log("Using %ld bytes for heap.\n", 67108864L);
  SetExitCallback(shutdownsubsystems);
  startupsubsystems();

  if (lowsoundmode && netplayercount > 1 && MusicDevice != 13) show_uart_warning();
  if (stunmode) waitforeverybody();
  if (netplayercount > 1) {
    gameplayers = netplayercount;
    net_game_setup_stub();
  } else if (usermapname[0] != '\0') {
    menulevel = user_map_level;
    menuvolume = 0;
    autostart = start_with::chosen_level;
  }
  // A saved game is loaded only in a game of one machine; with more players the title comes first.
  if (autostart >= start_with::saved_game && gameplayers >= 2) autostart = start_with::title;
  exchangeplayerinfo();
  if (gameplayers > 1) totalsplayers = gameplayers;
  enteredlevel = -1;

  RTS_Startup(RTSName);
  if (numlumps != 0) CONSOLE_Log("Using .RTS file:%s\n", RTSName);
  if (ctl_joystick_enabled)
    ctl_calibrate_stub({promptjoystickcenter, promptjoystickupperleft, promptjoysticklowerright, promptthrottlecenter,
                        promptruddercenter});

  CONSOLE_Log("Loading palette/lookups.\n");
  display_enter_mode(0, ScreenWidth, ScreenHeight);
  CONSOLE_Log("genspriteremaps()\n");
  genspriteremaps();
  applybrightness(ScreenGamma >> 2, view_palette_colours(local_player().viewpalette));
  if (kbd_state[key::escape]) exitprogram(" ");
  FX_StopAll();
  releaseallsounds();
  if (autostart >= start_with::saved_game && gameplayers < 2) load_saved_game_at_start();

  runoutermostloop();
}
