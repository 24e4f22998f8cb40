// Clipped movement, the push out of walls and the vertical range, with the player's radius of 164.
#include "engine/world/clipping.h"

#include <gtest/gtest.h>

#include <vector>

#include <climits>
#include <random>

#include "engine/world/rays.h"
#include "world_fixture.h"

using namespace world_fixture;

namespace {

constexpr int32_t walldist = 164;
constexpr int32_t ceildist = 1024;
constexpr int32_t floordist = 4;

int32_t velocity(int32_t units) { return units * 16384; }

struct mover {
  int32_t x, y, z;
  int16_t sector;
  // Returns the hit code.
  int32_t move(int32_t dx, int32_t dy, int32_t cliptype = clipmask::movement) {
    return moveclipped(&x, &y, &z, &sector, velocity(dx), velocity(dy), walldist, ceildist, floordist, cliptype);
  }
};

class Clipping : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_world();
    fill_sine_table();
    initsqrttables();
    set_tile(1, 32, 32);  // 8192 units high at full scale
  }
};

}  // namespace

TEST_F(Clipping, WalkingIntoALongWallStopsJustOutsideTheRadius) {
  const int16_t room = add_box(-16384, 0, 16384, 8192);
  const int16_t wall = wall_at(room, -16384, 0);
  mover m{0, 1000, 0, room};
  int32_t code = 0;
  for (int step = 0; step < 20; ++step) code = m.move(0, -100);
  EXPECT_EQ(m.y, walldist + 1);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.sector, room);
  EXPECT_EQ(code & 0xFFFF, hit::wall + wall);
  EXPECT_EQ(code, hit::wall + wall - 0x10000);  // a 16-bit code, widened with its sign

  // At an angle the move slides along the wall in the same call: all of x, none of y.
  code = m.move(300, -300);
  EXPECT_EQ(m.y, walldist + 1);
  EXPECT_EQ(m.x, 300);
  EXPECT_EQ(code & 0xFFFF, hit::wall + wall);
  EXPECT_EQ(m.z, 0);
}

TEST_F(Clipping, NoVelocityOrNoSectorMovesNothing) {
  const int16_t room = add_box(0, 0, 1024, 1024);
  mover m{10, 10, 0, room};  // inside the wall's radius
  EXPECT_EQ(m.move(0, 0), 0);
  EXPECT_EQ(m.x, 10);
  EXPECT_EQ(m.y, 10);
  for (int16_t bad : {int16_t{-1}, int16_t{1024}}) {
    m = {500, 500, 0, bad};
    EXPECT_EQ(m.move(100, 0), 0);
    EXPECT_EQ(m.x, 500);
    EXPECT_EQ(m.sector, bad);
  }
  // Less than a unit of velocity is no move, but it is not "no velocity" either.
  m = {500, 500, 0, room};
  EXPECT_EQ(moveclipped(&m.x, &m.y, &m.z, &m.sector, 100, 0, walldist, ceildist, floordist, clipmask::movement), 0);
  EXPECT_EQ(m.x, 500);
}

TEST_F(Clipping, LedgesAndOpeningsByTheStepRule) {
  const int16_t near_room = add_box(0, 0, 1024, 1024, -8192, 0);
  const int16_t far_room = add_box(1024, 0, 2048, 1024, -8192, 0);
  link_portals();
  const int16_t portal = wall_at(near_room, 1024, 0);
  struct Case {
    int32_t far_floor, far_ceil;
    int16_t far_flags;
    int32_t z;
    bool blocked;
  };
  const Case cases[] = {
      {-256, -8192, 0, -100, false},              // a step of 256 is always taken
      {-257, -8192, 0, -260, true},               // higher, and z >= -257 - 4 + 1
      {-257, -8192, 0, -261, false},              // the mover is above the ledge
      {-2000, -8192, plane_flag::sky, 0, false},  // a sky floor is no ledge
      {0, -100, 0, -97, true},                    // a low opening: z <= -100 + 1024 - 1
      {0, -100, 0, 923, true},                    // the lowest z it stops
      {0, -100, 0, 924, false},                   // ... and just below its reach
      {0, -7936, 0, -7000, false},                // a ceiling 256 lower is no opening
  };
  for (const Case& c : cases) {
    sectors[far_room].floorheight = c.far_floor;
    sectors[far_room].ceilheight = c.far_ceil;
    sectors[far_room].floorflags = c.far_flags;
    mover m{512, 512, c.z, near_room};
    const int32_t code = m.move(1024, 0);
    if (c.blocked) {
      EXPECT_EQ(m.x, 1024 - walldist - 1) << c.far_floor << " " << c.far_ceil << " z " << c.z;
      EXPECT_EQ(m.sector, near_room);
      EXPECT_EQ(code & 0xFFFF, hit::wall + portal);
    } else {
      EXPECT_EQ(m.x, 1536) << c.far_floor << " " << c.far_ceil << " z " << c.z;
      EXPECT_EQ(m.sector, far_room);
      EXPECT_EQ(code, 0);
    }
  }
  // A wall whose flags match the wall mask blocks however open it is.
  sectors[far_room].floorheight = 0;
  sectors[far_room].ceilheight = -8192;
  sectors[far_room].floorflags = 0;
  walls[portal].flags = wall_flag::blocks_move;
  mover m{512, 512, -100, near_room};
  EXPECT_EQ(m.move(1024, 0) & 0xFFFF, hit::wall + portal);
  EXPECT_EQ(m.x, 1024 - walldist - 1);
}

