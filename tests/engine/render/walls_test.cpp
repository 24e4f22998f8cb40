// Visible walls and wall drawing: texture columns, the order of walls and runs, plane rows, and the wall
// flags a map maker sees.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/render/walls.h"

namespace {

class Walls : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    room = add_sector({{-1024, -4096}, {8192, -4096}, {8192, -1024}, {8192, 1024}, {8192, 4096}, {-1024, 4096}}, -16384,
                      8192, test_tile::side);
    back = add_sector({{8192, -1024}, {12288, -1024}, {12288, 1024}, {8192, 1024}}, -8192, 4096);
    join(room, back);
    portal = wall_at(room, 8192, -1024);
  }
  int32_t record_of(int16_t wall) const {
    for (int32_t r = 0; r < viswallcount; ++r)
      if (viswallindex[r] == wall) return r;
    return -1;
  }
  int16_t room = 0, back = 0, portal = 0;
};

TEST_F(Walls, TextureColumnsStayOnTheWallAndFlip) {
  const int16_t far = wall_at(back, 12288, -1024);
  walls[far].repeatx = 1;
  renderview(0, 0, 0, 0, 100, room);
  const int32_t r = record_of(far);
  ASSERT_GE(r, 0);
  wallcolumns(r, far);
  const int32_t left = viswallleft[r], right = viswallright[r];
  EXPECT_EQ(walltexcol[left], 0);
  EXPECT_EQ(walltexcol[right], 7);
  for (int32_t x = left; x < right; ++x) EXPECT_LE(walltexcol[x], walltexcol[x + 1]) << x;
  walls[far].flags = wall_flag::flip_x;
  wallcolumns(r, far);
  EXPECT_EQ(walltexcol[left], 7);
  EXPECT_EQ(walltexcol[right], 0);
}

TEST_F(Walls, PlaneRowsAboveAndBelowTheView) {
  renderview(0, 0, 0, 0, 100, room);
  const int32_t r = record_of(wall_at(room, 8192, -4096));
  ASSERT_GE(r, 0);
  std::array<int16_t, column_slots> rows{};
  EXPECT_EQ(planerowsalongwall(rows.data(), r, -(1 << 20)) & 3, 3);
  for (int32_t x = viswallleft[r]; x <= viswallright[r]; ++x) EXPECT_EQ(rows[x], 0);
  EXPECT_EQ(planerowsalongwall(rows.data(), r, 1 << 20) & 12, 12);
  for (int32_t x = viswallleft[r]; x <= viswallright[r]; ++x) EXPECT_EQ(rows[x], viewheight);
}

TEST_F(Walls, OrderOfTwoWalls) {
  // Two walls facing the eye, one behind the other, and one crossing them.
  const int16_t near = add_sector({{2000, -500}, {2000, 500}, {1000, 0}}, 0, 0);
  const int16_t far = add_sector({{6000, -500}, {6000, 500}, {5000, 0}}, 0, 0);
  const int16_t cross = add_sector({{1000, -300}, {7000, 300}, {4000, 900}}, 0, 0);
  renderview(0, 0, 0, 0, 100, room);
  auto record = [&](int16_t sector) {
    viswallindex[2000 + sector] = sectors[sector].firstwall;
    return 2000 + sector;
  };
  EXPECT_EQ(wallinfront(record(near), record(far)), 0);
  EXPECT_EQ(wallinfront(record(far), record(near)), 1);
  EXPECT_EQ(wallinfront(record(near), record(cross)), -2);
  walls[sectors[far].firstwall].x = 2000;  // on the near wall's line
  walls[walls[sectors[far].firstwall].nextpoint].x = 2000;
  EXPECT_EQ(wallinfront(record(near), record(far)), -1);
}

TEST_F(Walls, OneWayWallShowsItsMaskTileAndIsNotEntered) {
  walls[portal].flags = wall_flag::one_way;
  walls[portal].masktile = test_tile::solid;
  draw(0, 0, 0, 0, 100, room);
  EXPECT_EQ(hue_of(pixel(320, 240)), 5);
  EXPECT_EQ(count_hue(1), 0);  // the back sector's walls stay unseen
}

TEST_F(Walls, LowerPartFromTheOtherSide) {
  draw(0, 0, 0, 0, 100, room);
  EXPECT_EQ(hue_of(pixel(320, 255)), 6);  // the step below the opening: this wall's tile
  walls[portal].flags = wall_flag::lower_from_other;
  walls[walls[portal].otherwall].tile = test_tile::ceiling;
  draw(0, 0, 0, 0, 100, room);
  EXPECT_EQ(hue_of(pixel(320, 255)), 3);
  EXPECT_EQ(hue_of(pixel(320, 210)), 6);  // the upper part keeps its own
}

TEST_F(Walls, RecordsOnlyWallsFacingTheEye) {
  renderview(0, 0, 0, 0, 100, room);
  for (int32_t r = 0; r < viswallcount; ++r) {
    EXPECT_LE(viswallleft[r], viswallright[r]);
    EXPECT_GE(viswallleftdepth[r], 256);
  }
  // From the back sector, the room's side of the portal is seen from behind and makes no record.
  renderview(10000, 0, 0, 1024, 100, back);
  bool room_seen = false;
  for (int32_t r = 0; r < viswallcount; ++r) {
    room_seen |= viswallsector[r] == room;
    if (viswallsector[r] == room) {
      EXPECT_NE(viswallindex[r], portal);
    }
  }
  EXPECT_TRUE(room_seen);
}

}  // namespace
