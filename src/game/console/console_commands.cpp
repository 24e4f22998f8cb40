// The console's commands and variables, and the debug overlays drawn before its window. Every handler is
// safe before any subsystem has started: "startup.cfg" runs first of all.
#include <strings.h>
#include <atomic>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/fx.h"
#include "audio/music.h"
#include "base/log.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/hud/messages.h"
#include "game/menus/menus.h"
#include "game/net/local_input.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/data_set_kind.h"
#include "game/script/program_end.h"
#include "game/script/tables.h"
#include "game/sound/music.h"
#include "platform/controls.h"
#include "platform/mouse.h"
#include "transport/player_list.h"
#include "transport/transport.h"

// Keeps a table that pairs a name with a handler and, for a variable, with a pointer to the number
// it shows or sets. CONSOLE_InitCommands fills the table; CONSOLE_Execute walks it and calls the
// matching handler, which fetches its words through CONSOLE_ArgCount and CONSOLE_Arg. Handlers
// answer with log lines, while leaving a network game or changing the level is passed on through
// flags, modes and packets. CONSOLE_DrawOverlays then reads the debug variables set this way.
int32_t transconsole = 1;
int32_t debugjoystick;
int32_t debugsound;

namespace {

// The audio thread reads some variables (the cubic sample fetch) while the console may set them.
void set_variable(int32_t* variable, int32_t value) {
  // Relaxed order is enough, since the reader needs a whole value but no ordering with other data.
  std::atomic_ref<int32_t>(*variable).store(value, std::memory_order_relaxed);
}

std::vector<consolecmdrec> consolecmds;

// The decimal value of an argument as the standard conversion reads it, held to the 32-bit range.
int32_t argument_number(int32_t index) {
  // Text without leading digits reads as 0 and "12abc" as 12; 5000000000 is held to 2147483647.
  const long long value = std::strtoll(CONSOLE_Arg(index), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Without an argument the value is shown, otherwise the first argument is stored with no range
// check. A word such as "off" has no digits and therefore stores 0.
void CONSOLE_VariableCommand(const consolecmdrec& command) {
  if (CONSOLE_ArgCount() == 0) {
    CONSOLE_Log("%s %d\n", command.name, *command.variable);
    return;
  }
  set_variable(command.variable, argument_number(0));
}

// The tick's length is tickrate / ticksperframe clock units; a value that makes it shorter than one is refused.
void tick_variable_command(const consolecmdrec& command) {
  if (CONSOLE_ArgCount() == 0) {
    CONSOLE_Log("%s %d\n", command.name, *command.variable);
    return;
  }
  const int32_t value = argument_number(0);
  // The new value is tested together with the present value of the other variable, since the two
  // commands share this handler.
  const int32_t rate = command.variable == &tickrate ? value : tickrate;
  const int32_t per_frame = command.variable == &ticksperframe ? value : ticksperframe;
  // Both are checked before the division, so a zero divisor is never reached. With a tickrate of
  // 120, a ticksperframe of 120 passes with the quotient 1, while 121 gives 0 and is dropped
  // without a message.
  if (rate < 1 || per_frame < 1 || rate / per_frame < 1) return;
  *command.variable = value;
}

// In a running network game the leave travels as input and the game tick carries it out. Unlike the menu's
// leave it starts no deadline and plays no sound; but asked again while the first request still waits (a
// machine has gone silent, so the tick that would carry it out never comes), it gives up waiting as the menu's
// does once its deadline has passed.
void quit_command(const consolecmdrec&) {
  if (netplayercount < 2) endprogram(" ");
  // Outside a running game no game tick would carry out the request, so the others are told at
  // once and the program ends here.
  if (!(local_player().mode & player_mode::in_game)) {
    net_send_goodbye();
    endprogram(" ");
  }
  if (quitrequested == 1 && quitdeadline < timerclock) endprogram("Timed out.");
  quitrequested = 1;
  // Closes the console without the steps of the toggle key; a network game has no console pause to
  // lift.
  CONSOLE_SetOpen(0);
}

void clear_command(const consolecmdrec&) { CONSOLE_FreeOutput(); }

void name_command(const consolecmdrec&) {
  // A name with a blank in it arrives as two arguments, so it too only shows the present name.
  if (CONSOLE_ArgCount() != 1) {
    CONSOLE_Log("Current name: %s\n", playernames[myconnectindex].data());
    return;
  }
  std::string name = CONSOLE_Arg(0);
  if (name.size() > 10) {
    CONSOLE_Log("User name must be 10 characters or less\n");
    return;
  }
  // Typed lines are in upper case already, but those of "startup.cfg" keep their case.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::snprintf(playernames[myconnectindex].data(), playernames[myconnectindex].size(), "%s", name.c_str());
  if (netplayercount < 2) return;
  uint8_t name_packet[16] = {packet::name, datasetkind};
  std::memcpy(name_packet + 2, name.c_str(), name.size() + 1);
  // Two leading bytes, the name and its terminator: "BOB" makes 6 bytes, and the longest name of
  // 10 makes 13, within the packet's 16.
  send_to_others(name_packet, static_cast<int32_t>(name.size()) + 3);
}

void level_command(const consolecmdrec&) {
  if (CONSOLE_ArgCount() != 2) {
    CONSOLE_Log("Syntax: '\\level <episode> <level>'\n");
    return;
  }
  // Numbers are typed from 1 and kept from 0, so "level 1 3" gives episode 0 and level 2.
  const int32_t episode = argument_number(0) - 1;
  const int32_t level = argument_number(1) - 1;
  if (level < 0 || episode < 0 || episode > 3) return;
  // The first episode takes levels 1 to 8 as typed, the other three 1 to 11.
  if ((episode == 0 && level > 7) || level > 10) {
    CONSOLE_Log("Invalid level selection\n");
    return;
  }
  // Only the first player of a network game may change the level for everybody.
  if (netplayercount > 1 && myconnectindex != playerlisthead) return;
  curvolume = menuvolume = episode;
  curlevel = menulevel = level;
  if (netplayercount > 1) {
    // The receiver tells these bytes apart by position alone, so their order and number must agree
    // with the code that reads them.
    const uint8_t packet[11] = {5,
                                static_cast<uint8_t>(menulevel),
                                static_cast<uint8_t>(menuvolume),
                                static_cast<uint8_t>(menuskill),
                                static_cast<uint8_t>(menumonstersoff),
                                static_cast<uint8_t>(menurespawnmonsters),
                                static_cast<uint8_t>(menurespawnitems),
                                static_cast<uint8_t>(menurespawninventory),
                                static_cast<uint8_t>(menugametype),
                                static_cast<uint8_t>(menumarkers),
                                static_cast<uint8_t>(menufriendlyfire)};
    // The walk starts at the list's head, which the check above has shown to be this machine. It
    // thus sends the packet to itself as well, and returns without asking for a restart of its
    // own.
    for (int32_t p = playerlisthead; p >= 0; p = playerlistnext[p]) net_send(p, packet, sizeof packet);
    return;
  }
  local_player().mode |= player_mode::restart;
}

void playmusic_command(const consolecmdrec&) {
  if (CONSOLE_ArgCount() < 1) return;
  // The old song is stopped before it is known whether the named one can be played.
  MUSIC_Stop();
  startsong(CONSOLE_Arg(0));
}

// The song of the moment starts again, so that a changed device or reverb takes effect.
void restart_music() {
  MUSIC_Stop();
  start_current_song();
}

void maxmidireverb_command(const consolecmdrec&) {
  // The value may have been set elsewhere, so it is brought to 0 or 1 first; both the display and
  // the comparison below then deal with those two alone.
  if (MaxMidiReverb < 0) MaxMidiReverb = 0;
  if (MaxMidiReverb > 1) MaxMidiReverb = 1;
  if (CONSOLE_ArgCount() == 0) {
    CONSOLE_Log("MaxMidiReverb %d\n", MaxMidiReverb);
    return;
  }
  const int32_t value = argument_number(0);
  if (value != 0 && value != 1) {
    CONSOLE_Log("Invalid value, the possible choices are:\n");
    CONSOLE_Log("1 = enabled (default) or 0 = disabled\n");
    return;
  }
  // An unchanged value leaves the song playing instead of starting it over.
  if (value == MaxMidiReverb) return;
  // Stored before the restart, which is what brings it into effect.
  MaxMidiReverb = value;
  CONSOLE_Log("Restarting MIDI music playback ...\n");
  restart_music();
  CONSOLE_Log(value ? "Restarted with maximum Reverb level\n" : "Restarted with normal Reverb level\n");
}

// Caps the count at ten, so that the listing and the range check in selectmididevice reach no name
// past index 9.
int32_t names_kept() { return mididevicecount < 10 ? mididevicecount : 10; }

void listmididevices_command(const consolecmdrec&) {
  if (names_kept() == 0) {
    CONSOLE_Log("Could not find any MIDI device available\n");
    return;
  }
  CONSOLE_Log("Available MIDI devices found:\n");
  for (int32_t i = 0; i < names_kept(); ++i) CONSOLE_Log("Device %d: %s\n", i, mididevicenames[i].c_str());
}

void selectmididevice_command(const consolecmdrec&) {
  if (CONSOLE_ArgCount() == 0) {
    CONSOLE_Log("Syntax: '\\selectmididevice <device ID>'\n");
    return;
  }
  // Without a device even -1 is turned down, because this check comes before the range check.
  if (names_kept() == 0) {
    CONSOLE_Log("Could not find any MIDI device available\n");
    return;
  }
  const int32_t device = argument_number(0);
  // With three names kept, -1 to 2 are accepted.
  if (device < -1 || device > names_kept() - 1) {
    CONSOLE_Log("The selected MIDI device is out of range\n");
    CONSOLE_Log("The valid range is from '-1' to '%d'\n", names_kept() - 1);
    CONSOLE_Log("You can use the '\\listmididevices' cmd or\n");
    CONSOLE_Log("to use the device selected in Windows,\n");
    CONSOLE_Log("type the '\\selectmididevice -1' command\n");
    return;
  }
  if (device == MusicDevice) return;
  MusicDevice = device;
  CONSOLE_Log("Restarting MIDI music playback ...\n");
  restart_music();
  // -1 is no index into the names, so it needs a message of its own.
  if (device == -1)
    CONSOLE_Log("Using MIDI device selected in Windows\n");
  else
    CONSOLE_Log("Using: %s\n", mididevicenames[device].c_str());
}

void help_command(const consolecmdrec&) {
  if (CONSOLE_ArgCount() != 1) {
    CONSOLE_Log("Syntax: '\\help <command>'\n");
    return;
  }
  for (const consolecmdrec& entry : consolecmds) {
    // The same comparison as in CONSOLE_Execute, so the help shown belongs to the entry that would
    // run. An unknown name prints nothing.
    if (strcasecmp(entry.name, CONSOLE_Arg(0)) != 0) continue;
    CONSOLE_Log("%s\n", entry.help);
    return;
  }
}

void cmdlist_command(const consolecmdrec&) {
  CONSOLE_Log("Console commands list:\n");
  for (const consolecmdrec& entry : consolecmds) CONSOLE_Log("\\%s\n", entry.name);
}

void variable(const char* name, const char* help, int32_t* value, int32_t initial,
              consolehandler handler = CONSOLE_VariableCommand) {
  // Registering also assigns the initial value, so whatever the variable held before is lost.
  set_variable(value, initial);
  CONSOLE_AddCommand(name, help, value, handler);
}

}  // namespace

void CONSOLE_AddCommand(const char* name, const char* help, int32_t* value, consolehandler handler) {
  // CONSOLE_Execute calls the handler without a check, so an entry without one must not get into
  // the table.
  if (!handler) return;
  consolecmdrec entry{};
  // Names and help texts longer than 63 characters are cut to fit, with the terminator kept.
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  std::snprintf(entry.help, sizeof entry.help, "%s", help);
  entry.variable = value;
  entry.handler = handler;
  consolecmds.push_back(entry);
}

void CONSOLE_InitCommands() {
  // A second start in the same process would otherwise list every command twice.
  consolecmds.clear();
  variable("enablecubic", "Turn on/off Cubic Interpolation for VOCs", &enablecubic, 0);
  variable("transconsole", "Toggle the transparency of the console", &transconsole, 1);
  variable("debugjoystick", "Display info on the active joystick", &debugjoystick, 0);
  FX_ResetCounts();
  variable("debugsound", "Display info on the active sounds", &debugsound, 0);
  variable("debugfileaccess", "Display info on file access", &debugfileaccess, 0);
  // These two pass their own present value as the initial one, so registering them leaves the tick
  // as it was.
  variable("tickrate", "Change the tick rate", &tickrate, tickrate, tick_variable_command);
  variable("ticksperframe", "Change the ticks per frame", &ticksperframe, ticksperframe, tick_variable_command);
  CONSOLE_AddCommand("quit", "Quit game", nullptr, quit_command);
  CONSOLE_AddCommand("clear", "Clear the console", nullptr, clear_command);
  CONSOLE_AddCommand("name", "Change player name", nullptr, name_command);
  CONSOLE_AddCommand("level", "Change level: '\\level <episode> <level>'", nullptr, level_command);
  CONSOLE_AddCommand("playmusic", "Play a music file", nullptr, playmusic_command);
  CONSOLE_AddCommand("maxmidireverb", "Set MIDI music Reverb level to the max", nullptr, maxmidireverb_command);
  CONSOLE_AddCommand("listmididevices", "Display list of available MIDI devices", nullptr, listmididevices_command);
  CONSOLE_AddCommand("selectmididevice", "Select MIDI device to use for playback", nullptr, selectmididevice_command);
  CONSOLE_AddCommand("help", "Display command description", nullptr, help_command);
  CONSOLE_AddCommand("cmdlist", "Display list of all available commands", nullptr, cmdlist_command);
}

// Null outside the table. The pointer leads into the vector, so adding a command may leave it
// dangling; it is meant for use at once.
const consolecmdrec* CONSOLE_CommandAt(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(consolecmds.size()) ? &consolecmds[index] : nullptr;
}

int32_t CONSOLE_CommandCount() { return static_cast<int32_t>(consolecmds.size()); }

void CONSOLE_DrawOverlays() {
  char text[64];
  if (debugjoystick) {
    drawsmalltext(2, 2, "Debug Joystick", 17, tile_flag::on_screen_top_left);
    for (int32_t axis = 0; axis < 6; ++axis) {
      std::snprintf(text, sizeof text, "Joystick Axis%d: Raw: %d  Used:%d", axis, joy_axis_raw(axis),
                    ctl_joy_axis_used(axis));
      drawsmalltext(2, 12 + 8 * axis, text, 23, tile_flag::on_screen_top_left);
    }
    for (int32_t button = 0; button < 32; ++button) {
      std::snprintf(text, sizeof text, "Button%d: %d", button, joy_button_down(button));
      // Two columns of 16: buttons 0 to 15 run from 60 to 180, and from button 16 on the offset of
      // -68 starts the second column at 60 again, since 8 * 16 - 68 = 60.
      if (button < 16)
        drawsmalltext(2, 60 + 8 * button, text, 23, tile_flag::on_screen_top_left);
      else
        drawsmalltext(55, 8 * button - 68, text, 23, tile_flag::on_screen_top_left);
    }
    for (int32_t hat = 0; hat < 6; ++hat) {
      std::snprintf(text, sizeof text, "Hat%d: %d", hat, joy_hat_bits(hat));
      drawsmalltext(110, 60 + 8 * hat, text, 23, tile_flag::on_screen_top_left);
    }
  }
  if (debugsound) {
    drawsmalltext(2, 2, "Debug Sound", 17, tile_flag::on_screen_top_left);
    // Fetched once, so that the three numbers shown come from the same call.
    const fxcountsrec counts = FX_Counts();
    std::snprintf(text, sizeof text, "Active sounds: %d", counts.active_sounds);
    drawsmalltext(2, 10, text, 23, tile_flag::on_screen_top_left);
    std::snprintf(text, sizeof text, "Allocate Calls: %d", counts.allocate_calls);
    drawsmalltext(2, 18, text, 23, tile_flag::on_screen_top_left);
    std::snprintf(text, sizeof text, "Deallocate Calls: %d", counts.deallocate_calls);
    drawsmalltext(2, 26, text, 23, tile_flag::on_screen_top_left);
  }
}
