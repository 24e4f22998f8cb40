// One sprite of the draw order: the common set-up, face sprites (always facing the viewer) and wall-aligned
// sprites (projected like a wall into the spare visible-wall record).
#include <algorithm>
#include <limits>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/visible.h"
#include "engine/render/walls.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

namespace {

// Draws one sprite per call, from its slot in spriteorder to pixels. rendersprite rejects what
// cannot be drawn, sets palette, shade and blend mode, and passes the sprite on by kind. The face
// and wall-aligned drawers project it, put its open rows in spritetop and spritebottom, let
// apply_occlusion cut away what nearer walls hide, and fill walltexcol and wallscale, which are
// shared per-column arrays. set_sprite_surface must have run before draw_sprite_columns, since the
// column loops take the surface from globals. A drawer returns false when nothing was drawn, and
// the sprite is then not marked as seen.
void select_blend(const spriterec& sprite) {
  if (!(sprite.cstat & sprite_flag::translucent)) return;
  if (sprite.cstat & sprite_flag::reverse_translucent)
    blendreversed();
  else
    blendnormal();
}

// blendcolumns is handed the column range alone while maskedcolumns also gets the arrays, so all
// per-column data must be complete before either call.
void draw_sprite_columns(const spriterec& sprite, int32_t left, int32_t right) {
  if (sprite.cstat & sprite_flag::translucent)
    blendcolumns(left, right);
  else
    maskedcolumns(left, right, spritetop.data(), spritebottom.data(), wallscale.data(), walltexcol.data());
}

// Needs markseen to be exactly 1, whereas renderview marks walls for every nonzero value. The bit
// belongs to the parent sprite, so one without a valid parent leaves no mark.
void mark_sprite_seen(const spriterec& sprite) {
  if (markseen == 1 && valid_sprite(sprite.parent)) set_bit(seenspritebits.data(), sprite.parent);
}

}  // namespace

// Returns the sprite's bottom and top heights and sets the row mapping. Heights grow downward and
// a texel is 4 * scaley units tall. With scaley 64 and a 64-tall tile, surfshift is 26 and
// surfyscale 1024; one texel, 256 units, then moves the position by 256 * 1024 << 8 = 1 << 26,
// which is exactly one row. scaley must not be 0, as it is a divisor.
void set_sprite_surface(const spriterec& sprite, int16_t tile, int32_t yoff, int32_t* zb, int32_t* zt) {
  const int32_t h = tileheight[tile];
  surfflags = 0;
  surftile = tile;
  surfpanx = surfpany = 0;
  surfvis = sector_vis(wallvis, sprite.sector);
  surfshift = tile_row_shift(tile);
  surfyscale = divshift(512, sprite.scaley, surfshift - 19);
  int32_t bottom = sprite.z - 4 * sprite.scaley * yoff;
  // Half the height, rounded up to a whole texel: a tile 5 texels tall reaches 3 texels below the
  // sprite's position.
  if (sprite.cstat & sprite_flag::centred) bottom += 2 * sprite.scaley * h + ((h & 1) ? 2 * sprite.scaley : 0);
  const int32_t top = bottom - 4 * sprite.scaley * h;
  surfzd = (eyez - top) * surfyscale << 8;
  // Upside down, the position is measured from the bottom edge and runs the other way, so the
  // first texture row lands at the bottom.
  if (sprite.cstat & sprite_flag::flip_y) {
    surfyscale = -surfyscale;
    surfzd = (eyez - bottom) * surfyscale << 8;
  }
  *zb = bottom;
  *zt = top;
}

