// Where a sprite stands for the hit scans and the movement code: its vertical extent, the ends of a
// wall-aligned sprite and the corners of a floor-aligned one, and the parity test of a point in those corners.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/world/records.h"

// A sprite's tile, tile 0 for a number outside the tile table.
int16_t sprite_tile(const spriterec& spr);

// The bottom and the height (tile height x scale y x 4) of a sprite; its top is bottom - height.
struct sprite_extent {
  int32_t bottom;
  int32_t height;
};
sprite_extent spriteextent(const spriterec& spr);

struct corner {
  int32_t x, y;
};

// The segment that a wall-aligned sprite covers, across its facing.
std::array<corner, 2> wallspriteends(const spriterec& spr);

// The four corners of a floor-aligned sprite, relative to (originx, originy).
std::array<corner, 4> floorspritecorners(const spriterec& spr, int32_t originx, int32_t originy);

// Whether the origin lies inside the quadrilateral, by counting the edges that cross the origin's row.
bool origininside(const std::array<corner, 4>& quad);
