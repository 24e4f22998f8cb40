// The console: its variables and commands as typed or read from the startup file, and its line editor.
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "engine/engine_hooks.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/menus/menus.h"
#include "game/net/local_input.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/sound/music.h"
#include "platform/keyboard.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    kbd_clear_state();
    tickrate = 120;
    ticksperframe = 26;
    netplayercount = 1;
    myconnectindex = 0;
    players[0].mode = 0;
    CONSOLE_Start();
    CONSOLE_SetOpen(1);
  }
  void TearDown() override {
    CONSOLE_SetOpen(0);
    CONSOLE_Shutdown();
  }
  static void press(const char* key_name) {
    kbd_latest_key = static_cast<uint8_t>(kbd_code_from_name(key_name));
    CONSOLE_ProcessKeys();
  }
  static void type(const std::string& text) {
    for (char c : text) press(c == ' ' ? "Space" : std::string(1, c).c_str());
  }
  TestFolder folder;
  OutputCapture output;
};

}  // namespace

TEST_F(Console, VariablesReportAndTakeValues) {
  CONSOLE_Execute("tickrate");
  EXPECT_TRUE(output.contains("tickrate 120\n"));
  CONSOLE_Execute("TICKRATE 60");
  EXPECT_EQ(tickrate, 60);
  CONSOLE_Execute("transconsole  0\r\n");
  EXPECT_EQ(transconsole, 0);
  CONSOLE_Execute("debugsound many");  // not a number: zero
  EXPECT_EQ(debugsound, 0);
  CONSOLE_Execute("nosuchthing 5");
  CONSOLE_Execute("help nosuchthing");
  EXPECT_FALSE(output.contains("nosuchthing"));
}

TEST_F(Console, TickVariablesRefuseATickShorterThanOneUnit) {
  for (const char* line : {"tickrate 0", "ticksperframe 0", "ticksperframe 121", "tickrate -5"}) {
    CONSOLE_Execute(line);
    EXPECT_EQ(tickrate, 120) << line;
    EXPECT_EQ(ticksperframe, 26) << line;
  }
}

TEST_F(Console, LevelAndNameCheckTheirArguments) {
  curvolume = curlevel = 0;
  CONSOLE_Execute("level 1 9");
  EXPECT_TRUE(output.contains("Invalid level selection\n"));
  EXPECT_EQ(curlevel, 0);
  CONSOLE_Execute("level 2");
  EXPECT_TRUE(output.contains("Syntax: '\\level <episode> <level>'\n"));
  CONSOLE_Execute("level 2 11");
  EXPECT_EQ(curvolume, 1);
  EXPECT_EQ(curlevel, 10);
  EXPECT_TRUE(players[0].mode & player_mode::restart);

  CONSOLE_Execute("name abcdefghijk");
  EXPECT_TRUE(output.contains("User name must be 10 characters or less\n"));
  CONSOLE_Execute("name brax");
  EXPECT_STREQ(playernames[0].data(), "BRAX");
  CONSOLE_Execute("name");
  EXPECT_TRUE(output.contains("Current name: BRAX\n"));
}

TEST_F(Console, HelpAndCommandListComeFromTheTable) {
  CONSOLE_Execute("help quit");
  EXPECT_TRUE(output.contains("Quit game\n"));
  CONSOLE_Execute("cmdlist");
  EXPECT_TRUE(output.contains("Console commands list:\n\\enablecubic\n"));
  EXPECT_TRUE(output.contains("\\cmdlist\n"));
}

TEST_F(Console, StartupFileRunsLineByLine) {
  // The tail of a line past its 126th character is no command of its own.
  folder.write("startup.cfg", "tickrate 90\r\ndebugjoystick 1\n\n   \ndebugsound 0" + std::string(120, ' ') +
                                  "debugsound 1\nname red\r\n");
  CONSOLE_Start();
  EXPECT_EQ(tickrate, 90);
  EXPECT_EQ(debugjoystick, 1);
  EXPECT_EQ(debugsound, 0);
  EXPECT_STREQ(playernames[0].data(), "RED");
  debugjoystick = 0;
}

// In a network game only the first player of the list changes the level; the device commands go by the names
// the music start kept, at most ten.
TEST_F(Console, LevelOnAnotherMachineAndDevicesPastTheTenKeptAreRefused) {
  netplayercount = 2;
  myconnectindex = 1;
  playerlisthead = 0;
  curvolume = curlevel = 0;
  players[1].mode = player_mode::in_game;
  CONSOLE_Execute("level 1 2");
  EXPECT_EQ(curlevel, 0);
  EXPECT_EQ(players[1].mode, player_mode::in_game);
  netplayercount = 1;
  myconnectindex = 0;

  mididevicecount = 12;
  for (int32_t i = 0; i < 10; ++i) mididevicenames[i] = "synth " + std::to_string(i);
  CONSOLE_Execute("listmididevices");
  EXPECT_TRUE(output.contains("Device 9: synth 9\n"));
  EXPECT_FALSE(output.contains("Device 10"));
  const int32_t device = MusicDevice;
  CONSOLE_Execute("selectmididevice 11");
  EXPECT_TRUE(output.contains("The valid range is from '-1' to '9'\n"));
  EXPECT_EQ(MusicDevice, device);
  mididevicecount = 0;
}

// Leaving a running network game from the console travels as input like the menu's leave, but starts no
// deadline of its own.
TEST_F(Console, QuitInARunningNetworkGameRequestsTheLeaveWithoutADeadline) {
  netplayercount = 2;
  players[0].mode = player_mode::in_game;
  quitrequested = 0;
  quitdeadline = 0;
  CONSOLE_Execute("quit");
  EXPECT_EQ(quitrequested, 1);
  EXPECT_EQ(quitdeadline, 0);
  EXPECT_FALSE(CONSOLE_IsOpen());
  quitrequested = 0;
  netplayercount = 1;
}

TEST_F(Console, TypedSlashLinesRunAndOthersBecomeChat) {
  type("/TICKRATE 100");
  press("Enter");
  EXPECT_EQ(tickrate, 100);
  EXPECT_TRUE(output.contains("]/TICKRATE 100\n"));
  EXPECT_STREQ(consolechatline, "/TICKRATE 100");

  type("hello there");
  press("Enter");
  EXPECT_STREQ(consolechatline, "HELLO THERE");
  EXPECT_TRUE(players[0].mode & player_mode::typing);
}

TEST_F(Console, LineHoldsThirtyCharactersAndHistoryRecallsThem) {
  type(std::string(31, 'a'));
  press("Enter");
  EXPECT_STREQ(consolechatline, std::string(30, 'A').c_str());
  type("b");
  press("Enter");
  press("Up");
  press("Up");
  press("Enter");
  EXPECT_STREQ(consolechatline, std::string(30, 'A').c_str());
}

TEST_F(Console, EscapeClearsTheLineThenCloses) {
  type("abc");
  press("Escape");
  EXPECT_TRUE(CONSOLE_IsOpen());
  press("Enter");
  EXPECT_STREQ(consolechatline, "");
  press("Escape");
  EXPECT_FALSE(CONSOLE_IsOpen());
}

TEST_F(Console, ScrollingAClearedLogDoesNothing) {
  CONSOLE_Execute("clear");
  for (const char* key : {"Home", "PgUp", "PgDn", "End", "Up", "Down"}) press(key);
  CONSOLE_Log("after\n");
  EXPECT_TRUE(output.contains("after\n"));
  EXPECT_TRUE(CONSOLE_IsOpen());
}