TEST_F(Clipping, CornerAgainstTheMoveStopsWhereTheFirstPassLeftThePoint) {
  const int16_t room = add_box(0, 0, 1024, 1024);
  mover m{500, 300, 0, room};
  const int32_t code = m.move(-400, -400);
  // The first pass meets the line y = 164 at (364, 164) and backs off to (365, 165); the slide along it
  // meets the line x = 164, along which the velocity runs the other way.
  EXPECT_EQ(m.x, 365);
  EXPECT_EQ(m.y, 165);
  EXPECT_EQ(m.sector, room);
  EXPECT_EQ(code & 0xFFFF, hit::wall + wall_at(room, 0, 0));
}

// A crowd behind the mover gives more clip lines than the list holds: the extra ones are dropped, and the
// wall ahead, gathered first, still stops it.
TEST_F(Clipping, ACrowdThatOverfillsTheClipLinesLeavesTheWallInPlace) {
  const int16_t room = add_box(-16384, 0, 16384, 8192);
  for (int i = 0; i < 300; ++i)
    add_sprite(room, -1200 + 120 * (i % 20), 1500 + 45 * (i / 20), 0, sprite_flag::blocks_move, 1);
  mover m{0, 1000, 0, room};
  int32_t code = 0;
  for (int step = 0; step < 20; ++step) code = m.move(0, -100);
  EXPECT_EQ(m.y, walldist + 1);
  EXPECT_EQ(code & 0xFFFF, hit::wall + wall_at(room, -16384, 0));
}

TEST_F(Clipping, FaceSpritesBlockWithinTheirReach) {
  const int16_t room = add_box(-4096, -4096, 4096, 4096, -16384, 16384);
  const int16_t post = add_sprite(room, 512, 200, 1000, sprite_flag::blocks_move, 1);
  sprites[post].clipdist = 16;  // 64 units
  mover m{512, 600, 0, room};
  int32_t code = m.move(0, -1000);
  EXPECT_EQ(m.y, 200 + walldist + 64 + 1);
  EXPECT_EQ(code & 0xFFFF, hit::sprite + post);
  EXPECT_EQ(code, hit::sprite + post - 0x10000);

  m = {512, 600, -7197, room};  // just above its top (1000 - 8192) and the mover's reach of 4
  EXPECT_EQ(m.move(0, -1000), 0);
  EXPECT_EQ(m.y, -400);
  m = {512, 600, 0, room};
  EXPECT_EQ(m.move(0, -1000, clipmask::shots), 0);  // the mask decides
  sprites[post].cstat = sprite_flag::blocks_move | sprite_flag::kind_mask;
  m = {512, 600, 0, room};
  EXPECT_EQ(m.move(0, -1000), 0);
}

TEST_F(Clipping, WallAndFloorSpritesBlockAlongTheirOutlines) {
  const int16_t room = add_box(-4096, -4096, 4096, 4096, -16384, 16384);
  // Angle 0: a segment along y from (0, 256) to (0, -256), facing +x. Its line is moved out along the
  // diagonals by walldist: 164 x sin(45 degrees) = 115 units on each axis.
  const int16_t panel = add_sprite(room, 0, 0, 1000, sprite_flag::blocks_move | sprite_flag::wall_aligned, 1);
  mover m{600, 0, 0, room};
  EXPECT_EQ(m.move(-1000, 0) & 0xFFFF, hit::sprite + panel);
  EXPECT_EQ(m.x, 115 + 1);
  sprites[panel].cstat |= sprite_flag::one_sided;
  m = {-600, 0, 0, room};
  EXPECT_EQ(m.move(1000, 0), 0);  // from behind, a one-sided panel is no obstacle
  EXPECT_EQ(m.x, 400);

  // A 512-unit square slab at height 0, met edge on by a mover at its own height.
  sprites[panel].cstat = 0;
  const int16_t slab = add_sprite(room, 2000, 0, 0, sprite_flag::blocks_move | sprite_flag::floor_aligned, 1);
  m = {1000, 0, 0, room};
  EXPECT_EQ(m.move(1000, 0) & 0xFFFF, hit::sprite + slab);
  EXPECT_EQ(m.x, 2000 - 256 - 116);  // its near edge moved out by (-116, -115) .. (-115, +116)
  EXPECT_EQ(m.y, 0);
  m = {1000, 0, -100, room};  // above it, out of reach of the mover's floordist
  EXPECT_EQ(m.move(1000, 0), 0);
}

