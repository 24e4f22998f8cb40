// The command line: "/" options for the first game, "-" switches, and the help.
#include "game/shell/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/fatal.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/util.h"
#include "engine/files/group_files.h"
#include "game/config/config.h"
#include "game/hud/overlay_state.h"
#include "game/net/net_game.h"
#include "game/players/bots.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/weapon_choice.h"
#include "game/shell/demos.h"
#include "game/sound/sound_layer.h"
#include "os/console.h"
#include "transport/transport.h"
#include "transport/udp.h"

std::string scriptfilename = start_script;

uint8_t autostart;
int32_t fakeplayers;
uint8_t heapreport, nosound, nomusic;

namespace {

// The lengths are compared first, so the loop never runs past the end of b. The casts matter
// because tolower is undefined for negative characters.
bool equals_nocase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Looks at the last part of the path only, so a dot in a folder name does not pass for an
// extension.
bool leaf_has_dot(const std::string& path) { return path_leaf(normalize_path(path)).find('.') != std::string::npos; }

// Without a game folder the name is used as given, relative to the current folder.
std::string in_game_folder(const std::string& gamefolder, const std::string& name) {
  return gamefolder.empty() ? name : gamefolder + "\\" + name;
}

// The value after an option letter as the runtime reads a decimal number: an optional sign, then digits;
// no digits read as 0.
int32_t number_of(const std::string& value) { return static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)); }

// Tells a real number from a missing one, which number_of cannot, as it gives 0 for both. "3",
// "+3" and "-3" pass; an empty value and "x3" do not.
bool has_digit_start(const std::string& value) {
  size_t i = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
  return i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]));
}

// Sets the running values together with their menu copies, so that the menus agree with the game
// being played. Fake players count as game players from here on.
void set_fake_multiplayer(commandlinesettings& s, int32_t players) {
  s.fakeplayers = players;
  s.gameplayers = players;
  s.gametype = s.menugametype = game_type::deathmatch;
  s.markers = s.menumarkers = 1;
  s.respawnmonsters = s.menurespawnmonsters = 1;
  s.respawnitems = s.menurespawnitems = 1;
  s.respawninventory = s.menurespawninventory = 1;
}

// "ns" turns the sound off, "nm" the music; any other is refused.
bool turn_off_sound_or_music(const std::string& value, commandlinesettings& s) {
  // Only the first letter counts, in either case, so "nsound" works like "ns". An empty value
  // gives 0 and is refused.
  const int first = value.empty() ? 0 : std::tolower(static_cast<unsigned char>(value[0]));
  if (first == 's') {
    s.nosound = 2;
    s.steps.push_back({commandlinestep::log, "Sound off.\n"});
    return true;
  }
  if (first == 'm') {
    s.nomusic = 1;
    s.steps.push_back({commandlinestep::log, "Music off.\n"});
    return true;
  }
  return false;
}

// 1 respawns the monsters, 2 the items, 3 the inventory, and any other number all three.
void set_respawn(int32_t n, commandlinesettings& s) {
  // Changes the menu copies only. The option without a number reads as 0 and so turns on all
  // three.
  if (n == 1)
    s.menurespawnmonsters = 1;
  else if (n == 2)
    s.menurespawnitems = 1;
  else if (n == 3)
    s.menurespawninventory = 1;
  else
    s.menurespawnmonsters = s.menurespawnitems = s.menurespawninventory = 1;
  s.steps.push_back({commandlinestep::log, "Respawn on.\n"});
}

// Up to ten digits, the favourite weapon first; the places past them hold 2, and the tenth 1. Nothing after
// the letter keeps the default order; anything but digits is refused.
bool set_weapon_order(const std::string& value, commandlinesettings& s) {
  if (value.empty()) {
    s.steps.push_back({commandlinestep::log, "Using default weapon orders.\n"});
    return true;
  }
  if (value.size() > 10) return false;
  for (char c : value)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // For example, "342" gives 3, 4, 2, then six times 2, and 1 at the end. Digits are not checked
  // for repeats.
  for (size_t i = 0; i < 10; ++i) s.weaponorder[i] = i < value.size() ? value[i] - '0' : (i == 9 ? 1 : 2);
  s.steps.push_back({commandlinestep::log, "Using favorite weapon order(s).\n"});
  return true;
}

