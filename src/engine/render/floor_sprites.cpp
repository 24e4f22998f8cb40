// Floor-aligned sprites: a textured rectangle lying at the sprite's height, clipped as a polygon against the
// view's four edges, turned into row spans and drawn with perspective-correct steps; and the masked and
// translucent spans of flat planes, which share the span loops.
#include <algorithm>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/planes.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

namespace {

constexpr int max_vertices = 8;

struct Polygon {
  int32_t count = 0;
  std::array<int32_t, max_vertices> l, z, d;  // lateral, height, depth
};

// Keeps the part of the polygon whose plane value passes; false when fewer than 3 vertices remain.
template <typename Value, typename Passes>
bool clip(const Polygon& in, Polygon& out, Value value, Passes passes) {
  out.count = 0;
  for (int32_t k = 0; k < in.count; ++k) {
    const int32_t next = k + 1 == in.count ? 0 : k + 1;
    const int32_t vk = value(in, k), vn = value(in, next);
    if (passes(vk) && out.count < max_vertices) {
      out.l[out.count] = in.l[k];
      out.z[out.count] = in.z[k];
      out.d[out.count] = in.d[k];
      ++out.count;
    }
    if ((vk < 0) != (vn < 0) && out.count < max_vertices) {
      const int32_t f = divshift30(vk, vk - vn);
      out.l[out.count] = in.l[k] + mulshift30(f, in.l[next] - in.l[k]);
      out.z[out.count] = in.z[k] + mulshift30(f, in.z[next] - in.z[k]);
      out.d[out.count] = in.d[k] + mulshift30(f, in.d[next] - in.d[k]);
      ++out.count;
    }
  }
  return out.count >= 3;
}

int32_t ceil16(int32_t v) { return (v + 65535) >> 16; }

// The outline of the projected polygon into the per-column top and bottom rows; lx, rx its column range.
bool outline(const Polygon& poly, int32_t* lx, int32_t* rx) {
  std::array<int32_t, max_vertices> sx, sy;
  for (int32_t k = 0; k < poly.count; ++k) {
    if (poly.d[k] <= 0) return false;
    sx[k] = std::clamp(muldiv(poly.l[k], viewwidth << 15, poly.d[k]) + (viewwidth << 15), 0, viewwidth << 16);
    sy[k] = std::clamp(muldiv(poly.z[k], viewwidth << 15, poly.d[k]) + (horizonrow << 16), 0, viewheight << 16);
  }
  int32_t leftmost = 0, rightmost = 0;
  for (int32_t k = 1; k < poly.count; ++k) {
    if (sx[k] < sx[leftmost]) leftmost = k;
    if (sx[k] > sx[rightmost]) rightmost = k;
  }
  auto next = [&](int32_t k) { return k + 1 == poly.count ? 0 : k + 1; };
  for (int32_t k = leftmost; k != rightmost; k = next(k)) {
    const int32_t n = next(k);
    if (ceil16(sx[n]) <= ceil16(sx[k])) continue;
    const int32_t slope = divshift16(sy[n] - sy[k], sx[n] - sx[k]);
    const int32_t y = sy[k] + mulshift16((ceil16(sx[k]) << 16) - sx[k], slope);
    fillramp16(&spritetop[ceil16(sx[k])], ceil16(sx[n]) - ceil16(sx[k]), y, slope);
  }
  for (int32_t k = rightmost; k != leftmost; k = next(k)) {
    const int32_t n = next(k);
    if (ceil16(sx[k]) <= ceil16(sx[n])) continue;
    const int32_t slope = divshift16(sy[n] - sy[k], sx[n] - sx[k]);
    const int32_t y = sy[n] + mulshift16((ceil16(sx[n]) << 16) - sx[n], slope);
    fillramp16(&spritebottom[ceil16(sx[n])], ceil16(sx[k]) - ceil16(sx[n]), y, slope);
  }
  *lx = ceil16(sx[leftmost]);
  *rx = ceil16(sx[rightmost]);
  return true;
}

// One texture axis: the steps per unit along the edge from corner a to corner b.
bool texture_axis(const Polygon& c, int32_t a, int32_t b, int32_t* stepd, int32_t* stepl) {
  const int32_t ed = c.d[b] - c.d[a], el = c.l[b] - c.l[a];
  const int32_t n = dotshift8(ed, ed, el, el);
  if (intabs(ed) >> 13 >= n || intabs(el) >> 13 >= n) return false;
  *stepd = divshift18(ed, n);
  *stepl = divshift18(el, n);
  return true;
}

bool floor_sprite_behind(const spriterec& sprite, int32_t depth, int32_t record) {
  const int32_t d1 = viswallleftdepth[record], d2 = viswallrightdepth[record];
  if (depth <= d1 && depth <= d2) return false;
  const wallrec& a = walls[viswallindex[record]];
  const wallrec& b = walls[a.nextpoint];
  int32_t side = (b.x - a.x) * (sprite.y - a.y) - (sprite.x - a.x) * (b.y - a.y);
  if (depth > d1 && depth > d2) side = -1;
  if (side == 0) return a.othersector == sprite.sector;
  return side < 0;
}

// The sprite's rectangle in view space: the depth, lateral place and height of its four corners, the tile's
// offsets already flipped with it. False when it lies at the eye's height, edge-on to the view.
bool corners_in_view(const spriterec& sprite, int32_t w, int32_t h, int32_t xoff, int32_t yoff, Polygon& corners) {
  corners.count = 4;
  const int32_t dx = sprite.x - eyex, dy = sprite.y - eyey;
  int32_t d0 = dotshift10(eyecos, dx, eyesin, dy);
  int32_t l0 = dotshift10(eyecos, dy, -eyesin, dx);
  const int32_t a = (sprite.angle + 1024 - eyeangle) & angle_mask;
  const int32_t ca = cosine(a), sa = sine(a);
  const int32_t ox = ((w >> 1) + xoff) * sprite.scalex, oy = ((h >> 1) + yoff) * sprite.scaley;
  d0 += dotshift12(sa, ox, ca, oy);
  l0 += dotshift12(sa, oy, -ca, ox);
  const int32_t wx = sprite.scalex * w, wy = sprite.scaley * h;
  const int32_t d1 = d0 - mulshift12(sa, wx), l1 = l0 + mulshift12(ca, wx);
  const int32_t td = -mulshift12(ca, wy), tl = -mulshift12(sa, wy);
  corners.d = {d0, d1, d1 + td, d0 + td};
  corners.l = {l0, l1, l1 + tl, l0 + tl};
  const int32_t zc = muldiv(sprite.z - eyez, aspectyx, 81920);
  if (zc == 0) return false;
  corners.z = {zc, zc, zc, zc};
  return true;
}

// The corners in the view's depth, wound the same way from below as from above, clipped to the four edges of
// the view. False when nothing is left.
bool clip_to_view(Polygon& corners) {
  for (int32_t k = 0; k < 4; ++k) corners.d[k] = mulshift16(corners.d[k], viewrange);
  if (corners.z[0] < 0) {
    std::swap(corners.d[1], corners.d[3]);
    std::swap(corners.l[1], corners.l[3]);
  }
  Polygon clipped;
  return clip(
             corners, clipped, [](const Polygon& p, int32_t k) { return p.l[k] + p.d[k]; },
             [](int32_t v) { return v >= 0; }) &&
         clip(
             clipped, corners, [](const Polygon& p, int32_t k) { return p.l[k] - p.d[k]; },
             [](int32_t v) { return v <= 0; }) &&
         clip(
             corners, clipped, [](const Polygon& p, int32_t k) { return p.z[k] * halfviewwidth + p.d[k] * horizonrow; },
             [](int32_t v) { return v >= 0; }) &&
         clip(
             clipped, corners,
             [](const Polygon& p, int32_t k) { return p.z[k] * halfviewwidth + p.d[k] * (horizonrow - viewheight); },
             [](int32_t v) { return v <= 0; });
}

// Each covered column's rows kept within the window's opening there; the right edge within the view.
void keep_within_window(int32_t lx, int32_t& rx) {
  rx = std::min(rx, viewwidth);
  for (int32_t x = lx; x <= rx; ++x) {
    spritetop[x] = static_cast<int16_t>(std::max<int32_t>(spritetop[x], window_top(x)));
    spritebottom[x] = static_cast<int16_t>(std::min<int32_t>(spritebottom[x], window_bottom(x)));
  }
}

// The span loops' surface: the tile's pixels, the light, and the texture steps per row and per column from
// the corner (pu, pv) that the tile starts at. False when the tile has no pixels.
bool set_up_surface(const spriterec& sprite, int16_t tile, int32_t pu, int32_t pv) {
  surfflags = sprite.cstat;
  surftile = tile;
  if (!tilepixels[tile]) fetchtile(tile);
  marktileused(tile);
  if (!tilepixels[tile]) return false;
  surfpixels = tilepixels[tile];
  surfvis = sector_vis(mulshift16(spritevis, viewrange), sprite.sector);

  const int32_t w = tilewidth[tile];
  const SpanBits bits = tile_span_bits(tile);
  int32_t xb = bits.u;
  const int32_t yb = bits.v;
  if ((1 << xb) != w) {
    ++xb;
    flatstepx1 = mulshift(flatstepx1, w, xb);
    flatstepx2 = mulshift(flatstepx2, w, xb);
  }
  surfpanx = -dotshift6(flatstepx1, pv, flatstepx2, pu);
  surfpany = -dotshift6(flatstepy1, pv, flatstepy2, pu);
  flatstepx2 = mulshift16(flatstepx2, viewrange);
  flatstepy2 = mulshift16(flatstepy2, viewrange);
  surfzd = mulshift16(surfzd, viewrangerecip);
  flatstepx1 = (flatstepx1 - flatstepx2) * halfviewwidth;
  flatstepy1 = (flatstepy1 - flatstepy2) * halfviewwidth;
  if (sprite.cstat & sprite_flag::translucent)
    setblendspanshifts(xb, yb);
  else
    setmaskedspanshifts(xb, yb);
  return true;
}

}  // namespace

