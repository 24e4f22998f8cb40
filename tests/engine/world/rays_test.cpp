// Line of sight, hit scans and the nearest tagged object, in small rooms built for each case.
#include "engine/world/rays.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/fixed.h"
#include "engine/world/geometry.h"
#include "engine/world/sprite_shape.h"
#include "world_fixture.h"

using namespace world_fixture;

namespace {

constexpr int32_t far_value = 0x1FFFFFFF;
constexpr int16_t target = sprite_flag::blocks_hitscan;

// Two rooms side by side, joined by the wall x = 1024; floors at 1000, ceilings at 0 unless changed.
class Rays : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_world();
    fill_sine_table();
    initsqrttables();
    west = add_box(0, 0, 1024, 1024, 0, 1000);
    east = add_box(1024, 0, 2048, 1024, 0, 1000);
    link_portals();
    portal = wall_at(west, 1024, 0);
    set_tile(1, 32, 32);  // 512 x 512 units at full scale
  }

  rayhit cast(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t vx, int32_t vy, int32_t vz,
              int32_t cliptype = clipmask::shots) {
    rayhit hit{};
    hit.z = -12345;
    EXPECT_EQ(castray(x, y, z, sector, vx, vy, vz, &hit, cliptype), 0);
    return hit;
  }

  int16_t west = 0, east = 0, portal = 0;
};

}  // namespace

TEST_F(Rays, LineOfSightThroughPortalsAndStrictPlaneTests) {
  EXPECT_EQ(lineofsight(100, 100, 500, west, 900, 900, 500, west), 1);
  EXPECT_EQ(lineofsight(100, 100, 500, west, 100, 100, 500, west), 1);
  EXPECT_EQ(lineofsight(100, 100, 500, west, 100, 100, 500, east), 0);
  EXPECT_EQ(lineofsight(512, 512, 500, west, 1536, 512, 500, east), 1);
  EXPECT_EQ(lineofsight(1536, 512, 500, east, 512, 512, 500, west), 1);
  EXPECT_EQ(lineofsight(512, 512, 500, west, 3000, 512, 500, -1), 0);  // beyond the outer wall
  EXPECT_EQ(lineofsight(512, 512, 500, 1024, 1536, 512, 500, east), 0);

  sectors[east].floorheight = 500;  // crossing exactly at the other floor's height
  EXPECT_EQ(lineofsight(512, 512, 500, west, 1536, 512, 500, east), 0);
  EXPECT_EQ(lineofsight(512, 512, 499, west, 1536, 512, 499, east), 1);
  sectors[east].floorheight = 1000;

  walls[portal].flags = wall_flag::one_way;
  EXPECT_EQ(lineofsight(512, 512, 500, west, 1536, 512, 500, east), 0);
}

TEST_F(Rays, FlatPlanesAreFoundOnlyWithinTwiceTheVector) {
  rayhit hit = cast(512, 512, 0, west, 0, 0, 0);
  sectors[west].ceilheight = -1000;
  hit = cast(512, 512, 0, west, 0, 0, -501);
  EXPECT_EQ(hit.sector, west);
  EXPECT_EQ(hit.wall, -1);
  EXPECT_EQ(hit.sprite, -1);
  EXPECT_EQ(hit.x, 512);
  EXPECT_EQ(hit.y, 512);
  EXPECT_EQ(hit.z, -1000);

  hit = cast(512, 512, 0, west, 0, 0, -500);
  EXPECT_EQ(hit.sector, -1);
  EXPECT_EQ(hit.x, far_value);
  EXPECT_EQ(hit.y, far_value);
  EXPECT_EQ(hit.z, -12345);  // left as the caller had it

  hit = cast(512, 512, 0, west, 0, 0, 501);  // the floor at 1000 is just within reach
  EXPECT_EQ(hit.z, 1000);
  hit = cast(512, 512, 0, west, 0, 0, 500);
  EXPECT_EQ(hit.sector, -1);
}

TEST_F(Rays, SlopedFloorIsMetAtItsHeightUnderThePoint) {
  // A slope of 256 sinks the floor one unit per unit away from the first wall y = 0.
  sectors[west].floorflags = plane_flag::sloped;
  sectors[west].floorslope = 256;
  const rayhit hit = cast(512, 100, 0, west, 0, 0, 1024);
  EXPECT_EQ(hit.sector, west);
  EXPECT_EQ(hit.wall, -1);
  EXPECT_EQ(hit.z, 1100);
  EXPECT_EQ(hit.z, floorheightat(west, 512, 100));
}

