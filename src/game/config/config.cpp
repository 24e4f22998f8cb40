// The configuration file: every setting read at start-up into the globals of the subsystems that use it,
// the bindings handed to the control layer, and the settings written back at an orderly exit. Values that
// no part of the game can use fall back to their defaults when read; the file is only created when it is
// missing, and is saved under a temporary name first.
#include "game/config/config.h"
#include "game/content/weapons.h"

#include <crypt.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "audio/fx.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/util.h"
#include "engine/files/group_files.h"
#include "engine/files/packed.h"
#include "engine/render/screen.h"
#include "game/config/scriplib.h"
#include "game/hud/hud_layout.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/weapon_choice.h"
#include "game/saves/savegame.h"
#include "game/view/player_view.h"
#include "os/clock.h"
#include "os/files.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Relative until CONFIG_ChooseSetupFile picks a path. CONFIG_ReadSetup loads from this name and
// CONFIG_WriteSetup saves to it, so changing it between the two makes the settings land in a
// different file.
char setupfilename[512] = "brax3d.cfg";
// Set to 1 as the last step of CONFIG_ReadSetup and back to 0 by CONFIG_WriteSetup. It keeps an
// exit that comes before the settings were read from writing anything.
int32_t setupread;
int32_t Executions;

namespace {

// The script shared by the read and write helpers below, -1 when none is loaded. It stays loaded
// from CONFIG_ReadSetup until CONFIG_WriteSetup releases it, because the settings are written into
// the same script before it is saved.
int32_t setuphandle = -1;
// Clear text entered in the file by hand also ends up here when read, and stays until
// CONFIG_WriteSetup hashes it. CONFIG_PasswordMatches therefore handles both forms.
char Password[128];  // a salted hash, or empty
bool mouse_bindings_read = false;

constexpr const char* default_macros[10] = {
    "Stay out of my sights.",      "That was a warm-up.",  "Nice try. Again?",           "The arena remembers you.",
    "Keep running, it suits you.", "I saw that coming.",   "Another one for the tally.", "You call that cover?",
    "Regroup and try harder.",     "Good game. Once more?"};

// The default favourite order, best first: when a weapon runs dry the next one held with ammunition is taken.
constexpr int32_t default_weapon_choice[10] = {
    weapon::order_digit(weapon::scattergun),  weapon::order_digit(weapon::nailer),
    weapon::order_digit(weapon::howler),      weapon::order_digit(weapon::shard_cannon),
    weapon::order_digit(weapon::twin_howler), weapon::order_digit(weapon::bomb),
    weapon::order_digit(weapon::arc_lance),   weapon::order_digit(weapon::pistol),
    weapon::order_digit(weapon::wall_mine),   weapon::order_digit(weapon::kick)};
// Pins three digits the file format depends on: scattergun is stored as 3, arc_lance as 0 and kick
// as 1. If order_digit ever gives these weapons other digits, the build stops instead of the
// defaults quietly naming different weapons.
static_assert(default_weapon_choice[0] == 3 && default_weapon_choice[6] == 0 && default_weapon_choice[9] == 1);

// Keys are held by name and turned into codes in CONFIG_ReadKeyBindings; an empty name means no
// key. A row belongs to the game function with the same index, so rows must not be reordered on
// their own.
struct keydefrec {
  const char* function;
  const char* key1;
  const char* key2;
};

// The built-in bindings, in game-function order.
constexpr keydefrec default_keys[game_function_count] = {{"Move_Forward", "Up", "Kpad8"},
                                                         {"Move_Backward", "Down", "Kpad2"},
                                                         {"Turn_Left", "Left", "Kpad4"},
                                                         {"Turn_Right", "Right", "KPad6"},
                                                         {"Strafe", "LAlt", "RAlt"},
                                                         {"Fire", "LCtrl", "RCtrl"},
                                                         {"Open", "Space", ""},
                                                         {"Run", "LShift", "RShift"},
                                                         {"AutoRun", "CapLck", ""},
                                                         {"Jump", "A", "/"},
                                                         {"Crouch", "Z", ""},
                                                         {"Look_Up", "PgUp", "Kpad9"},
                                                         {"Look_Down", "PgDn", "Kpad3"},
                                                         {"Look_Left", "Insert", "Kpad0"},
                                                         {"Look_Right", "Delete", "Kpad."},
                                                         {"Strafe_Left", ",", ""},
                                                         {"Strafe_Right", ".", ""},
                                                         {"Aim_Up", "Home", "KPad7"},
                                                         {"Aim_Down", "End", "Kpad1"},
                                                         {"Weapon_1", "1", ""},
                                                         {"Weapon_2", "2", ""},
                                                         {"Weapon_3", "3", ""},
                                                         {"Weapon_4", "4", ""},
                                                         {"Weapon_5", "5", ""},
                                                         {"Weapon_6", "6", ""},
                                                         {"Weapon_7", "7", ""},
                                                         {"Weapon_8", "8", ""},
                                                         {"Weapon_9", "9", ""},
                                                         {"Weapon_10", "0", ""},
                                                         {"Inventory", "Enter", "KpdEnt"},
                                                         {"Inventory_Left", "[", ""},
                                                         {"Inventory_Right", "]", ""},
                                                         {"Holo_Brax", "H", ""},
                                                         {"Jetpack", "J", ""},
                                                         {"NightVision", "N", ""},
                                                         {"MedKit", "M", ""},
                                                         {"TurnAround", "BakSpc", ""},
                                                         {"SendMessage", "T", ""},
                                                         {"Map", "Tab", ""},
                                                         {"Shrink_Screen", "-", "Kpad-"},
                                                         {"Enlarge_Screen", "=", "Kpad+"},
                                                         {"Center_View", "KPad5", ""},
                                                         {"Holster_Weapon", "ScrLck", ""},
                                                         {"Show_Opponents_Weapon", "W", ""},
                                                         {"Map_Follow_Mode", "F", ""},
                                                         {"See_Coop_View", "K", ""},
                                                         {"Mouse_Aiming", "U", ""},
                                                         {"Toggle_Crosshair", "I", ""},
                                                         {"Steroids", "R", ""},
                                                         {"Quick_Kick", "C", ""},
                                                         {"Next_Weapon", "'", ""},
                                                         {"Previous_Weapon", ";", ""},
                                                         {"Hide_Weapon", "S", ""},
                                                         {"Auto_Aim", "V", ""},
                                                         {"Console", "`", ""}};

// A number from the file, when it is there and of the right type and `usable` accepts it.
template <typename Usable>
void read_number(const char* section, const char* key, int32_t& value, Usable usable) {
  // Reading into a copy keeps a refused number away from the variable. With NumVoices at its
  // default of 32 and 300 in the file, `read` becomes 300, the check for 1 to 256 fails and 32
  // stays.
  int32_t read = value;
  SCRIPLIB_ReadNumber(setuphandle, section, key, &read);
  if (usable(read)) value = read;
}
void read_number(const char* section, const char* key, int32_t& value) {
  read_number(section, key, value, [](int32_t) { return true; });
}

// Callers fill `out` first, with the default or with an empty string, and count on finding that
// text again when the key is missing.
void read_string(const char* section, const char* key, char* out, size_t capacity) {
  SCRIPLIB_ReadString(setuphandle, section, key, out, static_cast<int32_t>(capacity));
}

void write_number(const char* section, const char* key, int32_t value) {
  SCRIPLIB_WriteNumber(setuphandle, section, key, value, 0, 0);
}

// A clear password may begin with '$' too: only a setting the hashing library knows counts as a hash.
bool looks_hashed(const char* text) { return text[0] == '$' && crypt_checksalt(text) == CRYPT_SALT_OK; }

// The null prefix selects the library's preferred method and the null random bytes make it gather
// its own, so hashing the same password twice gives different texts. An empty result means
// failure.
std::string hash_password(const char* typed) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt, sizeof salt)) return {};
  // The work area has to be zeroed before its first use. The result of crypt_rn points into it, so
  // it must be copied into a string before this function returns.
  crypt_data work{};
  const char* hashed = crypt_rn(typed, salt, &work, sizeof work);
  // Failure can show as a null pointer or as a text starting with '*', which is no valid hash;
  // both become the empty string.
  return hashed && hashed[0] != '*' ? hashed : std::string{};
}

