// The configuration file: every setting read at start-up into the globals of the subsystems that use it,
// the bindings handed to the control layer, and the settings written back at an orderly exit. Values that
// no part of the game can use fall back to their defaults when read; the file is only created when it is
// missing, and is saved under a temporary name first.
#include "game/config/config.h"

#include <crypt.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/paths.h"
#include "base/util.h"
#include "engine/files/group_files.h"
#include "engine/files/packed.h"
#include "engine/render/screen.h"
#include "game/config/scriplib.h"
#include "game/hud/hud_layout.h"
#include "game/players/player_record.h"
#include "game/saves/savegame.h"
#include "game/shell/game_state.h"
#include "game/view/player_view.h"
#include "os/clock.h"
#include "os/files.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

char setupfilename[512] = "brax3d.cfg";
int32_t setupread;
int32_t Executions;

namespace {

int32_t setuphandle = -1;
char Password[128];  // a salted hash, or empty
bool mouse_bindings_read = false;

constexpr const char* default_macros[10] = {
    "Stay out of my sights.",      "That was a warm-up.",  "Nice try. Again?",           "The arena remembers you.",
    "Keep running, it suits you.", "I saw that coming.",   "Another one for the tally.", "You call that cover?",
    "Regroup and try harder.",     "Good game. Once more?"};

constexpr int32_t default_weapon_choice[10] = {3, 4, 5, 7, 8, 6, 0, 2, 9, 1};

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
  int32_t read = value;
  SCRIPLIB_ReadNumber(setuphandle, section, key, &read);
  if (usable(read)) value = read;
}
void read_number(const char* section, const char* key, int32_t& value) {
  read_number(section, key, value, [](int32_t) { return true; });
}

void read_string(const char* section, const char* key, char* out, size_t capacity) {
  SCRIPLIB_ReadString(setuphandle, section, key, out, static_cast<int32_t>(capacity));
}

void write_number(const char* section, const char* key, int32_t value) {
  SCRIPLIB_WriteNumber(setuphandle, section, key, value, 0, 0);
}

bool looks_hashed(const char* text) { return text[0] == '$'; }

std::string hash_password(const char* typed) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt, sizeof salt)) return {};
  crypt_data work{};
  const char* hashed = crypt_rn(typed, salt, &work, sizeof work);
  return hashed && hashed[0] != '*' ? hashed : std::string{};
}

void load_defaults() {
  Shadows = 1;
  Password[0] = 0;
  Detail = 1;
  Tilt = 1;
  Messages = 1;
  ScreenWidth = 640;
  ScreenHeight = 480;
  ScreenGamma = 16;
  ScreenSize = 8;
  ExtScreenSize = 0;
  Out = 0;
  ShowFPS = 0;
  ResolutionControl = 0;
  HUDBackground = 1;
  FragBarLayout = 0;
  for (int32_t* width : {&StatusBarWidth, &CrosshairWidth, &FragBarWidth, &MessagesWidth, &MenuWidth}) *width = 640;
  for (int32_t* height : {&StatusBarHeight, &CrosshairHeight, &FragBarHeight, &MessagesHeight, &MenuHeight})
    *height = 480;
  Executions = 0;
  RunMode = 1;
  Crosshairs = 1;
  ShowCinematics = 1;
  WeaponAutoSwitch = 0;
  HideWeapon = 0;
  ShowWeapon = 0;
  AutoAim = 2;
  MedKitWhenHurt = 0;
  FXDevice = 8;
  MusicDevice = -1;
  FXVolume = MusicVolume = 256;
  MaxMidiReverb = 1;
  SoundToggle = MusicToggle = VoiceToggle = AmbienceToggle = OpponentSoundToggle = 1;
  NumVoices = 32;
  NumChannels = 2;
  NumBits = 16;
  MixRate = 44100;
  MidiPort = 0;
  ReverseStereo = 0;
  ControllerType = 1;
  MouseAimingFlipped = MouseAiming = 0;
  AimingFlag = 0;
  for (int i = 0; i < 10; ++i) std::snprintf(chatmacros[i].data(), chatmacros[i].size(), "%s", default_macros[i]);
  std::snprintf(PlayerName, sizeof PlayerName, "XBRAX");
  std::snprintf(RTSName, sizeof RTSName, "BRAX.RTS");
}