void rendersprite(int32_t slot) {
  const spriterec& sprite = *spriteorder[slot];
  const int32_t kind = sprite_kind(sprite);
  int16_t tile = drawable_tile(sprite.tile);
  // The size test follows the animation because the animated tile may be an empty one. A sprite of
  // no kind skips both.
  if (kind != sprite_flag::kind_mask) {
    tile = animated_tile(tile, 0);
    if (tilewidth[tile] <= 0 || tileheight[tile] <= 0 || sprite.parent < 0) return;
  }
  // Both scales end up in divisors further on, and the sector is used as an index by the surface
  // set-up, so these tests must precede the drawers.
  if (sprite.scalex == 0 || sprite.scaley == 0) return;
  if (!valid_sector(sprite.sector)) return;
  surfpal = shadetables[sprite.spritepal] ? sprite.spritepal : 0;
  surfshade = sprite.shading;
  select_blend(sprite);
  // The tile's own offsets are signed bytes inside tileanim, so a byte of 0xFC counts as -4 before
  // the sprite's offset is added.
  const int32_t xoff = static_cast<int8_t>(tileanim[tile] >> 8) + sprite.offx;
  const int32_t yoff = static_cast<int8_t>(tileanim[tile] >> 16) + sprite.offy;
  bool drawn = true;  // a sprite of no kind draws nothing, yet counts as seen
  switch (kind) {
    case 0:
      drawn = drawfacesprite(slot, tile, xoff, yoff);
      break;
    case sprite_flag::wall_aligned:
      drawn = drawwallsprite(slot, tile, xoff, yoff);
      break;
    case sprite_flag::floor_aligned:
      drawn = drawfloorsprite(slot, tile, xoff, yoff);
      break;
    default:
      break;
  }
  if (drawn) mark_sprite_seen(sprite);
}

