// The command line: read once at start-up into a record of the settings it chooses, then applied.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What an argument says or does at its place among the others: a line for the log, the auto-aim question,
// an archive to mount, a script file to check.
struct commandlinestep {
  enum kind { log, ask_autoaim, mount, script } what;
  std::string text;
};

// Everything the command line may set. `current_command_line_settings` fills it from the game's values,
// the parser changes what the arguments ask for, and `apply_command_line` writes it back.
struct commandlinesettings {
  int32_t curvolume, menuvolume, curlevel, menulevel, curskill, menuskill;
  int32_t gametype, menugametype;
  int32_t respawnmonsters, respawnitems, respawninventory, markers;
  int32_t menurespawnmonsters, menurespawnitems, menurespawninventory, menumarkers;
  int32_t menumonstersoff, menudemomode;
  uint8_t autostart;
  int32_t fakeplayers, gameplayers;
  uint8_t playerai, networkmode, sendfewerfactor, stunmode, showpositionreadout, heapreport, lowsoundmode;
  uint8_t nosound, nomusic;
  bool ask_autoaim;  // "/disableautoaim": the user is asked at apply time
  bool fewer_timeouts;
  std::string gamedir;
  std::string scriptfilename;
  bool script_given;
  std::string demofilename;
  std::array<int32_t, 12> weaponorder;
  std::vector<std::string> groupfiles;  // archives to mount, in argument order
  std::vector<commandlinestep> steps;   // in argument order
};

enum class commandlineoutcome {
  run,       // go on with the start-up
  help,      // "?": the help, then an ordinary end
  bad,       // an unknown or malformed option: the help, then a failed end
  obsolete,  // "/j": its message, then a failed end
};

commandlinesettings current_command_line_settings();
commandlineoutcome parse_command_line(const std::vector<std::string>& arguments, commandlinesettings& settings);
void apply_command_line(const commandlinesettings& settings);

// The whole of it: log, parse, apply, and the exits for help and refusals.
void parsecommandline(int argc, char** argv);
void printcommandlinehelp(const char* program);

// Values that only the command line sets.
extern uint8_t autostart;
// What the program starts with, in `autostart`: the title, the level chosen, or the saved game whose slot
// is added to `saved_game`.
namespace start_with {
inline constexpr uint8_t title = 0;
inline constexpr uint8_t chosen_level = 1;
inline constexpr uint8_t saved_game = 2;
}  // namespace start_with
extern int32_t fakeplayers;
extern uint8_t heapreport, nosound, nomusic;
// Puts them back to their start values, for a program started again in the same process.
void reset_command_line_values();

extern std::string scriptfilename;  // the actor script, "GAME.CON" unless /x names another
inline constexpr const char* start_script = "GAME.CON";
