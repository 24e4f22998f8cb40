// Screen tiles: placement, flips, clipping, the three ways of drawing and translucency, each against the
// picture the tile's own texels predict.
#include "engine/render/screen_tiles.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/render/screen_fixture.h"
#include "engine/render/view.h"
#include "support/trig_tables.h"

namespace {

using namespace tile_flag;

// One pixel, or a zoom of 1, in 16.16 fixed point.
constexpr int32_t one = 65536;

// A numbered pattern with holes: no two texels of a column or row repeat, and every 7th texel is colour 255.
uint8_t numbered(int c, int r) {
  // The holes run in diagonals, so each row and column of a large enough tile has some: row 0 has
  // them at columns 2 and 9, column 0 at rows 1 and 8.
  if ((c * 5 + r * 3) % 7 == 3) return 255;
  // Solid texels stay within 1 to 200 and so cannot be taken for a hole.
  return static_cast<uint8_t>(1 + (c * 13 + r * 29) % 200);
}

class ScreenTiles : public ScreenFixture {
 protected:
  static constexpr int16_t tile = 100;

  void SetUp() override {
    ScreenFixture::SetUp();
    // The base fixture leaves the sine table unfilled, and turned tiles need it.
    fill_sine_table();
  }
  // Angles count 2048 to a full turn, so 512 is a quarter. The clip limits are inclusive, hence
  // the - 1; without whole_screen the view window cuts as well.
  void draw(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t flags, int8_t shade = 0, uint8_t palette = 0) {
    drawscreentile(x, y, zoom, angle, tile, shade, palette, flags, 0, 0, screenwidth - 1, screenheight - 1);
  }
  // Checks every pixel of the screen: inside the w x h box at (left, top), `expected` of the box's pixel;
  // elsewhere the background.
  void expect_picture(int left, int top, int w, int h, const std::function<uint8_t(int, int)>& expected) {
    int wrong = 0;
    for (int y = 0; y < screenheight; ++y)
      for (int x = 0; x < screenwidth; ++x) {
        const bool in = x >= left && x < left + w && y >= top && y < top + h;
        // The prediction is asked only for pixels inside the box, so patterns never see a negative
        // column or row.
        const uint8_t want = in ? expected(x - left, y - top) : background;
        // Every wrong pixel is counted but only the first five are reported, which keeps a badly
        // broken picture readable.
        if (pixel(x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << ", " << y << " is " << int{pixel(x, y)} << ", not " << int{want};
      }
    EXPECT_EQ(wrong, 0);
  }
};

// What a tile drawn without the opaque flag leaves on a fresh screen.
uint8_t masked(uint8_t texel) { return texel == 255 ? ScreenFixture::background : texel; }

TEST_F(ScreenTiles, OneToOneFromTheTopLeftCorner) {
  struct Case {
    int w, h;
    int16_t flags;
    bool holes_show;
  };
  // Upright tiles go through the four-column loop, tall ones through spans; each odd start tests the columns
  // drawn one by one.
  for (const Case& c :
       {Case{16, 12, opaque | top_left | whole_screen, false}, Case{16, 12, top_left | whole_screen, true},
        Case{13, 9, top_left | whole_screen, true}, Case{5, 300, opaque | top_left | whole_screen, false},
        Case{7, 300, top_left | whole_screen, true}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " flags " << c.flags);
    // From row 20 the tile of 300 rows ends at row 319, which needs more than the usual 200 rows.
    // The call also wipes the previous case's picture.
    use_screen(320, 400);
    make_tile(tile, c.w, c.h, numbered);
    draw(11 * one, 20 * one, one, 0, c.flags);
    expect_picture(11, 20, c.w, c.h, [&](int x, int y) {
      const uint8_t t = numbered(x, y);
      return c.holes_show ? masked(t) : t;
    });
  }
}

TEST_F(ScreenTiles, DesignSpaceOfTheClassicScreenIsItsPixels) {
  make_tile(tile, 16, 12, numbered);
  // At 320 x 200 a design unit is one pixel, so the numbers passed in are those of the picture.
  draw(10 * one, 20 * one, one, 0, design_space | top_left | opaque);
  expect_picture(10, 20, 16, 12, numbered);
}

TEST_F(ScreenTiles, OriginIsTheCentreMovedByTheOffsets) {
  make_tile(tile, 16, 12, numbered);
  // The offsets are signed bytes, x in bits 8 to 15 and y in bits 16 to 23, so -3 is stored as
  // 253.
  tileanim[tile] = (uint8_t{static_cast<uint8_t>(-3)} << 16) | (2 << 8);  // x offset 2, y offset -3
  draw(50 * one, 60 * one, one, 0, whole_screen | opaque);
  // Half the size and the offset are both subtracted: the left column is 50 - 8 - 2 = 40 and the
  // top row 60 - 6 + 3 = 57.
  expect_picture(50 - 8 - 2, 60 - 6 + 3, 16, 12, numbered);
}

TEST_F(ScreenTiles, FlippedTileHangsFromItsOriginRow) {
  make_tile(tile, 16, 12, numbered);
  draw(10 * one, 20 * one, one, 0, whole_screen | top_left | flip_y | opaque);
  // The origin row becomes the edge below the tile: its 12 rows fill 8 to 19, and the topmost
  // shows texel row 11.
  expect_picture(10, 8, 16, 12, [](int x, int y) { return numbered(x, 11 - y); });
}

TEST_F(ScreenTiles, DoubleZoomMakesEachTexelTwoByTwo) {
  make_tile(tile, 16, 12, numbered);
  draw(10 * one, 20 * one, 2 * one, 0, whole_screen | top_left);
  expect_picture(10, 20, 32, 24, [](int x, int y) { return masked(numbered(x / 2, y / 2)); });
}

TEST_F(ScreenTiles, QuarterTurnDrawsTheTurnedImageThroughSpans) {
  make_tile(tile, 16, 8, numbered);
  // Texel (u, v) goes to pixel (x - 1 - v, y + u).
  for (const int16_t flags : {int16_t(whole_screen | top_left | opaque), int16_t(whole_screen | top_left)}) {
    // Without a fresh screen the masked pass would show the opaque pass's texels through its
    // holes.
    use_screen(320, 200);
    draw(100 * one, 50 * one, one, 512, flags);
    // The tile's height of 8 becomes the picture's width, so it covers columns 92 to 99. Box pixel
    // (x, y) then has u = y and v = 99 - (92 + x) = 7 - x.
    expect_picture(92, 50, 8, 16, [&](int x, int y) {
      const uint8_t t = numbered(y, 7 - x);
      return (flags & opaque) ? t : masked(t);
    });
  }
}

TEST_F(ScreenTiles, HalfTurnIsUpsideDownAndMirrored) {
  make_tile(tile, 16, 12, numbered);
  draw(100 * one, 50 * one, one, 1024, whole_screen | top_left | opaque);
  // The tile turns about its corner at (100, 50) and so extends left and up from it: 100 - 16 = 84
  // and 50 - 12 = 38.
  expect_picture(84, 38, 16, 12, [](int x, int y) { return numbered(15 - x, 11 - y); });
}

TEST_F(ScreenTiles, TranslucencyBlendsInEitherOrder) {
  make_tile(tile, 16, 12, numbered);
  struct Pose {
    int16_t angle;
    int left, top, w, h;
    std::function<uint8_t(int, int)> texel;
  };
  // Upright, and a quarter turn (texel (u, v) at pixel (99 - v, 50 + u)).
  for (const Pose& pose : {Pose{0, 100, 50, 16, 12, numbered},
                           Pose{512, 88, 50, 12, 16, [](int x, int y) { return numbered(y, 11 - x); }}}) {
    for (const bool reversed : {false, true}) {
      use_screen(320, 200);
      draw(100 * one, 50 * one, one, pose.angle,
           whole_screen | top_left | translucent | (reversed ? reverse_translucent : 0));
      expect_picture(pose.left, pose.top, pose.w, pose.h, [&](int x, int y) {
        const uint8_t t = pose.texel(x, y);
        if (t == 255) return background;
        // The first index weighs double: texel 100 on background 7 gives 114 / 3 = 38 in the
        // normal order and 207 / 3 = 69 in the reversed one.
        return reversed ? blend[t * 256 + background] : blend[background * 256 + t];
      });
    }
  }
}

TEST_F(ScreenTiles, ShadeRowIsClampedAndAMissingPaletteShowsPaletteZero) {
  make_tile(tile, 16, 12, numbered);
  // No shade table is set for palette 77, so row 2 must come from palette 0.
  draw(10 * one, 20 * one, one, 0, whole_screen | top_left | opaque, 2, 77);
  expect_picture(10, 20, 16, 12, [&](int x, int y) { return shades[2 * 256 + numbered(x, y)]; });
  use_screen(320, 200);
  // Shade 100 lies far beyond the four rows and must end at the last one, row 3.
  draw(10 * one, 20 * one, one, 0, whole_screen | top_left | opaque, 100);
  expect_picture(10, 20, 16, 12, [&](int x, int y) { return shades[(shade_rows - 1) * 256 + numbered(x, y)]; });
}

TEST_F(ScreenTiles, WithoutWholeScreenTheViewWindowCuts) {
  use_view_window(50, 40, 149, 119);
  make_tile(tile, 64, 64, [](int, int) { return uint8_t{9}; });
  draw(30 * one, 20 * one, one, 0, top_left | opaque);
  // The tile covers columns 30 to 93 and rows 20 to 83; the window starts at (50, 40), which
  // leaves 44 of each.
  expect_picture(50, 40, 44, 44, [](int, int) { return uint8_t{9}; });
  // A column the game has narrowed keeps its limits too.
  use_screen(320, 200);
  use_view_window(50, 40, 149, 119);
  coltopstart[60] = 70;
  colbottomstart[60] = 72;
  draw(30 * one, 20 * one, one, 0, top_left | opaque);
  // The lower limit is exclusive, so column 60 keeps rows 70 and 71 only: its 44 pixels go and 2
  // come back.
  EXPECT_EQ(count_pixels(9), 44 * 44 - 44 + 2);
  EXPECT_EQ(pixel(60, 70), 9);
  EXPECT_EQ(pixel(60, 69), background);
  // With whole_screen it is not confined.
  use_screen(320, 200);
  use_view_window(50, 40, 149, 119);
  draw(30 * one, 20 * one, one, 0, top_left | opaque | whole_screen);
  EXPECT_EQ(count_pixels(9), 64 * 64);
}

TEST_F(ScreenTiles, NothingForAnEmptyClipTinyZoomOrABadTile) {
  make_tile(tile, 16, 12, numbered);
  // The right limit, 29, is left of the left one, 30, so no column remains.
  drawscreentile(10 * one, 20 * one, one, 0, tile, 0, 0, whole_screen | top_left, 30, 0, 29, 199);
  // A zoom of 16 is 1 / 4096, which makes the whole tile far smaller than a pixel.
  drawscreentile(10 * one, 20 * one, 16, 0, tile, 0, 0, whole_screen | top_left, 0, 0, 319, 199);
  // Valid tiles are 0 to 9215; this number and the next call's lie on either side of the table and
  // must not be used to index it.
  drawscreentile(10 * one, 20 * one, one, 0, -5, 0, 0, whole_screen | top_left, 0, 0, 319, 199);
  drawscreentile(10 * one, 20 * one, one, 0, 9216, 0, 0, whole_screen | top_left, 0, 0, 319, 199);
  make_tile(101, 0, 0, numbered);
  drawscreentile(10 * one, 20 * one, one, 0, 101, 0, 0, whole_screen | top_left, 0, 0, 319, 199);
  // One check serves all five calls, since a pixel drawn by any of them would stay on the screen.
  EXPECT_EQ(count_pixels(background), 320 * 200);
}

TEST_F(ScreenTiles, AnimatedTileShowsItsFrameAndAFrameOutsideTheTableNothing) {
  make_tile(tile, 16, 12, [](int, int) { return uint8_t{9}; });
  make_tile(tile + 1, 8, 8, [](int, int) { return uint8_t{10}; });
  tileanim[tile] = 0x80 | 1;  // forward, frames 0 and 1, one clock unit each
  animclock = 1;
  draw(10 * one, 20 * one, one, 0, whole_screen | top_left);
  EXPECT_EQ(count_pixels(10), 64);
  EXPECT_EQ(count_pixels(9), 0);
  // A frame without pixels, and one past the last tile, draw nothing.
  use_screen(320, 200);
  // Only the width goes while the pixel pointer stays, so the drawer has to judge the frame by its
  // size.
  tilewidth[tile + 1] = 0;
  draw(10 * one, 20 * one, one, 0, whole_screen | top_left);
  make_tile(9215, 4, 4, [](int, int) { return uint8_t{9}; });
  // The clock still stands at 1, so this asks for frame 9216, one past the table.
  tileanim[9215] = 0x80 | 1;
  drawscreentile(10 * one, 20 * one, one, 0, 9215, 0, 0, whole_screen | top_left, 0, 0, 319, 199);
  EXPECT_EQ(count_pixels(background), 320 * 200);
  // The fixture does not reset this global, and a later test with an animated tile would start
  // from the wrong frame.
  animclock = 0;
}

TEST_F(ScreenTiles, ClipRectangleBeyondTheScreenIsCutToIt) {
  make_tile(tile, 64, 64, [](int, int) { return uint8_t{9}; });
  for (const int16_t angle : {0, 300, 1024}) {
    use_screen(320, 200);
    // Three times 64 makes a square of 192 pixels centred near the bottom right corner, and the
    // next call puts one at the top left. Both overhang the screen, and the buffer has no margin
    // to take pixels outside it.
    drawscreentile(300 * one, 180 * one, 3 * one, angle, tile, 0, 0, whole_screen, -1000, -1000, 5000, 5000);
    drawscreentile(-10 * one, -10 * one, 3 * one, angle, tile, 0, 0, whole_screen, -1000, -1000, 5000, 5000);
    EXPECT_GT(count_pixels(9), 0);
  }
}

TEST_F(ScreenTiles, WideScreenDesignSpaceIsCentredUnlessStretched) {
  use_screen(1920, 1080);
  make_tile(tile, 64, 64, [](int, int) { return uint8_t{9}; });
  // Returns {screenwidth, -1} when nothing was painted.
  const auto painted_columns = [&] {
    int left = screenwidth, right = -1;
    for (int y = 0; y < screenheight; ++y)
      for (int x = 0; x < screenwidth; ++x)
        if (pixel(x, y) == 9) left = std::min(left, x), right = std::max(right, x);
    return std::pair{left, right};
  };
  // Centred at design x 160: the picture is 64 design units of 4.5 pixels across, 5.4 down, as on a 4:3 screen.
  draw(160 * one, 100 * one, one, 0, design_space | whole_screen);
  const auto [left, right] = painted_columns();
  EXPECT_NEAR((left + right + 1) / 2.0, 960, 1);
  EXPECT_NEAR(right - left + 1, 288, 1);
  // Painted pixels divided by columns give the height: 64 units of 5.4 pixels are 345.6.
  EXPECT_NEAR(count_pixels(9) / double(right - left + 1), 345.6, 1);
  // From design x 0, the 4:3 area starts 240 pixels in; stretched to the width it starts at the screen's edge.
  use_screen(1920, 1080);
  draw(0, 0, one, 0, design_space | whole_screen | top_left);
  // The 4:3 area is 320 * 4.5 = 1440 pixels wide, and half of the remaining 480 is 240.
  EXPECT_EQ(painted_columns().first, 240);
  use_screen(1920, 1080);
  draw(0, 0, one, 0, design_space | whole_screen | top_left | aspect_2);
  EXPECT_EQ(painted_columns().first, 0);
  save_picture("screen_tile_wide");
}

TEST_F(ScreenTiles, ASquareScreenKeepsTheDesignSpaceAtFourByThree) {
  // Design x 220 lies 60 units right of the centre: 60 x 1024 / 240 = 256 pixels on a screen 1024 high.
  use_screen(1024, 1024);
  make_tile(tile, 8, 8, [](int, int) { return uint8_t{9}; });
  draw(220 * one, 100 * one, one, 0, design_space | whole_screen | top_left);
  int left = screenwidth;
  // Design y 100 is row 512 at 5.12 pixels a unit, so this row is the tile's first.
  for (int x = 0; x < screenwidth; ++x)
    if (pixel(x, 512) == 9) left = std::min(left, x);
  EXPECT_EQ(left, 512 + 256);
}

TEST_F(ScreenTiles, RotatedTileLooksRight) {
  make_tile(tile, 64, 32,
            [](int c, int r) { return static_cast<uint8_t>(c < 4 || r < 4 ? 31 : 40 + c / 8 + r / 8 * 8); });
  // The centres are at least 80 pixels apart and the tile's half diagonal is about 36, so no turn
  // overlaps another or leaves the screen.
  for (int k = 0; k < 8; ++k) draw((40 + 80 * (k % 4)) * one, (50 + 100 * (k / 4)) * one, one, k * 200, whole_screen);
  save_picture("screen_tile_turns");
  // The tile has 4 * 32 + 60 * 4 = 368 border texels of colour 31; asking for 350 each leaves room
  // for rounding along slanted edges.
  EXPECT_GT(count_pixels(31), 8 * 350);
}

TEST(ClipQuad, CutsBothAxes) {
  quadcorners square{};
  square.count = 4;
  const int32_t xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
  for (int i = 0; i < 4; ++i) square.x[i] = xs[i] * one, square.y[i] = ys[i] * one;
  // Cutting the square on two sides only moves its edges, so it keeps four corners.
  ASSERT_EQ(clipquad(square, 5 * one, 5 * one, 20 * one, 20 * one), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(square.x[i], 5 * one);
    EXPECT_GE(square.y[i], 5 * one);
  }
  quadcorners diamond{};
  diamond.count = 4;
  const int32_t dx[] = {10, 20, 10, 0}, dy[] = {0, 10, 20, 10};
  for (int i = 0; i < 4; ++i) diamond.x[i] = dx[i] * one, diamond.y[i] = dy[i] * one;
  // Each side of the window cuts off one tip and puts two corners in its place, so four become
  // eight.
  EXPECT_EQ(clipquad(diamond, 3 * one, 3 * one, 17 * one, 17 * one), 8);
  quadcorners away = square;
  away.count = 4;
  // clipquad changed the square in place, so the copy needs its original corners again.
  for (int i = 0; i < 4; ++i) away.x[i] = xs[i] * one, away.y[i] = ys[i] * one;
  // The rows overlap completely, so the columns alone must leave nothing.
  EXPECT_EQ(clipquad(away, 50 * one, 0, 60 * one, 10 * one), 0);
}

}  // namespace
