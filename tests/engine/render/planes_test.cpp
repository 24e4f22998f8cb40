// Flat floors drawn masked or translucent take the plain floor's texels, leave texel 255 out and blend in the
// order their flags choose; a tile one texel wide or tall repeats its texel on every surface; a plane's rows
// per column become one row span per unbroken stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/files/tiles.h"
#include "engine/render/planes.h"
#include "engine/render/render_fixture.h"
#include "engine/render/view.h"
#include "engine/world/records.h"

namespace {

constexpr uint8_t background = colour(4, 3);  // no tile of the room shows it

class Planes : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    room = add_sector({{-1024, -4096}, {8192, -4096}, {8192, 4096}, {-1024, 4096}}, -16384, 8192);
  }
  std::vector<uint8_t> frame(int16_t floorflags) {
    sectors[room].floorflags = floorflags;
    clear_frame(background);
    draw(0, 0, 0, 0, 100, room);
    return screen;
  }
  int16_t room = 0;
};

TEST_F(Planes, MaskedAndTranslucentFloorsKeepThePlainFloorsTexels) {
  struct Case {
    int16_t flags;
    uint8_t (*expect)(uint8_t plain);  // for a floor pixel whose texel is not 255
  };
  const Case cases[] = {
      {plane_flag::masked, [](uint8_t plain) { return plain; }},
      {plane_flag::translucent, [](uint8_t plain) { return blendtable[background * 256 + plain]; }},
      {plane_flag::translucency_mask, [](uint8_t plain) { return blendtable[plain * 256 + background]; }},
  };
  for (const int16_t tile : {test_tile::floor, test_tile::grate}) {
    sectors[room].floortile = tile;
    const std::vector<uint8_t> plain = frame(0);
    // The floor's pixels: its tile's hue, or hue 7 where the plain loop drew texel 255.
    const int floorhue = tile == test_tile::floor ? 2 : 6;
    int32_t floorpixels = 0, clear = 0;
    for (const Case& c : cases) {
      const std::vector<uint8_t> masked = frame(c.flags);
      for (size_t i = 0; i < plain.size(); ++i) {
        const int hue = hue_of(plain[i]);
        uint8_t want = plain[i];
        if (hue == floorhue) want = c.expect(plain[i]);
        if (hue == 7) want = background;
        ASSERT_EQ(masked[i], want) << "flags " << c.flags << " tile " << tile << " pixel " << i % width << ","
                                   << i / width;
        floorpixels += hue == floorhue;
        clear += hue == 7;
      }
    }
    EXPECT_GT(floorpixels, 3 * 10000) << tile;
    EXPECT_EQ(clear > 0, tile == test_tile::grate);
  }
}

