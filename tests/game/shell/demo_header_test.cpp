// The demo header: what is written is read back, and a damaged or hostile header is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/shell/demo_header.h"
#include "game/shell/demos.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// Builds demo headers, encodes them and reads them back, both whole and with bytes changed by
// hand. sample() supplies a valid header for a given player count, encode_demo_header() turns it
// into bytes, and decode_demo_header() returns either a full record or nothing. The byte offsets
// used to damage a header are those pinned down by the layout test, so a change of format has to
// be followed through the tests after it. The last two tests leave the header for the recording
// itself: how many ticks fit in a block, and what count ends up in the file.
demoheaderrec sample(uint16_t players) {
  demoheaderrec h{};
  h.records = 2520u * players;
  h.version = own_version;
  h.groupcrcs = {0x11111111, 0x22222222, 0, 0};
  h.volume = 2, h.level = 9, h.skill = 4, h.gametype = 1, h.friendlyfire = 1;
  h.players = players;
  h.monstersoff = 1;
  h.respawnmonsters = 1, h.respawnitems = 0, h.respawninventory = 1, h.playerai = 1;
  std::strcpy(h.names[0].data(), "FIRST");
  // With one player this is the same entry as the line above and replaces "FIRST".
  std::strcpy(h.names[players - 1].data(), "* LAST");
  h.runmode = 1;
  std::strcpy(h.usermap.data(), "ROOMS.MAP");
  for (int p = 0; p < players; ++p) {
    h.mouseaim[p] = static_cast<uint8_t>(p);
    h.weaponorders[p] = {3, 4, 2, 5, 6, 8, 9, 0, 7, 1, 0, 0};
  }
  return h;
}

}  // namespace

TEST(DemoHeader, LayoutOfTheCurrentVersion) {
  const std::vector<uint8_t> bytes = encode_demo_header(sample(2));
  // Each player adds 49 bytes: one for mouse aiming and twelve weapon entries of 4 bytes.
  ASSERT_EQ(bytes.size(), 690u + 2 * 49u);
  EXPECT_EQ(bytes[4], 119);
  EXPECT_EQ(bytes[5], 0x11);   // the first archive's CRC
  EXPECT_EQ(bytes[21], 2);     // volume
  EXPECT_EQ(bytes[22], 9);     // level
  // The low byte comes first, so a small count shows up in the first of the two.
  EXPECT_EQ(bytes[26], 2);     // players, 2 bytes
  EXPECT_EQ(bytes[46], 'F');   // the first name
  EXPECT_EQ(bytes[562], 'R');  // the user map
  EXPECT_EQ(bytes[690], 0);    // player 0's mouse aiming
  EXPECT_EQ(bytes[691], 3);    // and its weapon order
  EXPECT_EQ(bytes[690 + 49], 1);
  EXPECT_EQ(demo_header_size(119, 2), 788);
  // Version 28 lacks the 16 bytes of archive CRCs and the 48 bytes of weapon order per player: 788
  // - 16 - 2 * 48 = 676.
  EXPECT_EQ(demo_header_size(28, 2), 676);
}

TEST(DemoHeader, ReadsBackWhatWasWritten) {
  // Sixteen players fill the per-player tables, so the checks on entry 15 reach their last row.
  const demoheaderrec written = sample(16);
  const auto read = decode_demo_header(encode_demo_header(written));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->records, written.records);
  EXPECT_EQ(read->groupcrcs, written.groupcrcs);
  EXPECT_EQ(read->players, 16);
  EXPECT_STREQ(read->names[15].data(), "* LAST");
  EXPECT_STREQ(read->usermap.data(), "ROOMS.MAP");
  EXPECT_EQ(read->weaponorders[15], written.weaponorders[15]);
  EXPECT_EQ(read->mouseaim[15], 15);
}