TEST_F(Rays, SlopedPlaneWithAFirstWallOfNoLengthIsSkippedAlone) {
  const int16_t room = add_sector({{{0, 2000}, {0, 2000}, {1024, 2000}, {1024, 3000}, {0, 3000}}}, 0, 1000);
  sectors[room].floorflags = plane_flag::sloped;
  sectors[room].floorslope = 256;
  const rayhit hit = cast(512, 2500, 500, room, 1024, 0, 1024);
  EXPECT_EQ(hit.sector, room);
  EXPECT_EQ(hit.wall, wall_at(room, 1024, 2000));
  EXPECT_EQ(hit.x, 1024);
}

TEST_F(Rays, WallsStopTheRayAndPortalsPassIt) {
  rayhit hit = cast(512, 512, 500, west, 1024, 0, 0);
  EXPECT_EQ(hit.sector, east);
  EXPECT_EQ(hit.wall, wall_at(east, 2048, 0));
  EXPECT_EQ(hit.x, 2048);
  EXPECT_EQ(hit.y, 512);
  EXPECT_EQ(hit.z, 500);

  hit = cast(512, 512, 500, west, -1024, 0, 0);
  EXPECT_EQ(hit.sector, west);
  EXPECT_EQ(hit.wall, wall_at(west, 0, 1024));
  EXPECT_EQ(hit.x, 0);

  sectors[east].floorheight = 400;  // the ray would pass below the other floor
  hit = cast(512, 512, 500, west, 1024, 0, 0);
  EXPECT_EQ(hit.sector, west);
  EXPECT_EQ(hit.wall, portal);
  sectors[east].floorheight = 1000;

  walls[portal].flags = wall_flag::blocks_hitscan;
  hit = cast(512, 512, 500, west, 1024, 0, 0);
  EXPECT_EQ(hit.wall, portal);
  hit = cast(512, 512, 500, west, 1024, 0, 0, clipmask::movement);
  EXPECT_EQ(hit.wall, wall_at(east, 2048, 0));
}

TEST_F(Rays, TiesKeepThePlaneOverAWallAndGiveThemToSprites) {
  // The ray meets the floor exactly on the portal's line x = 1024, which the room holds.
  walls[portal].flags = wall_flag::blocks_hitscan;
  rayhit hit = cast(512, 512, 0, west, 512, 0, 1000);
  EXPECT_EQ(hit.sector, west);
  EXPECT_EQ(hit.wall, -1);
  EXPECT_EQ(hit.x, 1024);
  EXPECT_EQ(hit.z, 1000);

  // A face sprite standing on that line is as near as the wall and wins.
  const int16_t s = add_sprite(west, 1024, 512, 100, target, 1);
  hit = cast(512, 512, 0, west, 1024, 0, 0);
  EXPECT_EQ(hit.sprite, s);
  EXPECT_EQ(hit.wall, -1);
  EXPECT_EQ(hit.x, 1024);
  EXPECT_EQ(hit.z, 0);
}