TEST_F(Clipping, PushOutOfWallsStepsTowardTheFront) {
  const int16_t room = add_box(-4096, 0, 4096, 8192);
  int32_t x = 0, y = 4000, z = 0;
  int16_t sector = room;
  EXPECT_EQ(pushoutofwalls(&x, &y, &z, &sector, walldist, ceildist, floordist, clipmask::movement), 0);
  EXPECT_EQ(y, 4000);

  // 8 units a step until the box of half-size 160 leaves the wall y = 0.
  y = 100;
  EXPECT_EQ(pushoutofwalls(&x, &y, &z, &sector, walldist, ceildist, floordist, clipmask::movement), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 164);
  EXPECT_EQ(sector, room);

  sector = -1;
  EXPECT_EQ(pushoutofwalls(&x, &y, &z, &sector, walldist, ceildist, floordist, clipmask::movement), -1);
  sector = 1024;
  EXPECT_EQ(pushoutofwalls(&x, &y, &z, &sector, walldist, ceildist, floordist, clipmask::movement), -1);
}

TEST_F(Clipping, PushIntoNoSectorEndsThePush) {
  // A wall-thin room: every push leaves the point outside the map.
  const int16_t room = add_box(0, 0, 4096, 100);
  int32_t x = 2000, y = 50, z = 0;
  int16_t sector = room;
  EXPECT_EQ(pushoutofwalls(&x, &y, &z, &sector, walldist, ceildist, floordist, clipmask::movement), -1);
  EXPECT_EQ(sector, -1);
}

TEST_F(Clipping, HeightRangeCountsNeighboursClearOfZAndSprites) {
  const int16_t room = add_box(0, 0, 1024, 1024, -8192, 8192);
  const int16_t side = add_box(1024, 0, 2048, 1024, -8192, 8192);
  link_portals();
  int32_t ceilz = 0, ceilhit = 0, florz = 0, florhit = 0;
  auto range_at = [&](int32_t x, int32_t y, int32_t z, int16_t sector) {
    heightrangeat(x, y, z, sector, &ceilz, &ceilhit, &florz, &florhit, walldist, clipmask::movement);
  };

  range_at(500, 500, 0, room);
  EXPECT_EQ(ceilz, -8192);
  EXPECT_EQ(ceilhit, hit::sector + room);
  EXPECT_EQ(florz, 8192);
  EXPECT_EQ(florhit, hit::sector + room);

  sectors[side].floorheight = 1000;
  sectors[side].ceilheight = -1000;
  range_at(1000, 500, 0, room);  // within walldist + 1 of the portal
  EXPECT_EQ(florz, 1000);
  EXPECT_EQ(florhit, hit::sector + side);
  EXPECT_EQ(ceilz, -1000);
  EXPECT_EQ(ceilhit, hit::sector + side);
  range_at(800, 500, 0, room);  // too far from it
  EXPECT_EQ(florz, 8192);

  sectors[side].floorheight = 700;  // within 768 of z: not looked into
  range_at(1000, 500, 0, room);
  EXPECT_EQ(florz, 8192);
  EXPECT_EQ(ceilz, 8192 - 16384);
  sectors[side].floorflags = plane_flag::sky;
  range_at(1000, 500, 0, room);
  EXPECT_EQ(florz, 700);

  // A face sprite overhead becomes the ceiling, a slab below the floor.
  const int16_t lamp = add_sprite(room, 300, 300, -1000, sprite_flag::blocks_move, 1);
  const int16_t slab = add_sprite(room, 500, 500, 2000, sprite_flag::blocks_move | sprite_flag::floor_aligned, 1);
  range_at(320, 300, 0, room);
  EXPECT_EQ(ceilz, -1000);
  EXPECT_EQ(ceilhit, hit::sprite + lamp);
  EXPECT_EQ(florz, 2000);
  EXPECT_EQ(florhit, hit::sprite + slab);
  range_at(320, 300, -2000, room);  // within the lamp's height (-9192 to -1000): neither
  EXPECT_EQ(ceilz, -8192);
  EXPECT_EQ(florz, 2000);
  // The slab covers 244..756 on both axes; its corners move out by about 118 on each axis.
  range_at(130, 500, 0, room);
  EXPECT_EQ(florz, 2000);
  range_at(120, 500, 0, room);
  EXPECT_EQ(florz, 8192);

  range_at(500, 500, 0, -1);
  EXPECT_EQ(ceilz, INT_MIN);
  EXPECT_EQ(florz, INT_MAX);
  EXPECT_EQ(ceilhit, -1);
  EXPECT_EQ(florhit, -1);
}

