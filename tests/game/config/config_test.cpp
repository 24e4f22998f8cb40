// The configuration file: defaults on a first run, values that fall back when unusable, bindings, and what an
// orderly exit writes back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/util.h"
#include "engine/files/group_files.h"
#include "engine/render/screen.h"
#include "game/config/config.h"
#include "game/config/scriplib.h"
#include "game/hud/hud_layout.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/view/player_view.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "support/virtual_clock.h"

namespace {

// Each test starts as the program does: no settings file read, the script library's handles all free, and no
// command line (the one an earlier test lent may be gone).
class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    forget_the_run();
    kbd_make_tables();
  }
  void TearDown() override { forget_the_run(); }
  static void forget_the_run() {
    SCRIPLIB_Reset();
    reset_setup_file();
    set_program_arguments(0, nullptr);
    screenwidth = screenheight = 0;  // no mode shown: the file keeps the size it asks for
  }
  std::string written() const {
    const auto bytes = folder.read("brax3d.cfg");
    return {bytes.begin(), bytes.end()};
  }
  VirtualClock clock;
  TestFolder folder;
  OutputCapture output;
};

}  // namespace

TEST_F(Config, FirstRunCreatesTheFileAndWritesEverySectionBack) {
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  EXPECT_TRUE(output.contains("brax3d.cfg does not exist. Don't forget to set it up!\n"));
  EXPECT_EQ(ScreenSize, 8);
  EXPECT_EQ(FXDevice, 8);
  EXPECT_STREQ(PlayerName, "XBRAX");
  EXPECT_EQ(ctl_key_assignments[gamefunc::move_forward].key1, key::up);
  CONFIG_WriteSetup();
  const std::string text = written();
  const size_t screen = text.find("[Screen Setup]"), sound = text.find("[Sound Setup]"), misc = text.find("[Misc]"),
               controls = text.find("[Controls]"), keys = text.find("[KeyDefinitions]"),
               comm = text.find("[Comm Setup]");
  ASSERT_NE(comm, std::string::npos);
  EXPECT_TRUE(screen < sound && sound < misc && misc < controls && controls < keys && keys < comm) << text;
  EXPECT_NE(text.find("Move_Forward = \"Up\" \"Kpad8\""), std::string::npos);
  EXPECT_NE(text.find("Executions = 1"), std::string::npos);
}

TEST_F(Config, UnusableValuesFallBackAndBindingsFollowTheFile) {
  folder.write("brax3d.cfg",
               "[Misc]\nAutoAim = 0\n[Sound Setup]\nFXDevice = 3\nNumVoices = 0\nMixRate = 5\n"
               "[Screen Setup]\nFragBarLayout = -1\n[Controls]\nMouseSensitivity_X_Tallow = 65\n"
               "[KeyDefinitions]\nFire = \"Z\" \"X\"\nJump = \"A\"\nFly = \"F\" \"G\"\n"
               "[Comm Setup]\nPlayerName = \"A name far longer than the thirty-two characters it may hold\"\n");
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  EXPECT_EQ(AutoAim, 2);
  EXPECT_EQ(FXDevice, 8);
  EXPECT_EQ(NumVoices, 32);
  EXPECT_EQ(MixRate, 44100);
  EXPECT_EQ(FragBarLayout, 1);  // on, as any value but 0
  EXPECT_EQ(ctl_mouse_sens_x(), 4);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key1, kbd_code_from_name("Z"));
  EXPECT_EQ(ctl_key_assignments[gamefunc::jump].key1, 0);  // one string clears the keys
  EXPECT_EQ(std::string(PlayerName).size(), 32u);
  CONFIG_WriteSetup();
}

TEST_F(Config, ThePasswordIsStoredOnlyAsAHash) {
  // A clear password found in the file is taken, also one that begins as a hash would.
  for (const std::string clear : {"letmein", "$ECRET"}) {
    folder.write("brax3d.cfg", "[Screen Setup]\nPassword = \"" + clear + "\"\n");
    CONFIG_ChooseSetupFile();
    CONFIG_ReadSetup();
    EXPECT_TRUE(CONFIG_PasswordMatches(clear.c_str())) << clear;
    CONFIG_WriteSetup();
    const std::string text = written();
    EXPECT_EQ(text.find(clear), std::string::npos) << text;
    EXPECT_NE(text.find("Password = \"$"), std::string::npos) << text;
    CONFIG_ReadSetup();
    EXPECT_TRUE(CONFIG_PasswordSet()) << written();
    EXPECT_TRUE(CONFIG_PasswordMatches(clear.c_str())) << clear;
    EXPECT_FALSE(CONFIG_PasswordMatches("guess"));
    CONFIG_WriteSetup();
  }
}

