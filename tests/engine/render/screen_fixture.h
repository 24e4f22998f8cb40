// A plain frame buffer of a chosen size with palette 0's shade table and a translucency table, for the 2D
// drawers' tests. Nothing of the display is involved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class ScreenFixture : public ::testing::Test {
 public:
  static constexpr uint8_t background = 7;
  static constexpr int shade_rows = 4;

 protected:
  // Sets a screen of width x height filled with the background colour, the view window covering all of it and
  // every column open. Shade row s maps colour c to (c + 16 s) & 255, except that row 0 is the identity.
  void use_screen(int width, int height);
  void use_view_window(int left, int top, int right, int bottom);
  // A column-major tile whose texel (column, row) is `pattern(column, row)`.
  template <typename Pattern>
  void make_tile(int16_t tile, int width, int height, Pattern pattern) {
    std::vector<uint8_t>& pixels = tile_store[tile];
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int c = 0; c < width; ++c)
      for (int r = 0; r < height; ++r) pixels[static_cast<size_t>(c) * height + r] = pattern(c, r);
    install_tile(tile, width, height, pixels.data());
  }
  // Enters a tile stored column after column at `pixels`, owned by the test, in the tile table.
  static void install_tile(int16_t tile, int width, int height, uint8_t* pixels);
  uint8_t pixel(int x, int y) const { return screen[static_cast<size_t>(y) * pitch + x]; }
  int count_pixels(uint8_t colour) const;
  // Writes the visible frame as a PNG into the test's output folder (BRAX_PICTURES, if set) for looking at.
  void save_picture(const std::string& name) const;

  void SetUp() override;
  void TearDown() override;

  std::vector<uint8_t> screen;
  int pitch = 0;
  std::vector<uint8_t> shades;
  std::vector<uint8_t> blend;

 private:
  std::vector<std::vector<uint8_t>> tile_store = std::vector<std::vector<uint8_t>>(9216);
};
