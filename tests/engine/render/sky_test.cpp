// The parallax sky: its column mapping, its segments and its vertical scale.
#include <gtest/gtest.h>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen.h"
#include "engine/render/sky.h"
#include "engine/render/view.h"
#include "engine/world/trig.h"

namespace {

constexpr int16_t second_segment = 9;  // a sky tile of another hue

class Sky : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    room = add_sector({{-8192, -8192}, {8192, -8192}, {8192, 8192}, {-8192, 8192}}, -65536, 8192);
    sectors[room].ceilflags = plane_flag::sky;
    sectors[room].ceiltile = test_tile::sky;
    tilewidth[second_segment] = 256;
    tileheight[second_segment] = 128;
    tilelog2[second_segment] = tilelog2[test_tile::sky];
    other.assign(256 * 128 + 4096, colour(0, 31));
    tilepixels[second_segment] = other.data();
  }
  void TearDown() override {
    tilepixels[second_segment] = nullptr;
    RenderTest::TearDown();
  }
  // The topmost row, where only sky shows.
  int count_top_row_hue(int hue) const {
    int n = 0;
    for (int32_t x = 0; x < width; ++x) n += hue_of(pixel(x, 0)) == hue;
    return n;
  }

  int16_t room = 0;
  std::vector<uint8_t> other;
};

TEST_F(Sky, OneTileWidthSpansTheFullTurn) {
  skytype = sky_mode::by_angle;
  draw(0, 0, 0, 100, 100, room);
  // k = 11 - 8 - 0 = 3: eight angle units per texture column.
  for (const int32_t c : {0, 160, 320, 639}) EXPECT_EQ(skycolangle[c], ((columnangles[c] + 100) & 2047) >> 3) << c;
  const int32_t q = mulshift16(projscaleinv, viewrange);
  EXPECT_EQ(skycolscale[0], q);
  EXPECT_EQ(skycolscale[639], q);
}

TEST_F(Sky, ColumnMappings) {
  skytype = sky_mode::linear;
  draw(0, 0, 0, 0, 100, room);
  const int32_t m = mulshift16(viewwidthrecip, viewrange);
  EXPECT_EQ(skycolangle[100], (mulshift(100 - halfviewwidth, m, 23) & 2047) >> 3);
  skytype = sky_mode::scaled;
  draw(0, 0, 0, 0, 100, room);
  const int32_t q = mulshift16(projscaleinv, viewrange);
  EXPECT_EQ(skycolscale[320], mulshift14(cosine(columnangles[320]), q));
  EXPECT_LT(skycolscale[0], skycolscale[320]);  // scaled by the cosine of the column's angle
}

TEST_F(Sky, SegmentsChangeTileAtTheirFirstColumn) {
  skytilebits = 1;  // two segments: k = 2, each tile width covers half a turn
  skytileoffsets[1] = second_segment - test_tile::sky;
  for (int16_t angle = 0; angle < 2048; angle += 128) {
    draw(0, 0, 0, angle, 100, room);
    for (int32_t x = 0; x < width; ++x) {
      const int expected = (skycolangle[x] >> 8) == 1 ? 0 : 4;
      ASSERT_EQ(hue_of(pixel(x, 0)), expected) << "angle " << angle << " column " << x;
    }
  }
  draw(0, 0, 0, 1024 - 32, 100, room);  // the boundary in view: both tiles show
  EXPECT_GT(count_top_row_hue(0), 0);
  EXPECT_GT(count_top_row_hue(4), 0);
}

TEST_F(Sky, ItsHorizonFollowsThePitchByItsScale) {
  // The sky tile's rows darken downwards, so the row where a given texture row shows moves with the horizon.
  skyvis = 0;  // unshaded: the level is the texture row's
  auto sky_level_at = [&](int32_t horizon, int32_t scale) {
    skyyscale = scale;
    draw(0, 0, 0, 0, horizon, room);
    return pixel(333, 20);
  };
  const uint8_t level = sky_level_at(100, 65536);
  EXPECT_NE(sky_level_at(130, 65536), level);
  EXPECT_EQ(sky_level_at(130, 0), level);                  // scale 0: the sky stays at the window's middle
  EXPECT_EQ(horizonrow, mulshift16(30, projscale) + 240);  // restored after the sky
  skyyoffset = 40;  // texture rows: the picture moves by five of its eight-row bands
  EXPECT_NE(sky_level_at(100, 65536), level);
  skyyoffset = 0;
  EXPECT_EQ(sky_level_at(100, 65536), level);
}

TEST_F(Sky, OddSettingsStayInsideTheTables) {
  skytilebits = 12;  // more segments than the table: limited to 256
  skytileoffsets.fill(0);
  draw(0, 0, 0, 0, 100, room);
  EXPECT_EQ(count_colour(fill_colour), 0);
  other.assign(1024 * 128 + 4096, colour(4, 20));
  tilewidth[second_segment] = 1024;  // wider than 256 with 8 segments: k < 0
  tilelog2[second_segment] = static_cast<uint8_t>(10 | (7 << 4));
  tilepixels[second_segment] = other.data();
  sectors[room].ceiltile = second_segment;
  skytilebits = 3;
  draw(0, 0, 0, 0, 100, room);
  EXPECT_EQ(count_colour(fill_colour), 0);
}

}  // namespace