void read_screen_setup() {
  const char* s = "Screen Setup";
  read_number(s, "Shadows", Shadows);
  read_string(s, "Password", Password, sizeof Password);
  read_number(s, "Detail", Detail);
  read_number(s, "Tilt", Tilt);
  read_number(s, "Messages", Messages);
  read_number(s, "ScreenWidth", ScreenWidth, [](int32_t v) { return v > 0; });
  read_number(s, "ScreenHeight", ScreenHeight, [](int32_t v) { return v > 0; });
  read_number(s, "ScreenGamma", ScreenGamma);
  read_number(s, "ScreenSize", ScreenSize);
  read_number(s, "ExtScreenSize", ExtScreenSize);
  read_number(s, "Out", Out);
  read_number(s, "ShowFPS", ShowFPS);
  ShowFPS &= 1;
  read_number(s, "ResolutionControl", ResolutionControl, [](int32_t v) { return v >= 0 && v <= 1; });
  read_number(s, "HUDBackground", HUDBackground);
  read_number(s, "FragBarLayout", FragBarLayout, [](int32_t v) { return v >= 0; });
  const auto positive = [](int32_t v) { return v > 0; };
  read_number(s, "StatusBarWidth", StatusBarWidth, positive);
  read_number(s, "StatusBarHeight", StatusBarHeight, positive);
  read_number(s, "CrosshairWidth", CrosshairWidth, positive);
  read_number(s, "CrosshairHeight", CrosshairHeight, positive);
  read_number(s, "FragBarWidth", FragBarWidth, positive);
  read_number(s, "FragBarHeight", FragBarHeight, positive);
  read_number(s, "MessagesWidth", MessagesWidth, positive);
  read_number(s, "MessagesHeight", MessagesHeight, positive);
  read_number(s, "MenuWidth", MenuWidth, positive);
  read_number(s, "MenuHeight", MenuHeight, positive);
  read_number(s, "Fullscreen", Fullscreen);
  for (hudlayoutrec& element : hudlayout) element.rendersize = -1;
}

void read_misc() {
  const char* s = "Misc";
  read_number(s, "Executions", Executions);
  ++Executions;
  read_number(s, "RunMode", RunMode);
  read_number(s, "Crosshairs", Crosshairs);
  read_number(s, "ShowCinematics", ShowCinematics);
  read_number(s, "WeaponAutoSwitch", WeaponAutoSwitch);
  read_number(s, "HideWeapon", HideWeapon);
  read_number(s, "ShowWeapon", ShowWeapon);
  read_number(s, "AutoAim", AutoAim);
  if (AutoAim != 1 && AutoAim != 2) AutoAim = 2;
  read_number(s, "MedKitWhenHurt", MedKitWhenHurt);
  if (weaponorder[0] == 0 && weaponorder[1] == 0) {
    for (int32_t i = 0; i < 10; ++i) {
      weaponorder[i] = default_weapon_choice[i];
      char key[32];
      std::snprintf(key, sizeof key, "WeaponChoice%d", i);
      read_number(s, key, weaponorder[i], [](int32_t v) { return v >= 0 && v <= 11; });
    }
  }
}

void read_sound_setup() {
  const char* s = "Sound Setup";
  read_number(s, "FXDevice", FXDevice);
  if (FXDevice != 13) FXDevice = 8;
  read_number(s, "MusicDevice", MusicDevice);
  read_number(s, "FXVolume", FXVolume);
  read_number(s, "MusicVolume", MusicVolume);
  read_number(s, "MaxMidiReverb", MaxMidiReverb);
  read_number(s, "SoundToggle", SoundToggle);
  read_number(s, "MusicToggle", MusicToggle);
  read_number(s, "VoiceToggle", VoiceToggle);
  read_number(s, "AmbienceToggle", AmbienceToggle);
  read_number(s, "OpponentSoundToggle", OpponentSoundToggle);
  read_number(s, "NumVoices", NumVoices, [](int32_t v) { return v >= 1 && v <= 256; });
  read_number(s, "NumChannels", NumChannels, [](int32_t v) { return v == 1 || v == 2; });
  read_number(s, "NumBits", NumBits, [](int32_t v) { return v == 8 || v == 16; });
  read_number(s, "MixRate", MixRate, [](int32_t v) { return v >= 8000 && v <= 96000; });
  read_number(s, "MidiPort", MidiPort);
  read_number(s, "ReverseStereo", ReverseStereo);
}