// An index that stands for no function, such as -1, is written as empty text rather than passing a
// null pointer to the script library.
const char* function_name_or_empty(int32_t function) {
  const char* name = CONFIG_GameFunctionName(function);
  return name ? name : "";
}

// The first player record's mouse aiming as read; the record takes it once the file is read.
int32_t game_mouse_aiming;

// Whether a setting is read with the others, and whether it is written back this time.
using condition = bool (*)();
// A row without a condition counts as yes, see `applies`, so a row that opts out needs a function
// that says no.
bool never() { return false; }
// The command line's weapon order, when it gave one, stands; decided once before the file is read.
bool weapon_order_given = false;
bool no_weapon_order_given() { return !weapon_order_given; }
// The mouse entries are written only from tables that were read: the joystick readers leave them alone.
bool mouse_tables_read() { return mouse_bindings_read; }
// While the lock is set, AutoAim is still read but its row is passed over on writing, so the value
// in force is not stored.
bool autoaim_not_locked() { return !autoaimoffanswer; }

// One setting of the file: its place, the variable that holds it with its default, and how it is read and
// written. A number that `usable` refuses keeps the default. `stored` and `stored_name` give the value written
// when it is not the variable's; a setting read by another reader (the mouse bindings) has `reads` never.
struct setting {
  const char* section;
  // Owned by the row, since many keys are built by `numbered` and would otherwise point into a
  // temporary. The section is a plain pointer to one of the constants below.
  std::string key;
  // Points at the live global, so the table holds no values itself. A row has this or `text`, or
  // neither; a row with neither must have `stored` or `stored_name`, or write_setting would follow
  // a null pointer.
  int32_t* number = nullptr;
  int32_t fallback = 0;
  bool (*usable)(int32_t) = nullptr;
  char* text = nullptr;
  size_t capacity = 0;
  // Only the pointer is kept, so the default text must outlive the table, as string literals do.
  const char* fallback_text = nullptr;
  int32_t (*stored)() = nullptr;
  const char* (*stored_name)(int32_t index) = nullptr;
  // Handed to `stored_name`, which is a plain function pointer and cannot capture the button or
  // axis it stands for.
  int32_t index = 0;
  // Governs both the loading of the default and the reading. A row that is not read therefore
  // keeps whatever its variable already holds.
  condition reads = nullptr;
  condition writes = nullptr;
  bool keeps = false;  // read before everything else: a missing key keeps that value
};

setting number(const char* section, const char* key, int32_t& value, int32_t fallback,
               bool (*usable)(int32_t) = nullptr) {
  return {.section = section, .key = key, .number = &value, .fallback = fallback, .usable = usable};
}

