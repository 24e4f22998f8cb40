// The textured overhead map, polygon clipping and the clipped 2D line.
#include "engine/render/overhead.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/render/screen_fixture.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "support/trig_tables.h"

namespace {

constexpr int32_t fine = 4096;

class Overhead : public ScreenFixture {
 protected:
  static constexpr int16_t floor_tile = 200;
  static constexpr int16_t sprite_tile = 201;

  void SetUp() override {
    ScreenFixture::SetUp();
    fill_sine_table();
    initsqrttables();
    resetspritelists();
    mapsectorcount = 0;
    mapwallcount = 0;
    seensectorbits.fill(0);
    // A floor of 64 x 64 texels numbered by column and row, so that any misplaced texel shows.
    make_tile(floor_tile, 64, 64, [](int c, int r) { return static_cast<uint8_t>(8 + (c + 64 * r) % 230); });
    make_tile(sprite_tile, 16, 16, [](int, int) { return uint8_t{240}; });
  }
  void TearDown() override {
    resetspritelists();
    mapsectorcount = 0;
    ScreenFixture::TearDown();
  }
  // A seen sector of one wall loop.
  int16_t add_sector(const std::vector<std::pair<int32_t, int32_t>>& points) {
    const int16_t s = mapsectorcount++;
    sectorrec& sector = sectors[s];
    sector = {};
    sector.firstwall = mapwallcount;
    sector.wallcount = static_cast<int16_t>(points.size());
    sector.floortile = floor_tile;
    int i = 0;
    for (auto [x, y] : points) {
      wallrec& wall = walls[mapwallcount + i];
      wall = {};
      wall.x = x;
      wall.y = y;
      wall.nextpoint = static_cast<int16_t>(mapwallcount + (i + 1) % sector.wallcount);
      wall.otherwall = wall.othersector = -1;
      ++i;
    }
    mapwallcount += sector.wallcount;
    set_bit(seensectorbits.data(), s);
    return s;
  }
  // A square room from (x, y) to (x + size, y + size), its walls running clockwise seen from above.
  int16_t add_room(int32_t x, int32_t y, int32_t size) {
    return add_sector({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
  }
  int16_t add_floor_sprite(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t cstat) {
    const int16_t s = allocsprite(sector, 0);
    spriterec& sprite = sprites[s];
    sprite = {};
    sprite.x = x;
    sprite.y = y;
    sprite.z = z;
    sprite.cstat = static_cast<int16_t>(sprite_flag::floor_aligned | cstat);
    sprite.tile = sprite_tile;
    sprite.scalex = sprite.scaley = 64;  // 16 world units, one pixel at zoom 1024, per texel
    sprite.shading = -6;                 // with the floor's shade 0 and the map's 6: shade row 0
    sprite.sector = sector;
    return s;
  }
  // The box of pixels that differ from the background.
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
  };
  // The runs of painted pixels in a row.
  int painted_runs(int row) const {
    int runs = 0;
    for (int x = 0; x < screenwidth; ++x)
      runs += pixel(x, row) != background && (x == 0 || pixel(x - 1, row) == background);
    return runs;
  }
  Box painted() const {
    Box b;
    for (int y = 0; y < screenheight; ++y)
      for (int x = 0; x < screenwidth; ++x)
        if (pixel(x, y) != background) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
          ++b.count;
        }
    return b;
  }
};

// At zoom 1024 a pixel is 16 world units; the map's angle points up the screen.
TEST_F(Overhead, RoomIsPlacedAboutTheCentreAndTurned) {
  add_room(0, 0, 1024);
  struct Case {
    int16_t angle;
    int left, top;
  };
  // Angle 0: +x up, +y right. Angle 512: +y up, +x left.
  for (const Case& c : {Case{0, 160, 36}, Case{512, 96, 36}}) {
    use_screen(320, 200);
    renderoverhead(0, 0, 1024, c.angle);
    const Box b = painted();
    EXPECT_EQ(b.left, c.left) << c.angle;
    EXPECT_EQ(b.top, c.top) << c.angle;
    EXPECT_EQ(b.right, c.left + 63) << c.angle;
    EXPECT_EQ(b.bottom, c.top + 63) << c.angle;
    EXPECT_EQ(b.count, 64 * 64) << c.angle;
  }
}

TEST_F(Overhead, TextureStaysWithTheWorldAsTheCentreMoves) {
  add_room(-4096, -4096, 8192);
  renderoverhead(0, 0, 1024, 0);
  const std::vector<uint8_t> before = screen;
  use_screen(320, 200);
  // 80 units along x is 5 pixels up the screen, 48 along y 3 pixels right.
  renderoverhead(80, 48, 1024, 0);
  for (int y = 20; y < 180; ++y)
    for (int x = 20; x < 300; ++x) ASSERT_EQ(pixel(x - 3, y + 5), before[y * 320 + x]) << x << ", " << y;
  save_picture("overhead_floor");
}

TEST_F(Overhead, OnlySeenSectorsAndTheirSpritesAreDrawn) {
  const int16_t room = add_room(0, 0, 1024);
  add_floor_sprite(room, 512, 512, 0, 0);
  clear_bit(seensectorbits.data(), room);
  renderoverhead(0, 0, 1024, 0);
  EXPECT_EQ(painted().count, 0);
}

TEST_F(Overhead, SkyFloorIsNotFilledButItsSpritesAre) {
  const int16_t room = add_room(0, 0, 1024);
  sectors[room].floorflags = plane_flag::sky;
  add_floor_sprite(room, 512, -512 + 1024, 0, 0);
  renderoverhead(0, 0, 1024, 0);
  const Box b = painted();
  EXPECT_EQ(b.count, 16 * 16);
  EXPECT_EQ(count_pixels(240), 16 * 16);
}

TEST_F(Overhead, TranslucentSpriteBlendsWithWhatLiesBelow) {
  const int16_t room = add_room(0, 0, 1024);
  sectors[room].floorflags = plane_flag::sky;
  add_floor_sprite(room, 512, 512, 0, sprite_flag::translucent);
  renderoverhead(0, 0, 1024, 0);
  EXPECT_EQ(count_pixels(blend[background * 256 + 240]), 16 * 16);
}

TEST_F(Overhead, OneSidedFlippedSpriteIsNeverDrawnAndTheHigherOneIsOnTop) {
  const int16_t room = add_room(0, 0, 4096);
  sectors[room].floorflags = plane_flag::sky;
  add_floor_sprite(room, 2048, 2048, 0, sprite_flag::one_sided | sprite_flag::flip_y);
  renderoverhead(0, 0, 1024, 0);
  EXPECT_EQ(painted().count, 0);

  make_tile(202, 16, 16, [](int, int) { return uint8_t{241}; });
  const int16_t low = add_floor_sprite(room, 2048, 2048, 100, 0);
  const int16_t high = add_floor_sprite(room, 2048 + 128, 2048 + 128, -100, 0);
  sprites[high].tile = 202;
  // Listed in either order, the sprite with the smaller z (higher up) covers the other.
  for (int pass = 0; pass < 2; ++pass) {
    use_screen(320, 200);
    renderoverhead(2048, 2048, 1024, 0);
    EXPECT_EQ(count_pixels(241), 16 * 16);
    EXPECT_EQ(count_pixels(240), 16 * 16 - 8 * 8);
    std::swap(sprites[low].z, sprites[high].z);
    std::swap(sprites[low].tile, sprites[high].tile);
  }
}

TEST_F(Overhead, SpriteWidthThatIsNoPowerOfTwoIsDrawnWhole) {
  const int16_t room = add_room(0, 0, 4096);
  sectors[room].floorflags = plane_flag::sky;
  make_tile(sprite_tile, 24, 16, [](int c, int) { return static_cast<uint8_t>(c < 12 ? 240 : 241); });
  add_floor_sprite(room, 2048, 2048, 0, 0);
  renderoverhead(2048, 2048, 1024, 0);
  // The sprite's width runs along y, across the screen.
  const Box b = painted();
  EXPECT_EQ(b.right - b.left + 1, 24);
  EXPECT_EQ(b.bottom - b.top + 1, 16);
  EXPECT_EQ(count_pixels(240), 12 * 16);
  EXPECT_EQ(count_pixels(241), 12 * 16);
}

// Tiles lie end to end in the art cache: a tile one texel wide or tall, with another tile right behind it,
// fills floors and sprites with its own texels alone.
TEST_F(Overhead, TileOneTexelWideOrTallShowsOnlyItsOwnTexels) {
  constexpr int16_t thin = 210, behind = 211;
  constexpr uint8_t own = 100, other = 50;
  for (const auto& [w, h] : {std::pair{1, 8}, std::pair{8, 1}}) {
    std::vector<uint8_t> store(static_cast<size_t>(w) * h + 64 * 64, other);
    for (int i = 0; i < w * h; ++i) store[i] = static_cast<uint8_t>(own + i);
    install_tile(thin, w, h, store.data());
    install_tile(behind, 64, 64, store.data() + w * h);
    enum Kind { floor, masked_sprite, translucent_sprite };
    for (const Kind kind : {floor, masked_sprite, translucent_sprite}) {
      resetspritelists();
      mapsectorcount = mapwallcount = 0;
      const int16_t room = add_room(0, 0, 4096);
      if (kind == floor) {
        sectors[room].floortile = thin;
      } else {
        sectors[room].floorflags = plane_flag::sky;
        spriterec& s =
            sprites[add_floor_sprite(room, 2048, 2048, 0, kind == translucent_sprite ? sprite_flag::translucent : 0)];
        s.tile = thin;
        s.scalex = s.scaley = 255;
      }
      // The colours its texels may take.
      std::vector<bool> allowed(256, false);
      allowed[background] = true;
      for (int i = 0; i < w * h; ++i)
        allowed[kind == translucent_sprite ? blend[background * 256 + own + i] : own + i] = true;
      use_screen(320, 200);
      renderoverhead(2048, 2048, 1024, 0);
      EXPECT_GT(painted().count, 30) << kind << " of " << w << " x " << h;
      int strays = 0;
      for (int y = 0; y < screenheight; ++y)
        for (int x = 0; x < screenwidth; ++x) strays += !allowed[pixel(x, y)];
      EXPECT_EQ(strays, 0) << kind << " of " << w << " x " << h;
    }
  }
}

TEST_F(Overhead, FloorOnlyInsideTheViewWindow) {
  add_room(-8192, -8192, 16384);
  use_view_window(40, 30, 199, 129);
  renderoverhead(0, 0, 1024, 300);
  const Box b = painted();
  EXPECT_EQ(b.left, 40);
  EXPECT_EQ(b.top, 30);
  EXPECT_EQ(b.right, 199);
  EXPECT_EQ(b.bottom, 129);
  EXPECT_EQ(b.count, 160 * 100);
}

TEST_F(Overhead, ConcaveFloorCutInTwoByTheWindowFillsOnlyItsArms) {
  // On the screen an arch: a bar from row 10 to 40 over columns 100..219, with arms down to row 90 at columns
  // 100..139 and 180..219. The window's top at row 45 cuts the bar off and leaves two pieces of one loop.
  add_sector({{160, -960}, {1440, -960}, {1440, 960}, {160, 960}, {160, 320}, {960, 320}, {960, -320}, {160, -320}});
  use_view_window(0, 45, 319, 199);
  renderoverhead(0, 0, 1024, 0);
  const Box b = painted();
  EXPECT_EQ(b.count, 2 * 40 * 45);
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 219);
  EXPECT_EQ(b.top, 45);
  EXPECT_EQ(b.bottom, 89);
  for (int y = 45; y < 90; ++y) EXPECT_EQ(pixel(160, y), background) << y;
}