void read_comm_setup() {
  const char* s = "Comm Setup";
  for (int32_t i = 0; i < 10; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "ChatMacro#%d", i);
    read_string(s, key, chatmacros[i].data(), chatmacros[i].size());
  }
  read_string(s, "PlayerName", PlayerName, sizeof PlayerName);
  read_string(s, "RTSName", RTSName, sizeof RTSName);
}

// "-name" and "-map" from the command line; a switch without a value is ignored.
void read_command_line() {
  const int32_t count = program_argument_count();
  for (int32_t i = 1; i + 1 < count; ++i) {
    const char* argument = program_argument(i);
    const char* value = program_argument(i + 1);
    if (strcasecmp(argument, "-name") == 0) {
      std::snprintf(PlayerName, sizeof PlayerName, "%s", value);
    } else if (strcasecmp(argument, "-map") == 0) {
      usermapname[0] = 0;
      const bool has_dot = std::strchr(path_leaf(value).c_str(), '.') != nullptr;
      std::snprintf(usermapname, sizeof usermapname, "%s%s", value, has_dot ? "" : ".map");
      CONSOLE_Log("Using level: '%s'.\n", usermapname);
    }
  }
}

int32_t function_named(const char* name) { return CONFIG_GameFunctionByName(name); }

void read_mouse_bindings() {
  const char* s = "Controls";
  for (int32_t button = 0; button < 7; ++button) {
    char key[40], name[64] = "";
    std::snprintf(key, sizeof key, "MouseButton%d", button);
    read_string(s, key, name, sizeof name);
    ctl_assign_mouse_button(function_named(name), button, 0);
    name[0] = 0;
    std::snprintf(key, sizeof key, "MouseButtonClicked%d", button);
    read_string(s, key, name, sizeof name);
    ctl_assign_mouse_button(function_named(name), button, 1);
  }
  for (int32_t axis = 0; axis < 2; ++axis) {
    for (int32_t direction = 0; direction < 2; ++direction) {
      char key[40], name[64] = "";
      std::snprintf(key, sizeof key, "MouseDigitalAxes%d_%d", axis, direction);
      read_string(s, key, name, sizeof name);
      ctl_assign_axis_direction(axis, function_named(name), direction);
    }
  }
  int32_t x = 4, y = 8;
  read_number(s, "MouseSensitivity_X_Tallow", x);
  read_number(s, "MouseSensitivity_Y_Tallow", y);
  ctl_mouse_sens_x_set(x >= 0 && x <= 64 ? x : 4);
  ctl_mouse_sens_y_set(y >= 0 && y <= 64 ? y : 8);
  mouse_bindings_read = true;
}

// Joystick and gamepad buttons bound by name; a name that is no game function changes nothing.
void read_buttons(bool as_mouse) {
  for (int32_t button = 0; button < 32; ++button) {
    char key[40], name[64] = "";
    std::snprintf(key, sizeof key, "JoystickButton%d", button);
    read_string("Controls", key, name, sizeof name);
    const int32_t function = function_named(name);
    if (function < 0) continue;
    if (as_mouse)
      ctl_assign_mouse_button(function, button, 0);
    else
      ctl_assign_joy_button(function, button, 0);
  }
}

