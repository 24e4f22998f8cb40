// Presenting frames, clearing the view, the engine's text and the brightness of the palette.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_fixture.h"
#include "support/scoped_call.h"

namespace {

struct Recorded {
  int presents = 0;
  int samples = 0;
  std::vector<std::array<int32_t, 4>> refreshed;
  std::vector<uint8_t> palette;
  int16_t motion_x = 0, motion_y = 0, buttons = 0;
};
// The display lambdas capture nothing, so they reach their record through this object. SetUp
// replaces it before each test.
Recorded recorded;

DisplayCalls recording_display() {
  DisplayCalls calls{};
  calls.present = [] { ++recorded.presents; };
  // Entries are 4 bytes wide, so a full palette of 256 arrives as 1024 bytes. An update that did
  // not start at colour 0 would fail the check.
  calls.set_palette = [](int32_t first, int32_t count, const uint8_t* entries) {
    EXPECT_EQ(first, 0);
    recorded.palette.assign(entries, entries + count * 4);
  };
  calls.refresh_area = [](int32_t x, int32_t y, int32_t w, int32_t h) { recorded.refreshed.push_back({x, y, w, h}); };
  calls.take_mouse_motion = [](int16_t* dx, int16_t* dy) {
    *dx = recorded.motion_x;
    *dy = recorded.motion_y;
  };
  calls.take_mouse_buttons = [](int16_t* buttons) { *buttons = recorded.buttons; };
  return calls;
}

class Frame : public ScreenFixture {
 protected:
  // Replaces the input hook for as long as the fixture lives, so the tests can count how often the
  // engine samples input.
  const ScopedCall<decltype(sample_input)> sampling{sample_input, [] { ++recorded.samples; }};