setting text(const char* section, std::string key, char* value, size_t capacity, const char* fallback) {
  return {.section = section, .key = std::move(key), .text = value, .capacity = capacity, .fallback_text = fallback};
}

// Takes the row by value so that it can wrap a builder call. The setting still gets its default
// and its value from the file; it is just passed over by CONFIG_WriteSetup.
setting read_only(setting row) {
  row.writes = never;
  return row;
}

// Patterns with a single %d ignore `b`. For example "MouseDigitalAxes%d_%d" with 1 and 0 gives
// "MouseDigitalAxes1_0". Keys are cut at 47 characters, so a longer pattern needs a larger buffer.
std::string numbered(const char* pattern, int32_t a, int32_t b = 0) {
  char key[48];
  std::snprintf(key, sizeof key, pattern, a, b);
  return key;
}

bool positive(int32_t v) { return v > 0; }
// "AutoAim": 1 bullets only, 2 all weapons.
bool autoaim_kind(int32_t v) { return v == 1 || v == 2; }
// "FXDevice": 13 is no sound, anything else the one device there is.
bool fx_device_absent(int32_t v) { return v == no_sound_device; }

constexpr const char* screen = "Screen Setup";
constexpr const char* sound = "Sound Setup";
constexpr const char* misc = "Misc";
constexpr const char* controls = "Controls";
constexpr const char* comm = "Comm Setup";

void add_screen_setup(std::vector<setting>& rows) {
  rows.push_back(number(screen, "Shadows", Shadows, 1));
  rows.push_back(text(screen, "Password", Password, sizeof Password, ""));
  rows.push_back(number(screen, "Detail", Detail, 1));
  rows.push_back(number(screen, "Tilt", Tilt, 1));
  rows.push_back(number(screen, "Messages", Messages, 1));
  rows.push_back(number(screen, "Out", Out, 0));
  setting fps = number(screen, "ShowFPS", ShowFPS, 0);
  // Only the lowest bit belongs in the file, matching the mask applied after reading: a live value
  // of 3 is stored as 1 and 2 as 0.
  fps.stored = [] { return ShowFPS & 1; };
  rows.push_back(fps);
  // Before a video mode is set there is no mode to store: the requested one stays.
  setting width = number(screen, "ScreenWidth", ScreenWidth, 640, positive);
  width.stored = [] { return screenwidth > 0 ? screenwidth : ScreenWidth; };
  rows.push_back(width);
  setting height = number(screen, "ScreenHeight", ScreenHeight, 480, positive);
  height.stored = [] { return screenheight > 0 ? screenheight : ScreenHeight; };
  rows.push_back(height);
  setting fullscreen = number(screen, "Fullscreen", Fullscreen, 1);
  // CONFIG_ReadFullscreen may already have set this variable. Loading the default here would
  // overwrite it whenever the key is missing, so the 1 above is not applied by load_default.
  fullscreen.keeps = true;
  rows.push_back(fullscreen);
}

void add_sound_setup(std::vector<setting>& rows) {
  rows.push_back(number(sound, "FXVolume", FXVolume, 256));
  rows.push_back(number(sound, "MusicVolume", MusicVolume, 256));
  rows.push_back(number(sound, "MaxMidiReverb", MaxMidiReverb, 1));
  // The check accepts just the no-sound number: 13 in the file is taken over, while 3 is refused
  // and leaves the default of 8.
  rows.push_back(number(sound, "FXDevice", FXDevice, 8, fx_device_absent));
  rows.push_back(number(sound, "MusicDevice", MusicDevice, -1));
  rows.push_back(number(sound, "SoundToggle", SoundToggle, 1));
  rows.push_back(number(sound, "VoiceToggle", VoiceToggle, 1));
  rows.push_back(number(sound, "AmbienceToggle", AmbienceToggle, 1));
  rows.push_back(number(sound, "OpponentSoundToggle", OpponentSoundToggle, 1));
  rows.push_back(number(sound, "MusicToggle", MusicToggle, 1));
  rows.push_back(number(sound, "NumVoices", NumVoices, 32, [](int32_t v) { return v >= 1 && v <= 256; }));
  rows.push_back(number(sound, "NumChannels", NumChannels, 2, [](int32_t v) { return v == 1 || v == 2; }));
  rows.push_back(number(sound, "NumBits", NumBits, 16, [](int32_t v) { return v == 8 || v == 16; }));
  rows.push_back(number(sound, "MixRate", MixRate, 44100, [](int32_t v) { return v >= 8000 && v <= 96000; }));
  rows.push_back(read_only(number(sound, "MidiPort", MidiPort, 0)));
  rows.push_back(read_only(number(sound, "BlasterAddress", blastersetup.address, 0)));
  rows.push_back(read_only(number(sound, "BlasterType", blastersetup.type, 0)));
  rows.push_back(read_only(number(sound, "BlasterInterrupt", blastersetup.interrupt, 0)));
  rows.push_back(read_only(number(sound, "BlasterDma8", blastersetup.dma8, 0)));
  rows.push_back(read_only(number(sound, "BlasterDma16", blastersetup.dma16, 0)));
  rows.push_back(read_only(number(sound, "BlasterEmu", blastersetup.emulation, 0)));
  rows.push_back(number(sound, "ReverseStereo", ReverseStereo, 0));
}

