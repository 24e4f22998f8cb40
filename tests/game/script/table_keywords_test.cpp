// The game-table keywords: level names and times, quotes, titles, sounds, music and the tuning values.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/spawn.h"
#include "game/script/compiled.h"
#include "game/script/script_files.h"
#include "game/script/tables.h"
#include "game/sound/sound_layer.h"
#include "support/output_capture.h"
#include "support/program_exit.h"

namespace {

using TableKeywords = ScriptTest;

// Builds a string from a table row so that the checks compare characters, not addresses; it reads
// up to the first zero byte.
std::string text_of(const char* slot) { return slot; }

// Volume and level count from zero and pick row volume * 11 + level: 1 2 gives 13 and 3 10 gives
// 43. The three rows end in CR LF, a bare LF and the end of the text, and no title may keep any of
// these.
TEST_F(TableKeywords, LevelNameTimesAndTitleByColumns) {
  compile_ok(
      "definelevelname 1 2 E2L3.MAP 01:30 00:45 The Mixed Case\r\n"
      "definelevelname 0 0 E1L1.MAP 1:30 01:00 Bare Line Feed\n"
      "definelevelname 3 10 LAST.MAP 02:00 02:00 Last Line");
  EXPECT_EQ(text_of(levelmapfiles[13].data()), "E2L3.MAP");
  // 01:30 is 90 seconds, at 26 ticks a second.
  EXPECT_EQ(levelparticks[13], 2340);
  EXPECT_EQ(levelauthorticks[13], 45 * 26);
  EXPECT_EQ(text_of(leveltitles[13].data()), "THE MIXED CASE");
  // One digit of minutes is still read by columns: "1:" gives 1 * 10 + (':' - '0') minutes and "30" is
  // read from the wrong place.
  EXPECT_EQ(levelparticks[0], ((1 * 10 + (':' - '0')) * 60 + ('0' - '0') * 10 + (' ' - '0')) * 26);
  EXPECT_EQ(text_of(leveltitles[0].data()), "BARE LINE FEED");
  EXPECT_EQ(text_of(leveltitles[43].data()), "LAST LINE");
}

TEST_F(TableKeywords, EmptyTitleStaysEmptyAndTimesStopAtTheEnd) {
  compile_ok("definelevelname 0 1 X.MAP 01:00 01:00 \r\n");
  EXPECT_EQ(text_of(leveltitles[1].data()), "");
  // The text stops after the minutes, so the seconds and the whole second time count as zero.
  compile_ok("definelevelname 0 2 Y.MAP 01");
  EXPECT_EQ(text_of(levelmapfiles[2].data()), "Y.MAP");
  EXPECT_EQ(levelparticks[2], 60 * 26);
  EXPECT_EQ(levelauthorticks[2], 0);
}

// A quote runs up to the line feed and so keeps the CR before it, unlike a level title. The last
// quote ends with the text and has none.
TEST_F(TableKeywords, QuotesKeepTheirCarriageReturn) {
  compile_ok("definequote 10 Got the thing\r\ndefinequote 11 last quote");
  EXPECT_EQ(text_of(quotetable[10].data()), "Got the thing\r");
  EXPECT_EQ(text_of(quotetable[11].data()), "last quote");
}

TEST_F(TableKeywords, VolumeAndSkillTitlesAreUpperCased) {
  compile_ok("definevolumename 3 the last one\r\ndefineskillname 4 hardest\r\n");
  EXPECT_EQ(text_of(episodetitles[3].data()), "THE LAST ONE");
  EXPECT_EQ(text_of(skilltitles[4].data()), "HARDEST");
}

TEST_F(TableKeywords, SoundsFillTheTableAndOneIsForcedToLoop) {
  compile_ok("definesound 308 LOOP.VOC -100 100 200 0 -512\r\ndefinesound 3 A.VOC 70000 1 300 6 5\r\n");
  EXPECT_EQ(text_of(sound_files[308].data()), "LOOP.VOC");
  EXPECT_EQ(sound_pitch_start[308], -100);
  EXPECT_EQ(sound_pitch_end[308], 100);
  EXPECT_EQ(sound_priority[308], 200);
  // The script gives kind 0 for sound 308 and the table holds 1, while the 6 of sound 3 is stored
  // unchanged.
  EXPECT_EQ(sound_kind[308], 1);
  EXPECT_EQ(sound_volume[308], -512);
  // Only the low 16 bits stay: 70000 - 65536 = 4464.
  EXPECT_EQ(sound_pitch_start[3], static_cast<int16_t>(70000));
  // The priority keeps its low eight bits, so 300 becomes 44.
  EXPECT_EQ(sound_priority[3], 300 & 0xFF);
  EXPECT_EQ(sound_kind[3], 6);
}

TEST_F(TableKeywords, MusicNamesGoToTheirRows) {
  // Number 0 fills the menu rows; number n fills level rows from (n - 1) * 11, so 2 starts at 11.
  // The list runs on over line ends until the next keyword, which must still compile.
  compile_ok("music 0 TITLE.MID MENU.MID\r\nmusic 2 A.MID\r\n B.MID C.MID\r\nactor 1 enda");
  EXPECT_EQ(text_of(menumusicfiles[0].data()), "TITLE.MID");
  EXPECT_EQ(text_of(menumusicfiles[1].data()), "MENU.MID");
  EXPECT_EQ(text_of(levelmusicfiles[11].data()), "A.MID");
  EXPECT_EQ(text_of(levelmusicfiles[13].data()), "C.MID");
  EXPECT_EQ(actor_code[1], script_address(1));
}

TEST_F(TableKeywords, BetanameKeepsItsLeadingSpace) {
  compile_ok("betaname the test\r\n");
  EXPECT_EQ(text_of(betaname_text.data()), " the test\r");
  // A name this long ends the compiler with status 1 instead of returning.
  EXPECT_EQ(exit_status_of([] { compile_text("betaname " + std::string(90, 'x')); }), 1);
}

// Value i is i * 10, so a result tells which position it was read from: 70 is the seventh.
std::string startup_values(int count) {
  std::string values = "gamestartup";
  for (int i = 1; i <= count; ++i) values += " " + std::to_string(i * 10);
  return values + "\r\nactor 1 enda\r\n";
}

TEST_F(TableKeywords, ShortStartupKeepsVersion13AndItsDefaults) {
  // These start away from the defaults, so the checks below show which ones a short list resets
  // and that the debris queue size is left alone.
  gravity = 80;
  ammo_limit[11] = 250;
  tripwire_mode = 1;
  debris_queue_size = 100;
  compile_ok(startup_values(26));
  EXPECT_TRUE(output.contains("Con version: Looks like v13\n"));
  EXPECT_EQ(default_visibility, 10);
  EXPECT_EQ(player_friction, 70);
  EXPECT_EQ(gravity, 176);
  // The short list has no gravity, so this radius is the eighth value here and the ninth in the
  // long list.
  EXPECT_EQ(blast_radius_2605, 80);
  EXPECT_EQ(blast_radius_916, 140);
  EXPECT_EQ(ammo_limit[1], 150);
  EXPECT_EQ(ammo_limit[9], 230);
  EXPECT_EQ(ammo_limit[11], 50);
  EXPECT_EQ(cameras_shootable, 240);
  EXPECT_EQ(hurts_owner_1641, 260 & 0xFF);
  EXPECT_EQ(tripwire_mode, 0);
  EXPECT_EQ(debris_queue_size, 100);
}

TEST_F(TableKeywords, LongStartupMeansVersion15) {
  compile_ok(startup_values(30));
  EXPECT_TRUE(output.contains("Con version: Looks like v15\n"));
  EXPECT_EQ(con_version, 15);
  // The 30 values add gravity eighth, ammo limit 11 at 25, and the debris queue size and tripwire
  // mode at the end.
  EXPECT_EQ(gravity, 80);
  EXPECT_EQ(blast_radius_2605, 90);
  EXPECT_EQ(ammo_limit[9], 240);
  EXPECT_EQ(ammo_limit[11], 250);
  EXPECT_EQ(cameras_shootable, 260 & 0xFF);
  EXPECT_EQ(bounces_1641, 270);
  EXPECT_EQ(hurts_owner_1641, 280 & 0xFF);
  EXPECT_EQ(debris_queue_size, 290);
  // A second, short startup under version 15 is still read as the short form, with its defaults.
  compile_ok(startup_values(26));
  EXPECT_EQ(gravity, 176);
  EXPECT_EQ(ammo_limit[11], 50);
  EXPECT_EQ(player_friction, 70);
  EXPECT_EQ(ammo_limit[1], 150);
  EXPECT_EQ(hurts_owner_1641, 260 & 0xFF);
}

// The 28 ones lead up to the debris queue size in place 29, which is held within 0 to 1024.
TEST_F(TableKeywords, DebrisQueueIsClamped) {
  std::string script = "gamestartup";
  for (int i = 1; i <= 28; ++i) script += " 1";
  compile_ok(script + " 5000 0\r\n");
  EXPECT_EQ(debris_queue_size, 1024);
  compile_ok(script + " -5 0\r\n");
  EXPECT_EQ(debris_queue_size, 0);
}

}  // namespace