// One "/" option: its letter and the text after it. Returns false for an unknown or malformed option.
bool parse_slash_option(char letter, const std::string& value, commandlinesettings& s, commandlineoutcome& outcome) {
  // A digit loads that saved game.
  if (std::isdigit(static_cast<unsigned char>(letter))) {
    // The digit is added to the first saved-game value, so "/3" becomes saved_game + 3. Whatever
    // follows the digit is ignored.
    s.autostart = static_cast<uint8_t>(start_with::saved_game + letter - '0');
    return true;
  }
  // Read for every option, though only some use it; an option without a number sees 0.
  const int32_t n = number_of(value);
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'a':
      s.playerai = 1;
      s.steps.push_back({commandlinestep::log, "Other player AI.\n"});
      return true;
    case 'c': {
      // Numbers 1 to 3 become 0 to 2 and all others 0, so the index into the names below always
      // fits.
      s.menugametype = (n >= 1 && n <= 3) ? n - 1 : 0;
      constexpr const char* names[] = {"Viravavir (spawn).\n", "Cooperative play.\n", "Viravavir (no spawn).\n"};
      s.steps.push_back({commandlinestep::log, names[s.menugametype]});
      return true;
    }
    case 'd':
      // The extension is added only when the file name has none of its own.
      s.demofilename = leaf_has_dot(value) ? value : value + ".dmo";
      s.steps.push_back({commandlinestep::log, "Play demo " + s.demofilename + ".\n"});
      return true;
    case 'f':
      // Any other number is accepted but changes nothing, so it does not bring up the help.
      if (n == 1 || n == 2 || n == 4) s.sendfewerfactor = static_cast<uint8_t>(n);
      // Only noted here; apply_command_line passes it on to the network layer.
      if (n == 4) s.fewer_timeouts = true;
      return true;
    case 'g':
      if (value.empty()) return true;
      // Uses the game folder known so far, so "-game_dir" must stand before "/g" to have an effect
      // on it. The same holds for "/x". The file is mounted later, when the steps run.
      s.groupfiles.push_back(in_game_folder(s.gamedir, leaf_has_dot(value) ? value : value + ".grp"));
      s.steps.push_back({commandlinestep::mount, s.groupfiles.back()});
      return true;
    case 'i':
      // An unknown mode keeps the present one, and the log line shows the mode actually in force.
      if (n == network_mode_master_slave || n == network_mode_peer_to_peer) s.networkmode = static_cast<uint8_t>(n);
      s.steps.push_back({commandlinestep::log, "Network Mode " + std::to_string(s.networkmode) + "\n"});
      return true;
    case 'j':
      // Returning true with another outcome means the option itself was understood; the changed
      // outcome is what stops the parsing.
      outcome = commandlineoutcome::obsolete;
      return true;
    case 'l':
      // A level below 1 indexes before the level tables.
      if (!has_digit_start(value) || n < 1) return false;
      s.autostart = start_with::chosen_level;
      // Levels count from 0 inside and wrap after 11: "/l1" gives 0, "/l11" gives 10 and "/l12"
      // gives 0 again.
      s.curlevel = s.menulevel = (n - 1) % 11;
      return true;
    case 'm':
      // A value that starts with "a" is accepted and leaves the monsters on.
      if (!value.empty() && std::tolower(static_cast<unsigned char>(value[0])) == 'a') return true;
      s.menumonstersoff = 1;
      // Also sets the skill to 0, so a "/s" after it on the line still decides the skill.
      s.curskill = s.menuskill = 0;
      s.steps.push_back({commandlinestep::log, "Monsters off.\n"});
      return true;
    case 'n':
      return turn_off_sound_or_music(value, s);
    case 'q': {
      // Without a number there is one player. The remainder keeps the count at 16 or below: 16
      // stays 16, 18 becomes 1, and 17 becomes 0 and is refused.
      const int32_t players = value.empty() ? 1 : n % 17;
      if (players <= 0) return false;
      set_fake_multiplayer(s, players);
      s.steps.push_back({commandlinestep::log, "Fake multiplayer mode.\n"});
      return true;
    }
    case 'r':
      s.menudemomode = 1;
      s.steps.push_back({commandlinestep::log, "Demo record mode on.\n"});
      return true;
    case 's':
      if (n < 0) return false;
      // The remainder keeps the skill between 0 and 4, so "/s5" gives 0.
      s.curskill = s.menuskill = n % 5;
      // This skill brings the monsters back by itself, so both the running value and the menu's
      // are set.
      if (s.curskill == skill::respawning) s.respawnmonsters = s.menurespawnmonsters = 1;
      return true;
    case 't':
      set_respawn(n, s);
      return true;
    case 'u':
      return set_weapon_order(value, s);
    case 'v':
      if (!has_digit_start(value) || n < 1 || n > 4) return false;
      // Like "/l", this starts a chosen level. Each of the two sets only its own number, so they
      // can be given together in either order.
      s.autostart = start_with::chosen_level;
      s.curvolume = s.menuvolume = n - 1;
      return true;
    case 'w':
      s.showpositionreadout = 1;
      return true;
    case 'x':
      if (value.empty()) return true;
      s.scriptfilename = in_game_folder(s.gamedir, value);
      // Only the name is stored now; whether the file exists is found out when the script step
      // runs.
      s.script_given = true;
      s.steps.push_back({commandlinestep::script, s.scriptfilename});
      return true;
    case 'z':
      s.heapreport = 1;
      return true;
    case '?':
      // The help names "/?" beside "?".
      outcome = commandlineoutcome::help;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Puts back the values that the command line alone decides. Calling it after apply_command_line
// would undo the options.
void reset_command_line_values() {
  autostart = start_with::title;
  fakeplayers = 0;
  showpositionreadout = heapreport = nosound = nomusic = 0;
}

// Parsing begins from the live values, so an option that is not given leaves its setting alone. A
// field added to the settings must be copied here and in apply_command_line, or applying would
// overwrite the live value with an empty one.
commandlinesettings current_command_line_settings() {
  commandlinesettings s{};
  s.curvolume = curvolume, s.menuvolume = menuvolume, s.curlevel = curlevel, s.menulevel = menulevel;
  s.curskill = curskill, s.menuskill = menuskill, s.gametype = gametype, s.menugametype = menugametype;
  s.respawnmonsters = respawnmonsters, s.respawnitems = respawnitems, s.respawninventory = respawninventory;
  s.markers = markers, s.menurespawnmonsters = menurespawnmonsters, s.menurespawnitems = menurespawnitems;
  s.menurespawninventory = menurespawninventory, s.menumarkers = menumarkers;
  s.menumonstersoff = menumonstersoff, s.menudemomode = menudemomode, s.autostart = autostart;
  s.fakeplayers = fakeplayers, s.gameplayers = gameplayers, s.playerai = playerai;
  s.networkmode = networkmode, s.sendfewerfactor = sendfewerfactor, s.stunmode = stunmode;
  s.showpositionreadout = showpositionreadout, s.heapreport = heapreport, s.lowsoundmode = lowsoundmode;
  s.nosound = nosound, s.nomusic = nomusic;
  s.gamedir = gamedir;
  s.scriptfilename = scriptfilename;
  s.demofilename = demofilename;
  s.weaponorder = weaponorder;
  return s;
}

// Writes only to s and touches no global state. What must be shown, mounted or asked is queued in
// s.steps in the order of the arguments and carried out later by run_step.
commandlineoutcome parse_command_line(const std::vector<std::string>& arguments, commandlinesettings& s) {
  // The defaults of every run.
  s.menurespawnitems = s.menurespawnmonsters = s.menurespawninventory = 0;
  s.autostart = start_with::title;
  s.curskill = s.menuskill = 2;
  s.fakeplayers = 0;

  commandlineoutcome outcome = commandlineoutcome::run;
  // An outcome other than run ends the loop, so arguments after a help or obsolete option are not
  // looked at.
  for (size_t i = 0; i < arguments.size() && outcome == commandlineoutcome::run; ++i) {
    const std::string& arg = arguments[i];
    const bool has_next = i + 1 < arguments.size();
    // The whole words must be tested before the single letters. Otherwise "/disableautoaim" would
    // be taken as "/d" with a demo named "isableautoaim", and "-net" would pass as an unknown
    // switch.
    if (equals_nocase(arg, "-net")) {
      if (!has_next) return commandlineoutcome::bad;
      // Skips the word after "-net", so that it is not read as an option here.
      ++i;
      s.markers = s.menumarkers = 1;
    } else if (equals_nocase(arg, "-game_dir")) {
      if (!has_next) return commandlineoutcome::bad;
      s.gamedir = arguments[++i];
    } else if (equals_nocase(arg, "-stun")) {
      s.stunmode = 1;
    } else if (equals_nocase(arg, "/disableautoaim")) {
      s.ask_autoaim = true;
      s.steps.push_back({commandlinestep::ask_autoaim, ""});
    } else if (equals_nocase(arg, "-map") || equals_nocase(arg, "-name")) {
      // Their words belong to the configuration reader; an absolute path there is no option.
      if (has_next) ++i;
    } else if (arg.size() >= 1 && arg[0] == '-') {
      // Unknown "-" switches are ignored without complaint, unlike unknown "/" options. Words with
      // no mark in front are passed over as well.
      if (arg.size() >= 2 && arg[1] == '8') s.lowsoundmode = 1;
    } else if (!arg.empty() && arg[0] == '?') {
      return commandlineoutcome::help;
    } else if (!arg.empty() && arg[0] == '/') {
      // A lone "/" is refused by the length test, which also makes arg[1] and substr(2) valid.
      if (arg.size() < 2 || !parse_slash_option(arg[1], arg.substr(2), s, outcome)) return commandlineoutcome::bad;
    }
  }
  return outcome;
}

// Copies the parsed settings into the global values. It is the counterpart of
// current_command_line_settings, and the two lists of fields must match.
void apply_command_line(const commandlinesettings& s) {
  // These three are set the same way at every start, whatever the arguments say.
  Messages = 1;
  godmode = 0;
  moneymode = 0;
  curvolume = s.curvolume, menuvolume = s.menuvolume, curlevel = s.curlevel, menulevel = s.menulevel;
  curskill = s.curskill, menuskill = s.menuskill, gametype = s.gametype, menugametype = s.menugametype;
  respawnmonsters = s.respawnmonsters, respawnitems = s.respawnitems, respawninventory = s.respawninventory;
  markers = s.markers, menurespawnmonsters = s.menurespawnmonsters, menurespawnitems = s.menurespawnitems;
  menurespawninventory = s.menurespawninventory, menumarkers = s.menumarkers;
  menumonstersoff = s.menumonstersoff, menudemomode = s.menudemomode, autostart = s.autostart;
  fakeplayers = s.fakeplayers, gameplayers = s.gameplayers, playerai = s.playerai;
  networkmode = s.networkmode, sendfewerfactor = s.sendfewerfactor, stunmode = s.stunmode;
  showpositionreadout = s.showpositionreadout, heapreport = s.heapreport, lowsoundmode = s.lowsoundmode;
  nosound = s.nosound, nomusic = s.nomusic;
  // gamedir is a fixed array. parsecommandline has already refused a name that does not fit, so
  // nothing is cut off here.
  std::snprintf(gamedir, sizeof gamedir, "%s", s.gamedir.c_str());
  scriptfilename = s.scriptfilename;
  demofilename = s.demofilename;
  weaponorder = s.weaponorder;
  if (s.fewer_timeouts) net_set_timeouts_stub(0x3FFFFFFF, 0x3FFFFFFF);
}

void printcommandlinehelp(const char* program) {
  static constexpr const char* lines[] = {
      " ?, /?         This help message",
      " /l##          Level (1-11)",
      " /v#           Volume (1-4)",
      " /s#           Skill (1-4)",
      " /r            Record demo",
      " /dFILE        Start to play demo FILE",
      " /m            No monsters",
      " /ns           No sound",
      " /nm           No music",
      " /t#           Respawn, 1 = Monsters, 2 = Items, 3 = Inventory, x = All",
      " /c#           MP mode, 1 = ViraVavir(spawn), 2 = Coop, 3 = Viravavir(no spawn)",
      " /q#           Fake multiplayer (2-8 players)",
      " /a            Use player AI (fake multiplayer only)",
      " /i#           Network mode (1/0) (multiplayer only) (default == 1)",
      " /f#           Send fewer packets (1, 2, 4) (multiplayer only)",
      " /gFILE, /g... Use multiple group files (must be last on command line)",
      " /xFILE        Compile FILE (default GAME.CON)",
      " /u#########   User's favorite weapon order (default: 3425689071)",
      " /#            Load and run a game (slot 0-9)",
      " /z            Skip memory check",
      " -map FILE     Use a map FILE",
      " -name NAME    Foward NAME",
      " -net          Net mode game",
  };
  std::printf("Command line help.  %s [/flags...]\n", program);
  for (const char* line : lines) std::printf("%s\n", line);
  std::printf("\n");
}

namespace {

// Waits for a key, so the start-up stands still until the question is answered.
void ask_about_autoaim() {
  CONSOLE_Log(
      "\nThe Host used the /disableautoaim option to turn your Weapon AutoAim OFF\nPlaying without AutoAim is "
      "usually extremely difficult and can make boring\ngames ruining Brax's playability. Brax3D was not "
      "designed to play with\nAutoAim OFF like in modern FPS.\n\nDo you authorize the HOST to turn your "
      "AutoAim OFF (Y/N)? ");
  // The end of input refuses. The key reader has echoed the key; the blank and the line end follow it.
  const int key = os_read_accepted_key("yn");
  std::printf(" \n");
  // Yes is 1 and every other result 2, so an answer is never 0.
  autoaimoffanswer = key == 'y' ? 1 : 2;
}

// What the arguments say and do, in their order, as each is met.
void run_step(const commandlinestep& step) {
  switch (step.what) {
    case commandlinestep::log:
      CONSOLE_Log("%s", step.text.c_str());
      break;
    case commandlinestep::ask_autoaim:
      ask_about_autoaim();
      break;
    case commandlinestep::mount:
      // A group file that cannot be mounted is only reported, and the start goes on without it.
      if (grpmount(step.text.c_str()) == -1) CONSOLE_Log("Could not find group file %s.\n", step.text.c_str());
      break;
    case commandlinestep::script:
      // A missing script, in contrast, ends the program: the user asked for this very file, and
      // going on would mean running a different game. The failure mark is set before the exit so
      // that the exit can report it.
      if (!FileAccessible(step.text.c_str())) {
        mark_exit_as_failure();
        FatalExit(0, "Could not find con file '%s'.\n", step.text.c_str());
      }
      CONSOLE_Log("Using con file: '%s'\n", step.text.c_str());
      break;
  }
}

}  // namespace

// The arguments are logged, parsed into a copy of the settings, their steps run, and only then is
// the copy applied.
void parsecommandline(int argc, char** argv) {
  // Drops the program name. With an argc of 0 both ends are the same and the list is empty.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string logged = "Commands: ";
  for (const std::string& arg : arguments) logged += arg + " ";
  CONSOLE_Log("%s\n", logged.c_str());

  commandlinesettings settings = current_command_line_settings();
  const commandlineoutcome outcome = parse_command_line(arguments, settings);
  // Checked before any step runs, so a name that is too long stops the start before anything is
  // mounted or asked. The name must be shorter than the array to leave room for the terminator.
  if (outcome == commandlineoutcome::run && settings.gamedir.size() >= sizeof gamedir) {
    mark_exit_as_failure();
    FatalExit(0, "The game folder name is too long (%d characters at most).\n", static_cast<int>(sizeof gamedir - 1));
  }
  // The arguments before one that ends the start-up have had their say.
  for (const commandlinestep& step : settings.steps) run_step(step);
  switch (outcome) {
    case commandlineoutcome::run:
      break;
    case commandlineoutcome::bad:
      // A bad argument prints the same help as a request for it, and differs only in being marked
      // as a failure.
      mark_exit_as_failure();
      [[fallthrough]];
    case commandlineoutcome::help:
      printcommandlinehelp(argc > 0 ? argv[0] : "brax3d");
      FatalExit(0, "%s", "");
    case commandlineoutcome::obsolete:
      mark_exit_as_failure();
      FatalExit(0,
                "This port has a auto adaptive version system. All versions supported, simply change your "
                "brax3d.grp\n");
  }
  // Reached only with the outcome run, since the other outcomes end the program above.
  apply_command_line(settings);
}
