// Flat floors drawn masked or translucent take the plain floor's texels, leave texel 255 out and blend in the
// order their flags choose.
#include <gtest/gtest.h>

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

}  // namespace
