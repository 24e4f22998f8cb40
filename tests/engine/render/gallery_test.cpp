// A gallery of the renderer's features in a few rooms: steps with upper and lower walls, a sloped ceiling,
// two adjoining sky sectors, sprites of the three kinds and a grate. Views of it must leave no pixel of the
// frame undrawn inside closed rooms, at every screen size, and keep their recorded checksums.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/masked.h"
#include "engine/render/render_fixture.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/render/walls.h"

namespace {

class Gallery : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    build();
  }

  void build() {
    hall = add_sector(
        {{0, -4096}, {2048, -4096}, {6144, -4096}, {8192, -4096}, {8192, -2048}, {8192, 2048}, {8192, 4096}, {0, 4096}},
        -16384, 8192);
    step = add_sector({{8192, -2048}, {12288, -2048}, {12288, 2048}, {8192, 2048}}, -12288, 4096, test_tile::side);
    sky1 = add_sector({{2048, -8192}, {6144, -8192}, {6144, -4096}, {2048, -4096}}, -20480, 8192, test_tile::side);
    sky2 = add_sector({{2048, -12288}, {6144, -12288}, {6144, -8192}, {2048, -8192}}, -24576, 8192, test_tile::side);
    join(hall, step);
    join(hall, sky1);
    join(sky1, sky2);
    for (const int16_t s : {sky1, sky2}) {
      sectors[s].ceilflags = plane_flag::sky;
      sectors[s].ceiltile = test_tile::sky;
    }
    sectors[step].ceilflags = plane_flag::sloped;
    sectors[step].ceilslope = 512;
    add_sprite(hall, 5120, 2048, 8192, test_tile::sprite);
    const int16_t decal = add_sprite(hall, 4096, -1024, 8192, test_tile::solid, sprite_flag::floor_aligned, 32);
    sprites[decal].angle = 256;
    const int16_t panel = add_sprite(hall, 6144, 2560, 4096, test_tile::sprite, sprite_flag::wall_aligned, 48);
    sprites[panel].angle = 512;
  }

  int16_t hall = 0, step = 0, sky1 = 0, sky2 = 0;
};

struct Viewpoint {
  int32_t x, y, z;
  int16_t angle;
  int32_t horizon;
};

constexpr Viewpoint viewpoints[] = {
    {1024, 0, 0, 0, 100},        {1024, 0, 0, 1800, 100},       {4096, 0, 4096, 1536, 100},
    {4096, -2048, 0, 1650, 150}, {2048, 3072, -4096, 160, -99}, {7000, -1000, 2048, 100, 299},
};

TEST_F(Gallery, ViewsLeaveNothingUndrawnAtEverySize) {
  for (const auto& [w, h] : {std::pair{320, 200}, std::pair{640, 480}, std::pair{2560, 1600}}) {
    set_screen(w, h);
    int index = 0;
    for (const Viewpoint& v : viewpoints) {
      clear_frame();
      draw(v.x, v.y, v.z, v.angle, v.horizon, hall);
      save_png("gallery_" + std::to_string(w) + "_" + std::to_string(index++));
      EXPECT_EQ(count_colour(fill_colour), 0) << w << "x" << h << " view " << index - 1;
      EXPECT_EQ(viewspritecount, 0);
      EXPECT_EQ(maskedwallcount, 0);
    }
  }
}

// Recorded after looking at the pictures: they guard against change, faster drawing must keep them.
TEST_F(Gallery, FramesKeepTheirChecksums) {
  struct Size {
    int32_t width, height;
    uint32_t checksum;
  };
  for (const Size& size : {Size{320, 200, 1458883074u}, Size{640, 480, 1465544657u}, Size{2560, 1600, 3179649570u}}) {
    set_screen(size.width, size.height);
    uint32_t sum = 0;
    for (const Viewpoint& v : viewpoints) {
      draw(v.x, v.y, v.z, v.angle, v.horizon, hall);
      sum = sum * 31 + checksum();
    }
    EXPECT_EQ(sum, size.checksum) << size.width << "x" << size.height;
  }
}

TEST_F(Gallery, SlopedFloorsFollowTheirFirstWall) {
  // A floor rising across the hall, the texture fixed to the world or turned with the first wall.
  sectors[hall].floorflags = plane_flag::sloped;
  sectors[hall].floorslope = -128;
  draw(1024, 0, 0, 0, 100, hall);
  save_png("slope_floor");
  EXPECT_EQ(count_colour(fill_colour), 0);
  const uint32_t world_aligned = checksum();
  sectors[hall].floorflags = plane_flag::sloped | plane_flag::align_first_wall;
  draw(1024, 0, 0, 0, 100, hall);
  save_png("slope_floor_aligned");
  EXPECT_EQ(count_colour(fill_colour), 0);
  EXPECT_NE(checksum(), world_aligned);
}

TEST_F(Gallery, StepShowsItsUpperAndLowerWalls) {
  draw(1024, 0, 0, 0, 100, hall);
  // The step's raised floor and lowered ceiling show the hall's wall tile above and below the opening.
  EXPECT_EQ(hue_of(pixel(320, 200)), 1);
  EXPECT_EQ(hue_of(pixel(320, 256)), 1);
  // Through the opening the step's far wall.
  EXPECT_EQ(hue_of(pixel(320, 240)), 6);
}

}  // namespace

namespace {

// A room over every limit of one view: more walls than records, more sprites than the list holds, more
// sectors behind portals than the pending stack.
class Stress : public RenderTest {};

TEST_F(Stress, ViewsOverTheLimitsStayInsideTheirStores) {
  set_screen(2560, 1600);
  std::vector<Corner> ring;
  constexpr int sides = 2000;
  for (int i = 0; i < sides; ++i) {
    const double a = -2.0 * M_PI * i / sides;
    ring.push_back({static_cast<int32_t>(30000 * std::cos(a)), static_cast<int32_t>(30000 * std::sin(a))});
  }
  const int16_t hall = add_sector(ring, -16384, 8192);
  // Pillars: inner loops of the same sector, counter-clockwise, each seen from two sides.
  sectors[hall].wallcount = static_cast<int16_t>(sectors[hall].wallcount + 4 * 1500);
  for (int p = 0; p < 1500; ++p) {
    const int32_t x = 3000 + (p % 50) * 400, y = (p / 50) * 400 - 6000;
    const Corner corners[4] = {{x, y}, {x, y + 64}, {x + 64, y + 64}, {x + 64, y}};
    for (int k = 0; k < 4; ++k) {
      wallrec& w = walls[mapwallcount + k];
      w = {};
      w.x = corners[k].x;
      w.y = corners[k].y;
      w.nextpoint = static_cast<int16_t>(k == 3 ? mapwallcount : mapwallcount + k + 1);
      w.otherwall = w.othersector = -1;
      w.tile = test_tile::side;
      w.repeatx = w.repeaty = 8;
    }
    mapwallcount = static_cast<int16_t>(mapwallcount + 4);
  }
  for (int i = 0; i < 1500; ++i)
    add_sprite(hall, 2048 + (i % 50) * 300, (i / 50) * 300 - 4500, 8192, test_tile::solid, 0, 8);
  renderview(0, 0, 0, 0, 100, hall);
  EXPECT_EQ(viswallcount, 2047);  // the last record stays free for wall-aligned sprites
  EXPECT_EQ(viewspritecount, 1024);
  rendermasked();
  EXPECT_EQ(viewspritecount, 0);
  save_png("stress");
}

}  // namespace