TEST_F(Config, DisplaySettingsAndBindingsSurviveARestartAndARewriteChangesOnlyTheRunCount) {
  folder.write("brax3d.cfg",
               "[Screen Setup]\nDetail = 0\nTilt = 0\nScreenSize = 4\nExtScreenSize = 1\nScreenGamma = 40\n"
               "ShowFPS = 3\nResolutionControl = 2\nHUDBackground = 0\nFragBarLayout = 1\nStatusBarWidth = 800\n"
               "StatusBarHeight = 600\nMenuWidth = 320\nMenuHeight = 200\nFullscreen = 0\n"
               "[Controls]\nMouseButton2 = \"Jump\"\nMouseDigitalAxes1_0 = \"Console\"\n"
               "[KeyDefinitions]\nFire = \"Z\" \"\"\n");
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  const std::array<std::pair<const char*, int32_t>, 14> expected{{{"Detail", 0},
                                                                  {"Tilt", 0},
                                                                  {"ScreenSize", 4},
                                                                  {"ExtScreenSize", 1},
                                                                  {"ScreenGamma", 40},
                                                                  {"ShowFPS", 1},
                                                                  {"ResolutionControl", 2},
                                                                  {"HUDBackground", 0},
                                                                  {"FragBarLayout", 1},
                                                                  {"StatusBarWidth", 800},
                                                                  {"StatusBarHeight", 600},
                                                                  {"MenuWidth", 320},
                                                                  {"MenuHeight", 200},
                                                                  {"Fullscreen", 0}}};
  const std::array<int32_t, 14> read{
      Detail,        Tilt,          ScreenSize,     ExtScreenSize,   ScreenGamma, ShowFPS,    ResolutionControl,
      HUDBackground, FragBarLayout, StatusBarWidth, StatusBarHeight, MenuWidth,   MenuHeight, Fullscreen};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(read[i], expected[i].second) << expected[i].first;
  EXPECT_EQ(ctl_mouse_button_fn[2], gamefunc::jump);
  EXPECT_EQ(ctl_axis_direction_fn[1][0], game_function_count - 1);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key2, 0);
  CONFIG_WriteSetup();
  const std::string first = written();
  for (const auto& [key, value] : expected)
    EXPECT_NE(first.find(std::string(key) + " = " + std::to_string(value) + "\n"), std::string::npos) << key;
  EXPECT_NE(first.find("MouseButton2 = \"Jump\"\n"), std::string::npos);
  EXPECT_NE(first.find("Fire = \"Z\" \"\"\n"), std::string::npos);

  CONFIG_ReadSetup();
  CONFIG_WriteSetup();
  std::string again = written();
  const size_t count = again.find("Executions = 2");
  ASSERT_NE(count, std::string::npos) << again;
  again.replace(count, 14, "Executions = 1");
  EXPECT_EQ(again, first);
}

// The file keeps what this run could not have read or set: the mouse entries under a joystick or gamepad, the
// requested mode before one is set, and a file that may only be read.
TEST_F(Config, AnExitWritesBackOnlyWhatTheRunKnows) {
  for (const int32_t type : {2, 4, 5, 6}) {
    folder.write("brax3d.cfg", "[Screen Setup]\nScreenWidth = 800\nScreenHeight = 600\n[Controls]\nControllerType = " +
                                   std::to_string(type) +
                                   "\nMouseButton0 = \"Jump\"\nMouseDigitalAxes0_1 = \"Fire\"\n"
                                   "MouseSensitivity_X_Tallow = 20\n");
    CONFIG_ChooseSetupFile();
    CONFIG_ReadSetup();
    CONFIG_WriteSetup();
    const std::string text = written();
    for (const char* line : {"MouseButton0 = \"Jump\"\n", "MouseDigitalAxes0_1 = \"Fire\"\n",
                             "MouseSensitivity_X_Tallow = 20\n", "ScreenWidth = 800\n", "ScreenHeight = 600\n"})
      EXPECT_NE(text.find(line), std::string::npos) << type << ": " << line << text;
    EXPECT_EQ(text.find("MouseButton1"), std::string::npos) << type;
  }

  const std::string kept = "[Misc]\nExecutions = 7\n";
  folder.write("brax3d.cfg", kept);
  std::filesystem::permissions(folder.file("brax3d.cfg"), std::filesystem::perms::owner_read);
  CONFIG_ReadSetup();
  EXPECT_EQ(Executions, 8);
  EXPECT_FALSE(output.contains("does not exist"));
  CONFIG_WriteSetup();
  EXPECT_EQ(written(), kept);
  std::filesystem::permissions(folder.file("brax3d.cfg"), std::filesystem::perms::owner_all);
}

