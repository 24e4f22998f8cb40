// The command line: what each option chooses, what is refused, and what passes to other readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/command_line.h"

namespace {

// Runs the command-line reader on short argument lists and checks the outcome and the settings it
// leaves behind. The tests go through parse(), which fills a new settings record with known
// starting values, calls parse_command_line() on it and returns outcome and settings together.
// Since the record is built anew for each call, a check can call parse() again just to look at one
// field. Several tests see that an option was ignored by finding its starting value unchanged.
struct Parsed {
  commandlineoutcome outcome;
  commandlinesettings settings;
};

Parsed parse(const std::vector<std::string>& arguments, const std::string& gamefolder = "") {
  commandlinesettings settings{};
  // Later tests rely on these values: /i7 must leave networkmode at 255 and /f3 must leave
  // sendfewerfactor at 1. Changing them here means changing those expectations.
  settings.networkmode = 255;
  settings.sendfewerfactor = 1;
  settings.gameplayers = 1;
  settings.gamedir = gamefolder;
  settings.scriptfilename = "GAME.CON";
  const commandlineoutcome outcome = parse_command_line(arguments, settings);
  return {outcome, settings};
}

}  // namespace

TEST(CommandLine, DefaultsOfEveryRun) {
  const Parsed p = parse({});
  EXPECT_EQ(p.outcome, commandlineoutcome::run);
  EXPECT_EQ(p.settings.curskill, 2);
  EXPECT_EQ(p.settings.menuskill, 2);
  EXPECT_EQ(p.settings.autostart, 0);
  EXPECT_EQ(p.settings.fakeplayers, 0);
}