bool drawfacesprite(int32_t slot, int16_t tile, int32_t xoff, int32_t yoff) {
  const spriterec& sprite = *spriteorder[slot];
  const int32_t depth = spritedepth[slot];
  if (depth <= near_sprite_depth) return false;
  const int32_t w = tilewidth[tile], h = tileheight[tile];
  const bool xflip = sprite.cstat & sprite_flag::flip_x;

  // s is the projection scale at this depth; sw and sh are the size on screen in 1/256 pixel. With
  // projscale and aspectxy at 65536 and depth 1 << 20, s is 32768, and a 64 by 64 tile at scale 64
  // gives 8192 both ways, or 32 pixels.
  const int32_t s = divshift19(projscale, depth);
  const int32_t xs = mulshift16(sprite.scalex << 16, aspectxy);
  const int32_t sw = mulshift30(s, xs * w);
  const int32_t sh = mulshift14(s, sprite.scaley * h);
  // Drops sprites too small to show and guarantees that sw, a divisor below, is positive.
  if ((w >> 11) >= sw || h >= sh >> 1) return false;
  // An odd width moves the sprite half a texel to the right. Mirroring also reverses the sense of
  // the horizontal offset.
  int32_t x1 = spritescreenx[slot] - (sw >> 1) + ((w & 1) ? mulshift31(s, xs) : 0);
  const int32_t xo = mulshift30(s, xs * xoff);
  x1 += xflip ? xo : -xo;
  int32_t y1 = mulshift16(sprite.z - eyez, s) - mulshift14(s, sprite.scaley * yoff) + (horizonrow << 8) - sh;
  if (sprite.cstat & sprite_flag::centred) y1 += (sh >> 1) + ((h & 1) ? mulshift15(s, sprite.scaley) : 0);
  const int32_t x2 = x1 + sw - 1, y2 = y1 + sh - 1;
  // Both edges fall in the same pixel row: 1000 and 1020 are both in row 3.
  if ((y1 | 255) >= (y2 | 255)) return false;
  // Starts at the first whole column right of the edge, so x1 = 1000 gives column 4, at 1024.
  const int32_t lx = std::max((x1 >> 8) + 1, 0);
  const int32_t rx = std::min(x2 >> 8, viewwidth - 1);
  if (lx > rx) return false;

  const sectorrec& sector = sectors[sprite.sector];
  // Only a flat, non-sky plane cuts the sprite, with one row of slack. For the others the limit is
  // the top of the view, or none at the bottom.
  int32_t ctop = (sector.ceilflags & (plane_flag::sky | plane_flag::sloped)) == 0
                     ? horizonrow + mulshift24(s, sector.ceilheight - eyez) - 1
                     : 0;
  int32_t cbot = (sector.floorflags & (plane_flag::sky | plane_flag::sloped)) == 0
                     ? horizonrow + mulshift24(s, sector.floorheight - eyez) + 1
                     : std::numeric_limits<int32_t>::max();
  // The limits go into 16-bit arrays and would wrap without the clamp.
  ctop = std::clamp(std::max(ctop, y1 >> 8), -32768, 32767);
  cbot = std::clamp(std::min(cbot, y2 >> 8), -32768, 32767);
  if (ctop >= cbot) return false;

  // Texels per column in 16.16: 64 texels over 8192 (32 pixels) give 131072, or 2.0. When
  // mirrored, the step is negative and the start is measured from the right edge.
  int32_t xv = divshift24(w, sw);
  int32_t first = mulshift8((lx << 8) - x1, xv);
  if (xflip) {
    xv = -xv;
    first = mulshift8((lx << 8) - x2, xv);
  }
  for (int32_t x = lx; x <= rx; ++x) {
    spritetop[x] = static_cast<int16_t>(std::max(window_top(x), ctop));
    spritebottom[x] = static_cast<int16_t>(std::min(window_bottom(x), cbot));
  }
  // True lets the wall hide the sprite. With wall ends at depths 1000 and 3000, a sprite at 900 is
  // in front and one at 3500 behind; only between the two does spritebeforewall decide.
  const bool shown = apply_occlusion(lx, rx, Occluder::face, [&](int32_t, int32_t w2, int32_t&, int32_t&) {
    const int32_t d1 = viswallleftdepth[w2], d2 = viswallrightdepth[w2];
    if (depth <= d1 && depth <= d2) return false;
    return !(spritebeforewall(&sprite, viswallindex[w2]) && !(depth > d1 && depth > d2));
  });
  if (!shown) return false;
  bool any = false;
  // Occlusion may have emptied every column, in which case the sprite must not count as seen.
  for (int32_t x = lx; x <= rx && !any; ++x) any = spritetop[x] < spritebottom[x];
  if (!any) return false;

  int32_t zb, zt;
  set_sprite_surface(sprite, tile, yoff, &zb, &zt);
  fillramp32(&walltexcol[lx], rx - lx + 1, first, xv);
  const int32_t scale = mulshift19(depth, projscaleinv);
  std::fill(wallscale.begin() + lx, wallscale.begin() + rx + 1, scale);
  draw_sprite_columns(sprite, lx, rx);
  return true;
}

