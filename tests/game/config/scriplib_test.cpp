// The ini-like files: typed entries as read, changed and written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/config/scriplib.h"
#include "support/test_folder.h"

namespace {

// The library's five handles are the process's: each test begins and ends with all of them free.
class Scriplib : public ::testing::Test {
 protected:
  void SetUp() override { SCRIPLIB_Reset(); }
  void TearDown() override { SCRIPLIB_Reset(); }
};

std::string text_of(const TestFolder& folder, const std::string& name) {
  const auto bytes = folder.read(name);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST_F(Scriplib, EntriesKeepTheirTypeThroughAReadAndAWrite) {
  TestFolder folder;
  folder.write("in.cfg",
               "Early = 5\n[Setup]\nSize = 0x1F\nScale = 2f\nCount = ~\n  Indented = 3\nName = \"Red   One\"\n"
               "Pair = \"Up\" \"Kpad8\"\nBroken = \"no end\nChief = \"Chief One\"\nUpper = 0X10\nBare =\n; a comment\n"
               "[Setup]\nSize = 9\n");
  const int32_t handle = SCRIPLIB_LoadFile(folder.file("in.cfg").c_str());
  ASSERT_GE(handle, 0);
  int32_t number = 77;
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Setup", "Size", &number), 1);
  EXPECT_EQ(number, 77);  // a hexadecimal entry is no decimal number
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Setup", "Count", &number), 1);
  EXPECT_EQ(number, -1);
  float scale = 0;
  EXPECT_EQ(SCRIPLIB_ReadFloat(handle, "Setup", "Scale", &scale), 1);
  EXPECT_FLOAT_EQ(scale, 2.0f);
  char name[32] = "unchanged";
  SCRIPLIB_ReadString(handle, "Setup", "Pair", name, sizeof name);
  EXPECT_STREQ(name, "unchanged");
  SCRIPLIB_ReadString(handle, "Setup", "Name", name, sizeof name);
  EXPECT_STREQ(name, "Red One");
  SCRIPLIB_ReadString(handle, "Setup", "Broken", name, sizeof name);
  EXPECT_STREQ(name, "no end");
  SCRIPLIB_ReadString(handle, "Setup", "Chief", name, sizeof name);  // a quote before a word ending in f
  EXPECT_STREQ(name, "Chief One");
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Setup", "Upper", &number), 1);  // only "0x" is hexadecimal
  EXPECT_EQ(number, 0);
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Setup", "Bare", &number), 0);  // no value: dropped
  number = 5;
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Setup", "Name", &number), 1);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Setup", "Indented", &number), 0);
  EXPECT_EQ(SCRIPLIB_ReadNumber(handle, "Nowhere", "Size", &number), 0);
  EXPECT_EQ(SCRIPLIB_CountEntries(handle, "Setup"), 8);

  SCRIPLIB_WriteNumber(handle, "Setup", "Added", 12, 0, 0);
  SCRIPLIB_WriteString(handle, "New", "Key", "text");
  ASSERT_TRUE(SCRIPLIB_SaveFile(handle, folder.file("out.cfg").c_str()));
  SCRIPLIB_Release(handle);
  EXPECT_EQ(text_of(folder, "out.cfg"),
            "\n[Setup]\nSize = 0x1F\nScale = 2.000000f\nCount = -1\nName = \"Red One\"\nPair = \"Up\" \"Kpad8\"\n"
            "Broken = \"no end\"\nChief = \"Chief One\"\nUpper = 0\nAdded = 12\n\n[Setup]\nSize = 9\n\n[New]\nKey = "
            "\"text\"\n");
}

TEST_F(Scriplib, MissingFilesAndSpentHandlesAreRefused) {
  TestFolder folder;
  EXPECT_EQ(SCRIPLIB_LoadFile(folder.file("absent.cfg").c_str()), -1);
  int32_t value = 3;
  EXPECT_EQ(SCRIPLIB_ReadNumber(-1, "A", "B", &value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(SCRIPLIB_SaveFile(-1, folder.file("x.cfg").c_str()));
}

TEST_F(Scriplib, AFileMarkedReadOnlyIsNotReplaced) {
  TestFolder folder;
  folder.write("kept.cfg", "[A]\nB = 1\n");
  const std::string path = folder.file("kept.cfg");
  const int32_t handle = SCRIPLIB_LoadFile(path.c_str());
  ASSERT_GE(handle, 0);
  SCRIPLIB_WriteNumber(handle, "A", "B", 2, 0, 0);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_FALSE(SCRIPLIB_SaveFile(handle, path.c_str()));
  SCRIPLIB_Release(handle);
  EXPECT_EQ(text_of(folder, "kept.cfg"), "[A]\nB = 1\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(Scriplib, AFileReadAgainReplacesItsTreeInTheSameHandle) {
  TestFolder folder;
  folder.write("a.cfg", "[Setup]\nSize = 1\n");
  const int32_t handle = SCRIPLIB_LoadFile(folder.file("a.cfg").c_str());
  ASSERT_GE(handle, 0);
  while (SCRIPLIB_LoadFile(folder.file("a.cfg").c_str()) >= 0) {
  }  // the five handles are spent
  int32_t size = 0;
  for (int32_t round = 2; round < 9; ++round) {
    folder.write("a.cfg", "[Setup]\nSize = " + std::to_string(round) + "\n");
    ASSERT_TRUE(SCRIPLIB_Reload(handle, folder.file("a.cfg").c_str()));
    SCRIPLIB_ReadNumber(handle, "Setup", "Size", &size);
    EXPECT_EQ(size, round);
  }
  EXPECT_FALSE(SCRIPLIB_Reload(handle, folder.file("absent.cfg").c_str()));
  SCRIPLIB_ReadNumber(handle, "Setup", "Size", &size);
  EXPECT_EQ(size, 8);  // a failed read keeps the tree
  EXPECT_FALSE(SCRIPLIB_Reload(-1, folder.file("a.cfg").c_str()));
}

TEST_F(Scriplib, AResetGivesTheHandlesOutAgainFromTheFirst) {
  TestFolder folder;
  folder.write("a.cfg", "[Setup]\nSize = 1\n");
  folder.write("b.cfg", "[Setup]\nSize = 2\n");
  while (SCRIPLIB_LoadFile(folder.file("a.cfg").c_str()) >= 0) {
  }  // the five handles are spent
  SCRIPLIB_Reset();
  EXPECT_EQ(SCRIPLIB_LoadFile(folder.file("b.cfg").c_str()), 0);
  int32_t size = 0;
  SCRIPLIB_ReadNumber(0, "Setup", "Size", &size);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(SCRIPLIB_CountEntries(1, "Setup"), 0);  // the trees of before are gone
}
