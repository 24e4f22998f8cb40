// Archives and loose files: which copy of a name is read, how entries read and seek, and which archives are
// refused. Each test runs in its own process, so the archive slots start empty.
#include "engine/files/group_files.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_hooks.h"
#include "files_fixture.h"

namespace {

// CRC-32 worked bit by bit, apart from the program's table.
uint32_t reference_crc32(const Bytes& data) {
  // The register starts as all ones and is inverted at the end. Bits are taken lowest first: `0u -
  // (crc & 1)` is all ones when the low bit is set and zero otherwise, so the polynomial is
  // applied only for a set bit.
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Reads on from the handle's current position, not from the start. The seven-byte buffer makes
// longer entries take several reads, so continuing between reads is tested as well.
std::string read_all(int32_t handle) {
  std::string text;
  char buffer[7];
  for (int32_t got; (got = grpread(handle, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

std::string read_named(const char* name, int32_t archivesonly = 0) {
  const int32_t handle = opendatafile(name, archivesonly);
  if (handle < 0) return "<none>";
  std::string text = read_all(handle);
  grpclose(handle);
  return text;
}

class GroupFiles : public ::testing::Test {
 protected:
  // The mounted archives and `gamedir` are globals outside the fixture, so destroying the fixture
  // alone would leave them set.
  void TearDown() override {
    grpunmountall();
    gamedir[0] = '\0';
  }
  // The archive is written to the test's working folder first, which is why the bare name is
  // enough for the mount. The mount's result is passed on, negative when refused.
  int32_t mount(const std::string& name, const std::vector<ArchiveEntry>& entries) {
    folder.write(name, make_archive(entries));
    return grpmount(name.c_str());
  }
  TestFolder folder;
};

}  // namespace

// This checks the reference itself against the well-known CRC-32 check value, so that a mismatch
// in the mount test points to the program and not to the helper.
TEST(Crc32Reference, MatchesTheCheckValue) { EXPECT_EQ(reference_crc32(bytes_of("123456789")), 0xCBF43926u); }

TEST_F(GroupFiles, MountLogsReadsFromTheDataAreaAndTakesTheWholeFilesCrc) {
  const Bytes archive = make_archive({{"first.txt", bytes_of("alpha")}, {"second.txt", bytes_of("beta")}});
  folder.write("brax3d.grp", archive);
  testing::internal::CaptureStdout();
  EXPECT_GE(grpmount("brax3d.grp"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading brax3d.grp ...\n");
  EXPECT_EQ(groupcount, 1);
  // The checksum covers the magic, the count and the directory as well as the data, so renaming an
  // entry changes it too.
  EXPECT_EQ(groupcrc[0], reference_crc32(archive));
  EXPECT_EQ(groupcrc[1], 0u);

  const int32_t handle = grpopen("first.txt", 1);
  char buffer[3];
  ASSERT_EQ(grpread(handle, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "alp");
  // Both entries lie in the same archive file, and this read moves the position in it. The first
  // handle must go back to its own place, after three of its five bytes.
  EXPECT_EQ(read_named("second.txt"), "beta");
  EXPECT_EQ(read_all(handle), "ha");  // continues after a read of another entry
  grpclose(handle);
}

TEST_F(GroupFiles, LaterArchivesAndLaterEntriesWin) {
  // Names are compared without regard to case, so the last two entries are the same name and the
  // later one is found.
  mount("base.grp",
        {{"palette.dat", bytes_of("base")}, {"tables.dat", bytes_of("old")}, {"TABLES.DAT", bytes_of("new")}});
  mount("extra.grp", {{"PALETTE.DAT", bytes_of("extra")}});
  EXPECT_EQ(read_named("palette.dat"), "extra");
  EXPECT_EQ(read_named("Tables.Dat"), "new");
}

TEST_F(GroupFiles, LooseFileBeatsTheArchivesUnlessArchivesOnlyAndTheGameFolderBeatsBoth) {
  mount("base.grp", {{"palette.dat", bytes_of("archived")}});
  // The file on disk and the name asked for differ in case, so the loose lookup must ignore case
  // as well. The log line shows the name as it was asked for.
  folder.write("Palette.DAT", bytes_of("loose"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_named("palette.dat"), "loose");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading external palette.dat \n");
  EXPECT_EQ(read_named("palette.dat", 1), "archived");

  std::snprintf(gamedir, sizeof gamedir, "%s", folder.file("mod").c_str());
  folder.write("mod/palette.dat", bytes_of("game folder"));
  EXPECT_EQ(read_named("palette.dat"), "game folder");
  EXPECT_EQ(read_named("palette.dat", 1), "archived");
  // Nothing is remounted or reset after the removal: the folders are searched anew on each open,
  // so the next copy in line is found.
  std::filesystem::remove(folder.file("mod/palette.dat"));
  EXPECT_EQ(read_named("palette.dat"), "loose");
}

TEST_F(GroupFiles, OnlyWholeNamesMatch) {
  mount("base.grp", {{"tiles000.art", bytes_of("art")},
                     {"twelve_chars", bytes_of("12")},
                     {"b", bytes_of("b")},
                     {"sounds", bytes_of("archived")}});
  EXPECT_EQ(read_named("TILES000.ART"), "art");
  // Twelve characters fill the name field completely and leave no room for a terminator, so the
  // comparison has to stop at the field's width.
  EXPECT_EQ(read_named("twelve_chars"), "12");
  EXPECT_EQ(read_named("tiles"), "<none>");
  // This name has thirteen characters. Cutting it to the field's twelve before comparing would
  // wrongly match the entry above.
  EXPECT_EQ(read_named("tiles000.art2"), "<none>");
  EXPECT_EQ(read_named("bb"), "<none>");
  EXPECT_EQ(read_named(""), "<none>");
  // On Linux a folder can be opened for reading and fails only at the read, so a successful open
  // does not yet prove that there is a loose file.
  std::filesystem::create_directory(folder.file("sounds"));
  EXPECT_EQ(read_named("sounds"), "archived");  // a folder is no loose file
}

TEST_F(GroupFiles, EntriesReadAndSeekWithinTheirBounds) {
  mount("base.grp", {{"a", bytes_of("0123456789")}, {"b", bytes_of("next")}});
  const int32_t handle = grpopen("a", 1);
  char buffer[32];
  EXPECT_EQ(grplength(handle), 10);
  EXPECT_EQ(grpseek(handle, 6, 0), 6);
  // Only four bytes of this entry are left although 32 are asked for. Reading on in the archive
  // would return the start of `b`.
  EXPECT_EQ(grpread(handle, buffer, 32), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(grpread(handle, buffer, 32), 0);
  EXPECT_EQ(grpseek(handle, -3, 1), 7);
  EXPECT_EQ(grpseek(handle, 0, 2), 10);
  EXPECT_EQ(grpread(handle, buffer, 1), 0);
  EXPECT_EQ(grpseek(handle, 5, 2), 15);  // past the end: reads give nothing, never the next entry
  EXPECT_EQ(grpread(handle, buffer, 4), 0);
  // From 15 this would lead to -5. The next call moves by nothing from the current position and so
  // confirms that it is still 15.
  EXPECT_EQ(grpseek(handle, -20, 1), -1);  // before the start: refused, the position stays
  EXPECT_EQ(grpseek(handle, 0, 1), 15);
  EXPECT_EQ(grpseek(handle, 2, 0), 2);
  // A negative count must not move the position: the one-byte read below still finds the digit at
  // 2.
  EXPECT_EQ(grpread(handle, buffer, -5), 0);
  EXPECT_EQ(grpread(handle, buffer, 0), 0);
  EXPECT_EQ(grpread(handle, buffer, 1), 1);
  EXPECT_EQ(buffer[0], '2');
  grpclose(handle);

  // The list holds a handle already closed, one below the range, the first one above it and one
  // far above. Closing any of them must do nothing.
  for (const int32_t stale : {handle, -1, 64, 1000}) {
    EXPECT_EQ(grpread(stale, buffer, 4), 0);
    EXPECT_EQ(grpseek(stale, 0, 0), -1);
    EXPECT_EQ(grplength(stale), -1);
    grpclose(stale);
  }
}

TEST_F(GroupFiles, FixedSizeReadersAreLittleEndianAndFailShort) {
  mount("base.grp", {{"n", Bytes{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0xF2, 0xFF}}});
  const int32_t handle = grpopen("n", 0);
  uint8_t u8 = 0;
  int16_t s16 = 0;
  int32_t s32 = 0;
  EXPECT_EQ(grpread8(handle, &u8), 1);
  EXPECT_EQ(grpread16(handle, &s16), 1);
  EXPECT_EQ(grpread32(handle, &s32), 1);
  EXPECT_EQ(u8, 0x01);
  EXPECT_EQ(s16, 0x1234);
  EXPECT_EQ(s32, static_cast<int32_t>(0xF2345678u));
  s16 = 7;
  // A short read reports 0 and leaves the destination as it was, so the caller's 7 survives.
  EXPECT_EQ(grpread16(handle, &s16), 0);  // one byte left
  EXPECT_EQ(s16, 7);
  grpclose(handle);
}

TEST_F(GroupFiles, LooseFilesReadSeekAndMeasureThroughTheSameCalls) {
  folder.write("demo1.dmo", bytes_of("recorded"));
  const int32_t handle = grpopen("demo1.dmo", 0);
  EXPECT_EQ(grplength(handle), 8);
  // The end is at 8, so three back is 5, and the rest of "recorded" from there is "ded".
  EXPECT_EQ(grpseek(handle, -3, 2), 5);
  EXPECT_EQ(read_all(handle), "ded");
  EXPECT_EQ(grpseek(handle, -1, 0), -1);
  grpclose(handle);
  EXPECT_EQ(grpopen("demo1.dmo", 1), -1);
}

TEST_F(GroupFiles, DamagedArchivesAreRefusedWithoutTakingASlot) {
  const Bytes good = make_archive({{"x", bytes_of("xyz")}});
  // The count sits behind the twelve magic bytes, lowest byte first. The good archive has 35
  // bytes: a count of 2 needs 16 + 32 = 48 and runs past the end, and 0x7FFFFFFF entries of 16
  // bytes would overflow a 32-bit product.
  auto with_count = [&](int32_t count) {
    Bytes archive = good;
    for (int i = 0; i < 4; ++i) archive[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
    return archive;
  };
  Bytes wrong_magic = good;
  wrong_magic[0] = 'v';
  Bytes negative_size = good;
  // The size is the last four bytes of the 16-byte directory entry, so this sets the sign bit of
  // the first entry's size.
  negative_size[16 + 15] = 0x80;
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"wrong magic", wrong_magic},           {"short header", Bytes(good.begin(), good.begin() + 14)},
      {"negative count", with_count(-1)},     {"directory past the end", with_count(2)},
      {"huge count", with_count(0x7FFFFFFF)}, {"negative size", negative_size},
  };
  for (const auto& c : cases) {
    folder.write("bad.grp", c.file);
    EXPECT_EQ(grpmount("bad.grp"), -1) << c.what;
    EXPECT_EQ(groupcount, 0) << c.what;
  }
  EXPECT_EQ(grpmount("missing.grp"), -1);
  EXPECT_EQ(groupcount, 0);
  EXPECT_GE(mount("good.grp", {{"x", bytes_of("xyz")}}), 0);
  EXPECT_EQ(groupcount, 1);
}

TEST_F(GroupFiles, AnEntryCutOffByTheEndOfTheFileReadsShort) {
  Bytes archive = make_archive({{"whole", bytes_of("abc")}, {"cut", bytes_of("defghij")}});
  // The directory is whole, so the mount succeeds. Only the last four bytes of "defghij" are gone,
  // and the read stops at the end of the file.
  archive.erase(archive.end() - 4, archive.end());
  folder.write("cut.grp", archive);
  ASSERT_GE(grpmount("cut.grp"), 0);
  EXPECT_EQ(read_named("cut"), "def");
  EXPECT_EQ(read_named("whole"), "abc");
}

TEST_F(GroupFiles, AFifthArchiveIsLoggedAndRefused) {
  for (int i = 0; i < 4; ++i) ASSERT_GE(mount("g" + std::to_string(i) + ".grp", {{"x", bytes_of("x")}}), 0);
  folder.write("g4.grp", make_archive({}));
  testing::internal::CaptureStdout();
  // The archive itself is valid, if empty: it is refused because all four slots are taken. The
  // loading line is printed even so.
  EXPECT_EQ(grpmount("g4.grp"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading g4.grp ...\n");
  EXPECT_EQ(groupcount, 4);
}

TEST_F(GroupFiles, UnmountedArchivesReadNothing) {
  mount("base.grp", {{"x", bytes_of("xyz")}});
  // The handle is opened before the unmount on purpose: it outlives its archive, and each call on
  // it must fail instead of reaching a closed file.
  const int32_t handle = grpopen("x", 1);
  grpunmountall();
  EXPECT_EQ(groupcrc[0], 0u);  // a later start-up's identification sees no archive of this one
  char buffer[4];
  EXPECT_EQ(grpread(handle, buffer, 3), 0);
  EXPECT_EQ(grpseek(handle, 0, 0), -1);
  EXPECT_EQ(grplength(handle), -1);
  EXPECT_EQ(grpopen("x", 1), -1);
  grpclose(handle);
}

TEST_F(GroupFiles, HandlesComeFromTheTopAndTheSixtyFifthOpenEndsTheProgram) {
  mount("base.grp", {{"x", bytes_of("x")}});
  EXPECT_EQ(grpopen("missing", 0), -1);
  // The first one is 63, which shows that the failed open above did not use up a handle.
  for (int32_t expected = 63; expected >= 0; --expected) ASSERT_EQ(grpopen("x", 1), expected);
  const Ending ending = ending_of([] { grpopen("x", 1); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.text.find("Too Many files open!\n"), std::string::npos);
  for (int32_t h = 0; h < max_open_files; ++h) grpclose(h);
}

TEST_F(GroupFiles, DebugFileAccessLogsEveryOpen) {
  mount("base.grp", {{"x", bytes_of("x")}});
  debugfileaccess = 1;
  timerclock = 42;
  testing::internal::CaptureStdout();
  const int32_t handle = opendatafile("x", 0);
  // A failed open is logged too, with -1 as its result.
  opendatafile("y", 0);
  const std::string log = testing::internal::GetCapturedStdout();
  // Logging is switched off before the comparison, so that it does not stay on when the check
  // fails.
  debugfileaccess = 0;
  EXPECT_EQ(log, "FILE ACCESS: [read] File: (x) Result: " + std::to_string(handle) +
                     ", clock: 42\nFILE ACCESS: [read] File: (y) Result: -1, clock: 42\n");
  grpclose(handle);
}
