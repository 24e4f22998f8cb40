// The actor-script compiler: the compiled layout, the messages with their lines, and scripts that must fail
// cleanly however wrong they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "base/crc.h"
#include "engine/files/group_files.h"
#include "game/script/compiled.h"
#include "game/script/compiler.h"
#include "game/script/script_files.h"
#include "os/console.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"

namespace {

using Compiler = ScriptTest;

// Compiles short scripts and compares the words laid down, the tables filled in and the text
// printed with what is expected. Word 0 of the code holds the address just past the last word
// used, and the compiled records start at word 1. Addresses inside the code are compared through
// script_address, which turns a word index into its stored form. Scripts that must fail are run so
// that the program's exit is caught as a status: 1 for a failure, -1 when the compiler returned
// normally.
int32_t at(int32_t index) { return con_code[index]; }

// A script with one of each common part: a constant, an action, a move and an actor whose
// condition guards a block.
const char* const example =
    "define T 5000 action A 0 4 1 1 8 move M 64 0 actor T 30 A ifcount 10 { debug 7 killit } enda\r\n";

TEST_F(Compiler, LaysDownRecordsHeadAndCommandsInSourceOrder) {
  compile_text(example);
  EXPECT_TRUE(output.contains("Compiling: 'GAME.CON'.\n"));
  // 20 words of four bytes make the 80 bytes, and the three labels are T, A and M; the actor
  // itself adds none.
  EXPECT_TRUE(output.contains("Code Size:80 bytes(3 labels).\n"));
  EXPECT_TRUE(output.contains("Con version: Looks like v13\n"));
  EXPECT_FALSE(output.contains("warning(s)"));

  // Omitted values are filled with zeros, such as the move's second word and the actor's move and
  // flags. The word after the condition's 10 is where a false condition continues: word 20, the
  // enda behind the block.
  const int32_t expected[] = {0,
                              4,
                              1,
                              1,
                              8,  // the action record, words 1..5
                              64,
                              0,  // the move record
                              30,
                              script_address(1),
                              0,
                              0,  // the head at word 8
                              opcode::ifcount,
                              10,
                              script_address(20),
                              opcode::block_open,
                              opcode::debug,
                              7,
                              opcode::killit,
                              opcode::block_close,
                              opcode::enda};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(at(i + 1), expected[i]) << "word " << i + 1;
  EXPECT_EQ(at(0), script_address(21));
  EXPECT_EQ(con_words_by_player[0], 20);
  EXPECT_EQ((script_index(at(0)) - 1), con_words_by_player[0]);
  // The tile's entry points at the actor's head, not at its first command, which comes four words
  // later.
  EXPECT_EQ(actor_code[5000], script_address(8));
  EXPECT_EQ(useractor_kind[5000], 0);
  // The checksum covers the script's text as it was read, not the compiled words.
  EXPECT_EQ(con_crc_by_player[0], crc32block(example, std::char_traits<char>::length(example)));
}

// One script and the complete code it must give, without word 0, which the loop checks against the
// list's length.
struct layoutcase {
  const char* script;
  std::vector<int32_t> words;  // from word 1
};

TEST_F(Compiler, CompilesEachFormToItsWords) {
  // Flags are joined by OR: 4, 8 and 1 give 13, and 1, 2 and 64 give 67. A label wins over a
  // number, so strength 7 becomes 99 once 7 is defined. Numbers stop at the first character that
  // is no digit and are held to the 32-bit range. With an else, a false ifrnd goes to the else
  // word at 9, whose own address, 12, lies past the command it guards.
  const layoutcase cases[] = {
      {"actor 10 enda", {0, 0, 0, 0, opcode::enda}},
      {"move M 5 actor 10 1 0 M 4 8 1 enda", {5, 0, 1, 0, script_address(1), 13, opcode::enda}},
      {"actor 10 move 0 enda", {0, 0, 0, 0, opcode::move, 0, 0, opcode::enda}},
      {"actor 10 move 0 1 4 enda", {0, 0, 0, 0, opcode::move, 0, 5, opcode::enda}},
      {"actor 10 palfrom 10 enda", {0, 0, 0, 0, opcode::palfrom, 10, 0, 0, 0, opcode::enda}},
      {"actor 10 ifp 1 2 64 killit enda",
       {0, 0, 0, 0, opcode::ifp, 67, script_address(9), opcode::killit, opcode::enda}},
      {"actor 10 ifrnd 5 nullop else killit enda",
       {0, 0, 0, 0, opcode::ifrnd, 5, script_address(9), opcode::nullop, opcode::else_, script_address(12),
        opcode::killit, opcode::enda}},
      {"ai X 1 2 4 8 actor 1 enda", {1, 2, 12, 0, 0, 0, 0, opcode::enda}},
      {"ai X 1 actor 1 enda", {1, 0, 0, 0, 0, 0, 0, opcode::enda}},
      {"define 7 99 actor 1 strength 7 enda", {0, 0, 0, 0, opcode::strength, 99, opcode::enda}},
      {"actor 1 strength 12abc enda", {0, 0, 0, 0, opcode::strength, 12, opcode::enda}},
      {"actor 1 strength - enda", {0, 0, 0, 0, opcode::strength, 0, opcode::enda}},
      {"actor 1 strength 99999999999 enda", {0, 0, 0, 0, opcode::strength, INT32_MAX, opcode::enda}},
      {"state S nullop ends actor 1 state S enda",
       {opcode::nullop, opcode::ends, 0, 0, 0, 0, opcode::state, script_address(1), opcode::enda}},
      {"actor 1 ifdead // note\r\n killit enda",
       {0, 0, 0, 0, opcode::ifdead, script_address(8), opcode::killit, opcode::enda}},
      {"useractor 3 20 5 enda", {5, 0, 0, 0, opcode::enda}},
  };
  for (const layoutcase& c : cases) {
    compile_ok(c.script);
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(at(static_cast<int32_t>(i) + 1), c.words[i]) << c.script;
    EXPECT_EQ(at(0), script_address(static_cast<int32_t>(c.words.size()) + 1)) << c.script;
  }
  // These hold for the last case, the one script here that defines tile 20; its head is at word 1
  // because nothing comes before it.
  EXPECT_EQ(useractor_kind[20], 3);
  EXPECT_EQ(actor_code[20], script_address(1));
}

// The message is looked for as a part of the log, so a case may give just the telling piece of a
// longer line.
struct errorcase {
  const char* script;
  const char* message;
};

TEST_F(Compiler, ReportsErrorsWithTheirLinesAndFails) {
  // An unclosed comment is reported at the line that opens it, 3, and not at the end of the file.
  // Limits are tried at the first value beyond them, such as tile 9216, quote 192, sound 450 and
  // volume 4. With a tab after its name, X is not found later under the plain name.
  const errorcase cases[] = {
      {"actor 1\r\nstrength NOPE enda", "  * ERROR!(L2) Parameter 'NOPE' is undefined.\n"},
      {"define ifrnd 5", "  * ERROR!(L1) Symbol 'ifrnd' is a key word.\n"},
      {"\n\n/* open\n\n", "  * ERROR!(L3) Found '/*' with no '*/'.\n"},
      {"}\nactor 1 enda", "  * ERROR!(L1) Found more '}' than '{'.\n"},
      {"actor 1 else killit enda", "  * ERROR!(L1) Found 'else' with no 'if'.\n"},
      {"actor 1 actor 2 enda", "  * ERROR!(L1) Found 'actor' within 'actor'.\n"},
      {"state S useractor 1 2 enda", "  * ERROR!(L1) Found 'useritem' within 'state'.\n"},
      {"enda", "  * ERROR!(L1) Found 'enda' without defining 'actor'.\n"},
      {"ends", "  * ERROR!(L1) Found 'ends' with no 'state'.\n"},
      {"actor 1 { killit enda", "  * ERROR!(L1) Found more '{' than '}' before 'enda'.\n"},
      {"state S { ends", "  * ERROR!(L1) Found more '{' than '}' before 'ends'.\n"},
      {"define X\t 5\nactor 1 strength X enda", "  * ERROR!(L2) Parameter 'X' is undefined.\n"},
      {"actor 1 state NONE enda", "  * ERROR!(L1) State 'NONE' not found.\n"},
      {"{killit", "  * ERROR!(L1) Expecting a SPACE or CR between '{' and 'killit'.\n"},
      {"//x", "  * ERROR!(L1) Expecting a SPACE between '//' and 'x'.\n"},
      {"\r\nhello", "  * ERROR!(L2) Expecting key word, but found 'hello'.\n"},
      {"actor 9216 enda", "  * ERROR!(L1) Tile number 9216 is outside 0..9215.\n"},
      {"useractor 1 -1 enda", "  * ERROR!(L1) Tile number -1 is outside 0..9215.\n"},
      {"definequote 192 TOO FAR", "  * ERROR!(L1) Quote amount exceeds limit of 192 characters.\n"},
      {"definequote -1 BEFORE", "  * ERROR!(L1) Quote amount exceeds limit of 192 characters.\n"},
      {"definesound 450 A.VOC 0 0 0 0 0", "  * ERROR!(L1) Exceeded sound limit of 450.\n"},
      {"definesound 1 ABCDEFGHIJKLMNOP 0 0 0 0 0", "  * ERROR!(L1) Sound filename exceeded limit of 13 characters.\n"},
      {"definelevelname 4 0 X.MAP 01:00 01:00 NAME\r\n", "is outside the table of 4 volumes of 11 levels"},
      {"definelevelname 0 11 X.MAP 01:00 01:00 NAME\r\n", "is outside the table of 4 volumes of 11 levels"},
      {"definevolumename 4 FIFTH\r\n", "  * ERROR!(L1) Volume 4 is outside 0..3.\n"},
      {"defineskillname 5 SIXTH\r\n", "  * ERROR!(L1) Skill 5 is outside 0..4.\n"},
      {"music 5 A.MID", "  * ERROR!(L1) Music volume 5 is outside 0..4.\n"},
      {"music 0 A B C D E", "  * ERROR!(L1) Music name 'E' is more than volume 0's 4.\n"},
      {"music 1 ABCDEFGHIJKLM.MID", "exceeds the limit of 12 characters"},
      {"definevolumename 0 ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG\r\n",
       "  * ERROR!(L1) Volume name exceeds character size limit of 32.\n"},
      {"definequote 1 0123456789012345678901234567890123456789012345678901234567890123\r\n",
       "  * ERROR!(L1) Quote exceeds character size limit of 64.\n"},
  };
  for (const errorcase& c : cases) {
    // The output goes on growing across the cases, so just the text added by this one is searched;
    // otherwise an earlier case's message could satisfy it.
    const std::string before = output.text();
    EXPECT_EQ(status_of(c.script), 1) << c.script;
    const std::string log = output.text().substr(before.size());
    EXPECT_NE(log.find(c.message), std::string::npos) << c.script << "\n" << log;
    EXPECT_NE(log.find("ERROR in CON(GAME.CON)\n"), std::string::npos) << c.script;
  }
}

TEST_F(Compiler, MissingMainFileFails) {
  EXPECT_EQ(exit_status_of([] { compile_script_with("NOWHERE.CON", 0, read_test_script); }), 1);
  EXPECT_TRUE(output.contains("ERROR: CON(NOWHERE.CON) not found.\n"));
}

TEST_F(Compiler, DuplicatesWarnAndKeepTheFirst) {
  compile_text("define X 5\r\ndefine X 6\r\nactor 1 strength X enda");
  EXPECT_TRUE(output.contains("  * WARNING.(L2) Duplicate definition 'X' ignored.\n"));
  EXPECT_TRUE(output.contains("Found 1 warning(s), 0 error(s).\n"));
  // The defines lay down no code, so the head takes words 1 to 4, strength is word 5 and its value
  // is word 6.
  EXPECT_EQ(at(6), 5);

  // Each action record takes five words: the first is at 1, the ignored one at 6 and the head at
  // 11, which puts the head's action in word 12.
  compile_text("action A 1 action A 2 actor 1 0 A enda");
  EXPECT_TRUE(output.contains("  * WARNING.(L1) Duplicate action 'A' ignored.\n"));
  EXPECT_EQ(at(12), script_address(1));  // the second record is still laid down, the head follows it
  EXPECT_EQ(at(6), 2);
}

TEST_F(Compiler, ThirteenWarningsAreReportedButDoNotStop) {
  // The first define is good and the 13 after it are duplicates. Errors set the exit status;
  // warnings, however many, do not.
  std::string script = "define X 1\n";
  for (int i = 0; i < 13; ++i) script += "define X 2\n";
  EXPECT_EQ(status_of(script), -1);
  EXPECT_TRUE(output.contains("  * ERROR! Too many warnings or errors.\n"));
  EXPECT_TRUE(output.contains("Found 13 warning(s), 0 error(s).\n"));
}

// The names run from bad0, so bad12 is the thirteenth error and bad13 must never be read.
TEST_F(Compiler, StopsReadingAfterThirteenErrors) {
  std::string script;
  for (int i = 0; i < 20; ++i) script += "bad" + std::to_string(i) + "\n";
  EXPECT_EQ(status_of(script), 1);
  EXPECT_TRUE(output.contains("'bad12'"));
  EXPECT_FALSE(output.contains("'bad13'"));
  EXPECT_TRUE(output.contains("Found 0 warning(s), 13 error(s).\n"));
}

TEST_F(Compiler, IncludesCompileInPlaceWithTheirOwnLinesAndCrc) {
  const std::string main_text = "include defs.con\r\nactor T enda\r\n";
  put_script("DEFS.CON", "define T 1200\r\n");
  compile_text(main_text);
  EXPECT_TRUE(output.contains("Including: 'defs.con'.\n"));
  EXPECT_EQ(actor_code[1200], script_address(1));
  // The included file's 15 bytes are added after the whole main text, although the include stands
  // at its beginning.
  EXPECT_EQ(con_crc_by_player[0], crc32update("define T 1200\r\n", 15, crc32block(main_text.data(), main_text.size())));

  put_script("DEFS.CON", "\r\n\r\nnothing\r\n");
  EXPECT_EQ(status_of("\r\ninclude DEFS.CON\r\n"), 1);
  EXPECT_TRUE(output.contains("  * ERROR!(L3) Expecting key word, but found 'nothing'.\n"));
}

// The file includes itself without end; the depth limit is what stops the compiler.
TEST_F(Compiler, SelfIncludeEndsAtTheDepthLimit) {
  put_script("LOOP.CON", "include LOOP.CON\r\n");
  EXPECT_EQ(status_of("include LOOP.CON\r\n"), 1);
  EXPECT_TRUE(output.contains("Includes nested deeper than 8 files at 'LOOP.CON'"));
}

TEST_F(Compiler, LimitsOfBuffersAreErrorsNotOverruns) {
  std::string many_labels;
  // One label a line, so the label that is one too many, number 2817, is also the line that is
  // reported.
  for (int i = 0; i < 2817; ++i) many_labels += "define L" + std::to_string(i) + " 1\n";
  EXPECT_EQ(status_of(many_labels), 1);
  EXPECT_TRUE(output.contains("  * ERROR!(L2817) Too many labels (limit 2816).\n"));

  std::string big_code = "actor 1\n";
  // The head's 4 words and 10300 commands of two words come to 20604, over the limit of 20459.
  for (int i = 0; i < 10300; ++i) big_code += "strength 1\n";
  EXPECT_EQ(status_of(big_code + "enda\n"), 1);
  EXPECT_TRUE(output.contains("Compiled code exceeds the limit of 20459 words.\n"));

  // One character over the limit of 63.
  EXPECT_EQ(status_of("define " + std::string(64, 'n') + " 1"), 1);
  EXPECT_TRUE(output.contains("exceeds the size limit of 63 characters"));

  EXPECT_EQ(status_of("actor 1 strength " + std::string(3000, '7') + " enda"), 1);
  EXPECT_TRUE(output.contains("Word exceeds the size limit of 2047 characters"));

  std::string deep = "actor 1 ";
  // Every round opens a block and a condition inside it, so the nesting passes 256 levels long
  // before the text ends.
  for (int i = 0; i < 5000; ++i) deep += "{ ifrnd 1 ";
  EXPECT_EQ(status_of(deep), 1);
  EXPECT_TRUE(output.contains("Commands nested deeper than 256 levels"));
}

TEST_F(Compiler, EmptyFileCompilesToNothing) {
  compile_text("");
  EXPECT_TRUE(output.contains("Code Size:0 bytes(0 labels).\n"));
  // With no code, word 0 points straight behind itself.
  EXPECT_EQ(at(0), script_address(1));
}

TEST_F(Compiler, RandomTextEndsInAnErrorOrCompiles) {
  // The fixed seed repeats the same texts from run to run, so a failing one can be found again.
  std::mt19937 draw(1234);
  const std::vector<std::string> words = {
      "actor",   "enda", "{",         "}",        "ifrnd",       "else",        "state",       "ends",
      "define",  "move", "ai",        "action",   "music",       "definequote", "gamestartup", "1",
      "-3",      "X",    "//",        "/*",       "*/",          "\r\n",        "\t",          "definelevelname",
      "palfrom", "ifp",  "useractor", "betaname", "definesound", "12abc"};
  for (int run = 0; run < 300; ++run) {
    std::string text;
    const int length = static_cast<int>(draw() % 60);
    // About one word in three is joined to the next without a space, which also makes malformed
    // words such as a brace run into a command.
    for (int i = 0; i < length; ++i) text += words[draw() % words.size()] + (draw() % 3 ? " " : "");
    const int status = status_of(text);
    // Either ending is accepted. What the test rules out is a crash, a hang or another exit
    // status.
    EXPECT_TRUE(status == -1 || status == 1) << text;
  }
}

}  // namespace

