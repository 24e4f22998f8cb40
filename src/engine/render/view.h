// The view set-up of the 3D renderer: the window's size, the projection and the per-column limits that every
// drawer keeps to, and the current-surface state that the drawers hand to the pixel loops.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/screen.h"

extern int32_t viewwidth;   // viewright - viewleft + 1; -1 before the first viewport
extern int32_t viewheight;  // viewbottom - viewtop + 1

extern int32_t aspectyx;   // 16.16 vertical over horizontal pixel aspect
extern int32_t aspectxy;   // 2^32 / aspectyx
extern int32_t projscale;  // viewwidth * aspectyx / 320

// Open rows of every screen column, absolute: rows coltopstart[c] .. colbottomstart[c] - 1. A column outside
// the view window is closed (1, 0). Four entries of slack past the widest screen.
extern std::array<int16_t, max_screen_width + 4> coltopstart;
extern std::array<int16_t, max_screen_width + 4> colbottomstart;

// The current surface.
extern int32_t surfshade;
extern const uint8_t* surfpixels;