void add_screen_sizes(std::vector<setting>& rows) {
  rows.push_back(number(screen, "ScreenSize", ScreenSize, 8));
  rows.push_back(number(screen, "ExtScreenSize", ExtScreenSize, 0));
  rows.push_back(number(screen, "ScreenGamma", ScreenGamma, 16));
  rows.push_back(number(screen, "ResolutionControl", ResolutionControl, 0, [](int32_t v) { return v >= 0 && v <= 2; }));
  rows.push_back(number(screen, "HUDBackground", HUDBackground, 1));
  rows.push_back(number(screen, "FragBarLayout", FragBarLayout, 0));
  const std::pair<const char*, int32_t*> sizes[] = {
      {"StatusBarWidth", &StatusBarWidth}, {"StatusBarHeight", &StatusBarHeight},
      {"CrosshairWidth", &CrosshairWidth}, {"CrosshairHeight", &CrosshairHeight},
      {"FragBarWidth", &FragBarWidth},     {"FragBarHeight", &FragBarHeight},
      {"MessagesWidth", &MessagesWidth},   {"MessagesHeight", &MessagesHeight},
      {"MenuWidth", &MenuWidth},           {"MenuHeight", &MenuHeight}};
  // The default comes from the key's own name: "MenuWidth" contains "Width" and gets 640,
  // "MenuHeight" does not and gets 480. A new entry has to follow that naming. Zero and negative
  // sizes are refused.
  for (const auto& [key, value] : sizes)
    rows.push_back(number(screen, key, *value, std::strstr(key, "Width") ? 640 : 480, positive));
}

void add_misc(std::vector<setting>& rows) {
  rows.push_back(number(misc, "Executions", Executions, 0));
  rows.push_back(number(misc, "RunMode", RunMode, 1));
  rows.push_back(number(misc, "Crosshairs", Crosshairs, 1));
  rows.push_back(number(misc, "ShowCinematics", ShowCinematics, 1));
  rows.push_back(number(misc, "HideWeapon", HideWeapon, 0));
  rows.push_back(number(misc, "ShowWeapon", ShowWeapon, 0));
  rows.push_back(number(misc, "WeaponAutoSwitch", WeaponAutoSwitch, 0));
  // A 0 in the file is refused as well, so it leaves the default of 2 rather than turning the aim
  // off.
  setting autoaim = number(misc, "AutoAim", AutoAim, 2, autoaim_kind);
  autoaim.writes = autoaim_not_locked;
  rows.push_back(autoaim);
  rows.push_back(read_only(number(misc, "MedKitWhenHurt", MedKitWhenHurt, 0)));
}

void add_controls(std::vector<setting>& rows) {
  rows.push_back(number(controls, "MouseAimingFlipped", MouseAimingFlipped, 0));
  rows.push_back(number(controls, "MouseAiming", MouseAiming, 0));
  setting aiming = number(controls, "GameMouseAiming", game_mouse_aiming, 0);
  // Reading goes through game_mouse_aiming, but the value can change in play inside the player
  // record. Writing takes it from there, so the variable need not be kept up to date.
  aiming.stored = [] { return local_player().mouseaim; };
  rows.push_back(aiming);
  rows.push_back(number(controls, "AimingFlag", AimingFlag, 0));
  // These rows exist for their place in the written file. The reading is done by
  // CONFIG_ReadMouseBindings, and without it the rows are not written, so the entries for the
  // mouse are not replaced by another controller's table.
  for (int32_t button = 0; button < mouse_button_count; ++button)
    rows.push_back({.section = controls,
                    .key = numbered("MouseButton%d", button),
                    .stored_name = [](int32_t b) { return function_name_or_empty(ctl_mouse_button_fn[b]); },
                    .index = button,
                    .reads = never,
                    .writes = mouse_tables_read});
  // Axis and direction are packed into the one index a row carries: axis 1, direction 0 gives 2,
  // and the lambda unpacks it as 2 >> 1 = 1 and 2 & 1 = 0.
  for (int32_t axis = 0; axis < 2; ++axis)
    for (int32_t direction = 0; direction < 2; ++direction)
      rows.push_back(
          {.section = controls,
           .key = numbered("MouseDigitalAxes%d_%d", axis, direction),
           .stored_name = [](int32_t i) { return function_name_or_empty(ctl_axis_direction_fn[i >> 1][i & 1]); },
           .index = axis * 2 + direction,
           .reads = never,
           .writes = mouse_tables_read});
}

// What follows the key definitions.
void add_tail(std::vector<setting>& rows) {
  // Each place is checked by itself: a refused number in place 6 leaves that place's default, the
  // arc_lance digit 0, and the other places are unaffected. Nothing here stops two places from
  // naming the same weapon.
  for (int32_t i = 0; i < 10; ++i) {
    setting choice =
        number(misc, "", weaponorder[i], default_weapon_choice[i], [](int32_t v) { return weapon::valid(v); });
    choice.key = numbered("WeaponChoice%d", i);
    // Holds back the default as well as the file's value. The row has no write condition, so an
    // order given on the command line is stored at exit.
    choice.reads = no_weapon_order_given;
    rows.push_back(choice);
  }
  // With neither `number` nor `text` set, write_setting reaches `stored` and asks the control
  // layer for the current value.
  rows.push_back({.section = controls,
                  .key = "MouseSensitivity_X_Tallow",
                  .stored = ctl_mouse_sens_x,
                  .reads = never,
                  .writes = mouse_tables_read});
  rows.push_back({.section = controls,
                  .key = "MouseSensitivity_Y_Tallow",
                  .stored = ctl_mouse_sens_y,
                  .reads = never,
                  .writes = mouse_tables_read});
  rows.push_back(number(controls, "ControllerType", ControllerType, controller::mouse));
  rows.push_back(text(comm, "PlayerName", PlayerName, sizeof PlayerName, "XBRAX"));
  rows.push_back(text(comm, "RTSName", RTSName, sizeof RTSName, "BRAX.RTS"));
  for (int32_t i = 0; i < 10; ++i)
    rows.push_back(
        text(comm, numbered("ChatMacro#%d", i), chatmacros[i].data(), chatmacros[i].size(), default_macros[i]));
}