namespace {

// Standard input is swapped for an empty one and put back at the end, because the tests that
// follow share the process's descriptor.
TEST_F(Compiler, ScriptsThatDoNotFitTheArchiveOfferItsOwnAndEndOfInputDeclines) {
  // The question is answered by standard input, here an empty one.
  const int kept_input = dup(STDIN_FILENO);
  const int empty = open("/dev/null", O_RDONLY);
  ASSERT_GE(empty, 0);
  dup2(empty, STDIN_FILENO);
  close(empty);
  ASSERT_FALSE(os_console_is_terminal());
  // This checksum makes the mounted archive count as another version than the script's, which
  // brings up the question. It is a global, so it is cleared again right after the compile.
  groupcrc = {0xfd3dcff1, 0, 0, 0};
  compile_text(example);
  groupcrc = {};
  EXPECT_TRUE(output.contains("\nYou are trying to use a v1.5 PLASMA *.GRP with v1.4 or v1.3D\n"));
  EXPECT_TRUE(output.contains("Reload normal GRP internal *.CON files? (Y/N) : "));
  // The first and the last mention are the same one, so the script was compiled once: end of input
  // was taken as a no.
  EXPECT_EQ(output.text().find("Compiling:"), output.text().rfind("Compiling:"));
  dup2(kept_input, STDIN_FILENO);
  close(kept_input);
}

}  // namespace

