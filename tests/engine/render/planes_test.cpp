// Flat floors drawn masked or translucent take the plain floor's texels, leave texel 255 out and blend in the
// order their flags choose; a tile one texel wide or tall repeats its texel on every surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/tiles.h"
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
  struct Surface {
    const char* name;
    void (*use)(sectorrec& room, int16_t tile);
  };
  const Surface surfaces[] = {
      {"flat floor", [](sectorrec& r, int16_t tile) { r.floortile = tile; }},
      {"masked floor",
       [](sectorrec& r, int16_t tile) {
         r.floortile = tile;
         r.floorflags = plane_flag::masked;
       }},
      {"translucent ceiling",
       [](sectorrec& r, int16_t tile) {
         r.ceiltile = tile;
         r.ceilflags = plane_flag::translucent;
       }},
      {"sloped floor",
       [](sectorrec& r, int16_t tile) {
         r.floortile = tile;
         r.floorflags = plane_flag::sloped;
         r.floorslope = 256;
       }},
      {"sky",
       [](sectorrec& r, int16_t tile) {
         r.ceiltile = tile;
         r.ceilflags = plane_flag::sky;
       }},
      {"walls",
       [](sectorrec& r, int16_t tile) {
         for (int i = r.firstwall; i < r.firstwall + r.wallcount; ++i) walls[i].tile = tile;
       }},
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
      surface.use(sectors[room], thin);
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

}  // namespace
