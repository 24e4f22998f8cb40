// Demos: the settings of a level's start and every player's input of every tick, in blocks of whole ticks;
// and the title loop, which plays them between games.
#include "game/shell/demos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/fx.h"
#include "base/bytes.h"
#include "base/log.h"
#include "base/paths.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/files/packed.h"
#include "engine/render/frame.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/menus/level_entry.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/bots.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/script/data_set_kind.h"
#include "game/shell/chat.h"
#include "game/shell/command_line.h"
#include "game/shell/demo_header.h"
#include "game/shell/fades.h"
#include "game/shell/frame_loop.h"
#include "game/shell/function_keys.h"
#include "game/shell/level.h"
#include "game/shell/ticks.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "platform/controls.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Records each tick's inputs to a demo file and plays such files back through the normal tick
// code, and runs the title loop that shows them. Recording goes from opendemorecording through
// recorddemotick to close_recording_file, which fills in the record count at the end. Playback
// goes from opendemoplayback, which checks the header and launches the level, to play_due_ticks,
// which feeds the stored inputs to rungametick. Both directions share demobuffer and demobuffered,
// so one has to be closed before the other starts.
std::string demofilename;
// The demo the next title pass tries. It runs from 1 to 9 and returns to 1 after the ninth or at
// the first number that does not open.
uint8_t demonumber = 1;
// While recording, the records in the buffer not yet written; during playback, the records of the
// whole demo not yet played.
int32_t demobuffered;
// Records taken since the recording was opened; close_recording_file writes it over the header's
// first four bytes.
int32_t demototal;

