// The engine's side of the overhead map: the textured map of seen sectors and clipped 2D lines.
#pragma once

#include <cstdint>

void renderoverhead(int32_t cx, int32_t cy, int32_t zoom, int16_t angle);
void screenline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
