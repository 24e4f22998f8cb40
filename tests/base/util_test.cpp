// The utility library: distances, the switch search, byte order, path look-up and the byte reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/bytes.h"
#include "base/paths.h"
#include "base/util.h"

// The expected values are the approximation's own, not exact lengths: (-1000, 0, 0) measures 962
// in 2D and 938 in 3D. A zero dz does not turn the 3D form into the 2D one, as (3, 4, 0) gives 4
// against 5.
TEST(Util, DistanceApproximations) {
  struct Case {
    int32_t dx, dy, dz, d2, d3;
  };
  const Case cases[] = {
      {3, 4, 0, 5, 4}, {0, 0, 0, 0, 0}, {0, 0, 16, 0, 15}, {-1000, 0, 0, 962, 938}, {300, -300, 300, 408, 507},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApproxDistance2D(c.dx, c.dy), c.d2) << c.dx << "," << c.dy;
    EXPECT_EQ(ApproxDistance3D(c.dx, c.dy, c.dz), c.d3) << c.dx << "," << c.dy << "," << c.dz;
  }
}

// Index 3 is the first argument with a dash: the bare word, the slash form and the file name that
// contains "map" are passed over. Zero can stand for "not found" because argv[0] is the program's
// name.
TEST(Util, CommandSwitchNeedsTheDashAndIgnoresCase) {
  char a0[] = "brax3d", a1[] = "map", a2[] = "/map", a3[] = "-MaP", a4[] = "level.map";
  char* argv[] = {a0, a1, a2, a3, a4};
  set_program_arguments(5, argv);
  EXPECT_EQ(FindCommandSwitch("map"), 3);
  EXPECT_EQ(FindCommandSwitch("name"), 0);
  // The argument strings live on this test's stack, so the library is given an empty list before
  // they go.
  set_program_arguments(0, nullptr);
}

// The expected swaps are those of a little-endian host. The last case shows that a negative input
// comes back as an unsigned 16-bit value.
TEST(Util, ByteOrder) {
  EXPECT_EQ(BigEndian32(0x11223344), 0x44332211);
  EXPECT_EQ(BigEndian16(0x1122), 0x2211);
  EXPECT_EQ(LittleEndian16(-1), 0xFFFF);
}

class LooseFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("loose_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Sub");
    std::ofstream(folder / "Palette.DAT") << "x";
    std::filesystem::create_directories(folder / "tiles000.art");  // a folder is no file
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(LooseFiles, FoundByExactNameThenWithoutCaseAndOnlyAsRegularFiles) {
  const std::string dir = folder.string();
  EXPECT_EQ(find_loose_file(dir, "Palette.DAT"), dir + "/Palette.DAT");
  // The answer carries the spelling on disk, not the one asked for.
  EXPECT_EQ(find_loose_file(dir, "palette.dat"), dir + "/Palette.DAT");
  EXPECT_FALSE(find_loose_file(dir, "tiles000.art"));
  EXPECT_FALSE(find_loose_file(dir, ""));
  EXPECT_FALSE(find_loose_file(dir, "Sub"));
  EXPECT_EQ(FileAccessible((dir + "\\Palette.DAT").c_str()), 1);
  EXPECT_EQ(FileAccessible((dir + "/Sub").c_str()), 0);
}

TEST_F(LooseFiles, PathsLongerThanTheOldBuffersAreTestedWhole) {
  // A folder whose path is exactly 255 characters: a path helper that cut longer paths there would take
  // any name inside it for the folder itself.
  std::filesystem::path deep = folder;
  while (deep.string().size() < 255 - 60) deep /= std::string(50, 'd');
  // The loop stops between 195 and 245 characters, given a short temporary folder, so this last
  // name has 9 to 59 letters; the 1 taken off is the separator that /= adds.
  deep /= std::string(255 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 255u);
  std::filesystem::create_directories(deep);
  std::ofstream(deep / "E1L1.MAP") << "x";
  const std::string inside = deep.string() + "/";
  EXPECT_EQ(FileAccessible((inside + "E1L1.MAP").c_str()), 1);
  EXPECT_EQ(FileExists((inside + "E1L1.MAP").c_str()), 1);
  EXPECT_EQ(FileExists((inside + "missing.bmp").c_str()), 0);
  EXPECT_EQ(FileAccessible((inside + "missing.map").c_str()), 0);
}

TEST_F(LooseFiles, DirectorySearchListsMatchesWithoutCaseInSortedOrder) {
  std::ofstream(folder / "brax3d_b.grp") << "b";
  std::ofstream(folder / "BRAX3D_a.GRP") << "a";
  findrec search{};
  ASSERT_EQ(DirFindFirst((folder.string() + "/brax3d*.grp").c_str(), 0, &search), 0);
  EXPECT_STREQ(search.name, "BRAX3D_a.GRP");
  ASSERT_EQ(DirFindNext(&search), 0);
  EXPECT_STREQ(search.name, "brax3d_b.grp");
  // 1 reports the end of the list and leaves the handle at -1, after which a further call is
  // harmless and answers 1 again.
  EXPECT_EQ(DirFindNext(&search), 1);
  EXPECT_EQ(search.handle, -1);
  EXPECT_EQ(DirFindNext(&search), 1);
}

TEST(Bytes, ReaderRefusesPastTheEndAndZeroesTheOutput) {
  const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0xFF};
  ByteReader reader(data, sizeof data);
  EXPECT_EQ(reader.u32(), 0x04030201u);
  EXPECT_EQ(reader.s8(), -1);
  // Four bytes and then one use up the data exactly, which is still no error; only the next read
  // fails.
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.u16(), 0);
  EXPECT_FALSE(reader.ok());
  // The nonzero fill shows that a refused read clears the output instead of leaving old bytes in
  // it.
  uint8_t out[2] = {9, 9};
  EXPECT_FALSE(reader.bytes(out, 2));
  EXPECT_EQ(out[0], 0);
}

TEST(Bytes, AtomicWriteReplacesTheFileWhole) {
  const std::string path = (std::filesystem::temp_directory_path() / ("atomic_" + std::to_string(::getpid()))).string();
  ByteWriter writer;
  writer.s32(-2);
  writer.text("ab", 4);
  ASSERT_TRUE(write_file_atomically(path, writer.data().data(), writer.size()));
  std::vector<uint8_t> back;
  ASSERT_TRUE(read_whole_file(path, back));
  // -2 is stored low byte first, and the two letters are padded with zeros to the width of 4.
  EXPECT_EQ(back, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 0, 0}));
  std::remove(path.c_str());
  EXPECT_FALSE(write_file_atomically("/nonexistent-folder/x", "a", 1));
}