namespace {

constexpr int32_t send_message_function = 37;
// The largest header: 690 + 16 * 49 = 1474 bytes.
constexpr int max_header_bytes = demo_header_bytes + 16 * 49;

std::FILE* demofile = nullptr;
int32_t demohandle = -1;
std::array<inputrec, demo_block_records> demobuffer;
// Index in demobuffer of the next record to play; on reaching demoblockrecords, the next block
// must be read.
int32_t democursor;
int32_t demoblockrecords;  // records of the block being played

std::string recorded_demo_path() {
  return gamedir[0] ? normalize_path(std::string(gamedir) + "\\demo1.dmo") : std::string("demo1.dmo");
}

// The record count stays 0 here, since it is known only when the recording closes. The rules are
// taken from the menu values, the same ones commit_header sets on playback.
demoheaderrec header_of_this_game() {
  demoheaderrec h{};
  h.version = own_version;
  for (int i = 0; i < 4; ++i) h.groupcrcs[i] = groupcrc[i];
  h.volume = static_cast<uint8_t>(curvolume), h.level = static_cast<uint8_t>(curlevel);
  h.skill = static_cast<uint8_t>(curskill), h.gametype = static_cast<uint8_t>(menugametype);
  h.friendlyfire = static_cast<uint8_t>(menufriendlyfire);
  h.players = static_cast<uint16_t>(gameplayers);
  h.monstersoff = static_cast<uint16_t>(menumonstersoff);
  h.respawnmonsters = menurespawnmonsters, h.respawnitems = menurespawnitems;
  h.respawninventory = menurespawninventory, h.playerai = playerai;
  for (int p = 0; p < 16; ++p) std::memcpy(h.names[p].data(), playernames[p].data(), 32);
  h.runmode = RunMode;
  std::snprintf(h.usermap.data(), h.usermap.size(), "%s", usermapname);
  for (int p = 0; p < gameplayers && p < 16; ++p) {
    h.mouseaim[p] = static_cast<uint8_t>(players[p].mouseaim & 255);
    h.weaponorders[p] = playerweaponorder[p];
  }
  return h;
}

// The packing element is one whole tick, gameplayers * 10 bytes, not one record: 40 records of 4
// players go out as 10 elements of 40 bytes. read_next_block has to use the same element size.
void write_block() {
  if (demobuffered > 0 && demofile)
    writepacked(demobuffer.data(), gameplayers * 10, demobuffered / gameplayers, demofile);
  demobuffered = 0;
}

// Writes what is buffered and the record count, and closes the file. Also for a recording whose mode was
// switched off under it (a loaded game), so that no file is left claiming 0 records.
void close_recording_file() {
  if (!demofile) return;
  // The last, partly filled block must go out before the seek, while the file position is still at
  // the end.
  write_block();
  std::fseek(demofile, 0, SEEK_SET);
  uint8_t count[4];
  put32(count, static_cast<uint32_t>(demototal));
  std::fwrite(count, 1, 4, demofile);
  std::fclose(demofile);
  demofile = nullptr;
}

// Which older versions are accepted depends on the data set in use; own_version plays with either.
bool accepted_version(uint8_t version) {
  if (version == own_version) return true;
  const auto& accepted = plays_as_v13() ? v13_versions : later_versions;
  return version == accepted[0] || version == accepted[1] || version == accepted[2];
}

void refuse_version(const std::string& name, uint8_t version) {
  if (plays_as_v13())
    CONSOLE_Log("%s is a demo version %d. We want v. %d, %d, %d or %d (1.3d versions)\n", name.c_str(), version,
                v13_versions[0], v13_versions[1], v13_versions[2], own_version);
  else
    CONSOLE_Log("%s is a demo version %d. We want v. %d, %d, %d, or %d (1.5 Plasma versions)\n", name.c_str(), version,
                later_versions[0], later_versions[1], later_versions[2], own_version);
}

// True when the demo was made with the archives mounted now; otherwise says which ones differ.
bool same_archives(const demoheaderrec& h) {
  for (int i = 0; i < 4; ++i) {
    if (h.groupcrcs[i] == groupcrc[i]) continue;
    // Lists every archive up to the first that differs, so pairs that match are shown as well.
    for (int j = 0; j <= i; ++j)
      CONSOLE_Log("You have GRP #%d:  %s (CRC32=%X)\nthis demo expects %s (CRC32=%X)\n", j, datasetlabel(groupcrc[j]),
                  groupcrc[j], datasetlabel(h.groupcrcs[j]), h.groupcrcs[j]);
    return false;
  }
  return true;
}

void close_playback() {
  if (demohandle != -1) grpclose(demohandle);
  demohandle = -1;
}

// Overwrites the running game's settings, so it is called only once the header has passed every
// check. demobuffered takes the demo's full record count and counts down from there.
void commit_header(const demoheaderrec& h) {
  demobuffered = static_cast<int32_t>(h.records);
  playversion = h.version;
  curvolume = h.volume, curlevel = h.level, curskill = h.skill;
  menugametype = h.gametype, menufriendlyfire = h.friendlyfire;
  gameplayers = h.players;
  menumonstersoff = h.monstersoff;
  menurespawnmonsters = h.respawnmonsters, menurespawnitems = h.respawnitems;
  menurespawninventory = h.respawninventory, playerai = static_cast<uint8_t>(h.playerai);
  for (int p = 0; p < 16; ++p) std::memcpy(playernames[p].data(), h.names[p].data(), 32);
  std::snprintf(usermapname, sizeof usermapname, "%s", h.usermap.data());
  // A demo of a user map points the menu's level and volume at that map's place.
  if (usermapname[0] != '\0') menulevel = user_map_level, menuvolume = 0;
  for (int p = 0; p < gameplayers; ++p) {
    players[p].mouseaim = h.mouseaim[p];
    // Older versions store no weapon order, so the players keep the one already set.
    if (h.version == own_version) playerweaponorder[p] = h.weaponorders[p];
  }
}

// Reads the next block: whole ticks, at most one block's worth. False for a short or damaged block.
bool read_next_block() {
  // The last block may be short: with 100 records left and 4 players, at most 25 ticks are asked
  // for, even if a block could hold more.
  const int32_t ticks = std::min(demobuffered / gameplayers, demo_block_ticks(gameplayers));
  demoblockrecords = ticks * gameplayers;
  democursor = 0;
  return ticks > 0 && grpreadpacked(demobuffer.data(), gameplayers * 10, ticks, demohandle) == 0;
}

void show_title_background() {
  fade_out_to_black(56);
  drawviewborder();
  CONSOLE_ProcessKeys();
  if (!CONSOLE_IsOpen()) runmenus();
  CONSOLE_Draw();
  local_player().viewpalette = viewpalette_id::base;
  presentframe();
  fade_in_from_black();
  demobuffered = 0;
}

void draw_playback_frame() {
  if (!CONSOLE_IsOpen()) handlefunctionkeys();
  smoothratio = clamp_smoothratio(timerclock - gameclock);
  drawplayerview(viewedplayer, smoothratio);
  drawoverlays(smoothratio);
  if (netplayercount > 1 && local_player().mode != 0) processnetpackets();
}

// Chat and menus take turns. While the typing bit is set only the chat runs, and when handlechat
// clears it the player goes back to the menu; otherwise the send-message control can open a chat
// line in a net game, provided the console is closed.
void run_menus_or_chat() {
  playerrec& me = local_player();
  if (me.mode & player_mode::typing) {
    handlechat();
    if (!(me.mode & player_mode::typing)) me.mode = player_mode::menu;
    return;
  }
  CONSOLE_ProcessKeys();
  if (!CONSOLE_IsOpen()) runmenus();
  CONSOLE_Draw();
  if (netplayercount > 1 && !CONSOLE_IsOpen()) {
    deviceinputrec devices{};
    ctl_read_devices(&devices);
    if (ctl_function_active(send_message_function)) {
      // Clears the pending keys and the control, so that the press that opens the line does not
      // carry over into it.
      kbd_pump_and_clear();
      ctl_function_release(send_message_function);
      me.mode = player_mode::typing;
      chattext[0] = '\0';
      inputlength = 0;
    }
  }
}

// How a title pass ended: restart makes runtitleloop run another one, the other two leave the
// loop.
enum class titlepass { restart, demo_ended, game_started };

// One pass opens the next demo, or shows the title background if there is none, then runs frames
// until the demo ends, a game starts or the menu calls for a new pass.
titlepass run_title_pass() {
  bool playing = false;
  const bool menu_was_open = (local_player().mode & player_mode::menu) != 0;
  redrawborder = redrawstatusbar = 1;
  clearscreentiles();
  // Demos play only with a single net player and fewer than two fake players, because playback
  // replaces the player count and the inputs.
  if (netplayercount < 2 && fakeplayers < 2) playing = opendemoplayback(demonumber) == 1;
  if (!playing) {
    // A missing demo after the first ends the series, so the next pass starts again at 1. If
    // number 1 is missing too, the title background is shown instead of restarting for ever.
    if (demonumber > 1) {
      demonumber = 1;
      return titlepass::restart;
    }
    show_title_background();
  } else {
    demomode = demo_mode::playing_back;
    // Moved on before the demo plays, so the next pass takes the following one however this one
    // ends.
    demonumber = demonumber >= 9 ? 1 : demonumber + 1;
    beginlevel(player_mode::demo);
  }
  // The menu opens over the title unless a demo is playing, the menu was closed before, no key was
  // hit and there is no net game.
  if (!(playing && !menu_was_open && !kbd_any_key_hit() && netplayercount <= 1)) {
    FX_StopAll();
    releaseallsounds();
    local_player().mode |= player_mode::menu;
  }
  levelrunning = 0;
  // An empty block makes the first due tick read one from the file.
  democursor = demoblockrecords = 0;
  kbd_pump_and_clear();

  for (;;) {
    clock_advance();
    if (playing && (demobuffered <= 0 || !play_due_ticks())) break;
    if (playing)
      draw_playback_frame();
    else
      drawviewborder();
    const uint8_t mode = local_player().mode;
    // The menu bit together with the level-ended bit abandons this pass and starts another.
    if ((mode & player_mode::menu) && (mode & player_mode::level_ended)) {
      CONSOLE_Log("playback(1) :: goto RECHECK:\n");
      return titlepass::restart;
    }
    run_menus_or_chat();
    drawmessagelines();
    processnetpackets();
    presentframe();
    // Compares the whole mode, not single bits: while the menu bit is still set beside the in-game
    // one, the loop goes on.
    const uint8_t now = local_player().mode;
    if (now == player_mode::leaving || now == player_mode::in_game) {
      if (playing) close_playback();
      playversion = 0;
      return titlepass::game_started;
    }
  }
  close_playback();
  playversion = 0;
  return (local_player().mode & player_mode::menu) ? titlepass::restart : titlepass::demo_ended;
}

}  // namespace