bool drawfloorsprite(int32_t slot, int16_t tile, int32_t xoff, int32_t yoff) {
  const spriterec& sprite = *spriteorder[slot];
  const bool xflip = sprite.cstat & sprite_flag::flip_x;
  const bool yflip = sprite.cstat & sprite_flag::flip_y;
  if (sprite.cstat & sprite_flag::one_sided) {
    if (!yflip && eyez > sprite.z) return false;
    if (yflip && eyez <= sprite.z) return false;
  }
  if (xflip) xoff = -xoff;
  if (yflip) yoff = -yoff;

  Polygon corners;
  if (!corners_in_view(sprite, tilewidth[tile], tileheight[tile], xoff, yoff, corners)) return false;
  const int32_t j0 = xflip ? 1 : 0, j1 = xflip ? 0 : 1, j3 = xflip ? 2 : 3;
  if (!texture_axis(corners, j0, j1, &flatstepx1, &flatstepx2)) return false;
  if (!texture_axis(corners, j0, j3, &flatstepy1, &flatstepy2)) return false;
  const int32_t pu = corners.l[j0] << 12, pv = corners.d[j0] << 12;
  surfzd = corners.z[0] << 12;

  if (!clip_to_view(corners)) return false;
  int32_t lx, rx;
  if (!outline(corners, &lx, &rx)) return false;
  keep_within_window(lx, rx);
  const int32_t depth = spritedepth[slot];
  if (!apply_occlusion(lx, rx, Occluder::other, [&](int32_t, int32_t record, int32_t&, int32_t&) {
        return floor_sprite_behind(sprite, depth, record);
      }))
    return false;
  if (!set_up_surface(sprite, tile, pu, pv)) return false;
  floorspriterows(lx, rx - 1);
  return true;
}