void read_joystick_bindings() {
  const char* s = "Controls";
  read_buttons(false);
  for (int32_t axis = 0; axis < 6; ++axis) {
    char key[48], name[64] = "";
    std::snprintf(key, sizeof key, "JoystickAnalogAxes%d", axis);
    read_string(s, key, name, sizeof name);
    ctl_assign_joy_axis(axis, CONFIG_AnalogFunctionByName(name));
    float scale = 0;
    std::snprintf(key, sizeof key, "JoystickAnalogScale%d", axis);
    SCRIPLIB_ReadFloat(setuphandle, s, key, &scale);
    ctl_joy_scale_set(axis, scale);
    int32_t deadzone = 0;
    std::snprintf(key, sizeof key, "JoystickAnalogDeadzone%d", axis);
    read_number(s, key, deadzone);
    ctl_joy_deadzone_set(axis, deadzone);
  }
  for (int32_t hat = 0; hat < 6; ++hat) {
    for (int32_t direction = 0; direction < 8; ++direction) {
      char key[48], name[64] = "";
      std::snprintf(key, sizeof key, "JoystickHat%d_%d", hat, direction);
      read_string(s, key, name, sizeof name);
      const int32_t function = function_named(name);
      if (function >= 0) ctl_assign_joy_hat(function, hat, direction);
    }
  }
}

void read_gamepad_bindings() {
  read_buttons(true);
  for (int32_t axis = 0; axis < 2; ++axis) {
    for (int32_t direction = 0; direction < 2; ++direction) {
      char key[48], name[64] = "";
      std::snprintf(key, sizeof key, "GamePadDigitalAxes%d_%d", axis, direction);
      read_string("Controls", key, name, sizeof name);
      const int32_t function = function_named(name);
      if (function >= 0) ctl_assign_axis_direction(axis, function, direction);
    }
  }
}

void read_controls() {
  const char* s = "Controls";
  read_number(s, "ControllerType", ControllerType);
  read_number(s, "MouseAimingFlipped", MouseAimingFlipped);
  read_number(s, "MouseAiming", MouseAiming);
  int32_t game_mouse_aiming = 0;
  read_number(s, "GameMouseAiming", game_mouse_aiming);
  players[0].mouseaim = game_mouse_aiming;
  read_number(s, "AimingFlag", AimingFlag);
}

void read_controller_bindings() {
  mouse_bindings_read = false;
  switch (ControllerType) {
    case 2:
    case 5:
    case 6:
      ctl_joystick_enabled = 1;
      read_joystick_bindings();
      break;
    case 4:
      read_gamepad_bindings();
      break;
    case 7:
      ctl_joystick_enabled = 1;
      read_joystick_bindings();
      read_mouse_bindings();
      break;
    default:
      read_mouse_bindings();
      break;
  }
}

const char* function_name_or_empty(int32_t function) {
  const char* name = CONFIG_GameFunctionName(function);
  return name ? name : "";
}

void write_screen_setup() {
  const char* s = "Screen Setup";
  write_number(s, "Shadows", Shadows);
  SCRIPLIB_WriteString(setuphandle, s, "Password", Password);
  write_number(s, "Detail", Detail);
  write_number(s, "Tilt", Tilt);
  write_number(s, "Messages", Messages);
  write_number(s, "Out", Out);
  write_number(s, "ShowFPS", ShowFPS & 1);
  // Before a video mode is set there is no mode to store: the requested one stays.
  write_number(s, "ScreenWidth", screenwidth > 0 ? screenwidth : ScreenWidth);
  write_number(s, "ScreenHeight", screenheight > 0 ? screenheight : ScreenHeight);
  write_number(s, "Fullscreen", Fullscreen);
}

void write_sound_setup() {
  const char* s = "Sound Setup";
  const std::pair<const char*, int32_t> values[] = {{"FXVolume", FXVolume},
                                                    {"MusicVolume", MusicVolume},
                                                    {"MaxMidiReverb", MaxMidiReverb},
                                                    {"FXDevice", FXDevice},
                                                    {"MusicDevice", MusicDevice},
                                                    {"SoundToggle", SoundToggle},
                                                    {"VoiceToggle", VoiceToggle},
                                                    {"AmbienceToggle", AmbienceToggle},
                                                    {"OpponentSoundToggle", OpponentSoundToggle},
                                                    {"MusicToggle", MusicToggle},
                                                    {"NumVoices", NumVoices},
                                                    {"NumChannels", NumChannels},
                                                    {"NumBits", NumBits},
                                                    {"MixRate", MixRate},
                                                    {"ReverseStereo", ReverseStereo}};
  for (const auto& [key, value] : values) write_number(s, key, value);
}

