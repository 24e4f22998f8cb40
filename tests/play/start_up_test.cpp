// The whole program on the starter data: the start-up in its order, the way into a level, and both exits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/crc.h"
#include "engine/render/screen.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// True when the parts appear in the text in this order.
bool in_order(const std::string& text, const std::vector<std::string>& parts) {
  // Each search starts just past the end of the last match, so a part listed twice must occur
  // twice in the text. Other output may stand between the parts, and an empty list passes.
  size_t at = 0;
  for (const std::string& part : parts) {
    at = text.find(part, at);
    if (at == std::string::npos) {
      // The failure is recorded here because only this place knows which part is missing; the
      // caller's expectation sees no more than false.
      ADD_FAILURE() << "missing or out of order: " << part;
      return false;
    }
    at += part.size();
  }
  return true;
}

// Given to `game.run` as its stop condition. The runs that reach a level this way are expected to
// return status -1, while those where the program ends by itself return 0 or 1.
bool level_running() { return levelrunning != 0; }

}  // namespace

TEST(StartUp, RunsInOrderIntoTheLevelNamedOnTheCommandLine) {
  TestFolder folder;
  OutputCapture output;
  // The scripted key answers the question whether to continue with an unknown archive; with "n"
  // the run would end there.
  GameRun game("y");
  const GameRunResult result = game.run({"-game_dir", starter_folder(), "/v1", "/l1"}, level_running);
  EXPECT_EQ(result.status, -1);
  std::vector<uint8_t> archive = folder.read(starter_folder() + "/brax3d.grp");
  char crc[32];
  // `%X` writes no leading zeros. The longest result is 4 characters, 8 digits and the terminator,
  // 13 bytes of the 32.
  std::snprintf(crc, sizeof crc, "CRC=%X", crc32update(archive.data(), archive.size(), 0));
  EXPECT_TRUE(
      in_order(output.text(), {"*** xBrax v19.8 ***", "Searching brax3d*.grp:",
                               "Found GRP #1:   " + std::to_string(archive.size()) + " Bytes   brax3d.grp ", crc,
                               "Commands: ", "Loading art header.", "Checking sound inits.", "Checking music inits.",
                               "loadtmb()", "Loading palette/lookups.", "genspriteremaps()", "filename="}));
  // The options count from one and these variables from zero, so "/v1 /l1" gives 0 and 0.
  EXPECT_EQ(curvolume, 0);
  EXPECT_EQ(curlevel, 0);
  EXPECT_EQ(local_player().mode, player_mode::in_game);
}

TEST(StartUp, RefusingTheUnknownArchiveEndsBeforeTheCommandLineAsAFailure) {
  TestFolder folder;
  OutputCapture output;
  GameRun game("n");
  const GameRunResult result = game.run({"-game_dir", starter_folder()}, [] { return false; });
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(output.contains("Do you want to continue anyway? (Y/N): "));
  EXPECT_FALSE(output.contains("Commands: "));
}

TEST(StartUp, NoArchiveAtAllIsAFailure) {
  TestFolder folder;
  OutputCapture output;
  GameRun game("y");
  // No game folder is named and the working folder is left empty, so the search has nothing to
  // find.
  EXPECT_EQ(game.run({}, [] { return false; }).status, 1);
  EXPECT_TRUE(output.contains("Can't find brax3d*.grp\n"));
}

TEST(StartUp, ABadOptionPrintsTheHelpAndFails) {
  TestFolder folder;
  OutputCapture output;
  GameRun game("y");
  EXPECT_EQ(game.run({"-game_dir", starter_folder(), "/l0"}, [] { return false; }).status, 1);
  EXPECT_TRUE(output.contains("Command line help.  brax3d [/flags...]\n"));
  EXPECT_TRUE(output.contains(" -name NAME    Foward NAME\n"));
}

TEST(StartUp, OptionsSpeakInTheirOrderAroundTheAutoAimQuestion) {
  TestFolder folder;
  OutputCapture output;
  // Two answers are needed: the first accepts the unknown archive, the second goes to the auto-aim
  // question.
  GameRun game("yy");
  EXPECT_EQ(
      game.run({"-game_dir", starter_folder(), "/r", "/disableautoaim", "/a", "/gnone", "/k"}, [] { return false; })
          .status,
      1);
  EXPECT_TRUE(in_order(output.text(), {"Commands: ", "Demo record mode on.\n", "(Y/N)? y \n", "Other player AI.\n",
                                       "Could not find group file ", "Command line help."}));
}

