// Where sprites stand for the queries: extents with the centre flag and the tile's offset, the ends of a
// wall-aligned sprite with its offsets and flip, the corners of a floor-aligned one, and tile 0 for a bad tile.
#include "engine/world/sprite_shape.h"

#include <gtest/gtest.h>

#include "world_fixture.h"

using namespace world_fixture;

namespace {

class SpriteShape : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_world();
    fill_sine_table();
    set_tile(1, 32, 32);
    spr.x = 1000;
    spr.y = 2000;
    spr.z = 1000;
    spr.tile = 1;
    spr.scalex = 64;
    spr.scaley = 64;
  }
  spriterec spr{};
};

}  // namespace

TEST_F(SpriteShape, ExtentFollowsTheCentreFlagAndTheTilesYOffset) {
  EXPECT_EQ(spriteextent(spr).bottom, 1000);
  EXPECT_EQ(spriteextent(spr).height, 32 * 64 * 4);
  spr.cstat = sprite_flag::centred;
  EXPECT_EQ(spriteextent(spr).bottom, 1000 + 4096);
  tileanim[1] = 2 << 16;  // y offset 2 texels: 2 x 64 x 4 units up
  EXPECT_EQ(spriteextent(spr).bottom, 1000 + 4096 - 512);
  tileanim[1] = 0xFE << 16;  // -2, a signed byte
  EXPECT_EQ(spriteextent(spr).bottom, 1000 + 4096 + 512);

  set_tile(0, 8, 8);
  spr.tile = 20000;  // outside the tile table: tile 0 stands in
  spr.cstat = 0;
  EXPECT_EQ(spriteextent(spr).height, 8 * 64 * 4);
  spr.tile = -3;
  EXPECT_EQ(wallspriteends(spr)[0].y, 2000 + 4 * 16);
}

TEST_F(SpriteShape, WallSpriteEndsShiftWithOffsetsAndFlip) {
  // Angle 0: the segment runs along -y through the position, 32 texels of 16 units.
  auto ends = wallspriteends(spr);
  EXPECT_EQ(ends[0].x, 1000);
  EXPECT_EQ(ends[0].y, 2256);
  EXPECT_EQ(ends[1].x, 1000);
  EXPECT_EQ(ends[1].y, 1744);
  spr.offx = 4;  // 4 texels toward the start
  EXPECT_EQ(wallspriteends(spr)[0].y, 2256 + 64);
  spr.cstat = sprite_flag::flip_x;
  EXPECT_EQ(wallspriteends(spr)[0].y, 2256 - 64);
  spr.angle = 512;  // turned a quarter: along +x
  ends = wallspriteends(spr);
  EXPECT_EQ(ends[0].x, 1000 - 256 + 64);
  EXPECT_EQ(ends[1].x, 1000 + 256 + 64);
  EXPECT_EQ(ends[0].y, 2000);
}

TEST_F(SpriteShape, FloorSpriteCornersAndTheParityTest) {
  const auto r = floorspritecorners(spr, 1000, 2000);
  const corner expected[] = {{256, -256}, {256, 256}, {-256, 256}, {-256, -256}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].x, expected[i].x) << i;
    EXPECT_EQ(r[i].y, expected[i].y) << i;
  }
  EXPECT_TRUE(origininside(r));
  EXPECT_FALSE(origininside(floorspritecorners(spr, 1300, 2000)));
  EXPECT_FALSE(origininside(floorspritecorners(spr, 1000, 1700)));
  // As with sectors, its larger-x and larger-y edges are inside, its smaller ones outside.
  EXPECT_TRUE(origininside(floorspritecorners(spr, 1000, 2256)));
  EXPECT_TRUE(origininside(floorspritecorners(spr, 1256, 2000)));
  EXPECT_FALSE(origininside(floorspritecorners(spr, 1000, 1744)));
  EXPECT_FALSE(origininside(floorspritecorners(spr, 744, 2000)));
}