TEST_F(Rays, SpritesAreHitByKindWithTheirOwnEdgeRules) {
  // Tile 1 is 32 high: at full scale 8192 units, so a sprite with its base at 5000 spans -3192 to 5000.
  const int16_t face = add_sprite(west, 800, 512, 5000, target, 1);
  rayhit hit = cast(512, 512, 5000, west, 1024, 0, 0);
  EXPECT_EQ(hit.sprite, face);
  EXPECT_EQ(hit.x, 800);
  EXPECT_EQ(cast(512, 512, -3192, west, 1024, 0, 0).sprite, face);
  EXPECT_EQ(cast(512, 512, 5001, west, 1024, 0, 0).sprite, -1);
  EXPECT_EQ(cast(512, 512, 5000, west, 1024, 0, 0, clipmask::movement).sprite, -1);  // mask
  // Its radius is w / sqrt(128) with w = tile width x scale x = 2048: 181 units (181^2 <= 2048^2 / 128 < 182^2).
  EXPECT_EQ(cast(512, 512 - 181, 0, west, 1024, 0, 0).sprite, face);
  EXPECT_EQ(cast(512, 512 - 182, 0, west, 1024, 0, 0).sprite, -1);

  sprites[face].cstat = target | sprite_flag::wall_aligned;  // angle 0: a segment along y, 512 long
  EXPECT_EQ(cast(512, 512, 4999, west, 1024, 0, 0).sprite, face);
  EXPECT_EQ(cast(512, 512, 5000, west, 1024, 0, 0).sprite, -1);
  EXPECT_EQ(cast(512, 512, -3192, west, 1024, 0, 0).sprite, -1);
  EXPECT_EQ(cast(512, 760, 0, west, 1024, 0, 0).sprite, face);
  EXPECT_EQ(cast(512, 770, 0, west, 1024, 0, 0).sprite, -1);
  sprites[face].cstat |= sprite_flag::one_sided;  // facing angle 0, +x: seen from the east only
  EXPECT_EQ(cast(1000, 512, 0, west, -1024, 0, 0).sprite, face);
  EXPECT_EQ(cast(512, 512, 0, west, 1024, 0, 0).sprite, -1);

  sprites[face].cstat = target | sprite_flag::kind_mask;
  EXPECT_EQ(cast(512, 512, 0, west, 1024, 0, 0).sprite, -1);
}

TEST_F(Rays, FloorSpritesAreMetAheadVerticallyAndOneSidedFromOneSide) {
  // A 512-unit square around (600, 512) at height 500; the ray comes down from z 0 and meets it at x 562.
  const int16_t flat = add_sprite(west, 600, 512, 500, target | sprite_flag::floor_aligned, 1);
  rayhit hit = cast(512, 512, 0, west, 100, 0, 1000);
  EXPECT_EQ(hit.sprite, flat);
  EXPECT_EQ(hit.x, 562);
  EXPECT_EQ(hit.y, 512);
  EXPECT_EQ(hit.z, 500);
  EXPECT_EQ(cast(512, 512, 0, west, 100, 0, -1000).sprite, -1);  // going up, away from it
  EXPECT_EQ(cast(512, 512, 0, west, 100, 0, 0).sprite, -1);      // level
  EXPECT_EQ(cast(0, 512, 0, west, 100, 0, 1000).sprite, -1);     // meets its height at x 50, outside

  sprites[flat].cstat |= sprite_flag::one_sided;
  EXPECT_EQ(cast(512, 512, 0, west, 100, 0, 1000).sprite, flat);
  EXPECT_EQ(cast(512, 512, 900, west, 100, 0, -1000).sprite, -1);
  sprites[flat].cstat |= sprite_flag::flip_y;
  EXPECT_EQ(cast(512, 512, 0, west, 100, 0, 1000).sprite, -1);
  hit = cast(512, 512, 900, west, 100, 0, -1000);
  EXPECT_EQ(hit.sprite, flat);
  EXPECT_EQ(hit.x, 552);
}

TEST_F(Rays, NoSectorNoScan) {
  rayhit hit{7, 7, 7, 1, 2, 3};
  EXPECT_EQ(castray(0, 0, 0, -1, 1, 0, 0, &hit, clipmask::shots), -1);
  EXPECT_EQ(hit.sector, -1);
  EXPECT_EQ(hit.wall, -1);
  EXPECT_EQ(hit.sprite, -1);
  EXPECT_EQ(hit.x, 1);
  EXPECT_EQ(castray(0, 0, 0, 1024, 1, 0, 0, &hit, clipmask::shots), -1);
}

TEST_F(Rays, RaySegmentCrossIncludesTheFirstPointOnly) {
  int32_t ix = 0, iy = 0, iz = 0;
  EXPECT_EQ(raysegmentcross(512, 512, 0, 1024, 0, 1024, 1024, 0, 1024, 1024, &ix, &iy, &iz), 1);
  EXPECT_EQ(ix, 1024);
  EXPECT_EQ(iy, 512);
  EXPECT_EQ(iz, 512);
  EXPECT_EQ(raysegmentcross(0, 0, 0, 1, 0, 0, 5000, -10, 5000, 10, &ix, &iy, &iz), 1);  // no far end
  EXPECT_EQ(ix, 5000);
  EXPECT_EQ(raysegmentcross(0, 0, 0, 1, 0, 0, 100, 0, 100, 10, &ix, &iy, &iz), 1);
  EXPECT_EQ(raysegmentcross(0, 0, 0, 1, 0, 0, 100, -10, 100, 0, &ix, &iy, &iz), 0);
  EXPECT_EQ(raysegmentcross(0, 0, 0, -1, 0, 0, 100, -10, 100, 10, &ix, &iy, &iz), 0);  // behind
}