// A run that ends without writing back leaves its handle behind; once a new start has reset the script library
// that number may be another file's, which neither the next read nor a write may touch.
TEST_F(Config, AStartAfterAnUnfinishedRunReadsTheFileAnew) {
  folder.write("brax3d.cfg", "[Screen Setup]\nScreenSize = 4\n");
  folder.write("other.cfg", "[Screen Setup]\nScreenSize = 6\n");
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  SCRIPLIB_Reset();
  reset_setup_file();
  const int32_t other = SCRIPLIB_LoadFile(folder.file("other.cfg").c_str());
  ASSERT_EQ(other, 0);
  CONFIG_WriteSetup();  // nothing read in this run: nothing written
  EXPECT_EQ(written(), "[Screen Setup]\nScreenSize = 4\n");
  CONFIG_ReadSetup();
  EXPECT_EQ(ScreenSize, 4);
  int32_t size = 0;
  SCRIPLIB_ReadNumber(other, "Screen Setup", "ScreenSize", &size);
  EXPECT_EQ(size, 6);
  CONFIG_WriteSetup();
  SCRIPLIB_ReadNumber(other, "Screen Setup", "ScreenSize", &size);
  EXPECT_EQ(size, 6);
  EXPECT_NE(written().find("Executions = 1"), std::string::npos);
}

// The window's mode is chosen before the file is read in full: "Fullscreen" alone is read first, from the game
// folder's file when a folder is named (in either kind of separator), and from no other file then.
TEST_F(Config, FullscreenIsReadBeforeTheRestFromTheFileTheGameUses) {
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\n");
  folder.write("mods/brax3d.cfg", "[Screen Setup]\nFullscreen = 0\n");
  const struct {
    const char* folder;
    int32_t fullscreen;
  } cases[] = {{"", 0}, {"mods", 0}, {"mods\\", 0}, {"empty", 1}};
  for (const auto& c : cases) {
    std::snprintf(gamedir, sizeof gamedir, "%s", c.folder);
    Fullscreen = 1;
    CONFIG_ReadFullscreen();
    EXPECT_EQ(Fullscreen, c.fullscreen) << c.folder;
  }
  gamedir[0] = 0;
}

// "-name" and "-map" take the next argument, cut to fit; as the last argument they are ignored.
TEST_F(Config, NameAndMapFromTheCommandLine) {
  const std::string long_map(200, 'm');
  struct {
    std::vector<std::string> arguments;
    const char* name;
    std::string map;
  } cases[] = {
      {{"-name", "Red", "-MAP", "arena"}, "Red", "arena.map"},
      {{"-map", "maps/a.b.map", "-name"}, "XBRAX", "maps/a.b.map"},
      {{"-map", long_map}, "XBRAX", long_map.substr(0, sizeof usermapname - 1)},
      {{"-map"}, "XBRAX", ""},
  };
  for (auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("brax3d")};
    for (std::string& a : c.arguments) argv.push_back(a.data());
    set_program_arguments(static_cast<int>(argv.size()), argv.data());
    usermapname[0] = 0;
    folder.write("brax3d.cfg", "");
    CONFIG_ReadSetup();
    EXPECT_STREQ(PlayerName, c.name) << c.arguments[0];
    EXPECT_EQ(std::string(usermapname), c.map) << c.arguments[0];
    CONFIG_WriteSetup();
  }
  set_program_arguments(0, nullptr);
}

// A name from outside may hold what the file cannot: it is written so that the file still reads back whole.
TEST_F(Config, ANameWithQuotesAndLineEndsCannotAddToTheFile) {
  std::string hostile = "Red \"One\"\n[Misc]\nExecutions = 99";
  std::vector<char*> argv{const_cast<char*>("brax3d"), const_cast<char*>("-name"), hostile.data()};
  set_program_arguments(static_cast<int>(argv.size()), argv.data());
  folder.write("brax3d.cfg", "[Misc]\nExecutions = 3\n");
  CONFIG_ReadSetup();
  CONFIG_WriteSetup();
  set_program_arguments(0, nullptr);
  CONFIG_ReadSetup();
  EXPECT_EQ(Executions, 5);
  EXPECT_STREQ(PlayerName, "Red 'One' [Misc] Executions = 99");
  CONFIG_WriteSetup();
}