// Every setting of the file but the key definitions, in the order they are written; the key definitions are
// written where `key_definitions_at` says.
struct settingstable {
  std::vector<setting> rows;
  // The index of the first row after the key definitions. CONFIG_WriteSetup compares it with the
  // index of the row at hand, so at least one row must follow or the definitions would not be
  // written.
  size_t key_definitions_at;
};

// Built on the first call and shared by reading and writing, which keeps both on the same keys and
// the same order. Since rows point at the globals, the table stays valid as the values change.
const settingstable& settings() {
  static const settingstable table = [] {
    settingstable t;
    add_screen_setup(t.rows);
    add_sound_setup(t.rows);
    add_screen_sizes(t.rows);
    add_misc(t.rows);
    add_controls(t.rows);
    // Must stand between add_controls and add_tail: taken earlier or later, it would move the key
    // definitions to another place in the written file.
    t.key_definitions_at = t.rows.size();
    add_tail(t.rows);
    return t;
  }();
  return table;
}

bool applies(condition c) { return !c || c(); }

// Runs for the rows before the file is read, so that a missing key or a refused number finds the
// default in place. A default text longer than its buffer is cut and still terminated.
void load_default(const setting& row) {
  if (row.keeps) return;
  if (row.number) *row.number = row.fallback;
  if (row.text) std::snprintf(row.text, row.capacity, "%s", row.fallback_text);
}

void read_setting(const setting& row) {
  if (row.number) {
    // A null `usable` must not reach the first overload, which calls it without a test; the second
    // one accepts any number.
    if (row.usable)
      read_number(row.section, row.key.c_str(), *row.number, row.usable);
    else
      read_number(row.section, row.key.c_str(), *row.number);
  }
  if (row.text) read_string(row.section, row.key.c_str(), row.text, row.capacity);
}

// The order of the tests is the order of precedence: a name from `stored_name`, then the row's
// text, then the number from `stored`, and the variable itself last.
void write_setting(const setting& row) {
  const char* key = row.key.c_str();
  if (row.stored_name) {
    SCRIPLIB_WriteString(setuphandle, row.section, key, row.stored_name(row.index));
  } else if (row.text) {
    SCRIPLIB_WriteString(setuphandle, row.section, key, row.text);
  } else {
    write_number(row.section, key, row.stored ? row.stored() : *row.number);
  }
}

// "-name" and "-map" from the command line; a switch without a value is ignored.
void read_command_line() {
  // Argument 0 is the program, and the loop stops one short of the end because a switch needs a
  // value after it. With three arguments just i = 1 is looked at. When a switch is repeated, the
  // later value wins.
  const int32_t count = program_argument_count();
  for (int32_t i = 1; i + 1 < count; ++i) {
    const char* argument = program_argument(i);
    const char* value = program_argument(i + 1);
    if (strcasecmp(argument, "-name") == 0) {
      std::snprintf(PlayerName, sizeof PlayerName, "%s", value);
    } else if (strcasecmp(argument, "-map") == 0) {
      usermapname[0] = 0;
      // The dot is looked for in the last part of the path, so a dot in a folder name does not
      // count: "maps.d/arena" becomes "maps.d/arena.map", while "arena.map" stays as it is.
      const bool has_dot = std::strchr(path_leaf(value).c_str(), '.') != nullptr;
      std::snprintf(usermapname, sizeof usermapname, "%s%s", value, has_dot ? "" : ".map");
      CONSOLE_Log("Using level: '%s'.\n", usermapname);
    }
  }
}

// The text of a "Controls" entry, "" when it is missing.
std::string controls_entry(const std::string& key) {
  // Starts empty so that a missing key gives "", which the name lookups turn into -1.
  char text[64] = "";
  read_string(controls, key.c_str(), text, sizeof text);
  return text;
}

// The game function a "Controls" entry names; -1 when it names none.
int32_t function_entry(const std::string& key) { return CONFIG_GameFunctionByName(controls_entry(key).c_str()); }

float scale_entry(const std::string& key) {
  float scale = 0;
  SCRIPLIB_ReadFloat(setuphandle, controls, key.c_str(), &scale);
  return scale;
}

// Unlike the joystick readers, this passes -1 on for a button or axis whose entry is missing or
// names no function, instead of skipping it.
void CONFIG_ReadMouseBindings() {
  for (int32_t button = 0; button < 7; ++button) {
    ctl_assign_mouse_button(function_entry(numbered("MouseButton%d", button)), button, 0);
    ctl_assign_mouse_button(function_entry(numbered("MouseButtonClicked%d", button)), button, 1);
  }
  for (int32_t axis = 0; axis < 2; ++axis)
    for (int32_t direction = 0; direction < 2; ++direction)
      ctl_assign_axis_direction(axis, function_entry(numbered("MouseDigitalAxes%d_%d", axis, direction)), direction);
  for (int32_t axis = 0; axis < 2; ++axis) {
    ctl_assign_mouse_analog_axis(
        axis, CONFIG_AnalogFunctionByName(controls_entry(numbered("MouseAnalogAxes%d", axis)).c_str()));
    ctl_mouse_analog_scale_set(axis, scale_entry(numbered("MouseAnalogScale%d", axis)));
  }
  // Both sensitivities must lie within 0 to 64. A missing entry, or one out of range such as 100,
  // gives 4 for x and 8 for y.
  int32_t x = 4, y = 8;
  read_number(controls, "MouseSensitivity_X_Tallow", x);
  read_number(controls, "MouseSensitivity_Y_Tallow", y);
  ctl_mouse_sens_x_set(x >= 0 && x <= 64 ? x : 4);
  ctl_mouse_sens_y_set(y >= 0 && y <= 64 ? y : 8);
  // From here on the mouse rows count as read and CONFIG_WriteSetup may write them back.
  mouse_bindings_read = true;
}

