// Sector geometry: which points a sector holds, how overlapping sectors are searched, the heights of sloped
// planes with their rounding, neighbours by height, wall loops, shared vertices and segment crossings.
#include "engine/world/geometry.h"

#include <gtest/gtest.h>

#include "world_fixture.h"

using namespace world_fixture;

namespace {

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_world();
    initsqrttables();
  }
};

}  // namespace

TEST_F(Geometry, SquareHoldsItsLargerEdgesAndOnlyItsLargerCorner) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  struct Case {
    int32_t x, y, inside;
  };
  const Case cases[] = {{512, 512, 1}, {1024, 512, 1}, {512, 1024, 1}, {1024, 1024, 1}, {0, 512, 0},   {512, 0, 0},
                        {0, 0, 0},     {1024, 0, 0},   {0, 1024, 0},   {-1, 512, 0},    {1025, 512, 0}};
  for (const Case& c : cases) EXPECT_EQ(pointinsector(c.x, c.y, s), c.inside) << c.x << "," << c.y;
}

TEST_F(Geometry, PointOnASlantedWallDependsOnTheWallsDirection) {
  // The same triangle wound both ways; (512, 512) lies on its long side.
  const int16_t forward = add_sector({{{0, 0}, {1024, 0}, {0, 1024}}}, 0, 0);
  const int16_t backward = add_sector({{{1024, 0}, {0, 0}, {0, 1024}}}, 0, 0);
  EXPECT_EQ(pointinsector(512, 512, forward), 1);
  EXPECT_EQ(pointinsector(512, 512, backward), 0);
  EXPECT_EQ(pointinsector(100, 100, backward), 1);
}

TEST_F(Geometry, InnerLoopIsAHole) {
  const int16_t s = add_sector(
      {{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}, {{256, 256}, {256, 768}, {768, 768}, {768, 256}}}, 0, 0);
  EXPECT_EQ(pointinsector(512, 512, s), 0);
  EXPECT_EQ(pointinsector(100, 512, s), 1);
  EXPECT_EQ(pointinsector(900, 512, s), 1);
}

TEST_F(Geometry, NumbersThatNameNoSectorAreRefused) {
  add_box(0, 0, 1024, 1024);
  EXPECT_EQ(pointinsector(512, 512, -1), -1);
  EXPECT_EQ(pointinsector(512, 512, 1), -1);  // not below the map's count
  EXPECT_EQ(pointinsector(512, 512, 1024), -1);
  EXPECT_EQ(ceilheightat(1024, 0, 0), 0);
  EXPECT_EQ(floorheightat(-1, 0, 0), 0);
  int32_t c = 7, f = 7;
  planeheightsat(1024, 0, 0, &c, &f);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(adjacentsectorbyheight(1024, 0, 1, 1), -1);
}

TEST_F(Geometry, FindSectorTriesTheGuessThenItsNeighboursThenTheHighestNumber) {
  // Sector 0 and its neighbour 1 share the wall x = 1024; sectors 2 and 3 overlap 1 entirely.
  const int16_t left = add_box(0, 0, 1024, 1024);
  const int16_t right = add_box(1024, 0, 2048, 1024);
  link_portals();
  const int16_t over_low = add_box(1024, 0, 2048, 1024);
  const int16_t over_high = add_box(1024, 0, 2048, 1024);
  ASSERT_EQ(walls[wall_at(left, 1024, 0)].othersector, right);

  int16_t sector = left;
  findsector(1500, 500, &sector);
  EXPECT_EQ(sector, right);  // through the guess's portal, before the overlapping sectors
  sector = over_low;
  findsector(1500, 500, &sector);
  EXPECT_EQ(sector, over_low);  // the guess holds it
  sector = -1;
  findsector(1500, 500, &sector);
  EXPECT_EQ(sector, over_high);
  sector = 1024;
  findsector(500, 500, &sector);
  EXPECT_EQ(sector, left);
  sector = left;
  findsector(5000, 500, &sector);
  EXPECT_EQ(sector, -1);
}