// Catches up with the clock, running as many ticks as are due, possibly none. False means the demo
// is over: less than one tick of records is left, or the next block could not be read.
bool play_due_ticks() {
  while (timerclock >= gameclock + tick_units()) {
    if (demobuffered < gameplayers) return false;
    if (democursor >= demoblockrecords && !read_next_block()) return false;
    // Takes one record per player in list order, the order in which recorddemotick stored them;
    // the two loops must stay alike.
    for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
      // The ring has 256 slots, so the count wraps by its low byte: input 300 goes to slot 44.
      inputring[inputcount[p] & 255][p] = demobuffer[democursor];
      ++inputcount[p];
      ++democursor;
      --demobuffered;
    }
    rungametick();
  }
  return true;
}

// An earlier recording is closed first, since that still needs demobuffered and demototal, which
// are cleared at the end. If the file cannot be created, the recording mode is switched off and
// the game goes on.
void opendemorecording() {
  if (demomode == demo_mode::playing_back) close_playback();
  close_recording_file();
  const std::string path = recorded_demo_path();
  demofile = std::fopen(path.c_str(), "wb");
  if (!demofile) {
    CONSOLE_Log("Could not create %s: the demo is not recorded.\n", path.c_str());
    demomode = menudemomode = 0;
    return;
  }
  const std::vector<uint8_t> header = encode_demo_header(header_of_this_game());
  std::fwrite(header.data(), 1, header.size(), demofile);
  demototal = 0;
  demobuffered = 0;
}