// The art cache keeps tiles end to end, so a drawer that reads a second row or column of a tile one texel
// wide or tall takes texels of the tile stored after it. Each surface here shows a thin tile of hue 6 with a
// tile of hue 0 right behind it, and must show hue 6 alone.
TEST_F(Planes, TileOneTexelWideOrTallShowsOnlyItsOwnTexels) {
  constexpr int16_t thin = 20, behind = 21;
  // Where a surface takes the thin tile: the floor or the ceiling with its flags (and slope), or every wall.
  enum class Part { floor, ceiling, walls };
  struct Surface {
    const char* name;
    Part part;
    int16_t flags;
    int16_t slope;
  };
  const Surface surfaces[] = {
      {"flat floor", Part::floor, 0, 0},
      {"masked floor", Part::floor, plane_flag::masked, 0},
      {"translucent ceiling", Part::ceiling, plane_flag::translucent, 0},
      {"sloped floor", Part::floor, plane_flag::sloped, 256},
      {"sky", Part::ceiling, plane_flag::sky, 0},
      {"walls", Part::walls, 0, 0},
  };
  auto use = [](const Surface& surface, sectorrec& r, int16_t tile) {
    switch (surface.part) {
      case Part::floor:
        r.floortile = tile, r.floorflags = surface.flags, r.floorslope = surface.slope;
        break;
      case Part::ceiling:
        r.ceiltile = tile, r.ceilflags = surface.flags;
        break;
      case Part::walls:
        for (int i = r.firstwall; i < r.firstwall + r.wallcount; ++i) walls[i].tile = tile;
        break;
    }
  };
  struct Sprite {
    const char* name;
    int16_t cstat;
  };
  const Sprite sprite_kinds[] = {{"floor sprite", sprite_flag::floor_aligned}, {"face sprite", 0}};
  const sectorrec plain_room = sectors[room];
  struct Shape {
    int w, h;
  };
  for (const Shape& shape : {Shape{1, 8}, Shape{8, 1}}) {
    const int w = shape.w, h = shape.h;
    std::vector<uint8_t> store(static_cast<size_t>(w) * h + 64 * 64, colour(0, 31));
    for (int i = 0; i < w * h; ++i) store[i] = colour(6, 31 - i);
    place_tile(thin, w, h, store.data());
    place_tile(behind, 64, 64, store.data() + w * h);
    auto check = [&](const std::string& what) {
      EXPECT_EQ(count_hue(0), 0) << what << " of " << w << " x " << h;
      EXPECT_GT(count_hue(6), 1000) << what << " of " << w << " x " << h;
    };
    resetspritelists();
    for (const Surface& surface : surfaces) {
      sectors[room] = plain_room;
      use(surface, sectors[room], thin);
      clear_frame(background);
      draw(0, 0, 0, 0, 100, room);
      check(surface.name);
    }
    sectors[room] = plain_room;
    for (const Sprite& kind : sprite_kinds) {
      resetspritelists();
      add_sprite(room, 1024, 0, 4096, thin, kind.cstat, 255);
      clear_frame(background);
      draw(0, 0, 0, 0, 100, room);
      check(kind.name);
    }
  }
}

// A plane's rows in each column, [top, bottom), come out as one span per row and unbroken stretch of
// columns, each closed at its last column while the column terms stand at that column.
TEST(SpanCollection, EachRowSpansEveryUnbrokenStretchOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> rows;
  };
  const Case cases[] = {
      {"steady", {{2, 6}, {2, 6}, {2, 6}}},
      {"apart", {{0, 3}, {5, 8}, {0, 3}}},
      {"leaving and coming back", {{0, 8}, {0, 2}, {6, 8}, {0, 8}}},
      {"empty column", {{1, 4}, {4, 1}, {1, 4}}},
      {"growing and shrinking", {{3, 4}, {2, 6}, {0, 8}, {4, 5}, {1, 7}}},
      {"empty at both ends", {{5, 5}, {1, 3}, {0, 0}}},
  };
  constexpr int32_t left = 10;
  using Span = std::tuple<int32_t, int32_t, int32_t>;  // row, first and last column
  for (const Case& c : cases) {
    const int32_t right = left + static_cast<int32_t>(c.rows.size()) - 1;
    auto top = [&](int32_t x) { return c.rows[x - left].first; };
    auto bottom = [&](int32_t x) { return c.rows[x - left].second; };
    std::vector<Span> expected;
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = left; x <= right; ++x) {
        if (y < top(x) || y >= bottom(x)) continue;
        int32_t last = x;
        while (last < right && y >= top(last + 1) && y < bottom(last + 1)) ++last;
        expected.emplace_back(y, x, last);
        x = last;
      }
    std::vector<Span> drawn;
    int32_t term = left - 1;  // the column the column terms stand at
    collectspans(
        left, right, top, bottom,
        [&](int32_t x, int32_t y) {
          EXPECT_EQ(term, x) << c.name << " row " << y;
          drawn.emplace_back(y, rowspanstart[y], x);
        },
        [&] { ++term; });
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected) << c.name;
  }
}

}  // namespace