TEST(DemoHeader, RefusesWhatWouldIndexOutsideTheTables) {
  const std::vector<uint8_t> good = encode_demo_header(sample(1));
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  // Each case changes a single byte of a header that is otherwise valid, so the refusal can only
  // come from that value. Most are the first value past the end: sample() itself uses weapon 0 and
  // 9, and 12 would lie outside a table of twelve.
  const Case cases[] = {{"no players", 26, 0}, {"17 players", 26, 17}, {"volume 4", 21, 4},   {"level 11", 22, 11},
                        {"skill 5", 23, 5},    {"game type 3", 24, 3}, {"weapon 12", 691, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    bad[c.offset] = c.value;
    EXPECT_FALSE(decode_demo_header(bad).has_value());
  }
  // One byte short, the last weapon entry is incomplete and the whole header is refused.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  EXPECT_FALSE(decode_demo_header(cut).has_value());
}

TEST(DemoHeader, TextsAreTerminatedWhateverTheFileHolds) {
  std::vector<uint8_t> bytes = encode_demo_header(sample(1));
  // Fills the 32 bytes of the first name and the 128 of the map with no terminator. The reader
  // must end them itself, which leaves 31 and 127 characters.
  std::memset(bytes.data() + 46, 'A', 32);
  std::memset(bytes.data() + 562, 'B', 128);
  const auto read = decode_demo_header(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::strlen(read->names[0].data()), 31u);
  EXPECT_EQ(std::strlen(read->usermap.data()), 127u);
}

TEST(DemoHeader, OlderVersionsHaveNoArchivesAndOneBytePerPlayer) {
  std::vector<uint8_t> current = encode_demo_header(sample(2));
  // Keeps the record count and the version byte, then skips bytes 5 to 20, where the CRCs stand.
  // With the 669 bytes copied below and one per player, the old header has 5 + 669 + 2 = 676
  // bytes.
  std::vector<uint8_t> old(current.begin(), current.begin() + 5);
  old[4] = 28;
  old.insert(old.end(), current.begin() + 21, current.begin() + 690);
  old.push_back(7);
  old.push_back(8);
  const auto read = decode_demo_header(old);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(is_old_demo_version(read->version));
  EXPECT_EQ(read->volume, 2);
  EXPECT_EQ(read->mouseaim[1], 8);
  // The old format has no CRCs to read, so they must come back as zero.
  EXPECT_EQ(read->groupcrcs[0], 0u);
}

TEST(DemoBlocks, EveryBlockHoldsWholeTicks) {
  EXPECT_EQ(demo_block_ticks(1), 2520);
  EXPECT_EQ(demo_block_ticks(4), 630);
  // 2520 / 11 is 229 with a remainder, and the part tick is dropped so that no tick is split
  // between two blocks.
  EXPECT_EQ(demo_block_ticks(11), 229);  // 2519 records
  EXPECT_EQ(demo_block_ticks(16), 157);  // 2512 records
}

// A loaded game switches recording off with the file still open; the next level's recording must still run
// and the file must end up counting what it holds.
TEST(DemoRecording, ARecordingSwitchedOffUnderItDoesNotStopTheNext) {
  const TestFolder folder;
  // Static, so the memory handed to the cache stays valid after the test returns.
  static std::vector<uint8_t> arena(1 << 20);
  setupcache(arena.data(), static_cast<int32_t>(arena.size()));
  gamedir[0] = '\0';
  gameplayers = 1;
  playerlisthead = 0;
  // -1 ends the player list, leaving player 0 as the only one recorded.
  playerlistnext[0] = -1;
  tickinputs[0] = {1, 2, 3, 4, 0x10};

  demomode = 1;
  opendemorecording();
  recorddemotick();
  recorddemotick();
  // Clears the mode without finishdemorecording(), so the first recording is never closed in the
  // regular way.
  demomode = 0;

  demomode = 1;
  opendemorecording();
  EXPECT_EQ(demomode, 1);
  recorddemotick();
  finishdemorecording();
  EXPECT_EQ(demomode, 0);

  const std::vector<uint8_t> bytes = folder.read("demo1.dmo");
  ASSERT_GE(bytes.size(), 4u);
  // Puts the record count together from its low byte up. It must be 1, for the one tick of the
  // second recording, and not include the two recorded before.
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 1);
}