// A key that has no name in the keyboard's table is kept by its code.
TEST_F(Config, AKeyWithoutANameSurvivesARestart) {
  constexpr uint8_t unnamed = 0x56;
  ASSERT_EQ(kbd_code_name(unnamed), nullptr);
  folder.write("brax3d.cfg", "");
  CONFIG_ReadSetup();
  ctl_assign_keys(gamefunc::jump, unnamed, key::up);
  CONFIG_WriteSetup();
  EXPECT_NE(written().find("Jump = \"0x56\" \"Up\"\n"), std::string::npos) << written();
  ctl_assign_keys(gamefunc::jump, 0, 0);
  CONFIG_ReadSetup();
  EXPECT_EQ(ctl_key_assignments[gamefunc::jump].key1, unnamed);
  EXPECT_EQ(ctl_key_assignments[gamefunc::jump].key2, key::up);
  CONFIG_WriteSetup();
  // Codes beyond the keys, and text that only begins like one, bind nothing.
  folder.write("brax3d.cfg", "[KeyDefinitions]\nJump = \"0x80\" \"0x5G\"\nFire = \"0x\" \"0x1D\"\n");
  CONFIG_ReadSetup();
  EXPECT_EQ(ctl_key_assignments[gamefunc::jump].key1, 0);
  EXPECT_EQ(ctl_key_assignments[gamefunc::jump].key2, 0);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key1, 0);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key2, 0x1D);
  CONFIG_WriteSetup();
}

// The joystick's and the mouse's other settings are taken into the control layer; the file keeps them.
TEST_F(Config, TheJoystickSettingsReachTheControlLayer) {
  const std::string file =
      "[Controls]\nControllerType = 7\nJoystickPort = 2\nEnableRudder = 1\nJoystickAnalogAxes1 = \"analog_moving\"\n"
      "JoystickAnalogScale1 = 0.5f\nJoystickAnalogDeadzone1 = 300\nJoystickDigitalAxes3_0 = \"Jump\"\n"
      "JoystickDigitalAxes3_1 = \"Crouch\"\nJoystickDigitalAxes4_1 = \"nothing\"\nJoystickButton5 = \"Fire\"\n"
      "JoystickHat0_2 = \"Map\"\nMouseAnalogAxes1 = \"analog_turning\"\nMouseAnalogScale1 = 3f\n";
  folder.write("brax3d.cfg", file);
  ctl_joystick_port = 0;
  ctl_rudder_enabled = 0;
  ctl_assign_joy_axis_direction(4, gamefunc::open, 1);
  CONFIG_ReadSetup();
  EXPECT_EQ(ctl_joystick_port, 2);
  EXPECT_EQ(ctl_rudder_enabled, 1);
  EXPECT_EQ(ctl_joy_axis_analog[1], 5);
  EXPECT_EQ(ctl_joy_axis_direction_fn[3][0], gamefunc::jump);
  EXPECT_EQ(ctl_joy_axis_direction_fn[3][1], gamefunc::crouch);
  EXPECT_EQ(ctl_joy_axis_direction_fn[4][1], gamefunc::open);  // no function by that name: unchanged
  EXPECT_EQ(ctl_joy_button_fn[5], gamefunc::fire);
  EXPECT_EQ(ctl_joy_hat_fn[0][2], gamefunc::map);
  EXPECT_EQ(ctl_mouse_analog_axis[1], 0);
  EXPECT_FLOAT_EQ(ctl_mouse_analog_scale[1], 3.0f);
  EXPECT_EQ(ctl_mouse_analog_axis[0], -1);
  EXPECT_FLOAT_EQ(ctl_mouse_analog_scale[0], 1.0f);  // missing counts as 0, stored as 1
  CONFIG_WriteSetup();
  for (const char* line : {"JoystickPort = 2\n", "EnableRudder = 1\n", "JoystickDigitalAxes3_0 = \"Jump\"\n",
                           "MouseAnalogScale1 = 3.000000f\n"})
    EXPECT_NE(written().find(line), std::string::npos) << line;
  // A gamepad reads the port as well; without the key it stays.
  folder.write("brax3d.cfg", "[Controls]\nControllerType = 4\n");
  CONFIG_ReadSetup();
  EXPECT_EQ(ctl_joystick_port, 2);
  folder.write("brax3d.cfg", "[Controls]\nControllerType = 4\nJoystickPort = 1\n");
  CONFIG_ReadSetup();
  EXPECT_EQ(ctl_joystick_port, 1);
  CONFIG_WriteSetup();
  ctl_joystick_enabled = 0;
}