TEST_F(Rays, NearestTaggedKeepsEarlierEntriesAndTheLastDistance) {
  // A pillar in the west room, its walls stored after the outer loop; the east room is tagged.
  clear_world();
  west = add_sector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}, {{700, 400}, {700, 600}, {800, 600}, {800, 400}}}, 0,
                    1000);
  east = add_box(1024, 0, 2048, 1024, 0, 1000);
  link_portals();
  sectors[east].lotag = 5;
  const int16_t pillar = wall_at(west, 700, 400);

  taghit found{};
  EXPECT_EQ(nearesttagged(300, 512, 500, west, 0, &found, 2000, tag_search::low_tags), 0);
  EXPECT_EQ(found.sector, east);
  EXPECT_EQ(found.wall, -1);
  EXPECT_EQ(found.distance, 723);  // the crossing at x 1024 rounds down to 1023.99..., then to 1023

  walls[pillar].hitag = 9;
  nearesttagged(300, 512, 500, west, 0, &found, 2000, tag_search::low_tags);
  EXPECT_EQ(found.wall, -1);  // a hitag does not count in a search of low tags
  nearesttagged(300, 512, 500, west, 0, &found, 2000, tag_search::both);
  EXPECT_EQ(found.sector, east);
  EXPECT_EQ(found.wall, pillar);
  EXPECT_EQ(found.distance, 399);

  set_tile(1, 32, 32);
  const int16_t s = add_sprite(west, 500, 512, 600, 0, 1);
  sprites[s].lotag = 1;
  nearesttagged(300, 512, 500, west, 0, &found, 2000, tag_search::both);
  EXPECT_EQ(found.sector, east);
  EXPECT_EQ(found.wall, pillar);
  EXPECT_EQ(found.sprite, s);
  EXPECT_EQ(found.distance, 200);

  nearesttagged(300, 512, 500, west, 0, &found, 150, tag_search::both);  // out of range of everything
  EXPECT_EQ(found.sector, -1);
  EXPECT_EQ(found.sprite, -1);
  EXPECT_EQ(found.distance, 0);
  for (int32_t mode : {0, 4, 0x100}) {
    nearesttagged(300, 512, 500, west, 0, &found, 2000, mode);
    EXPECT_EQ(found.sector, -1) << mode;
    EXPECT_EQ(found.wall, -1) << mode;
    EXPECT_EQ(found.sprite, -1) << mode;
  }
  nearesttagged(300, 512, 500, west, 0, &found, 0, tag_search::both);
  EXPECT_EQ(found.wall, -1);
  EXPECT_EQ(found.sprite, -1);
  nearesttagged(300, 512, 500, -1, 0, &found, 2000, tag_search::both);
  EXPECT_EQ(found.sector, -1);
}

