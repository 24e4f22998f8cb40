// The first starter level with one player at its start, drawn by the game's own view and overlays into a
// plain frame buffer of a chosen size. Frames go to the folder named by BRAX_FRAMES, when it is set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class GameView : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A screen of this size with the HUD laid out at the given status-bar resolution.
  void set_screen(int32_t width, int32_t height, int32_t bar_width = 640, int32_t bar_height = 480);
  void draw_frame(int32_t smoothratio = 65536);
  uint8_t pixel(int32_t x, int32_t y) const { return screen[static_cast<size_t>(y) * width + x]; }
  // Pixels of the rows first .. last that differ between two frames.
  int32_t differences(const std::vector<uint8_t>& other, int32_t first, int32_t last) const;
  void save_png(const std::string& name) const;

  std::vector<uint8_t> screen;
  int32_t width = 0, height = 0;
  int16_t body = -1;
  struct {
    int32_t x, y, z;
    int16_t angle, sector;
  } start{};
};