  void SetUp() override {
    ScreenFixture::SetUp();
    // Reset after the base set-up, so nothing that was counted during it reaches the test.
    recorded = {};
    set_display_calls(recording_display());
    glyphs8x8.fill(0);
    glyphssmall.fill(0);
    // 'A': a frame of its cell's outline in the big font; in the small font bits 6..3 all set on row 0 only.
    for (int r = 0; r < 8; ++r) glyphs8x8['A' * 8 + r] = (r == 0 || r == 7) ? 0xFF : 0x81;
    glyphssmall['A' * 8 + 0] = 0x78;
    glyphssmall['A' * 8 + 1] = 0x40;  // the leftmost pixel only
  }
  void TearDown() override {
    set_display_calls({});
    mouseactive = 0;
    ScreenFixture::TearDown();
  }
};

TEST_F(Frame, TextWithNegativeBackgroundDrawsOnlyTheSetBits) {
  blittext(10, 20, 31, -1, "A", 0, 0);
  // Two full rows of 8 and six rows with 2 edge pixels: 16 + 12 = 28.
  EXPECT_EQ(count_pixels(31), 28);  // the outline of an 8 x 8 cell
  EXPECT_EQ(count_pixels(0), 0);
  EXPECT_EQ(pixel(10, 20), 31);
  EXPECT_EQ(pixel(17, 27), 31);
  EXPECT_EQ(pixel(11, 21), background);
  // 0xFFFF is -1 as a 16-bit value: still transparent.
  blittext(30, 20, 31, 0xFFFF, "A", 0, 0);
  EXPECT_EQ(pixel(31, 21), background);
}

TEST_F(Frame, TextWithBackgroundFillsWholeCells) {
  blittext(10, 20, 31, 0, "AA", 0, 0);
  EXPECT_EQ(count_pixels(31) + count_pixels(0), 2 * 64);
  blittext(10, 40, 31, 0, "A", 1, 0);
  // A small cell is 4 x 8 pixels, so it adds 32.
  EXPECT_EQ(count_pixels(31) + count_pixels(0), 2 * 64 + 32);
}

TEST_F(Frame, SmallFontStartsOneColumnLeft) {
  blittext(10, 20, 31, -1, "AA", 1, 0);
  // The first cell covers columns 9 to 12 and the second 13 to 16, one to the left of the x that
  // was passed.
  for (int x = 9; x <= 16; ++x) EXPECT_EQ(pixel(x, 20), 31) << x;
  EXPECT_EQ(pixel(8, 20), background);
  EXPECT_EQ(pixel(17, 20), background);
  EXPECT_EQ(pixel(9, 21), 31);
  EXPECT_EQ(pixel(13, 21), 31);
  EXPECT_EQ(pixel(10, 21), background);
}

TEST_F(Frame, TextIsClippedToTheScreenAndHighBytesDrawEmptyCells) {
  blittext(-4, -3, 31, 0, "A", 0, 0);
  blittext(316, 196, 31, 0, "A", 0, 0);
  // At (-4, -3) the visible part of the cell is 4 x 5, and at (316, 196) on a 320 x 200 screen it
  // is 4 x 4.
  EXPECT_EQ(count_pixels(31) + count_pixels(0), 4 * 5 + 4 * 4);
  use_screen(320, 200);
  // Both bytes are above 127 and would be negative as signed characters. They must still fill two
  // cells with the background colour and set no glyph pixel.
  blittext(0, 0, 31, 0, "\x80\xff", 0, 0);
  EXPECT_EQ(count_pixels(0), 2 * 64);
  EXPECT_EQ(count_pixels(31), 0);
}

TEST_F(Frame, PrintedTextIsShownAtOnceWithinTheScreen) {
  screenprint(8, 16, 31, -1, "AAA", 0);
  blittext(8, 32, 31, -1, "AAA", 0, 0);
  screenprint(300, 196, 31, -1, "AAAA", 1);
  // Three texts but two refreshes: blittext draws into the frame without showing it.
  ASSERT_EQ(recorded.refreshed.size(), 2u);
  EXPECT_EQ(recorded.refreshed[0], (std::array<int32_t, 4>{8, 16, 24, 8}));
  // Four small cells are 16 wide, and the height is cut to 200 - 196 = 4. The area starts at the x
  // that was passed, not one column left.
  EXPECT_EQ(recorded.refreshed[1], (std::array<int32_t, 4>{300, 196, 16, 4}));
}

TEST_F(Frame, BrightnessGoesThroughItsTableRow) {
  for (int level = 0; level < 16; ++level)
    for (int c = 0; c < 64; ++c) brightnesstable[level * 64 + c] = static_cast<uint8_t>(c * (16 - level) / 16);
  std::array<uint8_t, 768> palette{};
  palette[3 * 5 + 0] = 63;   // red
  palette[3 * 5 + 1] = 32;   // green
  palette[3 * 5 + 2] = 16;   // blue
  palette[3 * 6 + 0] = 200;  // out of range: taken as 63

  applybrightness(0, palette.data());
  EXPECT_EQ(brightnesslevel, 0);
  ASSERT_EQ(recorded.palette.size(), 1024u);
  // The display gets blue, green, red and a zero byte, while the palette passed in is red, green,
  // blue.
  EXPECT_EQ(recorded.palette[5 * 4 + 0], 16);
  EXPECT_EQ(recorded.palette[5 * 4 + 1], 32);
  EXPECT_EQ(recorded.palette[5 * 4 + 2], 63);
  EXPECT_EQ(recorded.palette[5 * 4 + 3], 0);
  EXPECT_EQ(recorded.palette[6 * 4 + 2], 63);

  applybrightness(20, palette.data());
  // Level 20 is limited to 15, the last row of the table.
  EXPECT_EQ(brightnesslevel, 15);
  EXPECT_EQ(recorded.palette[5 * 4 + 2], 63 / 16);
  EXPECT_EQ(recorded.palette[6 * 4 + 2], 63 / 16);
}

TEST_F(Frame, ViewFillCoversTheWindowOnlyInGraphicsMode) {
  use_view_window(10, 20, 109, 59);
  graphicsmode = 0;
  fillviewwindow(3);
  EXPECT_EQ(count_pixels(3), 0);
  graphicsmode = 200;
  fillviewwindow(3);
  // Both corners of the window belong to it: 109 - 10 + 1 = 100 columns and 59 - 20 + 1 = 40 rows.
  EXPECT_EQ(count_pixels(3), 100 * 40);
  EXPECT_EQ(pixel(10, 20), 3);
  EXPECT_EQ(pixel(109, 59), 3);
  EXPECT_EQ(pixel(9, 20), background);
  EXPECT_EQ(pixel(110, 59), background);
  EXPECT_EQ(pixel(10, 60), background);
  // One sample for two calls: the fill outside graphics mode returns without sampling input.
  EXPECT_EQ(recorded.samples, 1);
}

TEST_F(Frame, PresentingShowsSamplesAndCounts) {
  // The counter is engine state that may already have run on, so the test compares with its
  // starting value.
  const int32_t before = framecounter;
  presentframe();
  presentframe();
  EXPECT_EQ(recorded.presents, 2);
  EXPECT_EQ(recorded.samples, 2);
  EXPECT_EQ(framecounter, before + 2);
}

TEST_F(Frame, CacheAgesByTheClockNotByTheFrames) {
  // One block filling the whole arena: each ageing lowers its lock by one.
  alignas(16) static uint8_t arena[4096];
  // The clock of the last ageing carries over between tests. Going high and then back to 0 sets it
  // to 0 whatever it was, and doing so before setupcache keeps these ageings off the block under
  // test.
  timerclock = 77777;
  presentframe();
  timerclock = 0;  // below the last ageing: ages at once and starts counting from 0
  presentframe();
  setupcache(arena, sizeof arena);
  // The cache lowers the lock through the address it was given, so block and lock are static and
  // outlive the call.
  static uint8_t* block = nullptr;
  static uint8_t lock = lock_fresh;
  allocache(&block, sizeof arena, &lock);
  ASSERT_NE(block, nullptr);
  for (timerclock = 0; timerclock < 8; ++timerclock) presentframe();
  EXPECT_EQ(lock, lock_fresh);
  // Presents at 8, 10, 12 and 14 and leaves the clock at 16. Ageing comes 8 units after the last
  // one, so four frames lower the lock once.
  for (; timerclock < 16; timerclock += 2) presentframe();
  EXPECT_EQ(lock, lock_fresh - 1);  // at 8 only
  presentframe();
  EXPECT_EQ(lock, lock_fresh - 2);  // at 16
  timerclock = 3;                   // the clock was reset
  presentframe();
  EXPECT_EQ(lock, lock_fresh - 3);
  // Takes the cache off the local arena, so later tests do not age or use this block.
  setupcache(nullptr, 0);
  timerclock = 0;
}

TEST_F(Frame, MouseReadsZeroUntilActive) {
  recorded.motion_x = 12;
  recorded.motion_y = -8;
  recorded.buttons = 5;
  // Starting from 1 shows that the inactive mouse writes zeroes and does not just leave the
  // variables alone.
  int16_t dx = 1, dy = 1, buttons = 1;
  readmouse(&dx, &dy, &buttons);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(buttons, 0);
  mouseactive = 1;
  readmouse(&dx, &dy, &buttons);
  EXPECT_EQ(dx, 12);
  EXPECT_EQ(dy, -8);
  EXPECT_EQ(buttons, 5);
}

}  // namespace