TEST_F(Overhead, AlignedAndFlippedFloorsLookRight) {
  // Quadrants of four colours inside a dark frame, so that turns and flips can be told apart.
  make_tile(floor_tile, 64, 64, [](int c, int r) {
    if (c < 2 || r < 2) return uint8_t{1};
    return static_cast<uint8_t>(c < 32 ? (r < 32 ? 31 : 100) : (r < 32 ? 150 : 200));
  });
  const int16_t a = add_room(-1024, -1024, 1024);
  const int16_t b = add_room(0, -1024, 1024);
  const int16_t c = add_room(-1024, 0, 1024);
  add_room(0, 0, 1024);
  sectors[a].floorflags = plane_flag::align_first_wall;
  sectors[b].floorflags = plane_flag::swap_xy | plane_flag::flip_x;
  sectors[c].floorflags = plane_flag::flip_y | plane_flag::double_step;
  renderoverhead(0, 0, 1400, 100);
  save_picture("overhead_floors");
  EXPECT_GT(painted().count, 4 * 80 * 80);
}

// A saw of spikes pointing up the screen (along +x) from a base on the line x = 0, `step` units from tip to
// valley across, its tips `tip` units up and its valleys half as far: 2 teeth + 2 points.
std::vector<std::pair<int32_t, int32_t>> saw(int32_t teeth, int32_t tip, int32_t step) {
  std::vector<std::pair<int32_t, int32_t>> points{{0, 0}};
  for (int32_t j = 0; j < teeth; ++j) {
    points.emplace_back(tip, (2 * j + 1) * step);
    points.emplace_back(tip / 2, (2 * j + 2) * step);
  }
  points.emplace_back(0, 2 * teeth * step);
  return points;
}

