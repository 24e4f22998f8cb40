// Screen tiles: a tile placed on the screen scaled and rotated, in pixels or in the 320 x 200 design space.
#pragma once

#include <array>
#include <cstdint>

namespace tile_flag {
inline constexpr int16_t translucent = 0x1;
inline constexpr int16_t design_space = 0x2;
inline constexpr int16_t flip_y = 0x4;
inline constexpr int16_t whole_screen = 0x8;
inline constexpr int16_t top_left = 0x10;
inline constexpr int16_t reverse_translucent = 0x20;
inline constexpr int16_t opaque = 0x40;
inline constexpr int16_t persistent = 0x80;
inline constexpr int16_t aspect_1 = 0x100;
inline constexpr int16_t aspect_2 = 0x200;
inline constexpr int16_t aspect_3 = 0x400;
inline constexpr int16_t aspect_4 = 0x800;

// The sets most pictures and texts are drawn with: in design space over the whole screen, placed by the
// tile's centre or by its top left corner.
inline constexpr int16_t on_screen = design_space | whole_screen;
inline constexpr int16_t on_screen_top_left = on_screen | top_left;
}  // namespace tile_flag

// Draws the tile now, its origin at (x, y) (16.16), clipped to the inclusive pixel rectangle cx1..cx2,
// cy1..cy2 and to the screen, and without tile_flag::whole_screen also to the open rows of each column of
// the 3D view. Flag persistent does nothing: the display has one page.
void drawscreentile(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t tile, int8_t shade, uint8_t palette,
                    int16_t flags, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2);
// The pixels across that the 320 design columns span in the view window (without tile_flag::whole_screen):
// the whole window on the classic screens, a 4:3 band of the window's height on the others.
int32_t designbandwidth();
// Has nothing to empty on a single-page display; the game calls it when it changes screens.
void clearscreentiles();

// A convex polygon of 16.16 screen points, as the screen-tile drawer clips it.
struct quadcorners {
  static constexpr int capacity = 16;
  std::array<int32_t, capacity> x;
  std::array<int32_t, capacity> y;
  int32_t count;
};
// Clips against x1 <= x <= x2, y1 <= y <= y2 (16.16), x first; returns the corners left, 0 when fewer than 3
// remain after either pass.
int32_t clipquad(quadcorners& corners, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