namespace {

// Both lookups differ from the disk in case: GAME.CON is stored as game.con, and Defs.Con as
// DEFS.CON. This goes through compile_script, which reads real files.
TEST_F(Compiler, ReadsLooseFilesWhateverTheirCase) {
  TestFolder folder;
  folder.write("game.con", "include Defs.Con\r\nactor T enda\r\n");
  folder.write("DEFS.CON", "define T 77\r\n");
  ASSERT_EQ(exit_status_of([] { compile_script("GAME.CON", 0); }), -1);
  EXPECT_EQ(actor_code[77], script_address(1));
}

}  // namespace

namespace {

TEST_F(Compiler, MissingIncludeTakesTheOrderlyExitAndFails) {
  // Two messages are expected, one from the compiler with the line of the include and one from the
  // exit that names the file.
  EXPECT_EQ(status_of("\r\ninclude NOPE.CON\r\n"), 1);
  EXPECT_TRUE(output.contains("  * ERROR!(ln2) Could not find 'NOPE.CON'.\n"));
  EXPECT_TRUE(output.contains("ERROR: could not open (NOPE.CON)\n"));
}

TEST_F(Compiler, StarterScriptsCompileFromTheArchive) {
  const char* starter = std::getenv("BRAX_STARTER");
  // The variable must name the folder of the starter archive; without it the test fails rather
  // than being skipped.
  ASSERT_NE(starter, nullptr);
  TestFolder folder;  // no loose script can stand in for the archived ones
  ASSERT_GE(grpmount((std::string(starter) + "/brax3d.grp").c_str()), 0);
  // The status is kept and checked after the unmount, since a failing assertion leaves the test at
  // once and would leave the archive mounted.
  const int status = exit_status_of([] { compile_script("GAME.CON", 1); });
  grpunmountall();
  ASSERT_EQ(status, -1);
  EXPECT_FALSE(output.contains("ERROR"));
  EXPECT_FALSE(output.contains("WARNING"));
  EXPECT_NE(actor_code[1405], 0);
  EXPECT_GT(con_words_by_player[0], 100);
}

}  // namespace

namespace {

TEST_F(Compiler, ACommentAfterAConditionEndsOnceReadingHasStopped) {
  std::string script = "actor 1 ifp 1";
  // The 13 undefined names are read as further flags of the condition and reach the error limit
  // there. The compiler must then get past the comment, which is still unread, instead of waiting
  // for its end.
  for (int i = 0; i < 13; ++i) script += " u" + std::to_string(i);
  EXPECT_EQ(status_of(script + " // comment\r\nkillit enda"), 1);
  EXPECT_TRUE(output.contains("Found 0 warning(s), 13 error(s).\n"));
}

}  // namespace