void write_screen_sizes() {
  const char* s = "Screen Setup";
  const std::pair<const char*, int32_t> values[] = {
      {"ScreenSize", ScreenSize},         {"ExtScreenSize", ExtScreenSize},
      {"ScreenGamma", ScreenGamma},       {"ResolutionControl", ResolutionControl},
      {"HUDBackground", HUDBackground},   {"FragBarLayout", FragBarLayout},
      {"StatusBarWidth", StatusBarWidth}, {"StatusBarHeight", StatusBarHeight},
      {"CrosshairWidth", CrosshairWidth}, {"CrosshairHeight", CrosshairHeight},
      {"FragBarWidth", FragBarWidth},     {"FragBarHeight", FragBarHeight},
      {"MessagesWidth", MessagesWidth},   {"MessagesHeight", MessagesHeight},
      {"MenuWidth", MenuWidth},           {"MenuHeight", MenuHeight}};
  for (const auto& [key, value] : values) write_number(s, key, value);
}

void write_misc() {
  const char* s = "Misc";
  write_number(s, "Executions", Executions);
  write_number(s, "RunMode", RunMode);
  write_number(s, "Crosshairs", Crosshairs);
  write_number(s, "ShowCinematics", ShowCinematics);
  write_number(s, "HideWeapon", HideWeapon);
  write_number(s, "ShowWeapon", ShowWeapon);
  write_number(s, "WeaponAutoSwitch", WeaponAutoSwitch);
  if (!autoaimoffanswer) write_number(s, "AutoAim", AutoAim);
}

void write_controls() {
  const char* s = "Controls";
  write_number(s, "MouseAimingFlipped", MouseAimingFlipped);
  write_number(s, "MouseAiming", MouseAiming);
  write_number(s, "GameMouseAiming", players[myconnectindex].mouseaim);
  write_number(s, "AimingFlag", AimingFlag);
  // The mouse entries are written only from tables that were read: the joystick readers leave them alone.
  if (!mouse_bindings_read) return;
  for (int32_t button = 0; button < 7; ++button) {
    char key[40];
    std::snprintf(key, sizeof key, "MouseButton%d", button);
    SCRIPLIB_WriteString(setuphandle, s, key, function_name_or_empty(ctl_mouse_button_fn[button]));
  }
  for (int32_t axis = 0; axis < 2; ++axis) {
    for (int32_t direction = 0; direction < 2; ++direction) {
      char key[40];
      std::snprintf(key, sizeof key, "MouseDigitalAxes%d_%d", axis, direction);
      SCRIPLIB_WriteString(setuphandle, s, key, function_name_or_empty(ctl_axis_direction_fn[axis][direction]));
    }
  }
}

void write_key_definitions() {
  for (int32_t function = 0; function < game_function_count; ++function) {
    const keyassignrec& keys = ctl_key_assignments[function];
    const char* key1 = keys.key1 ? kbd_code_name(keys.key1) : "";
    const char* key2 = keys.key2 ? kbd_code_name(keys.key2) : "";
    SCRIPLIB_WriteStringPair(setuphandle, "KeyDefinitions", function_names[function], key1 ? key1 : "",
                             key2 ? key2 : "");
  }
}

void write_tail() {
  for (int32_t i = 0; i < 10; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "WeaponChoice%d", i);
    write_number("Misc", key, weaponorder[i]);
  }
  if (mouse_bindings_read) {
    write_number("Controls", "MouseSensitivity_X_Tallow", ctl_mouse_sens_x());
    write_number("Controls", "MouseSensitivity_Y_Tallow", ctl_mouse_sens_y());
  }
  write_number("Controls", "ControllerType", ControllerType);
  SCRIPLIB_WriteString(setuphandle, "Comm Setup", "PlayerName", PlayerName);
  SCRIPLIB_WriteString(setuphandle, "Comm Setup", "RTSName", RTSName);
  for (int32_t i = 0; i < 10; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "ChatMacro#%d", i);
    SCRIPLIB_WriteString(setuphandle, "Comm Setup", key, chatmacros[i].data());
  }
}

}  // namespace