// The hit scan's face-sprite test against its plain statement, one sprite at a time, over random sprites and
// rays, short and long, whose 32-bit products do and do not wrap: the scan finds the sprite exactly when the
// statement meets it no farther away than what the scan meets without it.
TEST(RaysFaceSprites, HitScanMeetsFaceSpritesAsTheirStatementSays) {
  clear_world();
  fill_sine_table();
  initsqrttables();
  const int16_t room = add_box(-120000, -120000, 120000, 120000, -(1 << 29), 1 << 29);
  std::mt19937 random(5);
  auto pick = [&](int32_t span) { return static_cast<int32_t>(random() % (2u * span + 1)) - span; };
  const auto distance = [](int32_t x, int32_t y, int32_t hx, int32_t hy) { return intabs(hx - x) + intabs(hy - y); };
  int met = 0;
  for (int i = 0; i < 20000; ++i) {
    const int32_t reach = 1 << (random() % 20);
    const int32_t x = pick(100000), y = pick(100000), z = pick(1 << 20);
    const int32_t vx = pick(reach), vy = pick(reach), vz = pick(reach);
    set_tile(1, static_cast<int16_t>(1 + random() % 600), static_cast<int16_t>(1 + random() % 600));
    const int16_t s = add_sprite(room, x + pick(reach < 65536 ? reach * 2 : 131072),
                                 y + pick(reach < 65536 ? reach * 2 : 131072), z + pick(1 << 18), 0, 1);
    spriterec& spr = sprites[s];
    spr.scalex = static_cast<uint8_t>(random());
    spr.scaley = static_cast<uint8_t>(random());
    rayhit without{}, with{};
    castray(x, y, z, room, vx, vy, vz, &without, clipmask::shots);
    spr.cstat = target;
    castray(x, y, z, room, vx, vy, vz, &with, clipmask::shots);

    bool expected = false;
    int32_t hx = 0, hy = 0, hz = 0;
    const int32_t dot = (spr.x - x) * vx + (spr.y - y) * vy;
    const int32_t len2 = vx * vx + vy * vy;
    if (dot > 0 && len2 != 0) {
      const sprite_extent e = spriteextent(spr);
      hz = z + muldiv(vz, dot, len2);
      const int32_t perp = (spr.y - y) * vx - (spr.x - x) * vy;
      const int32_t px = muldiv(vx, perp, len2);
      const int32_t py = muldiv(vy, perp, len2);
      const int32_t width = tilewidth[1] * spr.scalex;
      hx = x + muldiv(vx, dot, len2);
      hy = y + muldiv(vy, dot, len2);
      expected = hz >= e.bottom - e.height && hz <= e.bottom && px * px + py * py <= (width * width) >> 7 &&
                 distance(x, y, hx, hy) <= distance(x, y, without.x, without.y);
    }
    ASSERT_EQ(with.sprite == s, expected) << i;
    if (expected) {
      ASSERT_EQ(with.x, hx) << i;
      ASSERT_EQ(with.y, hy) << i;
      ASSERT_EQ(with.z, hz) << i;
    }
    met += expected;
    freesprite(s);
  }
  EXPECT_GT(met, 100);  // the cases are not all misses
}

// A crowd about one ray, against the same statement: sprites on and beside the line by a few units either side
// of their radius, at distances along it that tie or differ by a unit or two. Walked in list order, the scan
// keeps each sprite the statement meets no farther away than the one kept so far.
TEST(RaysFaceSprites, HitScanPicksTheNearestOfACrowdAboutTheRay) {
  clear_world();
  fill_sine_table();
  initsqrttables();
  const int16_t room = add_box(-120000, -120000, 120000, 120000, -(1 << 29), 1 << 29);
  set_tile(1, 32, 64);
  std::mt19937 random(11);
  auto pick = [&](int32_t span) { return static_cast<int32_t>(random() % (2u * span + 1)) - span; };
  const auto distance = [](int32_t x, int32_t y, int32_t hx, int32_t hy) { return intabs(hx - x) + intabs(hy - y); };
  int hits_by_sprite = 0;
  for (int i = 0; i < 3000; ++i) {
    const int32_t x = pick(20000), y = pick(20000), z = pick(4096);
    const int32_t angle = pick(1024) & angle_mask;
    const int32_t length = 1 << (random() % 15);
    const int32_t vx = mulshift14(cosine(angle), length) + pick(2), vy = mulshift14(sine(angle), length) + pick(2);
    const int32_t vz = pick(length / 8 + 1);
    const int32_t len2 = vx * vx + vy * vy;
    if (len2 == 0) continue;
    const int32_t along = 256 + pick(200);
    std::vector<int16_t> crowd;
    for (int k = 0; k < 6; ++k) {
      const int32_t ahead = along + pick(3);
      const uint8_t scale = static_cast<uint8_t>(16 + random() % 3);
      const int32_t radius = sqrtlookup(static_cast<uint32_t>((32 * scale * 32 * scale) >> 7));
      const int32_t aside = (random() % 4 == 0 ? pick(radius) : radius + pick(3)) * (random() % 2 ? 1 : -1);
      const int16_t s = add_sprite(room, x + mulshift14(cosine(angle), ahead) - mulshift14(sine(angle), aside),
                                   y + mulshift14(sine(angle), ahead) + mulshift14(cosine(angle), aside),
                                   z + 1024 + pick(64), target, 1);
      sprites[s].scalex = sprites[s].scaley = scale;
      crowd.push_back(s);
    }
    rayhit hit{};
    castray(x, y, z, room, vx, vy, vz, &hit, clipmask::shots);
    rayhit planes{};
    for (const int16_t s : crowd) sprites[s].cstat = 0;
    castray(x, y, z, room, vx, vy, vz, &planes, clipmask::shots);

    int16_t expected = -1;
    int32_t best = distance(x, y, planes.x, planes.y);
    for (int16_t s = sectorspritehead[room]; s >= 0; s = sectorspritenext[s]) {
      const spriterec& spr = sprites[s];
      const int32_t dot = (spr.x - x) * vx + (spr.y - y) * vy;
      if (dot <= 0) continue;
      const sprite_extent e = spriteextent(spr);
      const int32_t hz = z + muldiv(vz, dot, len2);
      const int32_t perp = (spr.y - y) * vx - (spr.x - x) * vy;
      const int32_t px = muldiv(vx, perp, len2);
      const int32_t py = muldiv(vy, perp, len2);
      const int32_t width = tilewidth[1] * spr.scalex;
      const int32_t d = distance(x, y, x + muldiv(vx, dot, len2), y + muldiv(vy, dot, len2));
      if (hz >= e.bottom - e.height && hz <= e.bottom && px * px + py * py <= (width * width) >> 7 && d <= best) {
        expected = s;
        best = d;
      }
    }
    ASSERT_EQ(hit.sprite, expected) << i;
    hits_by_sprite += expected >= 0;
    for (const int16_t s : crowd) freesprite(s);
  }
  EXPECT_GT(hits_by_sprite, 1000);  // most rays meet the crowd
}

