// Sprite extents and outlines shared by the hit scans, clipped movement and the vertical range.
#include "engine/world/sprite_shape.h"

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/world/trig.h"

namespace {

// Works out where a sprite's picture lies in the world, from its record and its tile's size and
// offsets. Both outlines start at the sprite's position, shift by half the picture plus its
// offsets, then step along sine and cosine by the scaled size. Floor corners are relative to a
// chosen origin, so origininside can test that point as (0, 0).
int32_t tile_x_offset(int16_t tile) { return static_cast<int8_t>(tileanim[tile] >> 8); }
int32_t tile_y_offset(int16_t tile) { return static_cast<int8_t>(tileanim[tile] >> 16); }

// The picture offsets of a sprite: the tile's own plus the sprite's, mirrored by the flip bits.
int32_t sprite_x_offset(const spriterec& spr, int16_t tile) {
  const int32_t xo = tile_x_offset(tile) + spr.offx;
  // The flip mirrors the sum of both offsets: 3 from the tile and -5 from the sprite give -2, or 2
  // when flipped.
  return (spr.cstat & sprite_flag::flip_x) ? -xo : xo;
}
int32_t sprite_y_offset(const spriterec& spr, int16_t tile) {
  const int32_t yo = tile_y_offset(tile) + spr.offy;
  return (spr.cstat & sprite_flag::flip_y) ? -yo : yo;
}

}  // namespace

sprite_shape sprite_shape::of(const spriterec& spr) {
  spriterec at_zero = spr;
  // At height 0 the extent depends on shape alone, and ExtentByShape adds each sprite's own z
  // back.
  at_zero.z = 0;
  return {spr.scaley, spr.tile, static_cast<int16_t>(spr.cstat & sprite_flag::centred), spriteextent(at_zero)};
}

std::array<corner, 2> wallspriteends(const spriterec& spr) {
  const int16_t tile = sprite_tile(spr);
  const int32_t ax = sine(spr.angle) * spr.scalex;
  // Three quarters of a turn further on, the sine equals minus the cosine, so the segment lies at
  // right angles to the facing.
  const int32_t ay = sine(spr.angle + 1536) * spr.scalex;
  const int32_t width = tilewidth[tile];
  const int32_t from_centre = (width >> 1) + sprite_x_offset(spr, tile);
  corner a{spr.x - mulshift16(ax, from_centre), spr.y - mulshift16(ay, from_centre)};
  corner b{a.x + mulshift16(ax, width), a.y + mulshift16(ay, width)};
  return {a, b};
}

std::array<corner, 4> floorspritecorners(const spriterec& spr, int32_t originx, int32_t originy) {
  const int16_t tile = sprite_tile(spr);
  const int32_t c = cosine(spr.angle);
  const int32_t s = sine(spr.angle);
  const int32_t width = tilewidth[tile];
  const int32_t height = tileheight[tile];
  const int32_t a = ((width >> 1) + sprite_x_offset(spr, tile)) * spr.scalex;
  const int32_t b = ((height >> 1) + sprite_y_offset(spr, tile)) * spr.scaley;
  const corner first{spr.x + dotshift16(s, a, c, b) - originx, spr.y + dotshift16(s, b, -c, a) - originy};
  const int32_t across = width * spr.scalex;
  const int32_t down = height * spr.scaley;
  const corner second{first.x - mulshift16(s, across), first.y + mulshift16(c, across)};
  const int32_t stepx = -mulshift16(c, down);
  const int32_t stepy = -mulshift16(s, down);
  // The corners go round the outline in order, as origininside joins each one to the next.
  return {first, second, corner{second.x + stepx, second.y + stepy}, corner{first.x + stepx, first.y + stepy}};
}

bool origininside(const std::array<corner, 4>& quad) {
  bool inside = false;
  for (std::size_t i = 0; i < quad.size(); ++i) {
    const corner& a = quad[i];
    const corner& b = quad[(i + 1) % quad.size()];
    // The XOR is negative only when the signs differ. Zero counts as positive, so a corner exactly
    // on the row is not counted twice.
    if ((a.y ^ b.y) >= 0) continue;  // the edge does not cross the origin's row
    if ((a.x ^ b.x) >= 0) {
      if (a.x >= 0) inside = !inside;
    } else if ((a.x * b.y < b.x * a.y) != (a.y < b.y)) {
      // The edge's ends lie on opposite sides, so the cross product tells whether it meets the row
      // at x >= 0. From (-1, -2) to (3, 2), -2 < -6 is false while -2 < 2 is true; they differ,
      // and the crossing at x = 1 counts.
      inside = !inside;
    }
  }
  return inside;
}