TEST_F(Clipping, HeightRangeTakesSpritesWithinReachAndTheFirstMetOnEqualHeights) {
  const int16_t room = add_box(0, 0, 2048, 1024, -8192, 8192);
  int32_t ceilz = 0, ceilhit = 0, florz = 0, florhit = 0;
  auto range_at = [&](int32_t x, int32_t y, int32_t z) {
    heightrangeat(x, y, z, room, &ceilz, &ceilhit, &florz, &florhit, walldist, clipmask::movement);
  };
  // Lamps from -9192 to -1000 and posts from 8000 - 8192 to 8000 with clipdist 0: reach walldist + 1 = 165.
  const int16_t lamp = add_sprite(room, 300, 300, -1000, sprite_flag::blocks_move, 1);
  const int16_t post = add_sprite(room, 300, 700, 8000, sprite_flag::blocks_move, 1);
  struct Case {
    int32_t x, y;
    int32_t ceilz, ceilhit, florz, florhit;
  };
  const Case cases[] = {
      {465, 300, -1000, hit::sprite + lamp, 8192, hit::sector + room},
      {466, 300, -8192, hit::sector + room, 8192, hit::sector + room},
      {300, 135, -1000, hit::sprite + lamp, 8192, hit::sector + room},
      {300, 134, -8192, hit::sector + room, 8192, hit::sector + room},
      {135, 700, -8192, hit::sector + room, -192, hit::sprite + post},
      {134, 700, -8192, hit::sector + room, 8192, hit::sector + room},
  };
  for (const Case& c : cases) {
    range_at(c.x, c.y, -300);
    EXPECT_EQ(ceilz, c.ceilz) << c.x << "," << c.y;
    EXPECT_EQ(ceilhit, c.ceilhit) << c.x << "," << c.y;
    EXPECT_EQ(florz, c.florz) << c.x << "," << c.y;
    EXPECT_EQ(florhit, c.florhit) << c.x << "," << c.y;
  }

  // A second lamp as low is met first, at the head of the sector's list, and the first met stays.
  const int16_t twin = add_sprite(room, 310, 300, -1000, sprite_flag::blocks_move, 1);
  range_at(400, 300, -300);
  EXPECT_EQ(ceilhit, hit::sprite + twin);

  // A wall-aligned sprite across x = 900 (y 44 to 556) counts once its segment reaches into the square.
  const int16_t screen = add_sprite(room, 900, 300, -500, sprite_flag::blocks_move | sprite_flag::wall_aligned, 1);
  range_at(736, 300, -300);
  EXPECT_EQ(ceilz, -500);
  EXPECT_EQ(ceilhit, hit::sprite + screen);
  range_at(735, 300, -300);
  EXPECT_EQ(ceilz, -8192);
}

// Sprites of one spot that differ in tile, vertical scale or centring, met one after another: each is weighed
// by its own shape. Tile 1 is 8192 high at full scale; tile 2 is 4096 high and drawn 5 rows up (1280 units at
// full scale). Bottoms and tops: -1000/-9192, -1472/-5568, 0/-4096, -1200/-3248, -1384/-5480, 4000/-4192 and
// 4768/672.
TEST_F(Clipping, HeightRangeWeighsEachSpriteByItsOwnShape) {
  const int16_t room = add_box(0, 0, 2048, 1024, -8192, 8192);
  set_tile(2, 32, 16, 5 << 16);
  struct Sprite {
    int16_t tile;
    uint8_t scaley;
    bool centred;
    int32_t z;
  };
  const Sprite placed[] = {{1, 64, false, -1000}, {1, 32, false, -1472}, {1, 32, true, -2048}, {2, 32, false, -560},
                           {2, 64, false, -104},  {1, 64, false, 4000},  {2, 64, true, 4000}};
  std::vector<int16_t> index;
  for (const Sprite& p : placed) {
    const int16_t s = add_sprite(room, 300, 300, p.z, sprite_flag::blocks_move, p.tile);
    sprites[s].scaley = p.scaley;
    if (p.centred) sprites[s].cstat |= sprite_flag::centred;
    index.push_back(s);
  }
  struct Query {
    int32_t z, ceilz;
    int ceiling_sprite;
  };
  for (const Query q :
       {Query{-300, -1000, 0}, Query{-1100, -1200, 3}, Query{-1300, -1384, 4}, Query{-1400, -1472, 1}}) {
    int32_t ceilz = 0, ceilhit = 0, florz = 0, florhit = 0;
    heightrangeat(300, 300, q.z, room, &ceilz, &ceilhit, &florz, &florhit, walldist, clipmask::movement);
    EXPECT_EQ(ceilz, q.ceilz) << q.z;
    EXPECT_EQ(ceilhit, hit::sprite + index[q.ceiling_sprite]) << q.z;
    EXPECT_EQ(florz, 672) << q.z;
    EXPECT_EQ(florhit, hit::sprite + index[6]) << q.z;
  }
}