void floorspriterows(int32_t left, int32_t right) {
  collectspans(
      left, right, [](int32_t x) { return spritetop[x]; }, [](int32_t x) { return spritebottom[x]; }, floorspritespan,
      [] {});
  sample_input();
}

void floorspritespan(int32_t x2, int32_t y) {
  const int32_t x1 = rowspanstart[y];
  if (x2 < x1) return;
  const int32_t r = mulshift20(surfzd, rowrecip[row_table_index(y)]);
  const uint32_t u = static_cast<uint32_t>(mulshift14(flatstepx2 * x1 + flatstepx1, r) + surfpanx);
  const uint32_t v = static_cast<uint32_t>(mulshift14(flatstepy2 * x1 + flatstepy1, r) + surfpany);
  loopstep1 = static_cast<uint32_t>(mulshift14(flatstepx2, r));
  loopstep2 = static_cast<uint32_t>(mulshift14(flatstepy2, r));
  loopstep3 = surface_shades(surfpal) + 256 * distanceshade(mulshift(intabs(r), surfvis, 28), surfshade);
  uint8_t* const dst = viewframeorigin + rowoffsets[y] + x1;
  if (surfflags & sprite_flag::translucent)
    blendspan(surfpixels, u, static_cast<uint32_t>(x2 - x1) << 16, v, dst);
  else
    maskedspan(surfpixels, u, static_cast<uint32_t>(x2 - x1) << 16, v, dst);
}

void flatspanmasked(int32_t x2, int32_t y) {
  const int32_t x1 = rowspanstart[y];
  if (x1 > x2) return;
  const int32_t dd = rowdepth[row_table_index(y)];
  const int32_t ustep = flatstepx1 * dd, vstep = flatstepy2 * dd;
  loopstep1 = static_cast<uint32_t>(ustep);
  loopstep2 = static_cast<uint32_t>(vstep);
  loopstep3 = spanpalette + 256 * distanceshade(mulshift16(dd, surfvis), surfshade);
  const int32_t n = x2 - x1;
  const uint32_t u = static_cast<uint32_t>(flatstepy1 * dd + surfpanx - n * ustep);
  const uint32_t v = static_cast<uint32_t>(flatstepx2 * dd + surfpany - n * vstep);
  uint8_t* const dst = viewframeorigin + rowoffsets[y] + x1;
  if (surfflags & plane_flag::translucent)
    blendspan(surfpixels, u, static_cast<uint32_t>(n) << 16, v, dst);
  else
    maskedspan(surfpixels, u, static_cast<uint32_t>(n) << 16, v, dst);
}
