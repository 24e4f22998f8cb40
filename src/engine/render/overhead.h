// The engine's side of the overhead map: the textured map of seen sectors and clipped 2D lines. Screen points
// here are fine: pixels x 4096.
#pragma once

#include <array>
#include <cstdint>

// Draws the floors of the seen sectors and the floor-aligned sprites in them, seen from above: world point
// (cx, cy) at the centre of the screen, a world unit zoom / 16384 pixels across (zoom > 0), the world
// direction `angle` pointing up the screen. Only inside the view window.
void renderoverhead(int32_t cx, int32_t cy, int32_t zoom, int16_t angle);
// A line between two fine points in palette 0's colour, clipped to the view window and to the open rows of
// each column. The pixel at the far end is not drawn.
void screenline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);

// The polygon store: closed loops of points, each naming the next point of its loop.
struct polygonpoint {
  int32_t x, y;
  int32_t next;
};
inline constexpr int max_polygon_points = 2048;
extern std::array<polygonpoint, max_polygon_points> polygonpoints;

// Low nibble: bit 3 when a < 0, bit 2 when b < 0, bit 1 when c < 0, bit 0 when d < 0; high nibble the low
// one inverted. ORed over a polygon, a high nibble of 0xF0 says no side has every point outside it.
uint8_t outcode(int32_t a, int32_t b, int32_t c, int32_t d);
// Cuts the n points of the store to the view window, against the sides that `code` (the OR of the points'
// codes) says are crossed. Returns the points left, 0 when fewer than 3 remain or the result does not fit.
int32_t clippolygon(int32_t n, int32_t code);