TEST_F(Clipping, BoxTestsTellFrontBehindAndApart) {
  // The segment (0, 0) to (100, 0) faces +y; squares of half-size 10 are half-open: [x - 10, x + 10).
  struct Case {
    int32_t x, y, expected;
  };
  const Case cases[] = {{50, 5, 1},   {50, -5, 2}, {50, 20, 0}, {50, 10, 0},
                        {50, -10, 0}, {115, 5, 0}, {105, 5, 1}, {-9, -5, 2}};
  for (const Case& c : cases) EXPECT_EQ(segmenttouchesbox(c.x, c.y, 0, 0, 100, 0, 10), c.expected) << c.x << "," << c.y;

  const int16_t room = add_box(0, 0, 1024, 1024);
  const int16_t top = wall_at(room, 0, 0);
  EXPECT_EQ(walltouchesbox(500, 100, top, 150), 1);
  EXPECT_EQ(walltouchesbox(500, 100, top, 100), 0);
  EXPECT_EQ(walltouchesbox(500, -100, top, 150), 2);
}

TEST_F(Clipping, SectorIsSettledByHeightWhereSectorsOverlap) {
  // The mover's sector is stale: it stands in two overlapping rooms, one above the other.
  const int16_t stale = add_box(0, 0, 1024, 1024);
  const int16_t upper = add_box(5000, 0, 6024, 1024, -1000, 0);
  const int16_t lower = add_box(5000, 0, 6024, 1024, 1000, 2000);
  struct Case {
    int32_t z;
    int16_t sector;
  };
  const Case cases[] = {{-500, upper}, {1500, lower}, {400, upper}, {600, lower}, {500, lower}};
  for (const Case& c : cases) {
    mover m{5500, 500, c.z, stale};
    EXPECT_EQ(m.move(100, 0), 0);
    EXPECT_EQ(m.x, 5600);
    EXPECT_EQ(m.sector, c.sector) << "z " << c.z;  // at equal distances the higher number
  }
  mover m{3000, 500, 0, stale};
  m.move(100, 0);
  EXPECT_EQ(m.sector, -1);
}

TEST_F(Clipping, RandomWalkNeverComesWithinTheRadiusOfTheWalls) {
  // A room with a pillar; the mover wanders with random velocities and must keep walldist + 1 from both.
  const int16_t room = add_sector(
      {{{0, 0}, {8192, 0}, {8192, 8192}, {0, 8192}}, {{3000, 3000}, {3000, 5000}, {5000, 5000}, {5000, 3000}}}, -8192,
      8192);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> speed(-3000, 3000);
  mover m{1000, 1000, 0, room};
  const int32_t near = walldist + 1;
  int pillar_hits = 0, outer_hits = 0;
  for (int step = 0; step < 20000; ++step) {
    const int32_t code = m.move(speed(random), speed(random)) & 0xFFFF;
    const int32_t wall = code - hit::wall;
    if (code != 0) ++(wall >= 4 ? pillar_hits : outer_hits);
    ASSERT_EQ(m.sector, room) << "step " << step;
    ASSERT_TRUE(m.x >= near && m.x <= 8192 - near && m.y >= near && m.y <= 8192 - near)
        << "step " << step << " at " << m.x << "," << m.y;
    const bool in_pillar_reach = m.x > 3000 - near && m.x < 5000 + near && m.y > 3000 - near && m.y < 5000 + near;
    ASSERT_FALSE(in_pillar_reach) << "step " << step << " at " << m.x << "," << m.y;
  }
  EXPECT_GT(pillar_hits, 1000);
  EXPECT_GT(outer_hits, 1000);
}