// A row crossed by a thousand spikes, a polygon that clipping would grow past the point store, one too large
// for it, and more floor sprites than the map's list holds: each is cut short, and nothing outside its
// stores or the window is written.
TEST_F(Overhead, OverfullStoresAreCutShortNotOverrun) {
  const int32_t tip = 1600;  // 100 rows up from the centre row 100
  // 40 spikes 4 pixels wide halfway up: a row there holds 40 starts and ends, of which it keeps 21.
  add_sector(saw(40, tip, 32));
  renderoverhead(0, 1280, 1024, 0);
  EXPECT_EQ(painted_runs(25), 21);
  save_picture("overhead_saw");
  EXPECT_EQ(painted_runs(75), 1);  // below the valleys, one span across the base

  const int32_t teeth = 1023;  // 2048 points
  mapsectorcount = mapwallcount = 0;
  add_sector(saw(teeth, tip, 1));
  use_screen(320, 200);
  renderoverhead(0, 0, 1024, 0);
  const Box whole = painted();
  EXPECT_GE(whole.left, 160);
  EXPECT_LE(whole.right, 160 + 2 * teeth / 16);
  EXPECT_GE(whole.top, 0);
  EXPECT_LE(whole.bottom, 99);

  // The window's top cuts every spike, each cut adding a point: the polygon no longer fits and is skipped.
  use_screen(320, 200);
  use_view_window(0, 25, 319, 199);
  renderoverhead(0, 0, 1024, 0);
  EXPECT_EQ(painted().count, 0);

  mapsectorcount = mapwallcount = 0;
  add_sector(saw(teeth + 1, tip, 1));  // 2050 walls
  use_screen(320, 200);
  renderoverhead(0, 0, 1024, 0);
  EXPECT_EQ(painted().count, 0);

  // 1100 sprites of 8 x 8 pixels side by side on a sky floor; the first 1024 of the sector's list are drawn.
  mapsectorcount = mapwallcount = 0;
  const int16_t yard = add_sector({{-3200, -5120}, {3200, -5120}, {3200, 5120}, {-3200, 5120}});
  sectors[yard].floorflags = plane_flag::sky;
  for (int i = 0; i < 1100; ++i) {
    const int16_t s = add_floor_sprite(yard, -3200 + 64 + 128 * (i / 80), -5120 + 64 + 128 * (i % 80), 0, 0);
    sprites[s].scalex = sprites[s].scaley = 32;
  }
  use_screen(640, 400);
  renderoverhead(0, 0, 1024, 0);
  EXPECT_EQ(count_pixels(240), 1024 * 8 * 8);
}