TEST(CommandLine, LevelVolumeAndSkillInEitherCase) {
  struct Case {
    std::string argument;
    int32_t level, volume, skill;
    int32_t respawnmonsters;
  };
  // Level and volume are typed from 1 and stored from 0, so /l3 gives 2 and /V4 gives 3. /l12 is
  // accepted but gives level 0. /s4 also turns monster respawning on, while /s5 is stored as skill
  // 0 without it.
  const Case cases[] = {
      {"/l3", 2, 0, 2, 0}, {"/L3", 2, 0, 2, 0}, {"/l11", 10, 0, 2, 0}, {"/l12", 0, 0, 2, 0}, {"/v2", 0, 1, 2, 0},
      {"/V4", 0, 3, 2, 0}, {"/s1", 0, 0, 1, 0}, {"/s4", 0, 0, 4, 1},   {"/s5", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Parsed p = parse({c.argument});
    SCOPED_TRACE(c.argument);
    ASSERT_EQ(p.outcome, commandlineoutcome::run);
    EXPECT_EQ(p.settings.curlevel, c.level);
    EXPECT_EQ(p.settings.menulevel, c.level);
    EXPECT_EQ(p.settings.curvolume, c.volume);
    EXPECT_EQ(p.settings.curskill, c.skill);
    EXPECT_EQ(p.settings.respawnmonsters, c.respawnmonsters);
  }
  EXPECT_EQ(parse({"/l3"}).settings.autostart, 1);
  EXPECT_EQ(parse({"/v1"}).settings.autostart, 1);
  // A bare digit reaches autostart as the digit plus 2, so 7 gives 9.
  EXPECT_EQ(parse({"/7"}).settings.autostart, 9);
}

TEST(CommandLine, ValuesThatWouldIndexOutsideTheTablesAreRefused) {
  // /l0 and /v0 would become index -1 once 1 is taken off, and /v5 would become 4, one more than
  // /v4 gives. /u is refused both for a letter among its digits and for eleven digits.
  for (const std::string bad :
       {"/l0", "/l", "/lx", "/v0", "/v5", "/v", "/s-1", "/q0", "/q17", "/u12a", "/u12345678901", "/nx", "/k", "/"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse({bad}).outcome, commandlineoutcome::bad);
  }
  EXPECT_EQ(parse({"-game_dir"}).outcome, commandlineoutcome::bad);
  EXPECT_EQ(parse({"-NET"}).outcome, commandlineoutcome::bad);
  EXPECT_EQ(parse({"?"}).outcome, commandlineoutcome::help);
  EXPECT_EQ(parse({"/?"}).outcome, commandlineoutcome::help);
  // Help wins over the /k behind it, which is refused when it stands alone.
  EXPECT_EQ(parse({"/l3", "/?", "/k"}).outcome, commandlineoutcome::help);
  EXPECT_EQ(parse({"/j"}).outcome, commandlineoutcome::obsolete);
}

TEST(CommandLine, FakeMultiplayerTurnsDeathmatchAndRespawnsOn) {
  const Parsed four = parse({"/c2", "/q4"});
  EXPECT_EQ(four.settings.fakeplayers, 4);
  EXPECT_EQ(four.settings.gameplayers, 4);
  EXPECT_EQ(four.settings.menugametype, 0);  // /q resets an earlier /c
  EXPECT_EQ(four.settings.markers, 1);
  EXPECT_EQ(four.settings.respawnitems, 1);
  EXPECT_EQ(four.settings.menurespawninventory, 1);
  // 1 is also what parse() starts with, so these two checks cannot tell a value left alone from
  // one set to 1.
  EXPECT_EQ(parse({"/q"}).settings.gameplayers, 1);
  EXPECT_EQ(parse({"/q18"}).settings.gameplayers, 1);
  EXPECT_EQ(parse({"/q4", "/a"}).settings.playerai, 1);
}

TEST(CommandLine, WeaponOrderFillsTheRest) {
  const Parsed p = parse({"/u34"});
  // The two digits fill entries 0 and 1. Entries 2 to 8 become 2, entry 9 becomes 1 and the last
  // two become 0.
  const std::array<int32_t, 12> expected = {3, 4, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0};
  EXPECT_EQ(p.settings.weaponorder, expected);
  EXPECT_EQ(p.settings.steps.back().text, "Using favorite weapon order(s).\n");
}

TEST(CommandLine, SwitchesAndTheirWords) {
  const Parsed net = parse({"-net", "/l4", "/v2"});
  EXPECT_EQ(net.settings.markers, 1);
  EXPECT_EQ(net.settings.curlevel, 0);  // "/l4" was the network file's name
  EXPECT_EQ(net.settings.curvolume, 1);

  // A map named by an absolute path is the configuration's business, not an option.
  const Parsed map = parse({"-map", "/home/player/maps/a.map", "-name", "/x"});
  // -map and -name each take the next word as their value, so neither the path nor "/x" is read as
  // an option.
  EXPECT_EQ(map.outcome, commandlineoutcome::run);
  EXPECT_FALSE(map.settings.script_given);

  EXPECT_EQ(parse({"-8250"}).settings.lowsoundmode, 1);
  EXPECT_EQ(parse({"-stun"}).settings.stunmode, 1);
  EXPECT_TRUE(parse({"/DISABLEAUTOAIM"}).settings.ask_autoaim);
  const Parsed monsters = parse({"/map"});
  // /map begins like /m but must not switch the monsters off.
  EXPECT_EQ(monsters.settings.menumonstersoff, 0);
  EXPECT_EQ(parse({"/m"}).settings.menumonstersoff, 1);
  // /m also replaces the default skill of 2 with 0.
  EXPECT_EQ(parse({"/m"}).settings.curskill, 0);
}

TEST(CommandLine, NamesTakeTheirExtensionByTheLastComponent) {
  EXPECT_EQ(parse({"/dfirst"}).settings.demofilename, "first.dmo");
  EXPECT_EQ(parse({"/dold.demo"}).settings.demofilename, "old.demo");
  // The dot in the folder's name is no extension, so .dmo is still added.
  EXPECT_EQ(parse({"/dsaves.d/first"}).settings.demofilename, "saves.d/first.dmo");
  EXPECT_EQ(parse({"/gextra"}).settings.groupfiles, std::vector<std::string>{"extra.grp"});
  EXPECT_EQ(parse({"/gextra"}, "data").settings.groupfiles, std::vector<std::string>{"data\\extra.grp"});
  EXPECT_TRUE(parse({"/g"}).settings.groupfiles.empty());
  const Parsed script = parse({"-game_dir", "mods", "/xMY.CON"});
  // The folder from -game_dir is put before the script's name with a backslash, as the starting
  // gamedir is for /g above.
  EXPECT_EQ(script.settings.scriptfilename, "mods\\MY.CON");
  EXPECT_TRUE(script.settings.script_given);
}

TEST(CommandLine, NetworkOptionsKeepWhatTheyDoNotKnow) {
  EXPECT_EQ(parse({"/i0"}).settings.networkmode, 0);
  EXPECT_EQ(parse({"/i7"}).settings.networkmode, 255);
  EXPECT_EQ(parse({"/f4"}).settings.sendfewerfactor, 4);
  EXPECT_TRUE(parse({"/f4"}).settings.fewer_timeouts);
  EXPECT_EQ(parse({"/f3"}).settings.sendfewerfactor, 1);
  const Parsed respawn = parse({"/t2"});
  EXPECT_EQ(respawn.settings.menurespawnitems, 1);
  EXPECT_EQ(respawn.settings.menurespawnmonsters, 0);
  const Parsed all = parse({"/tx"});
  // With each flag 0 or 1, a sum of 3 means that the unknown letter turned on all three kinds of
  // respawning.
  EXPECT_EQ(all.settings.menurespawnmonsters + all.settings.menurespawnitems + all.settings.menurespawninventory, 3);
}