namespace {

// The columns and depths of its visible part are those of the base.
struct WallSprite : ViewColumns {
  int32_t x1, y1, x2, y2;  // world ends, after the exchange for a sprite seen from its back
  int32_t l1, d1, l2, d2;  // view ends
  bool swapped;
};

// Projects the two ends into the sprite's visible-wall record; false when nothing of it is seen.
bool project_wall_sprite(WallSprite& p) {
  if (!view_columns(p.l1, p.d1, p.l2, p.d2, &p)) return false;
  // planerowsalongwall is later given this record's index instead of the ends, so the record must
  // be filled first.
  const int16_t r = sprite_record;
  viswallleft[r] = p.left;
  viswallleftdepth[r] = p.leftdepth;
  viswallright[r] = p.right;
  viswallrightdepth[r] = p.rightdepth;
  viswallvx1[r] = p.l1;
  viswallvy1[r] = p.d1;
  viswallvx2[r] = p.l2;
  viswallvy2[r] = p.d2;
  return true;
}

// Finds the texture column with perspective. Numerator and denominator change linearly over the
// screen, so the quotient is computed at every fourth column and the three between are averaged:
// 2560 and 3584, with 8 fraction bits, give 10, 11, 12, 13, 14.
void wall_sprite_columns(const WallSprite& p, int32_t w, bool xflip) {
  const int32_t c = halfviewwidth;
  const int32_t L = p.left, R = p.right;
  int32_t num = ((mulshift10(p.l1, viewwidth) - mulshift9(L - c, p.d1)) * w) >> 3;
  const int32_t numstep = -mulshift10(p.d1, w);
  const int32_t dstep = (p.d2 - p.d1) >> 8;
  int32_t den = mulshift11(p.l1 - p.l2, viewwidth) + mulshift2(L - c, dstep);
  int32_t v = mulshift20(num, approxrecip(den));
  walltexcol[L] = v >> 8;
  // Running to R + 3 completes the last group of four. It can write up to three columns past R,
  // which the slack in column_slots allows for.
  for (int32_t x = L + 4; x <= R + 3; x += 4) {
    num += numstep;
    den += dstep;
    const int32_t next = mulshift20(num, approxrecip(den));
    walltexcol[x] = next >> 8;
    const int32_t m = (v + next) >> 1;
    walltexcol[x - 2] = m >> 8;
    walltexcol[x - 3] = (v + m) >> 9;
    walltexcol[x - 1] = (m + next) >> 9;
    v = next;
  }
  // Rounding can push the end columns just outside the tile.
  if (walltexcol[L] < 0) walltexcol[L] = 0;
  if (walltexcol[R] >= w) walltexcol[R] = w - 1;
  // Exchanged ends and a mirrored sprite each reverse the texture, so together they cancel out. In
  // a 64-wide tile, column 5 becomes 58.
  if (p.swapped != xflip)
    for (int32_t x = L; x <= R; ++x) walltexcol[x] = w - 1 - walltexcol[x];
  // The scale, unlike the depth, is linear across the screen, so it is stepped and inverted at
  // each column.
  const int32_t sl = divshift19(projscale, p.leftdepth);
  const int32_t sr = divshift19(projscale, p.rightdepth);
  const int32_t sstep = (sr - sl) / (R - L + 1);
  int32_t s = sl;
  for (int32_t x = L; x <= R; ++x, s += sstep) wallscale[x] = approxrecip(s) << 2;
}

// Whether the sprite lies behind a wall drawn in front of it; may narrow the columns to one side of where
// the two cross.
bool wall_sprite_behind(const WallSprite& p, const spriterec& sprite, int32_t record, int32_t& c1, int32_t& c2) {
  const int32_t near = std::min(p.leftdepth, p.rightdepth), far = std::max(p.leftdepth, p.rightdepth);
  const int32_t wnear = std::min(viswallleftdepth[record], viswallrightdepth[record]);
  const int32_t wfar = std::max(viswallleftdepth[record], viswallrightdepth[record]);
  // Depth ranges that do not overlap settle the matter without any geometry.
  if (far <= wnear) return false;
  if (near > wfar) return true;
  const wallrec& a = walls[viswallindex[record]];
  const wallrec& b = walls[a.nextpoint];
  const int32_t wdx = b.x - a.x, wdy = b.y - a.y;
  // The sign tells on which side of the wall's line each sprite end lies, negative being behind.
  // If both agree, that is the answer; otherwise the wall's ends are tested against the sprite's
  // line, where positive means the sprite is behind.
  const int32_t s1 = wdx * (p.y1 - a.y) - wdy * (p.x1 - a.x);
  const int32_t s2 = wdx * (p.y2 - a.y) - wdy * (p.x2 - a.x);
  if ((s1 ^ s2) >= 0) return s1 + s2 < 0;
  const int32_t sdx = p.x2 - p.x1, sdy = p.y2 - p.y1;
  const int32_t t1 = sdx * (a.y - p.y1) - sdy * (a.x - p.x1);
  const int32_t t2 = sdx * (b.y - p.y1) - sdy * (b.x - p.x1);
  if ((t1 ^ t2) >= 0) return t1 + t2 > 0;
  // A sprite placed exactly on the wall's line is behind it only if it belongs to the sector on
  // the other side.
  if (wdx * (sprite.y - a.y) == (sprite.x - a.x) * wdy) return a.othersector == sprite.sector;
  const int32_t ix = a.x + muldiv(wdx, s1, s1 - s2) - eyex;
  const int32_t iy = a.y + muldiv(wdy, s1, s1 - s2) - eyey;
  const int32_t depth = dotshift14(ix, eyecos, iy, eyesin);
  if (depth <= 0) return false;
  const int32_t lateral = dotshift14(iy, eyecos, -ix, eyesin);
  const int32_t q = muldiv(lateral, halfviewwidth, depth) + halfviewwidth + (lateral >= 0 ? 1 : 0);
  // The first end is the left one on screen: when it lies behind the wall, so do the columns up to the
  // crossing, else those from it on.
  if (s1 < 0)
    c2 = std::min(c2, q);
  else
    c1 = std::max(c1, q);
  return true;
}

}  // namespace

