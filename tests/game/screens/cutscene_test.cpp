// The ANM player and the cut-scene playback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "game/content/tiles.h"
#include "game/screens/anm_player.h"
#include "game/screens/cutscenes.h"
#include "shown_screen.h"
#include "support/starter_art.h"

namespace {

// Builds small ANM files in memory, loads them into the ANM player and checks the pixels each
// frame leaves, then plays whole cut scenes on a logged virtual screen. The decoder tests go from
// byte records through the file builder to a loaded player, so the layout written here has to
// match what the loader reads. Frames are drawn in ascending order, since each one changes the
// picture left by the one before. Multi-byte numbers are written low byte first.
void put16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
  f[at] = static_cast<uint8_t>(v), f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// An ANM file of one page holding the given records (their bytes, headers included).
std::vector<uint8_t> anm_file(const std::vector<std::vector<uint8_t>>& records) {
  // The palette's 256 entries of four bytes start at 256 and so end at 0x500, where the page table
  // begins; the page itself follows at 0xB00.
  std::vector<uint8_t> f(0xB00, 0);
  put16(f, 6, 1);
  f[8] = static_cast<uint8_t>(records.size());
  for (int i = 0; i < 256; ++i) f[256 + 4 * i] = static_cast<uint8_t>(i);  // blue ramps
  uint16_t bytes = 0;
  for (const auto& r : records) bytes = static_cast<uint16_t>(bytes + r.size());
  put16(f, 0x500, 0);
  put16(f, 0x502, static_cast<uint16_t>(records.size()));
  put16(f, 0x504, bytes);
  // The page repeats its record count and byte total in an eight-byte head, then lists each
  // record's size in 16 bits, then holds the records end to end.
  std::vector<uint8_t> page(8, 0);
  put16(page, 0, 0);
  put16(page, 2, static_cast<uint16_t>(records.size()));
  put16(page, 4, bytes);
  for (const auto& r : records) {
    page.push_back(static_cast<uint8_t>(r.size()));
    page.push_back(static_cast<uint8_t>(r.size() >> 8));
  }
  for (const auto& r : records) page.insert(page.end(), r.begin(), r.end());
  f.insert(f.end(), page.begin(), page.end());
  return f;
}

// The default header of four zeros announces no extra data, so the delta starts right after it.
std::vector<uint8_t> record(std::vector<uint8_t> delta, std::vector<uint8_t> header = {0, 0, 0, 0}) {
  header.insert(header.end(), delta.begin(), delta.end());
  return header;
}

// The calls after the load take no state argument, so the record given to the load has to outlive
// them; the fixture owns it for the whole test.
struct Anm : ::testing::Test {
  std::unique_ptr<animrec> state = std::make_unique<animrec>();
};

TEST_F(Anm, FramesApplyTheirRecordsInTurn) {
  // The bytes 0x80, 0, 0 end a record. Long forms carry a 16-bit word: 0x0140 skips 320 pixels,
  // and 0xC002 repeats the next byte twice.
  const auto file = anm_file({
      record({3, 1, 2, 3, 0x80, 0, 0}),                             // copy three bytes
      record({0x85, 0, 4, 9, 0x80, 0, 0}),                          // skip five, run of four 9s
      record({0x80, 0x40, 0x01, 0x80, 0x02, 0xC0, 7, 0x80, 0, 0}),  // skip a row, run of two 7s
      record({0x80, 0, 0}),
  });
  ASSERT_TRUE(ANIMLIB_Load(state.get(), file.data(), static_cast<int32_t>(file.size())));
  EXPECT_EQ(ANIMLIB_NumFrames(), 4);
  EXPECT_EQ(ANIMLIB_GetPalette()[2], 0);
  EXPECT_EQ(ANIMLIB_GetPalette()[3 * 7 + 2], 7);  // stored blue, green, red; given red, green, blue
  const uint8_t* image = ANIMLIB_DrawFrame(1);
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[2], 3);
  EXPECT_EQ(image[3], 0);
  image = ANIMLIB_DrawFrame(2);
  EXPECT_EQ(image[2], 3);  // skipped pixels keep the previous frame
  EXPECT_EQ(image[5], 9);
  EXPECT_EQ(image[8], 9);
  EXPECT_EQ(image[9], 0);
  image = ANIMLIB_DrawFrame(3);
  EXPECT_EQ(image[320], 7);
  EXPECT_EQ(image[321], 7);
  EXPECT_EQ(image[322], 0);
  ANIMLIB_Release();
}