// Joystick and gamepad buttons bound by name, and their double-click entries, which the control layer
// ignores; a name that is no game function changes nothing.
void read_buttons(bool as_mouse) {
  // For each button the plain entry comes first and the double-click entry second; `clicked` picks
  // the key and is also passed on to the control layer.
  for (int32_t button = 0; button < 32; ++button) {
    for (int32_t clicked = 0; clicked < 2; ++clicked) {
      const int32_t function =
          function_entry(numbered(clicked ? "JoystickButtonClicked%d" : "JoystickButton%d", button));
      if (function < 0) continue;
      // A gamepad's buttons go into the mouse button table. That is why the gamepad path leaves
      // mouse_bindings_read false: otherwise its functions would be written out under the
      // MouseButton keys.
      if (as_mouse)
        ctl_assign_mouse_button(function, button, clicked);
      else
        ctl_assign_joy_button(function, button, clicked);
    }
  }
}

// The digital directions of `axes` axes from entries named by `pattern`; a name that is no game function
// changes nothing.
void read_digital_axes(const char* pattern, int32_t axes, void (*assign)(int32_t, int32_t, int32_t)) {
  // `assign` takes the axis, then the function, then the direction, an order the compiler cannot
  // check since all three are plain numbers.
  for (int32_t axis = 0; axis < axes; ++axis)
    for (int32_t direction = 0; direction < 2; ++direction)
      if (const int32_t function = function_entry(numbered(pattern, axis, direction)); function >= 0)
        assign(axis, function, direction);
}

// A missing "JoystickPort" leaves the port as it was.
void read_joystick_port() { read_number(controls, "JoystickPort", ctl_joystick_port); }

// Buttons, digital axes and hats keep their earlier binding when an entry names no function. The
// analog axes do not: a missing entry there assigns -1, a scale of 0 and a dead zone of 0.
void CONFIG_ReadJoystickBindings() {
  read_buttons(false);
  for (int32_t axis = 0; axis < 6; ++axis) {
    ctl_assign_joy_axis(axis,
                        CONFIG_AnalogFunctionByName(controls_entry(numbered("JoystickAnalogAxes%d", axis)).c_str()));
    ctl_joy_scale_set(axis, scale_entry(numbered("JoystickAnalogScale%d", axis)));
    int32_t deadzone = 0;
    read_number(controls, numbered("JoystickAnalogDeadzone%d", axis).c_str(), deadzone);
    ctl_joy_deadzone_set(axis, deadzone);
  }
  read_digital_axes("JoystickDigitalAxes%d_%d", 6, ctl_assign_joy_axis_direction);
  for (int32_t hat = 0; hat < 6; ++hat)
    for (int32_t direction = 0; direction < 8; ++direction)
      if (const int32_t function = function_entry(numbered("JoystickHat%d_%d", hat, direction)); function >= 0)
        ctl_assign_joy_hat(function, hat, direction);
  read_joystick_port();
  read_number(controls, "EnableRudder", ctl_rudder_enabled);
}

void CONFIG_ReadGamepadBindings() {
  read_buttons(true);
  read_digital_axes("GamePadDigitalAxes%d_%d", 2, ctl_assign_axis_direction);
  read_joystick_port();
}

void read_controller_bindings() {
  // Cleared first because the file may be read again with another controller type; a flag left
  // from an earlier mouse would let this run write the mouse rows.
  mouse_bindings_read = false;
  switch (ControllerType) {
    case controller::joystick:
    case controller::axes_joystick:
    case controller::axes_joystick_2:
      ctl_joystick_enabled = 1;
      CONFIG_ReadJoystickBindings();
      break;
    case controller::gamepad:
      CONFIG_ReadGamepadBindings();
      break;
    // Reads both sets, so the flag is set as well and the mouse rows are written back at exit.
    case controller::joystick_and_mouse:
      ctl_joystick_enabled = 1;
      CONFIG_ReadJoystickBindings();
      CONFIG_ReadMouseBindings();
      break;
    // ControllerType is read without a check, so a number that matches no case is treated as a
    // mouse.
    default:
      CONFIG_ReadMouseBindings();
      break;
  }
}

// The inverse of CONFIG_KeyText: a key name, or "0x" and hexadecimal digits for a key without one.
// Text that is neither gives 0, no key. "0x3A" gives 58, while "0x80" is 128 and refused.
uint8_t key_code(const char* text) {
  if (!text[0]) return 0;
  if (const int32_t code = kbd_code_from_name(text)) return static_cast<uint8_t>(code);
  // The third character must be a digit itself, because strtol would also accept a space or a sign
  // there. For a bare "0x" it is the terminator, which fails the test too.
  if (std::strncmp(text, "0x", 2) != 0 || !std::isxdigit(static_cast<unsigned char>(text[2]))) return 0;
  char* end = nullptr;
  const long code = std::strtol(text + 2, &end, 16);
  // `end` must have reached the terminator, so "0x1G" is refused rather than read as 1. An
  // overflowing number comes back as the largest long and fails the upper bound.
  return *end == '\0' && code > 0 && code < 128 ? static_cast<uint8_t>(code) : 0;
}

