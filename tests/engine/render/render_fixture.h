// A small world for the renderer's tests: a screen buffer, tables, a palette whose shade rows really darken,
// an asymmetric blend table, tiles of known colours, and a builder of sectors from their corner points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "starter/builders/map_builder.h"

// Colours are hue * 32 + level; level 31 is the brightest and each shade row darkens by one level.
constexpr uint8_t colour(int hue, int level) { return static_cast<uint8_t>(hue * 32 + level); }
constexpr int hue_of(uint8_t c) { return c >> 5; }
inline constexpr uint8_t fill_colour = colour(7, 30);  // no tile holds it: marks pixels nothing drew

namespace test_tile {
inline constexpr int16_t fallback = 0;  // hue 0 checker
inline constexpr int16_t wall = 1;      // hue 1, numbered columns
inline constexpr int16_t floor = 2;     // hue 2
inline constexpr int16_t ceiling = 3;   // hue 3
inline constexpr int16_t sky = 4;       // hue 4, 256 x 128
inline constexpr int16_t sprite = 5;    // hue 5, a disc in a transparent square
inline constexpr int16_t side = 6;      // hue 6
inline constexpr int16_t grate = 7;     // hue 6 bars, every other column transparent
inline constexpr int16_t solid = 8;     // hue 5, 64 x 64 without transparency
}  // namespace test_tile

using Corner = starter::Point;

class RenderTest : public ::testing::Test {
 public:
  // Enters a tile of w x h texels, stored column after column at `pixels`, in the tile table.
  static void place_tile(int16_t tile, int32_t w, int32_t h, uint8_t* pixels);

 protected:
  void SetUp() override;
  void TearDown() override;

  // A screen of this size, its whole area the view window.
  void set_screen(int32_t width, int32_t height);
  // Adds a sector from its corners (clockwise seen from above, x right and y down) and returns its number.
  int16_t add_sector(const std::vector<Corner>& corners, int32_t ceiling, int32_t floor,
                     int16_t walltile = test_tile::wall);
  // Joins the walls that two sectors share, in both directions.
  void join(int16_t a, int16_t b);
  int16_t add_sprite(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t cstat = 0,
                     uint8_t scale = 64, int16_t status = 0);
  // The wall of a sector that starts at the given corner.
  int16_t wall_at(int16_t sector, int32_t x, int32_t y);

  void clear_frame(uint8_t value = fill_colour);
  void draw(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int16_t sector);
  uint8_t pixel(int32_t x, int32_t y) const { return screen[static_cast<size_t>(y) * width + x]; }
  int32_t count_colour(uint8_t value) const;
  int32_t count_hue(int hue) const;
  uint32_t checksum() const;
  // Writes the frame as a PNG into the folder named by BRAX_FRAMES, when it is set, through the test colours
  // or through a palette of 6-bit components.
  std::string save_png(const std::string& name, const uint8_t* palette = nullptr) const;

  int32_t width = 0, height = 0;
  std::vector<uint8_t> screen;
};
