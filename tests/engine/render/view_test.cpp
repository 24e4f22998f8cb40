// The view set-up, the projection and what a view of a simple room covers, against figures worked out from
// the projection formulas.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"

namespace {

// Draws simple rooms and compares the view's state and pixels with fixed figures. The box room
// puts the eye at the origin, 4096 from the wall ahead, and tiles of different hues let extent_of
// measure one surface in the finished frame. Other tests read the renderer's global state after a
// set-up call or a draw, such as the eye's sector, the clip flags and the row table. That state
// outlives a draw, so the order of calls within a test matters.
class View : public RenderTest {
 protected:
  // A box from x = -1024 to 4096 and y = -1024 to 1024, ceiling 16384 above and floor 8192 below an eye at 0.
  int16_t box() {
    const int16_t s =
        add_sector({{-1024, -1024}, {4096, -1024}, {4096, 1024}, {-1024, 1024}}, -16384, 8192, test_tile::side);
    // Only the wall ahead gets this tile, so its pixels can be told from those of the side walls.
    walls[wall_at(s, 4096, -1024)].tile = test_tile::wall;
    return s;
  }

  // The bounding box of the pixels of one hue.
  struct Box {
    // Starts inside out, so the first matching pixel sets all four edges; a hue that is absent
    // leaves right and bottom at -1.
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  Box extent_of(int hue) const {
    Box b;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if (hue_of(pixel(x, y)) == hue) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.top = std::min(b.top, y);
          b.bottom = std::max(b.bottom, y);
        }
    return b;
  }
};

TEST_F(View, ProjectionFollowsTheScreenMode) {
  struct Mode {
    int32_t width, height, range, aspect;
  };
  // Range and aspect are 16.16 fixed point. Aspect is (height / 200) / (width / 320) times range:
  // 640x480 gives 2.4 / 2 = 1.2, or 78643. At 1920x1080 the range is 4/3, and 0.9 x 4/3 is 1.2
  // again.
  for (const Mode mode :
       {Mode{320, 200, 65536, 65536}, Mode{640, 400, 65536, 65536}, Mode{640, 480, 65536, 78643},
        Mode{800, 600, 65536, 78643}, Mode{1920, 1080, 87381, 78643}, Mode{1280, 1024, 65536, 83886}}) {
    set_screen(mode.width, mode.height);
    EXPECT_EQ(viewrange, mode.range) << mode.width << "x" << mode.height;
    EXPECT_EQ(aspectyx, mode.aspect) << mode.width << "x" << mode.height;
  }
}

TEST_F(View, ColumnsOutsideTheWindowStartClosed) {
  setviewport(100, 50, 539, 429);
  // A top of 1 over a bottom of 0 leaves no open row. The bottom is one past the last row, hence
  // 430 for a window ending at 429.
  EXPECT_EQ(coltopstart[99], 1);
  EXPECT_EQ(colbottomstart[99], 0);
  EXPECT_EQ(coltopstart[100], 50);
  EXPECT_EQ(colbottomstart[539], 430);
  EXPECT_EQ(coltopstart[540], 1);
  const int16_t s = box();
  draw(0, 0, 0, 0, 100, s);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (x < 100 || x > 539 || y < 50 || y > 429) {
        ASSERT_EQ(pixel(x, y), fill_colour) << x << "," << y;
      }
    }
}

TEST_F(View, WallAheadCoversItsProjectedRectangle) {
  const int16_t s = box();
  draw(0, 0, 0, 0, 100, s);
  save_png("view_box");
  const Box wall = extent_of(1);
  // The wall reaches 1024 to each side at distance 4096, a quarter, so it covers a quarter of 320
  // columns on either side of column 320: 240 to 400.
  EXPECT_EQ(wall.left, 240);
  EXPECT_EQ(wall.right, 400);
  EXPECT_EQ(wall.top, 163);
  EXPECT_EQ(wall.bottom, 277);
  EXPECT_EQ(count_colour(fill_colour), 0);
}