TEST_F(Geometry, SlopedPlaneTiltsAboutTheFirstWallAndTruncates) {
  // First wall (0, 0) to (1024, 0): distance grows toward +y; a slope of 512 sinks 2 units per unit.
  const int16_t s = add_box(0, 0, 1024, 1024, -1000, 1000);
  sectors[s].floorflags = plane_flag::sloped;
  sectors[s].floorslope = 512;
  sectors[s].ceilflags = plane_flag::sloped;
  sectors[s].ceilslope = -256;
  EXPECT_EQ(floorheightat(s, 300, 512), 1000 + 1024);
  EXPECT_EQ(ceilheightat(s, 300, 512), -1000 - 512);
  EXPECT_EQ(floorheightat(s, 0, -100), 1000 - 200);
  int32_t c = 0, f = 0;
  planeheightsat(s, 77, 900, &c, &f);
  EXPECT_EQ(c, ceilheightat(s, 77, 900));
  EXPECT_EQ(f, floorheightat(s, 77, 900));

  // A slope of 1 moves 255/256 of a unit at distance 255: 0 on both sides, toward zero.
  sectors[s].floorslope = 1;
  EXPECT_EQ(floorheightat(s, 0, 255), 1000);
  EXPECT_EQ(floorheightat(s, 0, -255), 1000);
  EXPECT_EQ(floorheightat(s, 0, 256), 1001);

  sectors[s].floorslope = 0;
  EXPECT_EQ(floorheightat(s, 0, 900), 1000);
  sectors[s].floorslope = 512;
  sectors[s].floorflags = 0;
  EXPECT_EQ(floorheightat(s, 0, 900), 1000);
}

TEST_F(Geometry, PlaneWithAFirstWallOfNoLengthIsFlat) {
  const int16_t s = add_sector({{{0, 0}, {0, 0}, {1024, 0}, {1024, 1024}}}, -100, 100);
  sectors[s].floorflags = plane_flag::sloped;
  sectors[s].floorslope = 4096;
  sectors[s].ceilflags = plane_flag::sloped;
  sectors[s].ceilslope = 4096;
  int32_t c = 0, f = 0;
  planeheightsat(s, 500, 500, &c, &f);
  EXPECT_EQ(c, -100);
  EXPECT_EQ(f, 100);
  EXPECT_EQ(floorheightat(s, 500, 500), 100);
}

TEST_F(Geometry, SlopeFloorThroughAPoint) {
  const int16_t s = add_box(0, 0, 1024, 1024, -1000, 1000);
  slopefloorthrough(s, 512, 256, 1300);
  EXPECT_EQ(sectors[s].floorslope, 300);
  EXPECT_TRUE(sectors[s].floorflags & plane_flag::sloped);
  EXPECT_EQ(floorheightat(s, 512, 256), 1300);

  slopefloorthrough(s, 700, 0, 5000);  // on the first wall's line: nothing changes
  EXPECT_EQ(sectors[s].floorslope, 300);
  slopefloorthrough(s, 700, 600, 1000);  // at the floor's own height: level again
  EXPECT_EQ(sectors[s].floorslope, 0);
  EXPECT_FALSE(sectors[s].floorflags & plane_flag::sloped);
}

TEST_F(Geometry, AdjacentSectorByHeightTakesTheNearestStrictlyBeyond) {
  // A middle room with neighbours on its four sides, in wall order: north, east, south, west.
  const int16_t middle = add_box(0, 0, 1024, 1024, 0, 1000);
  const int16_t north = add_box(0, -1024, 1024, 0, -500, 1000);
  const int16_t east = add_box(1024, 0, 2048, 1024, -200, 1500);
  const int16_t south = add_box(0, 1024, 1024, 2048, -200, 1500);
  const int16_t west = add_box(-1024, 0, 0, 1024, -300, 1200);
  link_portals();

  EXPECT_EQ(adjacentsectorbyheight(middle, 1000, 1, 1), west);  // 1000 itself does not count
  EXPECT_EQ(adjacentsectorbyheight(middle, 1300, 1, 1), east);  // first in wall order of two at 1500
  EXPECT_EQ(adjacentsectorbyheight(middle, 1500, 1, 1), -1);
  EXPECT_EQ(adjacentsectorbyheight(middle, 1300, 1, 0), west);
  EXPECT_EQ(adjacentsectorbyheight(middle, 0, 0, -1), east);  // ceilings above 0: nearest is -200
  EXPECT_EQ(adjacentsectorbyheight(middle, -250, 0, 1), east);
  EXPECT_EQ(adjacentsectorbyheight(middle, -400, 0, 0), north);
  (void)south;
}

