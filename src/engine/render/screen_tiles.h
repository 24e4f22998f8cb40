// Screen tiles: a tile placed on the screen scaled and rotated, in pixels or in the 320 x 200 design space.
#pragma once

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
}  // namespace tile_flag

void drawscreentile(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t tile, int8_t shade, uint8_t palette,
                    int16_t flags, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2);
void clearscreentiles();
