// Where a sprite stands for the hit scans and the movement code: its vertical extent, the ends of a
// wall-aligned sprite and the corners of a floor-aligned one, and the parity test of a point in those corners.
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/tiles.h"
#include "engine/world/records.h"

// A sprite's tile, tile 0 for a number outside the tile table.
inline int16_t sprite_tile(const spriterec& spr) { return known_tile(spr.tile); }

// The bottom and the height (tile height x scale y x 4) of a sprite; its top is bottom - height. Inline, as
// the movement and hit queries ask it of every sprite near them.
struct sprite_extent {
  int32_t bottom;
  int32_t height;
};
inline sprite_extent spriteextent(const spriterec& spr) {
  const int16_t tile = sprite_tile(spr);
  const int32_t tile_height = tileheight[tile];
  const int32_t y_offset = static_cast<int8_t>(tileanim[tile] >> 16);
  sprite_extent extent;
  extent.height = tile_height * spr.scaley * 4;
  extent.bottom = spr.z;
  if (spr.cstat & sprite_flag::centred) extent.bottom += tile_height * spr.scaley * 2;
  extent.bottom -= y_offset * spr.scaley * 4;
  return extent;
}

// What a sprite's extent above its z follows from: its tile, vertical scale and centring.
struct sprite_shape {
  int32_t scaley;  // -1 holds no sprite
  int16_t tile;
  int16_t centred;
  sprite_extent above_z;  // the extent of a sprite of this shape at height 0

  bool holds(const spriterec& spr) const {
    return spr.scaley == scaley && spr.tile == tile && (spr.cstat & sprite_flag::centred) == centred;
  }
  static sprite_shape of(const spriterec& spr);  // out of line: a query meets a new shape rarely
};
inline constexpr sprite_shape no_shape{-1, 0, 0, {}};

// The extents of the sprites that one query weighs, with the shape's part kept for the last shape met: a crowd
// is mostly of one tile and size.
class ExtentByShape {
 public:
  sprite_extent of(const spriterec& spr) {
    if (!kept_.holds(spr)) kept_ = sprite_shape::of(spr);
    return {spr.z + kept_.above_z.bottom, kept_.above_z.height};
  }

 private:
  sprite_shape kept_ = no_shape;
};

struct corner {
  int32_t x, y;
};

// The segment that a wall-aligned sprite covers, across its facing.
std::array<corner, 2> wallspriteends(const spriterec& spr);

// The four corners of a floor-aligned sprite, relative to (originx, originy).
std::array<corner, 4> floorspritecorners(const spriterec& spr, int32_t originx, int32_t originy);

// Whether the origin lies inside the quadrilateral, by counting the edges that cross the origin's row.
bool origininside(const std::array<corner, 4>& quad);
