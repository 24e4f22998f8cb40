// The frame buffer the engine draws into, and the view window inside it. The display driver sets the screen
// fields when it sets a mode; the engine draws into a plain buffer and knows nothing of the window.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int max_screen_width = 2560;
inline constexpr int max_screen_height = 1600;

extern int32_t screenwidth;
extern int32_t screenheight;
extern int32_t bytesperrow;
extern uint8_t* framebuffer;  // 8-bit pixels, bytesperrow apart; null while no mode is set
extern std::array<int32_t, max_screen_height + 1> rowoffsets;
inline constexpr uint8_t graphics_mode_on = 200;
extern uint8_t graphicsmode;  // `graphics_mode_on` once a game mode is set
extern uint8_t videokind;     // 1 the screen surface, 2 while a tile is the target

// Inclusive pixel bounds of the 3D view.
extern int32_t viewleft, viewtop, viewright, viewbottom;
extern int32_t framecounter;  // frames presented

// Sky of the level: log2 of the segment count, the per-segment tile offsets, the vertical scale (16.16).
extern int16_t skytilebits;
extern std::array<int16_t, 256> skytileoffsets;
extern int32_t skyyscale;
extern int32_t skyyoffset;  // texture rows added to half the tile height
// How the sky's columns are found: linearly across the view, by each column's angle, or by the angle and
// scaled per column as well.
namespace sky_mode {
inline constexpr uint8_t linear = 0;
inline constexpr uint8_t by_angle = 1;
inline constexpr uint8_t scaled = 2;
}  // namespace sky_mode
extern uint8_t skytype;

// Sets the view window (inclusive pixel bounds) and the projection that goes with it.
void setviewport(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Draws from now on into `pixels`, a screen of `width` by `height` with its rows one after another, all of it the
// view window.
void setframebuffer(uint8_t* pixels, int32_t width, int32_t height);