TEST_F(Anm, ExtraDataIsSkippedPaddedToAnEvenLength) {
  // The header's second byte is 1 and its length is 3, which is padded to 4. Without the padding
  // the last 0xEE would be read as a skip of 110 pixels and 42 would miss pixel 0.
  const auto file = anm_file({record({1, 42, 0x80, 0, 0}, {0, 1, 3, 0, 0xEE, 0xEE, 0xEE, 0xEE})});
  ASSERT_TRUE(ANIMLIB_Load(state.get(), file.data(), static_cast<int32_t>(file.size())));
  EXPECT_EQ(ANIMLIB_DrawFrame(1)[0], 42);
  ANIMLIB_Release();
}

TEST_F(Anm, DamagedFilesStayInsideTheirBuffers) {
  // Runs that pass the picture's end are cut there.
  std::vector<uint8_t> huge{0x80, 0xFF, 0x7F, 0x80, 0xFF, 0x7F, 0x80, 0xFF, 0xFF, 5, 0x80, 0xFF, 0xBF};
  // The buffer is longer than the 64000-byte picture, so the byte just past the picture can be
  // examined. Two skips of 32767 already reach 65534.
  std::vector<uint8_t> image(anm_page_bytes, 0);
  EXPECT_FALSE(unpackrecord(huge.data(), static_cast<int32_t>(huge.size()), image.data()));
  EXPECT_EQ(image[64000], 0);
  // Too short, too many pages, no frames, a record in no page, a page past the file.
  std::vector<uint8_t> cut = anm_file({record({0x80, 0, 0})});
  // 2000 bytes end before the first page at 0xB00, which is 2816.
  EXPECT_FALSE(ANIMLIB_Load(state.get(), cut.data(), 2000));
  std::vector<uint8_t> many = cut;
  put16(many, 6, 300);
  EXPECT_FALSE(ANIMLIB_Load(state.get(), many.data(), static_cast<int32_t>(many.size())));
  std::vector<uint8_t> none = cut;
  none[8] = 0;
  EXPECT_FALSE(ANIMLIB_Load(state.get(), none.data(), static_cast<int32_t>(none.size())));
  std::vector<uint8_t> orphan = cut;
  // The file claims five frames but its page holds one record, so loading succeeds and frame 3 has
  // nothing to draw.
  orphan[8] = 5;
  ASSERT_TRUE(ANIMLIB_Load(state.get(), orphan.data(), static_cast<int32_t>(orphan.size())));
  EXPECT_NE(ANIMLIB_DrawFrame(1), nullptr);
  EXPECT_EQ(ANIMLIB_DrawFrame(3), nullptr);
  // Four bytes of the page remain, less than its head: the load still succeeds and the failure
  // shows up at the draw.
  ASSERT_TRUE(ANIMLIB_Load(state.get(), cut.data(), 0xB00 + 4));
  EXPECT_EQ(ANIMLIB_DrawFrame(1), nullptr);
  ANIMLIB_Release();
}

// The art and palette are opened before the screen is set up, and closed after it is torn down.
struct Playback : ShownScreen {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_starter_art());
    loadpalettefile();
    ShownScreen::SetUp();
  }
  void TearDown() override {
    ShownScreen::TearDown();
    engineshutdown();
    grpunmountall();
  }
};

TEST_F(Playback, TheLogoShowsEveryFrameButTheLastAtItsPace) {
  timerclock = 0;
  playcutscene("logo.anm", 5);
  ASSERT_EQ(presented.size(), 19u);
  for (size_t i = 1; i < presented.size(); ++i) EXPECT_EQ(presented[i] - presented[i - 1], 9) << i;
  // The block stays in the cache, evictable; the tile no longer shows into it.
  EXPECT_EQ(tilelock[tile::film_frames - 5], 1);
  EXPECT_EQ(tilepixels[tile::film_frames - 5], nullptr);
  int32_t lit = 0;
  // Counts the pixels that are not colour 0, to show that a real picture was left on the screen.
  for (uint8_t c : screen) lit += c != 0;
  EXPECT_GT(lit, 1000);
}

TEST_F(Playback, AMissingFileIsSkipped) {
  playcutscene("nothere.anm", 6);
  EXPECT_TRUE(presented.empty());
}

}  // namespace