TEST(Outcode, BitsPerSide) {
  EXPECT_EQ(outcode(1, 1, 1, 1), 0xF0);
  EXPECT_EQ(outcode(-1, 1, 1, 1), 0x78);
  EXPECT_EQ(outcode(1, -1, -1, 1), 0x96);
  EXPECT_EQ(outcode(1, 1, 1, -1), 0xE1);
}

class PolygonClip : public ScreenFixture {
 protected:
  void set_loop(std::initializer_list<std::pair<int32_t, int32_t>> points) {
    int i = 0;
    for (auto [x, y] : points) polygonpoints[i] = {x * fine, y * fine, i + 1}, ++i;
    polygonpoints[i - 1].next = 0;
  }
  uint8_t code_of(int n) {
    uint8_t code = 0;
    for (int i = 0; i < n; ++i)
      code |= outcode(polygonpoints[i].x - viewleft * fine, (viewright + 1) * fine - 1 - polygonpoints[i].x,
                      polygonpoints[i].y - viewtop * fine, (viewbottom + 1) * fine - 1 - polygonpoints[i].y);
    return code;
  }
};

TEST_F(PolygonClip, TriangleWithOneCornerLeftGainsACorner) {
  use_view_window(10, 10, 99, 99);
  set_loop({{0, 50}, {50, 20}, {50, 80}});
  const int32_t n = clippolygon(3, code_of(3));
  ASSERT_EQ(n, 4);
  int on_left = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(polygonpoints[i].x, 10 * fine - 1);
    on_left += std::abs(polygonpoints[i].x - 10 * fine) <= 1;
  }
  EXPECT_EQ(on_left, 2);
  // Each point's loop comes back to it in 4 steps.
  for (int i = 0; i < n; ++i) {
    int p = i;
    for (int k = 0; k < 4; ++k) p = polygonpoints[p].next;
    EXPECT_EQ(p, i);
  }
}

