// The remote-taunt file: lumps listed from a checked directory, loaded and locked on demand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "engine/files/cache.h"
#include "game/sound/taunts.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"

namespace {

void put32(std::vector<uint8_t>& out, int32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
}

// A taunt file of `count` lumps; lump i holds i + 1 bytes of value `base` + i. `damage` moves lump 3 past the
// end.
std::vector<uint8_t> taunt_file(int32_t count, bool damage = false, uint8_t base = 0) {
  std::vector<uint8_t> data;
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < count; ++i) {
    positions.push_back(12 + static_cast<int32_t>(data.size()));
    data.insert(data.end(), static_cast<size_t>(i) + 1, static_cast<uint8_t>(base + i));
  }
  std::vector<uint8_t> out = {'I', 'W', 'A', 'D'};
  put32(out, count);
  put32(out, 12 + static_cast<int32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  for (int32_t i = 0; i < count; ++i) {
    put32(out, damage && i == 3 ? 1 << 20 : positions[i]);
    put32(out, i + 1);
    const std::string name = "TAUNT" + std::to_string(i);
    for (size_t c = 0; c < 8; ++c) out.push_back(c < name.size() ? static_cast<uint8_t>(name[c]) : 0);
  }
  return out;
}

class Taunts : public ::testing::Test {
 protected:
  void SetUp() override {
    arena.assign(1 << 16, 0);
    setupcache(arena.data(), static_cast<int32_t>(arena.size()));
    rtslumplock = {};
  }
  TestFolder folder;
  std::vector<uint8_t> arena;
};

}  // namespace

TEST_F(Taunts, ElevenLumpsOfferTenTauntsLoadedAndLockedOnDemand) {
  folder.write("BRAX.RTS", taunt_file(11));
  OutputCapture output;
  RTS_Startup("BRAX.RTS");
  EXPECT_TRUE(output.contains("RTS Manager Started.\n    Adding BRAX.RTS.\n"));
  EXPECT_EQ(RTS_SoundCount(), 10);
  EXPECT_EQ(RTS_SoundLength(4), 6);
  EXPECT_STREQ(std::string(RTS_GetSoundName(0), 6).c_str(), "TAUNT1");
  const uint8_t* data = RTS_GetSound(4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[5], 5);
  EXPECT_EQ(rtslumplock[5], 200);
  RTS_GetSound(4);
  EXPECT_EQ(rtslumplock[5], 201);
  EXPECT_NE(RTS_GetSound(-1), nullptr);  // lump 0
}

TEST_F(Taunts, MissingFileMeansNoTaunts) {
  RTS_Startup("nothing.rts");
  EXPECT_EQ(RTS_SoundCount(), -1);
  EXPECT_EQ(rtsready, 0);
}

TEST_F(Taunts, DamagedFilesAreRefusedOrTheirLumpsLeftEmpty) {
  folder.write("damaged.rts", taunt_file(6, true));
  RTS_Startup("damaged.rts");
  EXPECT_EQ(RTS_GetSound(2), nullptr);  // lump 3 lies past the end
  EXPECT_NE(RTS_GetSound(1), nullptr);

  std::vector<uint8_t> wrong = taunt_file(3);
  wrong[0] = 'P';
  folder.write("wrong.rts", wrong);
  OutputCapture output;
  EXPECT_EQ(exit_status_of([] { RTS_Startup("wrong.rts"); }), 1);
  EXPECT_TRUE(output.contains("RTS file wrong.rts doesn't have IWAD id\n"));

  std::vector<uint8_t> short_directory = taunt_file(3);
  short_directory.resize(short_directory.size() - 10);
  folder.write("short.rts", short_directory);
  EXPECT_EQ(exit_status_of([] { RTS_Startup("short.rts"); }), 1);
  EXPECT_TRUE(output.contains("File read failure reading 48 bytes"));
  EXPECT_EQ(exit_status_of([] { RTS_GetSound(12); }), 1);
}

TEST_F(Taunts, AManagerStartedAgainLetsGoOfTheFileItHad) {
  folder.write("BRAX.RTS", taunt_file(11));
  OutputCapture output;
  RTS_Startup("BRAX.RTS");
  const int first = ::dup(0);  // the lowest free descriptor now
  ::close(first);
  for (int round = 0; round < 20; ++round) RTS_Startup("BRAX.RTS");
  const int after = ::dup(0);
  ::close(after);
  EXPECT_EQ(after, first);
  EXPECT_EQ(RTS_GetSound(4)[5], 5);  // the taunts read from the file opened last
}

TEST_F(Taunts, ATauntThatNoVoiceTakesGivesItsLockBack) {
  folder.write("BRAX.RTS", taunt_file(11));
  OutputCapture output;
  RTS_Startup("BRAX.RTS");
  EXPECT_TRUE(play_taunt(3));  // no mixer runs here: the start fails
  EXPECT_EQ(rtslumplock[3], 199);
  RTS_GetSound(2);
  lock_write(rtslumplock[3], lock_permanent);
  EXPECT_EQ(RTS_GetSound(2), nullptr) << "a lock that counts no more users refuses the next";
  EXPECT_EQ(rtslumplock[3], lock_permanent);
}

// The cache keeps the lumps' pointers as the owners of their blocks. A manager started again with a file of
// more lumps must leave it owners that are still there when the blocks of the first file are evicted.
TEST_F(Taunts, BlocksOfAnEarlierFileAreEvictedSafelyAndTheNewFilesTauntsLoad) {
  folder.write("first.rts", taunt_file(3));
  folder.write("second.rts", taunt_file(64, false, 100));
  OutputCapture output;
  RTS_Startup("first.rts");
  EXPECT_EQ(RTS_GetSound(0)[0], 1);
  EXPECT_EQ(RTS_GetSound(1)[1], 2);
  RTS_Startup("second.rts");
  EXPECT_EQ(RTS_GetSound(1)[1], 102) << "a taunt of the earlier file was kept";
  EXPECT_EQ(RTS_GetSound(4)[5], 105);
  for (uint8_t& lock : rtslumplock) lock_write(lock, lock_fresh);  // their voices have ended

  // A block as large as the cache evicts every other block.
  uint8_t* everything = nullptr;
  uint8_t everything_lock = lock_fresh;
  allocache(&everything, cachesize, &everything_lock);
  ASSERT_NE(everything, nullptr);
  EXPECT_EQ(RTS_GetSound(4)[5], 105) << "read again from the file";
  EXPECT_EQ(everything, nullptr);
}