// Sprites one behind another on a level ray, of shapes that differ in tile, vertical scale or centring, each
// placed so that the ray meets it at one of its ends or a unit past one: each is weighed by its own shape, and
// the nearest that spans the ray's height is the hit. Tile 2 is drawn 5 rows up.
TEST(RaysFaceSprites, ALevelRayWeighsEachSpriteByItsOwnShape) {
  clear_world();
  fill_sine_table();
  initsqrttables();
  const int16_t room = add_box(-8192, -8192, 8192, 8192, -(1 << 20), 1 << 20);
  set_tile(1, 32, 64);
  set_tile(2, 32, 16, 5 << 16);
  struct Shape {
    int16_t tile;
    uint8_t scaley;
    bool centred;
  };
  const Shape shapes[] = {{1, 64, false}, {1, 32, false}, {1, 32, true}, {2, 32, false}, {2, 64, false}, {2, 64, true}};
  std::mt19937 random(3);
  int hits = 0;
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<int16_t> row;
    for (int32_t k = 0; k < 6; ++k) {
      const Shape& shape = shapes[random() % 6];
      const int16_t s = add_sprite(room, 1000 + 200 * k, 0, 0, target, shape.tile);
      spriterec& spr = sprites[s];
      spr.scaley = shape.scaley;
      if (shape.centred) spr.cstat |= sprite_flag::centred;
      const sprite_extent at_zero = spriteextent(spr);
      // The ray at height 0 meets the bottom or the top, or passes a unit below or above.
      const int32_t bottoms[] = {0, -1, at_zero.height, at_zero.height + 1};
      spr.z = bottoms[random() % 4] - at_zero.bottom;
      row.push_back(s);
    }
    rayhit hit{};
    castray(0, 0, 0, room, 256, 0, 0, &hit, clipmask::shots);
    int16_t expected = -1;
    for (const int16_t s : row) {
      const sprite_extent e = spriteextent(sprites[s]);
      if (e.bottom - e.height <= 0 && 0 <= e.bottom) {
        expected = s;
        break;
      }
    }
    ASSERT_EQ(hit.sprite, expected) << trial;
    hits += expected >= 0;
    for (const int16_t s : row) freesprite(s);
  }
  EXPECT_GT(hits, 400);  // most rows hold a sprite that the ray meets
}