TEST(StartUp, TheHelpAloneIsAnOrdinaryEnd) {
  TestFolder folder;
  OutputCapture output;
  GameRun game("y");
  // The same help as after a bad option, but asked for, so the status is 0 and not 1.
  EXPECT_EQ(game.run({"-game_dir", starter_folder(), "?"}, [] { return false; }).status, 0);
  EXPECT_TRUE(output.contains(" /q#           Fake multiplayer (2-8 players)\n"));
}

TEST(StartUp, WithoutALevelTheTitleAndTheMenusShow) {
  TestFolder folder;
  OutputCapture output;
  // This run names no game folder, so the archive has to be in the working folder.
  link_starter_archive();
  GameRun game;
  // Stays -1 until the menu is first seen, which lets the check after the run tell whether it ever
  // was.
  int frames_at_menu = -1;
  game.run({}, [&] {
    if (!(local_player().mode & player_mode::menu)) return false;
    if (frames_at_menu < 0) frames_at_menu = framecounter;
    // A menu first seen at frame 100 ends the run at frame 121, so the picture kept below is not
    // the menu's first frame.
    return framecounter > frames_at_menu + 20;
  });
  ASSERT_GE(frames_at_menu, 0);
  EXPECT_EQ(demomode, 0);  // the starter data has no demo
  keep_frame("title");
  EXPECT_NE(frame_checksum(), 0u);
}

// "startup.cfg" runs before anything has started: every command is safe then, and "quit" is an ordinary end.
TEST(StartUp, EveryConsoleCommandRunsFromTheStartupFileBeforeAnythingHasStarted) {
  TestFolder folder;
  OutputCapture output;
  // Line endings are mixed on purpose of coverage: some lines end in CR LF, some in LF, and one is
  // empty and one holds only a space.
  folder.write("startup.cfg",
               "enablecubic 1\r\ntransconsole\r\ndebugjoystick 0\ndebugsound 0\ndebugfileaccess 0\n"
               "ticksperframe 0\nclear\nname abc\r\nname\nlevel 1 2\nlevel 9 9\nplaymusic BRXARENA.MID\r\n"
               "maxmidireverb 0\nlistmididevices\nselectmididevice 0\nselectmididevice\nhelp name\r\ncmdlist\n\n \r\n"
               "tickrate\n");
  GameRun game("y");
  const GameRunResult result = game.run({"-game_dir", starter_folder(), "/v1", "/l1"}, level_running);
  EXPECT_EQ(result.status, -1);
  EXPECT_TRUE(in_order(output.text(),
                       {"transconsole 1\n", "Current name: ABC\n", "Change player name\n", "Console commands list:\n",
                        "\\cmdlist\n", "tickrate 120\n", "*** xBrax v19.8 ***", "filename="}));
  EXPECT_EQ(ticksperframe, 26);

  folder.write("startup.cfg", "quit\r\n");
  EXPECT_EQ(game.run({"-game_dir", starter_folder()}, [] { return false; }).status, 0);
  const std::string text = output.text();
  // The capture spans both runs. First and last match coincide only if the banner was printed
  // once, and the check above already found it in the first run.
  EXPECT_EQ(text.find("*** xBrax v19.8 ***"), text.rfind("*** xBrax v19.8 ***"));  // the second run ended first
}

TEST(StartUp, AUserMapIsFoundInTheGameFolder) {
  TestFolder folder;  // the working folder holds no map
  OutputCapture output;
  GameRun game("y");
  // The map is named without its extension; the expected message shows both the extension and the
  // game folder added.
  const GameRunResult result = game.run({"-game_dir", starter_folder(), "-map", "brxuser"}, level_running);
  EXPECT_EQ(result.status, -1) << output.text();
  EXPECT_NE(output.text().find("Reading external " + starter_folder() + "/brxuser.map"), std::string::npos)
      << output.text();
}