// Switches recording off when the mode asks for it but no file is open, so that mode and file
// agree.
void check_demo_recording() {
  if (demomode != demo_mode::recording || demofile) return;
  CONSOLE_Log("No demo file is open: the demo is not recorded.\n");
  demomode = menudemomode = 0;
}

void recorddemotick() {
  if (!demofile) return;
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    demobuffer[demobuffered++] = tickinputs[p];
    ++demototal;
  }
  // Written as soon as a block's worth of ticks is in, which keeps the blocks the same size
  // read_next_block asks for.
  if (demobuffered >= demo_block_ticks(gameplayers) * gameplayers) write_block();
}

// Does nothing unless the mode is recording; finish_open_recording closes the file whatever the
// mode.
void finishdemorecording() {
  if (demomode != demo_mode::recording) return;
  close_recording_file();
  menudemomode = demomode = demo_mode::none;
}

namespace {

// The world ends a recording through this call.
[[maybe_unused]] const bool recording_end_set = (end_demo_recording.set(finishdemorecording), true);

}  // namespace

void finish_open_recording() {
  close_recording_file();
  if (demomode == demo_mode::recording) menudemomode = demomode = demo_mode::none;
}

// Leaves demomode as it is; only the files are closed.
void closedemofiles() {
  close_recording_file();
  close_playback();
}

void reset_demos() {
  // A recording that an earlier run left open keeps the blocks it wrote; packing the rest would need the cache,
  // which went with that run.
  if (demofile) std::fclose(demofile);
  demofile = nullptr;
  close_playback();
  demofilename.clear();
  demonumber = 1;
  demobuffered = demototal = 0;
  democursor = demoblockrecords = 0;
}

// Returns 1 with the level launched, or 0 with the handle closed and the game's settings
// untouched. Number 3 opens demo3.dmo and 10 opens demox.dmo; a file named in demofilename takes
// the place of number 1.
int32_t opendemoplayback(int32_t number) {
  std::string name = "demo_.dmo";
  name[4] = number == 10 ? 'x' : static_cast<char>('0' + number);
  // Must come before demobuffered is cleared, or the records still in the buffer would not be
  // written.
  close_recording_file();
  demobuffered = 0;
  if (number == 1 && !demofilename.empty()) name = demofilename;
  const int32_t handle = opendatafile(name.c_str(), 0);
  if (handle == -1) return 0;

  std::vector<uint8_t> bytes(max_header_bytes);
  // Cut to what was really read, nothing on a failed read, so that the decoder notices a short
  // file.
  bytes.resize(static_cast<size_t>(std::max(0, grpread(handle, bytes.data(), max_header_bytes))));
  // The version byte follows the four-byte record count.
  const uint8_t version = bytes.size() > 4 ? bytes[4] : 0;
  CONSOLE_Log("%s has version = %d\n", name.c_str(), version);
  if (!accepted_version(version)) {
    refuse_version(name, version);
    grpclose(handle);
    return 0;
  }
  const std::optional<demoheaderrec> header = decode_demo_header(bytes);
  // The signed cast also turns away counts of 2^31 and more, which would come out negative in
  // demobuffered.
  if (!header || static_cast<int32_t>(header->records) <= 0) {
    CONSOLE_Log("%s is damaged or holds no ticks.\n", name.c_str());
    grpclose(handle);
    return 0;
  }
  // Only own_version stores the archives' CRCs, so older demos cannot be compared.
  if (version == own_version && !same_archives(*header)) {
    grpclose(handle);
    return 0;
  }
  // The read above took up to 1474 bytes and may have run into the input blocks, so the position
  // is put back to this header's true end.
  grpseek(handle, demo_header_size(version, header->players), SEEK_SET);
  demohandle = handle;
  democursor = demoblockrecords = 0;
  // Has to come before launchgame, which is given the volume, level and skill set here.
  commit_header(*header);

  episodeended = 0;
  godmode = moneymode = passwalls = mapreveal = 0;
  mapmode = map_mode::none;
  mapscroll = 0;
  pausemode = pause_mode::running;
  launchgame(static_cast<uint8_t>(curvolume), static_cast<uint8_t>(curlevel), static_cast<uint8_t>(curskill));
  return 1;
}

// Returns at once when a level is already running. Otherwise it repeats passes until a demo has
// played out with the menu closed, or a game starts or is left.
titleend runtitleloop() {
  if (levelrunning) return titleend::game_started;
  for (;;) {
    switch (run_title_pass()) {
      case titlepass::restart:
        continue;
      case titlepass::demo_ended:
        return titleend::demo_played;
      case titlepass::game_started:
        return titleend::game_started;
    }
  }
}