// Functions without keys are written too, as a pair of empty texts. On the next read that pair
// replaces the built-in keys, so a key the player removed stays removed.
void write_key_definitions() {
  for (int32_t function = 0; function < game_function_count; ++function) {
    const keyassignrec& keys = ctl_key_assignments[function];
    SCRIPLIB_WriteStringPair(setuphandle, "KeyDefinitions", function_names[function], CONFIG_KeyText(keys.key1).c_str(),
                             CONFIG_KeyText(keys.key2).c_str());
  }
}

}  // namespace

// Code 0 is no key and gives empty text. A code without a name is written as two hexadecimal
// digits, 58 as "0x3A", which key_code can read back.
std::string CONFIG_KeyText(uint8_t code) {
  if (code == 0) return {};
  if (const char* name = kbd_code_name(code)) return name;
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

// Compares without regard to case, so hand-edited names such as "move_forward" are still found.
// Callers take a negative result as no function.
int32_t CONFIG_GameFunctionByName(const char* name) {
  for (int32_t f = 0; f < game_function_count; ++f)
    if (strcasecmp(name, function_names[f]) == 0) return f;
  return -1;
}

const char* CONFIG_GameFunctionName(int32_t function) {
  return function >= 0 && function < game_function_count ? function_names[function] : nullptr;
}

// The results are numbers for the control layer and not consecutive, so they must not be treated
// as positions in a list. Missing and unknown names both give -1.
int32_t CONFIG_AnalogFunctionByName(const char* name) {
  if (strcasecmp(name, "analog_turning") == 0) return 0;
  if (strcasecmp(name, "analog_strafing") == 0) return 1;
  if (strcasecmp(name, "analog_lookingupanddown") == 0) return 2;
  if (strcasecmp(name, "analog_moving") == 0) return 5;
  return -1;
}

// Has to run before CONFIG_ReadSetup, which loads whatever name is left here. The main file is the
// fallback when no game folder is set or the folder has no accessible configuration.
void CONFIG_ChooseSetupFile() {
  if (gamedir[0]) {
    const std::string in_folder = path_join(gamedir, "brax3d.cfg");
    if (FileAccessible(in_folder.c_str())) {
      std::snprintf(setupfilename, sizeof setupfilename, "%s", in_folder.c_str());
    } else {
      CONSOLE_Log("Config file: %s does not exist, using main config.\n", in_folder.c_str());
      std::snprintf(setupfilename, sizeof setupfilename, "brax3d.cfg");
    }
  } else {
    std::snprintf(setupfilename, sizeof setupfilename, "brax3d.cfg");
  }
  CONSOLE_Log("Using Setup file: '%s'\n", setupfilename);
  os_sleep_ms(750);
}

// Uses a script of its own and releases it at once, so it neither depends on setuphandle nor keeps
// one of the library's few handles. When the file cannot be loaded, Fullscreen keeps its value.
void CONFIG_ReadFullscreen() {
  const std::string path = gamedir[0] ? path_join(gamedir, "brax3d.cfg") : std::string("brax3d.cfg");
  const int32_t handle = SCRIPLIB_LoadFile(path.c_str());
  if (handle == -1) return;
  SCRIPLIB_ReadNumber(handle, screen, "Fullscreen", &Fullscreen);
  SCRIPLIB_Release(handle);
}

// The built-in keys go in first and the file's entries over them, so a function the file does not
// list keeps its defaults. Needs setuphandle loaded.
void CONFIG_ReadKeyBindings() {
  ctl_bindings_reset_stub();
  for (int32_t f = 0; f < game_function_count; ++f) {
    const keydefrec& row = default_keys[f];
    const int32_t key1 = row.key1[0] ? kbd_code_from_name(row.key1) : 0;
    const int32_t key2 = row.key2[0] ? kbd_code_from_name(row.key2) : 0;
    ctl_assign_keys(f, static_cast<uint8_t>(key1), static_cast<uint8_t>(key2));
  }
  const int32_t count = SCRIPLIB_CountEntries(setuphandle, "KeyDefinitions");
  for (int32_t i = 0; i < count; ++i) {
    const char* name = SCRIPLIB_EntryName(setuphandle, "KeyDefinitions", i);
    const int32_t function = name ? CONFIG_GameFunctionByName(name) : -1;
    // Entries for functions the game does not know are skipped. For a known one both keys are
    // replaced together, so an entry with a single key also clears the second default.
    if (function < 0) continue;
    char key1[64] = "", key2[64] = "";
    // One size is passed for both buffers, so key1 and key2 must stay equally large.
    SCRIPLIB_ReadStringPair(setuphandle, "KeyDefinitions", name, key1, key2, sizeof key1);
    ctl_assign_keys(function, key_code(key1), key_code(key2));
  }
}

void CONFIG_ReadSetup() {
  CONSOLE_Log("CONFIG_ReadSetup...\n");
  if (!os_path_exists(setupfilename)) {
    CONSOLE_Log("%s does not exist. Don't forget to set it up!\n", setupfilename);
    // Created empty so that there is a file to load. Reading goes on either way, and the defaults
    // fill every row the file does not give.
    if (std::FILE* created = std::fopen(setupfilename, "w")) std::fclose(created);
  }
  // Must be decided before the defaults are loaded, since they fill weaponorder themselves. Two
  // places are tested because 0 is a valid weapon digit, so an order starting with 0 shows up in
  // the second place.
  weapon_order_given = weaponorder[0] != 0 || weaponorder[1] != 0;
  const settingstable& table = settings();
  for (const setting& row : table.rows)
    if (applies(row.reads)) load_default(row);
  // A file read again keeps its handle, since the script library gives out only five in a process.
  if (!SCRIPLIB_Reload(setuphandle, setupfilename)) {
    // The old handle is given back before a new one is taken, or repeated reads would use up the
    // library's supply.
    if (setuphandle >= 0) SCRIPLIB_Release(setuphandle);
    setuphandle = SCRIPLIB_LoadFile(setupfilename);
  }
  for (const setting& row : table.rows)
    if (applies(row.reads)) read_setting(row);
  ShowFPS &= 1;
  // Either is on or off: any value but 0 is on.
  if (Detail != 0) Detail = 1;
  if (FragBarLayout != 0) FragBarLayout = 1;
  // Counted after the reading, which would otherwise overwrite it. With no entry in the file the
  // default 0 becomes 1, and that is what the write at exit stores.
  ++Executions;
  players[0].mouseaim = game_mouse_aiming;
  for (hudlayoutrec& element : hudlayout) element.rendersize = -1;
  // After the file, so that the command line wins over it. A name given with "-name" is in
  // PlayerName from here on and is stored at exit.
  read_command_line();
  CONFIG_ReadKeyBindings();
  // Depends on ControllerType, so it has to follow the reading of the rows.
  read_controller_bindings();
  setupread = 1;
}

// Works once for each read: it releases the script and clears setupread, so a second call returns
// at the first test.
void CONFIG_WriteSetup() {
  if (!setupread) return;
  CONSOLE_Log("CONFIG_WriteSetup...\n");
  // Has to come before the rows are written, so that a password entered as clear text goes into
  // the file as its hash. A text that is already a hash is not hashed again.
  if (Password[0] && !looks_hashed(Password)) CONFIG_SetPassword(Password);
  const settingstable& table = settings();
  for (size_t i = 0; i < table.rows.size(); ++i) {
    // Tested apart from the row's own condition, so the key definitions are written even if the
    // row at that index is passed over.
    if (i == table.key_definitions_at) write_key_definitions();
    if (applies(table.rows[i].writes)) write_setting(table.rows[i]);
  }
  // A failed save is logged and the script is released all the same; the settings remain in their
  // variables, but setupread is cleared and another read is needed before the next write.
  if (!SCRIPLIB_SaveFile(setuphandle, setupfilename)) CONSOLE_Log("CONFIG_WriteSetup: %s not written\n", setupfilename);
  SCRIPLIB_Release(setuphandle);
  setuphandle = -1;
  setupread = 0;
}

// Puts back just the bookkeeping: the script behind the handle is not released here, and the
// settings keep their values.
void reset_setup_file() {
  setuphandle = -1;
  setupread = 0;
  mouse_bindings_read = false;
}

void CONFIG_ReadSlotTitles() {
  for (int32_t slot = 0; slot < 10; ++slot) {
    // Cleared before the file is opened, so a slot whose save is missing, of an unknown version or
    // cut short shows an empty title instead of an earlier one.
    savetitles[slot].fill(0);
    const std::string name = "game" + std::to_string(slot) + ".sav";
    const std::string path = gamedir[0] ? path_join(gamedir, name) : name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) continue;
    int32_t version = 0;
    if (readpacked(&version, 4, 1, file) == 0 && (version == own_version || has_older_ways(version))) {
      // The count is not used, but it lies between the version and the title, and the blocks have
      // to be read in the order they were written.
      int32_t count = 0;
      char title[19] = {};
      if (readpacked(&count, 4, 1, file) == 0 && readpacked(title, 19, 1, file) == 0)
        std::memcpy(savetitles[slot].data(), title, sizeof title);
      // The title block is 19 bytes and may fill them all without a terminator, so the byte after
      // it is set to 0.
      savetitles[slot][19] = 0;
    }
    std::fclose(file);
  }
}

