// Integer painting tools: hashed value noise that tiles, ramps and simple shapes. Everything is integer
// arithmetic, so that every compiler paints the same bytes.
#pragma once

#include <cstdint>

#include "starter/builders/art.h"
#include "starter/data/palette.h"

namespace starter {

uint32_t hash3(int32_t x, int32_t y, uint32_t seed);

// Smooth noise 0..255 with lattice cells of `cell` pixels, repeating every `period` pixels (a multiple of
// `cell`) so that textures tile.
int32_t value_noise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed);
// Octaves of value noise from `cell` down to 2 pixels, 0..255.
int32_t fractal_noise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed);

// A step of a ramp from a brightness 0..255 spread over the steps low..high.
uint8_t ramp_colour(Ramp ramp, int32_t low, int32_t high, int32_t brightness);

void fill_rect(Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour);  // x1, y1 excluded
void fill_circle(Picture& picture, int32_t cx, int32_t cy, int32_t radius, uint8_t colour);
void draw_line(Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour);
// A raised (positive depth) or sunken frame: lighter on the top and left edges, darker on the others.
void bevel(Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t depth);
// Every colour stepped lighter (positive) or darker within its ramp.
uint8_t lighter(uint8_t colour, int32_t steps);

// Text in the 5 by 8 alphabet at a pixel scale, and its width.
void draw_text(Picture& picture, int32_t x, int32_t y, const char* text, uint8_t colour, int32_t scale = 1);
int32_t text_width(const char* text, int32_t scale = 1);
// The same in the 3 by 5 alphabet, four pixels a character.
void draw_small_text(Picture& picture, int32_t x, int32_t y, const char* text, uint8_t colour);

}  // namespace starter
