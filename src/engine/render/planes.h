// Ceilings and floors: flat planes drawn in row spans, sloped planes in columns.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/screen.h"

extern int32_t flatstepx1, flatstepy1, flatstepx2, flatstepy2;
extern uint8_t flatshiftx, flatshifty;
extern const uint8_t* spanpalette;
extern std::array<int32_t, max_screen_height + 1> rowspanstart;
extern int32_t slopestepx, slopestepy, slopezx, slopezstep;
inline constexpr int slope_shade_slots = 32768;
extern std::array<const uint8_t*, slope_shade_slots> slopeshades;

// A sector's ceiling (which 0) or floor (which 1).
struct Plane {
  int32_t height;
  int16_t flags, tile, slope;
  int8_t shading;
  uint8_t palette, panx, pany;
};
Plane plane_of(int16_t sector, int32_t which);

// The entry of the row tables (`rowdepth`, `rowrecip`) for a view row, kept inside the tables for a horizon far
// off the view.
int32_t row_table_index(int32_t row);

void drawceilflat(int32_t left, int32_t right, int16_t sector);
void drawfloorflat(int32_t left, int32_t right, int16_t sector);
void flatspan(int32_t right, int32_t row);
void drawslopedplane(int32_t left, int32_t right, int16_t sector, int32_t which);

// Turns per-column row intervals [top(x), bottom(x)) over left .. right into row spans: every row's spans
// are closed once each, at the last column of an unbroken stretch, with close(column, row). After each
// column, next_column() runs; the span starts are kept in rowspanstart.
template <typename Top, typename Bottom, typename Close, typename Next>
void collectspans(int32_t left, int32_t right, Top top, Bottom bottom, Close close, Next next_column) {
  int32_t open_top = 0, open_bottom = 0;  // rows open_top .. open_bottom - 1 are open
  for (int32_t x = left; x <= right; ++x) {
    const int32_t t = top(x);
    const int32_t b = bottom(x);
    if (t >= b) {
      for (int32_t y = open_top; y < open_bottom; ++y) close(x - 1, y);
      open_top = open_bottom = 0;
    } else {
      for (int32_t y = open_top; y < open_bottom && y < t; ++y) close(x - 1, y);
      for (int32_t y = open_bottom - 1; y >= open_top && y >= b; --y) close(x - 1, y);
      if (open_top >= open_bottom) {
        for (int32_t y = t; y < b; ++y) rowspanstart[y] = x;
      } else {
        for (int32_t y = t; y < b && y < open_top; ++y) rowspanstart[y] = x;
        for (int32_t y = open_bottom > t ? open_bottom : t; y < b; ++y) rowspanstart[y] = x;
      }
      open_top = t;
      open_bottom = b;
    }
    next_column();
  }
  for (int32_t y = open_top; y < open_bottom; ++y) close(right, y);
}