bool CONFIG_PasswordSet() { return Password[0] != 0; }

// With no password set, just an empty entry matches. Clear text is compared directly until it has
// been hashed.
bool CONFIG_PasswordMatches(const char* typed) {
  if (!Password[0]) return typed[0] == 0;
  if (!looks_hashed(Password)) return std::strcmp(Password, typed) == 0;
  crypt_data work{};
  // The stored hash serves as the setting: it carries the method and the salt, so the same
  // password gives the same text again. A null result counts as no match.
  const char* hashed = crypt_rn(typed, Password, &work, sizeof work);
  return hashed && std::strcmp(hashed, Password) == 0;
}

// An empty entry removes the password. Otherwise Password changes only once a hash has been made.
void CONFIG_SetPassword(const char* typed) {
  if (!typed[0]) {
    Password[0] = 0;
    return;
  }
  // The hash is a separate string, which lets CONFIG_WriteSetup pass Password itself as `typed`:
  // it has been read completely before the buffer is overwritten.
  const std::string hashed = hash_password(typed);
  // Without a hash the password stays as it was rather than the lock losing it.
  if (hashed.empty()) {
    CONSOLE_Log("The password could not be hashed: it is left as it was.\n");
    return;
  }
  std::snprintf(Password, sizeof Password, "%s", hashed.c_str());
}