bool drawwallsprite(int32_t slot, int16_t tile, int32_t xoff, int32_t yoff) {
  const spriterec& sprite = *spriteorder[slot];
  const int32_t w = tilewidth[tile];
  const bool xflip = sprite.cstat & sprite_flag::flip_x;
  if (xflip) xoff = -xoff;
  if (sprite.cstat & sprite_flag::flip_y) yoff = -yoff;

  const int32_t xv = sprite.scalex * sine(sprite.angle);
  const int32_t yv = sprite.scalex * sinelookup[(sprite.angle + 1536) & angle_mask];
  const int32_t l = (w >> 1) + xoff;
  WallSprite p{};
  p.x1 = sprite.x - mulshift16(xv, l);
  p.y1 = sprite.y - mulshift16(yv, l);
  p.x2 = p.x1 + mulshift16(xv, w);
  p.y2 = p.y1 + mulshift16(yv, w);
  const ViewPoint first = view_point(p.x1, p.y1), second = view_point(p.x2, p.y2);
  p.l1 = first.lateral;
  p.d1 = first.depth;
  p.l2 = second.lateral;
  p.d2 = second.depth;
  if (p.d1 <= 0 && p.d2 <= 0) return false;
  // The sprite is seen from its back or edge-on. A one-sided sprite is dropped; for others the
  // ends are exchanged so that the first is again the left one on screen.
  if (dotshift32(p.l1, p.d2, -p.l2, p.d1) >= 0) {
    if (sprite.cstat & sprite_flag::one_sided) return false;
    std::swap(p.x1, p.x2);
    std::swap(p.y1, p.y2);
    std::swap(p.l1, p.l2);
    std::swap(p.d1, p.d2);
    p.swapped = true;
  }
  if (!project_wall_sprite(p)) return false;
  wall_sprite_columns(p, w, xflip);

  int32_t zb, zt;
  set_sprite_surface(sprite, tile, yoff, &zb, &zt);
  const sectorrec& sector = sectors[sprite.sector];
  // Clips against the sector's base heights, even for a sloped plane. The surface is already set
  // from the full height, so clipping cuts the picture without shifting it.
  if (!(sector.ceilflags & plane_flag::sky)) zt = std::max(zt, sector.ceilheight);
  if (!(sector.floorflags & plane_flag::sky)) zb = std::min(zb, sector.floorheight);
  planerowsalongwall(spritetop.data(), sprite_record, zt - eyez);
  planerowsalongwall(spritebottom.data(), sprite_record, zb - eyez);
  const bool shown = apply_occlusion(
      p.left, p.right, Occluder::other,
      [&](int32_t, int32_t record, int32_t& c1, int32_t& c2) { return wall_sprite_behind(p, sprite, record, c1, c2); });
  if (!shown) return false;
  draw_sprite_columns(sprite, p.left, p.right);
  return true;
}
