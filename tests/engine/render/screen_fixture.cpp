/*
 * Lets the 2D drawers' tests run on memory alone by pointing the engine's globals at vectors the
 * fixture owns. SetUp builds the shade and blend tables and ends in use_screen, which sizes the
 * buffer and opens the view window through use_view_window. A test may call either again;
 * use_screen also wipes the picture and undoes a narrowed window. TearDown empties the tile table
 * before the vectors are destroyed.
 */
#include "engine/render/screen_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "support/picture.h"

void ScreenFixture::SetUp() {
  shades.resize(shade_rows * 256);
  for (int s = 0; s < shade_rows; ++s)
    for (int c = 0; c < 256; ++c) shades[s * 256 + c] = static_cast<uint8_t>(s == 0 ? c : (c + 16 * s) & 255);
  shadetables.fill(nullptr);
  shadetables[0] = shades.data();
  shadecount = shade_rows;
  // Asymmetric, so that the two orders differ: (2 a + b) / 3.
  blend.resize(65536);
  // With colours 7 and 9 one order gives 23 / 3 = 7 and the other 25 / 3 = 8.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) blend[a * 256 + b] = static_cast<uint8_t>((2 * a + b) / 3);
  blendtable = blend.data();
  setblendtable(blend.data());
  blendnormal();
  for (int i = 0; i < 256; ++i) {
    basepalette[i * 3 + 0] = static_cast<uint8_t>((i * 7) & 63);
    basepalette[i * 3 + 1] = static_cast<uint8_t>((i * 3) & 63);
    basepalette[i * 3 + 2] = static_cast<uint8_t>(i >> 2);
  }
  use_screen(320, 200);
}

void ScreenFixture::TearDown() {
  for (int t = 0; t < 9216; ++t) {
    tilepixels[t] = nullptr;
    tilewidth[t] = tileheight[t] = 0;
    tileanim[t] = 0;
  }
  framebuffer = nullptr;
  shadetables.fill(nullptr);
  blendtable = nullptr;
}

void ScreenFixture::use_screen(int width, int height) {
  pitch = width;
  screen.assign(static_cast<size_t>(width) * height, background);
  setframebuffer(screen.data(), width, height);
  graphicsmode = 200;
  // The projection is worked out from screenwidth and screenheight, so the new frame buffer has to
  // be in place first.
  use_view_window(0, 0, width - 1, height - 1);
}

void ScreenFixture::use_view_window(int left, int top, int right, int bottom) {
  viewleft = left;
  viewtop = top;
  viewright = right;
  viewbottom = bottom;
  viewwidth = right - left + 1;
  viewheight = bottom - top + 1;
  // The projection of the view set-up for the classic sizes (range 65536).
  aspectyx = static_cast<int32_t>((int64_t{screenheight} * 320 << 16) / (int64_t{screenwidth} * 200));
  if (!((screenwidth == 320 && screenheight == 200) || (screenwidth == 640 && screenheight == 400) ||
        (screenwidth == 1280 && screenheight == 1024)))
    aspectyx = 78643;
  aspectxy = static_cast<int32_t>((int64_t{1} << 32) / aspectyx);
  projscale = static_cast<int32_t>(int64_t{viewwidth} * aspectyx / 320);
  for (int c = 0; c < max_screen_width + 4; ++c) {
    const bool inside = c >= left && c <= right;
    // The lower limit is exclusive, so 1 and 0 make an empty column outside the window.
    coltopstart[c] = static_cast<int16_t>(inside ? top : 1);
    colbottomstart[c] = static_cast<int16_t>(inside ? bottom + 1 : 0);
  }
}

int ScreenFixture::count_pixels(uint8_t colour) const {
  int n = 0;
  for (int y = 0; y < screenheight; ++y)
    for (int x = 0; x < screenwidth; ++x) n += pixel(x, y) == colour;
  return n;
}

void ScreenFixture::save_picture(const std::string& name) const {
  const char* folder = std::getenv("BRAX_PICTURES");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  write_indexed_png(std::string(folder) + "/" + name + ".png", screen.data(), screenwidth, screenheight, pitch,
                    basepalette);
}

void ScreenFixture::install_tile(int16_t tile, int width, int height, uint8_t* pixels) {
  tilewidth[tile] = static_cast<int16_t>(width);
  tileheight[tile] = static_cast<int16_t>(height);
  tileanim[tile] = 0;
  tilepixels[tile] = pixels;
  // Exponents round down and start at 1: 16 x 12 gives 4 and 3, packed as 0x34.
  int lw = 1, lh = 1;
  for (int k = 2; k <= 15; ++k) {
    if ((1 << k) <= width) lw = k;
    if ((1 << k) <= height) lh = k;
  }
  tilelog2[tile] = static_cast<uint8_t>(lw | lh << 4);
}