TEST_F(PolygonClip, NothingLeftOrEverythingOutside) {
  use_view_window(10, 10, 99, 99);
  set_loop({{0, 20}, {5, 20}, {5, 80}});
  EXPECT_EQ(clippolygon(3, code_of(3)), 0);
}

class Lines : public ScreenFixture {};

TEST_F(Lines, HorizontalLineLeavesOutItsLastPixel) {
  screenline(0, 0, 10 * fine, 0, 31);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(pixel(x, 0), 31) << x;
  EXPECT_EQ(count_pixels(31), 10);
  screenline(50 * fine, 50 * fine, 50 * fine, 50 * fine, 31);
  EXPECT_EQ(count_pixels(31), 10);
}

TEST_F(Lines, ColourGoesThroughPaletteZero) {
  shades[31] = 99;
  screenline(0, 5 * fine, 0, 15 * fine, 31 + 256);
  EXPECT_EQ(count_pixels(99), 10);
}

TEST_F(Lines, ClippedToTheWindowAndTheOpenRows) {
  use_view_window(20, 20, 59, 59);
  coltopstart[30] = 45;
  // Across the whole screen on row 40: only columns 20..59 of the window, and not column 30 (closed above 45).
  screenline(-100 * fine, 40 * fine + 2048, 400 * fine, 40 * fine + 2048, 31);
  EXPECT_EQ(count_pixels(31), 39);
  EXPECT_EQ(pixel(20, 40), 31);
  EXPECT_EQ(pixel(59, 40), 31);
  EXPECT_EQ(pixel(30, 40), background);
  // Steep lines at the window's right edge stay inside it.
  use_screen(320, 200);
  use_view_window(20, 20, 59, 59);
  screenline(60 * fine - 1, -50 * fine, 60 * fine + 3000, 300 * fine, 31);
  screenline(60 * fine + 100, 0, 60 * fine + 100, 300 * fine, 31);
  for (int y = 0; y < 200; ++y) EXPECT_EQ(pixel(60, y), background) << y;
  // A diagonal from the window's corner.
  use_screen(320, 200);
  use_view_window(20, 20, 59, 59);
  screenline(0, 0, 100 * fine, 100 * fine, 31);
  EXPECT_EQ(count_pixels(31), 40);
  for (int i = 20; i < 60; ++i) EXPECT_EQ(pixel(i, i), 31) << i;
}

}  // namespace