TEST_F(View, FaceSpriteCoversItsProjectedRectangle) {
  const int16_t s = box();
  add_sprite(s, 2048, 0, 8192, test_tile::solid);
  draw(0, 0, 0, 0, 100, s);
  save_png("view_face_sprite");
  const Box sprite = extent_of(5);
  EXPECT_EQ(sprite.left, 257);
  EXPECT_EQ(sprite.right, 383);
  EXPECT_EQ(sprite.top, 163);
  // At half the wall's distance the floor lies twice as far below row 240: 76 rows here against 38
  // for the wall.
  EXPECT_EQ(sprite.bottom, 315);
}

TEST_F(View, SectorCorrection) {
  const int16_t s = box();
  const int16_t far = add_sector({{10000, 10000}, {12000, 10000}, {12000, 12000}, {10000, 12000}}, -16384, 8192);
  // 1024 + s uses s without a search, wherever the eye is.
  draw(11000, 11000, 0, 0, 100, static_cast<int16_t>(1024 + s));
  EXPECT_EQ(eyesector, s);
  // Below 1024 a wrong guess gives way to the sector that holds the eye, and stays when none does.
  draw(11000, 11000, 0, 0, 100, s);
  EXPECT_EQ(eyesector, far);
  draw(50000, 50000, 0, 0, 100, far);
  EXPECT_EQ(eyesector, far);
}

TEST_F(View, EyeOutsideItsSectorsPlanesStopsClippingAtThem) {
  const int16_t s = box();  // ceiling at -16384, floor at 8192
  struct Case {
    int32_t eyez;
    uint8_t at_ceiling, at_floor;
  };
  // An eye exactly on a plane still counts as inside; one unit beyond clears that plane's flag
  // alone.
  for (const Case c : {Case{0, 1, 1}, Case{-16384, 1, 1}, Case{8192, 1, 1}, Case{-16385, 0, 1}, Case{8193, 1, 0}}) {
    draw(0, 0, c.eyez, 0, 100, s);
    EXPECT_EQ(clipatceiling, c.at_ceiling) << c.eyez;
    EXPECT_EQ(clipatfloor, c.at_floor) << c.eyez;
  }
}

TEST_F(View, NoSectorDrawsNothing) {
  box();
  // The eye is outside the box, so a search cannot find a sector either. 1023 + 1024 asks for
  // sector 1023 without a search, and this map has no such sector.
  for (const int16_t sector : {int16_t{-1}, int16_t{1023 + 1024}, int16_t{5000}}) {
    clear_frame();
    draw(50000, 50000, 0, 0, 100, sector);
    EXPECT_EQ(count_colour(fill_colour), width * height);
    EXPECT_EQ(viewspritecount, 0);
  }
}

TEST_F(View, DistanceShadeClampsToTheTable) {
  EXPECT_EQ(distanceshade(0, 5), 5);
  EXPECT_EQ(distanceshade(-4096, 5), 0);
  EXPECT_EQ(distanceshade(1 << 30, 0), 31);
  // 768 is three steps of 256, added to the base shade of 2.
  EXPECT_EQ(distanceshade(256 * 3, 2), 5);
}

TEST_F(View, TablesAreRebuiltOnlyWhenTheirKeyChanges) {
  const int16_t s = box();
  draw(0, 0, 0, 0, 100, s);
  EXPECT_EQ(builtviewwidth, 640);
  // A marker: it survives a draw with unchanged settings and is overwritten once the reset forces
  // a rebuild.
  rowdepth[0] = 12345;
  draw(0, 0, 0, 0, 100, s);
  EXPECT_EQ(rowdepth[0], 12345);
  resetviewtables();
  draw(0, 0, 0, 0, 100, s);
  EXPECT_NE(rowdepth[0], 12345);
}

}  // namespace