TEST_F(Geometry, PreviousWallFollowsTheLoop) {
  const int16_t s = add_box(0, 0, 1024, 1024);
  const int16_t first = sectors[s].firstwall;
  EXPECT_EQ(previouswall(first), first + 3);  // wall 0 always walks its loop
  EXPECT_EQ(previouswall(first + 2), first + 1);
  // A loop stored out of order: 0 -> 2 -> 1 -> 3 -> 0.
  walls[0].nextpoint = 2;
  walls[2].nextpoint = 1;
  walls[1].nextpoint = 3;
  walls[3].nextpoint = 0;
  EXPECT_EQ(previouswall(1), 2);
  EXPECT_EQ(previouswall(3), 1);
  // A wall that no loop leads back to.
  walls[3].nextpoint = 1;
  EXPECT_EQ(previouswall(0), 0);
}

TEST_F(Geometry, MoveVertexMovesEveryWallThatStartsThere) {
  // A 2 x 2 grid of rooms: (1024, 1024) is shared by four walls, (1024, 0) by two on the outer edge.
  add_box(0, 0, 1024, 1024);
  add_box(1024, 0, 2048, 1024);
  add_box(0, 1024, 1024, 2048);
  add_box(1024, 1024, 2048, 2048);
  link_portals();

  auto count_at = [](int32_t x, int32_t y) {
    int n = 0;
    for (int16_t w = 0; w < mapwallcount; ++w) n += walls[w].x == x && walls[w].y == y;
    return n;
  };
  ASSERT_EQ(count_at(1024, 1024), 4);
  movevertex(wall_at(0, 1024, 1024), 1000, 1100);
  EXPECT_EQ(count_at(1000, 1100), 4);
  EXPECT_EQ(count_at(1024, 1024), 0);

  ASSERT_EQ(count_at(1024, 0), 2);
  movevertex(wall_at(1, 1024, 0), 1030, -20);  // the outer wall stops the first way round at once
  EXPECT_EQ(count_at(1030, -20), 2);
  movevertex(wall_at(0, 1030, -20), 1024, 0);  // from the other side the first way round finds the other
  EXPECT_EQ(count_at(1024, 0), 2);
}

TEST_F(Geometry, SegmentCrossIncludesStartsAndExcludesEnds) {
  int32_t ix = 0, iy = 0, iz = 0;
  EXPECT_EQ(segmentcross(0, 0, 0, 100, 0, 1000, 25, -50, 25, 50, &ix, &iy, &iz), 1);
  EXPECT_EQ(ix, 25);
  EXPECT_EQ(iy, 0);
  EXPECT_EQ(iz, 250);
  // Meeting at the first segment's end point: no crossing, nothing written.
  ix = iy = iz = -7;
  EXPECT_EQ(segmentcross(0, 0, 0, 100, 0, 0, 100, -50, 100, 50, &ix, &iy, &iz), 0);
  EXPECT_EQ(ix, -7);
  // At its start point, inside the second: reported there.
  EXPECT_EQ(segmentcross(0, 0, 40, 100, 0, 0, 0, -50, 0, 50, &ix, &iy, &iz), 1);
  EXPECT_EQ(ix, 0);
  EXPECT_EQ(iz, 40);
  // The second segment's start counts, its end does not.
  EXPECT_EQ(segmentcross(0, 0, 0, 100, 0, 0, 50, 0, 50, 50, &ix, &iy, &iz), 1);
  EXPECT_EQ(segmentcross(0, 0, 0, 100, 0, 0, 50, -50, 50, 0, &ix, &iy, &iz), 0);
  EXPECT_EQ(segmentcross(0, 0, 0, 100, 0, 0, 0, 10, 100, 10, &ix, &iy, &iz), 0);  // parallel
}