int32_t CONFIG_GameFunctionByName(const char* name) {
  for (int32_t f = 0; f < game_function_count; ++f)
    if (strcasecmp(name, function_names[f]) == 0) return f;
  return -1;
}

const char* CONFIG_GameFunctionName(int32_t function) {
  return function >= 0 && function < game_function_count ? function_names[function] : nullptr;
}

int32_t CONFIG_AnalogFunctionByName(const char* name) {
  if (strcasecmp(name, "analog_turning") == 0) return 0;
  if (strcasecmp(name, "analog_strafing") == 0) return 1;
  if (strcasecmp(name, "analog_lookingupanddown") == 0) return 2;
  if (strcasecmp(name, "analog_moving") == 0) return 5;
  return -1;
}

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
    if (function < 0) continue;
    char key1[64] = "", key2[64] = "";
    SCRIPLIB_ReadStringPair(setuphandle, "KeyDefinitions", name, key1, key2, sizeof key1);
    ctl_assign_keys(function, static_cast<uint8_t>(key1[0] ? kbd_code_from_name(key1) : 0),
                    static_cast<uint8_t>(key2[0] ? kbd_code_from_name(key2) : 0));
  }
}

void CONFIG_ReadSetup() {
  CONSOLE_Log("CONFIG_ReadSetup...\n");
  if (!os_path_exists(setupfilename)) {
    CONSOLE_Log("%s does not exist. Don't forget to set it up!\n", setupfilename);
    if (std::FILE* created = std::fopen(setupfilename, "w")) std::fclose(created);
  }
  load_defaults();
  if (setuphandle >= 0) SCRIPLIB_Release(setuphandle);
  setuphandle = SCRIPLIB_LoadFile(setupfilename);
  read_comm_setup();
  read_screen_setup();
  read_misc();
  read_sound_setup();
  read_controls();
  read_command_line();
  CONFIG_ReadKeyBindings();
  read_controller_bindings();
  setupread = 1;
}

void CONFIG_WriteSetup() {
  if (!setupread) return;
  CONSOLE_Log("CONFIG_WriteSetup...\n");
  if (Password[0] && !looks_hashed(Password)) CONFIG_SetPassword(Password);
  write_screen_setup();
  write_sound_setup();
  write_screen_sizes();
  write_misc();
  write_controls();
  write_key_definitions();
  write_tail();
  if (!SCRIPLIB_SaveFile(setuphandle, setupfilename)) CONSOLE_Log("CONFIG_WriteSetup: %s not written\n", setupfilename);
  SCRIPLIB_Release(setuphandle);
  setuphandle = -1;
  setupread = 0;
}

void CONFIG_ReadSlotTitles() {
  for (int32_t slot = 0; slot < 10; ++slot) {
    slottitles[slot].fill(0);
    const std::string name = "game" + std::to_string(slot) + ".sav";
    const std::string path = gamedir[0] ? path_join(gamedir, name) : name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) continue;
    int32_t version = 0;
    if (readpacked(&version, 4, 1, file) == 0 &&
        (version == 119 || version == 27 || version == 28 || version == 116 || version == 117)) {
      int32_t count = 0;
      char title[19] = {};
      if (readpacked(&count, 4, 1, file) == 0 && readpacked(title, 19, 1, file) == 0)
        std::memcpy(slottitles[slot].data(), title, sizeof title);
      slottitles[slot][19] = 0;
    }
    std::fclose(file);
  }
}

bool CONFIG_PasswordSet() { return Password[0] != 0; }

bool CONFIG_PasswordMatches(const char* typed) {
  if (!Password[0]) return typed[0] == 0;
  if (!looks_hashed(Password)) return std::strcmp(Password, typed) == 0;
  crypt_data work{};
  const char* hashed = crypt_rn(typed, Password, &work, sizeof work);
  return hashed && std::strcmp(hashed, Password) == 0;
}

void CONFIG_SetPassword(const char* typed) {
  if (!typed[0]) {
    Password[0] = 0;
    return;
  }
  const std::string hashed = hash_password(typed);
  std::snprintf(Password, sizeof Password, "%s", hashed.c_str());
}
