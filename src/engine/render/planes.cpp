// Ceilings and floors. A flat plane has one depth per screen row, so it is drawn in row spans with one shade
// per span; a sloped plane is drawn in columns, linear in the reciprocal of depth, with a shade per row.
#include "engine/render/planes.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/walls.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

// Turns the visible rows of a sector's ceiling or floor into pixel runs through two routes that
// share the surface globals (tile, pixels, shade, visibility). The flat route stores the texture
// axes in the flatstep globals, lets `collectspans` walk the columns, and multiplies the axes by
// the row's depth when a span is drawn. The sloped route computes one mapping for its leftmost
// column, then adds fixed steps for each column to the right. In both, the surface globals must be
// filled before the set-up, which reads them and replaces `surfvis` with a scaled value.
int32_t flatstepx1, flatstepy1, flatstepx2, flatstepy2;
uint8_t flatshiftx, flatshifty;
const uint8_t* spanpalette;
// Indexed by screen row: the left column of the span that `flatspan` draws, so an entry must be
// set before the call for its row.
std::array<int32_t, max_screen_height + 1> rowspanstart;
int32_t slopestepx, slopestepy, slopezx, slopezstep;
std::array<const uint8_t*, slope_shade_slots> slopeshades;

Plane plane_of(int16_t sector, int32_t which) {
  const sectorrec& s = sectors[sector];
  if (which == 0)
    return {s.ceilheight, s.ceilflags, s.ceiltile, s.ceilslope, s.ceilshading, s.ceilpalette, s.ceilpanx, s.ceilpany};
  return {s.floorheight,  s.floorflags,   s.floortile, s.floorslope,
          s.floorshading, s.floorpalette, s.floorpanx, s.floorpany};
}

namespace {

// The rows of the plane in column x: the ceiling above its line, the floor from its line down.
int32_t plane_top(int32_t which, int32_t x) { return which == 0 ? coltop[x] : std::max(coltop[x], floorrows[x]); }
// Bottoms are exclusive: top 10 and bottom 10 is an empty column, and `drawslopedplane` subtracts
// 1 to get the last row.
int32_t plane_bottom(int32_t which, int32_t x) {
  return which == 0 ? std::min(ceilrows[x], colbottom[x]) : colbottom[x];
}

// Shifting as unsigned keeps negative values and lost high bits well defined, and the mask holds
// the count within 0 to 31.
int32_t shift_left(int32_t value, int32_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) << (count & 31));
}

// The texture axes of a flat plane, per screen column and per row depth.
void set_flat_axes(const sectorrec& s, const Plane& p, int32_t left) {
  // Unaligned textures are fixed to world coordinates. On a 64-wide tile the later shift of 2
  // turns eyex << 20 into eyex << 22, so the 32-bit position wraps, and the tile repeats, every
  // 1024 units.
  if (!(p.flags & plane_flag::align_first_wall)) {
    flatstepx1 = flatstepx2 = eyesin;
    flatstepy1 = flatstepy2 = eyecos;
    surfpanx = eyex << 20;
    surfpany = -(eyey << 20);
  } else {
    const wallrec& f = walls[s.firstwall];
    const wallrec& fn = walls[f.nextpoint];
    const int32_t ox = fn.x - f.x, oy = fn.y - f.y;
    int32_t i = sqrtlookup(static_cast<uint32_t>(ox * ox + oy * oy));
    // A wall of length 1024 gives 1048576 / 1024 = 1024, a factor of one in `mulshift10`. A
    // zero-length wall takes that same factor instead of dividing by zero.
    i = i == 0 ? 1024 : 1048576 / i;
    flatstepx1 = mulshift10(dotshift10(ox, eyesin, -oy, eyecos), i);
    flatstepy1 = mulshift10(dotshift10(ox, eyecos, oy, eyesin), i);
    flatstepx2 = -flatstepx1;
    flatstepy2 = -flatstepy1;
    const int32_t px = (f.x - eyex) << 6, py = (f.y - eyey) << 6;
    const int32_t a = dotshift14(py, eyecos, -px, eyesin);
    const int32_t b = dotshift14(px, eyecos, py, eyesin);
    surfpanx = flatstepx1 * a - flatstepy1 * b;
    surfpany = flatstepy2 * a + flatstepx2 * b;
  }
  flatstepx2 = mulshift16(flatstepx2, viewrangerecip);
  flatstepy1 = mulshift16(flatstepy1, viewrangerecip);
  const int32_t log2w = tilelog2[surftile] & 15, log2h = tilelog2[surftile] >> 4;
  const int32_t halve = (p.flags & plane_flag::double_step) ? 1 : 0;
  flatshiftx = static_cast<uint8_t>(8 - log2w + halve);
  flatshifty = static_cast<uint8_t>(8 - log2h + halve);
  if (p.flags & plane_flag::swap_xy) {
    std::swap(surfpanx, surfpany);
    // The negations cancel the opposite signs with which flatstepy1 and flatstepx2 enter the
    // column formulas below, so u and v are exchanged exactly.
    const int32_t x2 = flatstepx2;
    flatstepx2 = -flatstepy1;
    flatstepy1 = -x2;
    std::swap(flatstepx1, flatstepy2);
  }
  if (p.flags & plane_flag::flip_x) {
    flatstepx1 = -flatstepx1;
    flatstepy1 = -flatstepy1;
    surfpanx = -surfpanx;
  }
  if (p.flags & plane_flag::flip_y) {
    flatstepx2 = -flatstepx2;
    flatstepy2 = -flatstepy2;
    surfpany = -surfpany;
  }
  // The shifts are stored unsigned, so the sign is restored here: a 512-wide tile stores 8 - 9 as
  // 255 and reads back as -1.
  const int32_t sx = static_cast<int8_t>(flatshiftx), sy = static_cast<int8_t>(flatshifty);
  flatstepx1 = shift_left(flatstepx1, sx);
  flatstepy1 = shift_left(flatstepy1, sx);
  // The pan is added after the flips and the tile scaling, so neither alters it. A pan of 64 adds
  // 2^30, a quarter of the position range whatever the tile size.
  surfpanx = shift_left(surfpanx, sx) + (p.panx << 24);
  flatstepx2 = shift_left(flatstepx2, sy);
  flatstepy2 = shift_left(flatstepy2, sy);
  surfpany = shift_left(surfpany, sy) + (p.pany << 24);
  // From here flatstepy1 and flatstepx2 are running u and v values per unit of depth, measured
  // from the view's centre column. Adding left - 1 steps below starts them one column before
  // `left`.
  flatstepy1 = (-flatstepx1 - flatstepy1) * halfviewwidth;
  flatstepx2 = (flatstepx2 - flatstepy2) * halfviewwidth;
  const SpanBits bits = tile_span_bits(surftile);
  setspantexture(bits.u, bits.v, surfpixels);
  flatstepx2 += flatstepy2 * (left - 1);
  flatstepy1 += flatstepx1 * (left - 1);
  // Running values and their column steps take the same height factor, or stepping would drift off
  // the texture. surfzd is zero or negative here, hence the absolute value for visibility.
  flatstepx1 = mulshift16(flatstepx1, surfzd);
  flatstepy1 = mulshift16(flatstepy1, surfzd);
  flatstepx2 = mulshift16(flatstepx2, surfzd);
  flatstepy2 = mulshift16(flatstepy2, surfzd);
  surfvis = intabs(mulshift10(surfvis, surfzd));
}

void draw_flat(int32_t left, int32_t right, int16_t sector, int32_t which) {
  const sectorrec& s = sectors[sector];
  const Plane p = plane_of(sector, which);
  const uint8_t* const shades = surface_shades(p.palette);
  // Handed on every plane: other drawers share the span loop and may have changed its table.
  spanpalette = shades;
  setspanpalette(shades);
  surfzd = which == 0 ? p.height - eyez : eyez - p.height;
  // Heights grow downwards, so a positive difference means the eye is behind the plane. At exactly
  // equal height the plane is still processed.
  if (surfzd > 0) return;
  int16_t tile = drawable_tile(p.tile);
  marktileused(tile);
  if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return;
  tile = animated_tile(tile, sector);
  // Animation may have picked another tile, so its size is checked again.
  if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return;
  if (!tilepixels[tile]) fetchtile(tile);
  if (!tilepixels[tile]) return;
  surftile = tile;
  surfpixels = tilepixels[tile];
  surfshade = p.shading;
  surfvis = sector_vis(flatvis, sector);
  surfflags = p.flags;
  surfpal = p.palette;
  // Reads surftile, surfpixels and surfzd and scales surfvis in place, so all four must be set
  // afresh for this plane first.
  set_flat_axes(s, p, left);

  const int32_t masking = p.flags & plane_flag::translucency_mask;
  const SpanBits bits = tile_span_bits(tile);
  // The field is compared whole: its full mask is a case of its own, the reversed blend, and
  // testing single bits would confuse it with the other two.
  if (masking == plane_flag::masked) {
    setmaskedspanshifts(bits.u, bits.v);
  } else if (masking == plane_flag::translucent) {
    blendnormal();
    setblendspanshifts(bits.u, bits.v);
  } else if (masking == plane_flag::translucency_mask) {
    blendreversed();
    setblendspanshifts(bits.u, bits.v);
  }
  auto top = [which](int32_t x) { return plane_top(which, x); };
  auto bottom = [which](int32_t x) { return plane_bottom(which, x); };
  // Moves the running u and v one column right. `flatspan` uses them as the coordinates at its
  // `right` column, so the two must stay in step.
  auto next = [] {
    flatstepx2 += flatstepy2;
    flatstepy1 += flatstepx1;
  };
  if (masking == 0)
    collectspans(left, right, top, bottom, flatspan, next);
  else
    collectspans(left, right, top, bottom, flatspanmasked, next);
  sample_input();
}

}  // namespace

// The horizon row maps to rowtablecentre; rows too far from it share the first or last entry
// instead of indexing outside the table.
int32_t row_table_index(int32_t row) { return std::clamp(row - horizonrow + rowtablecentre, 0, row_table_size - 1); }

void drawceilflat(int32_t left, int32_t right, int16_t sector) { draw_flat(left, right, sector, 0); }
void drawfloorflat(int32_t left, int32_t right, int16_t sector) { draw_flat(left, right, sector, 1); }

void flatspan(int32_t right, int32_t row) {
  const int32_t left = rowspanstart[row];
  if (left > right) return;
  const int32_t r = rowdepth[row_table_index(row)];
  // The axes are per unit of depth, so multiplying by the row's depth gives the step per pixel.
  // The run starts at the right end and goes left, and shade << 8 is the offset of a 256-byte
  // shade row: shade 3 gives 768.
  loopstep1 = static_cast<uint32_t>(flatstepx1 * r);
  loopstep2 = static_cast<uint32_t>(flatstepy2 * r);
  const int32_t shade = distanceshade(mulshift16(r, surfvis), surfshade);
  spanrun(right - left, shade << 8, flatstepx2 * r + surfpany, flatstepy1 * r + surfpanx,
          viewframeorigin + rowoffsets[row] + right);
}

namespace {

struct SlopeSetUp {
  int32_t cu, cv, ubase, vbase, zd;
};

// The texture turned to run along the sector's first wall, (ox, oy), from its first point; `len` is the
// reciprocal of the wall's length.
void align_to_first_wall(const wallrec& f, int32_t ox, int32_t oy, int32_t len, int32_t slope, SlopeSetUp& m) {
  const int32_t dx = mulshift14(ox, len), dy = mulshift14(oy, len);
  // 16777216 is 4096 squared, so q / 4096 is the length along the incline per level unit. Slope
  // 3072 gives q = 5120, stretching v by 1.25; slope 0 leaves it alone.
  const int32_t q = sqrtlookup(static_cast<uint32_t>(slope * slope + 16777216));
  auto rotate = [&](int32_t& x, int32_t& y) {
    const int32_t nx = dotshift16(x, dx, y, dy);
    const int32_t ny = mulshift12(dotshift16(-y, dx, x, dy), q);
    x = nx;
    y = ny;
  };
  rotate(slopestepx, slopestepy);
  const int32_t x = (f.x - eyex) << 8, y = (f.y - eyey) << 8;
  m.ubase = dotshift16(-x, dx, -y, dy);
  m.vbase = mulshift12(dotshift16(-y, dx, x, dy), q);
  // cu and cv advance by slopestepx and slopestepy, so they need the same rotation as those steps.
  rotate(m.cu, m.cv);
}

// The plane's texture flags: its axes swapped, then either flipped.
void orient_by_flags(int16_t flags, SlopeSetUp& m) {
  // The steps, cu and cv change sign in the swap because the caller later multiplies the u terms
  // by d and the v terms by -d. The bases get no such factor and swap plainly.
  if (flags & plane_flag::swap_xy) {
    const int32_t sx = slopestepx;
    slopestepx = -slopestepy;
    slopestepy = -sx;
    std::swap(m.ubase, m.vbase);
    const int32_t cu = m.cu;
    m.cu = -m.cv;
    m.cv = -cu;
  }
  if (flags & plane_flag::flip_x) {
    m.ubase = -m.ubase;
    m.cu = -m.cu;
    slopestepx = -slopestepx;
  }
  if (flags & plane_flag::flip_y) {
    m.vbase = -m.vbase;
    m.cv = -m.cv;
    slopestepy = -slopestepy;
  }
}

// The texture coordinates and steps scaled to a tile 2^log2w by 2^log2h, once more for a double-step plane,
// and panned.
void scale_to_tile(const Plane& p, int32_t log2w, int32_t log2h, SlopeSetUp& m) {
  const int32_t halve = (p.flags & plane_flag::double_step) ? 1 : 0;
  const int32_t ui = 8 - log2w + halve, vj = 8 - log2h + halve;
  // The base already carries 8 fraction bits; 12 more match the eyex << 20 of flat planes, so both
  // kinds share one texture scale.
  m.ubase = shift_left(m.ubase, ui + 12) + (p.panx << 24);
  m.cu = shift_left(m.cu, ui);
  slopestepx = shift_left(slopestepx, ui);
  m.vbase = shift_left(m.vbase, vj + 12) + (p.pany << 24);
  m.cv = shift_left(m.cv, vj);
  slopestepy = shift_left(slopestepy, vj);
}

// The mapping of a sloped plane at column `left`; the per-column steps go to the slope globals.
SlopeSetUp set_up_slope(const sectorrec& s, const Plane& p, int32_t left) {
  const wallrec& f = walls[s.firstwall];
  const wallrec& fn = walls[f.nextpoint];
  const int32_t ox = fn.x - f.x, oy = fn.y - f.y;
  const int32_t len = approxrecip(sqrtlookup(static_cast<uint32_t>(ox * ox + oy * oy)));
  const int32_t k = mulshift21(p.slope, len);
  // The wall's direction scaled by the slope. With slope 0 both are zero, slopezstep vanishes and
  // the plane comes out level.
  const int32_t wx = ox * k, wy = oy * k;

  SlopeSetUp m;
  slopestepx = -mulshift19(eyesin, viewwidthrecip);
  slopestepy = mulshift19(eyecos, viewwidthrecip);
  m.ubase = eyex << 8;
  m.vbase = -(eyey << 8);
  const int32_t i = (left - halfviewwidth) * viewwidthrecip;
  m.cu = mulshift16(eyecos << 4, viewrangerecip) - mulshift27(eyesin, i);
  m.cv = mulshift16(eyesin << 4, viewrangerecip) + mulshift27(eyecos, i);
  m.zd = projscaleinv << 9;
  // Must use cu, cv and the steps while they still describe the view; the alignment and flags
  // below change them for the texture only.
  slopezx = -dotshift17(wx, m.cv, -wy, m.cu) + mulshift10(1 - horizonrow, m.zd);
  slopezstep = -dotshift25(wx, slopestepy, -wy, slopestepx);

  if (p.flags & plane_flag::align_first_wall) align_to_first_wall(f, ox, oy, len, p.slope, m);
  orient_by_flags(p.flags, m);
  // The plane's height relative to the eye at the eye's own position, with 8 fraction bits: a
  // level plane 1024 above gives -262144.
  const int32_t d = dotshift9(wx, eyey - f.y, -wy, eyex - f.x) + ((p.height - eyez) << 8);
  m.cu = mulshift20(m.cu, d);
  slopestepx = mulshift28(slopestepx, d);
  m.cv = mulshift20(m.cv, -d);
  slopestepy = mulshift28(slopestepy, -d);
  const int32_t log2w = tilelog2[surftile] & 15, log2h = tilelog2[surftile] >> 4;
  scale_to_tile(p, log2w, log2h, m);

  loopstep1 = static_cast<uint32_t>(-(m.zd >> 13));
  // The sector number is recovered from the address, so `s` must refer to an element of `sectors`,
  // not to a copy.
  surfvis = mulshift16(mulshift13(sector_vis(wallvis, static_cast<int16_t>(&s - sectors.data())), d), projscaleinv);
  const SpanBits bits = tile_span_bits(surftile);
  setslopespan(bits.u + (bits.v << 8), surfpixels, -rowoffsets[1]);
  return m;
}

// The running offset of the shade rows, held where every row of the view stays inside the table.
int32_t shade_offset(int64_t o) {
  // Clamping to slope_shade_slots - 1 - viewheight leaves room for every view row plus the slot
  // after it.
  return static_cast<int32_t>(std::clamp<int64_t>(o >> 15, 0, slope_shade_slots - 1 - viewheight));
}

}  // namespace

void drawslopedplane(int32_t left, int32_t right, int16_t sector, int32_t which) {
  const sectorrec& s = sectors[sector];
  if (which == 0 ? eyez <= ceilheightat(sector, eyex, eyey) : eyez >= floorheightat(sector, eyex, eyey)) return;
  const Plane p = plane_of(sector, which);
  surfflags = p.flags;
  surfshade = p.shading;
  surfpal = p.palette;
  const int16_t tile = animated_tile(drawable_tile(p.tile), sector);
  marktileused(tile);
  if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return;
  if (!tilepixels[tile]) fetchtile(tile);
  if (!tilepixels[tile]) return;
  surftile = tile;
  surfpixels = tilepixels[tile];
  SlopeSetUp m = set_up_slope(s, p, left);

  const uint8_t* const shades = surface_shades(p.palette);
  auto shade_row = [&](int32_t depth) {
    return shades + 256 * distanceshade(mulshift24(approxrecip(depth), surfvis), surfshade);
  };
  const int32_t l = m.zd >> 16;
  const int32_t shinc = mulshift16(slopezstep, projscale);
  // A shade row's slot is its screen row plus this offset, which drifts with the slope so that
  // equal depths keep their slot across columns. It starts near the table end that it drifts away
  // from.
  int64_t o = shinc > 0 ? 4 << 15 : (slope_shade_slots - 4 - viewheight) << 15;
  const int32_t y0 = plane_top(which, left);
  int32_t m1 = mulshift16(y0, m.zd) + (slopezx >> 6);
  m1 += m.zd > 0 ? (m.zd >> 16) : -(m.zd >> 16);
  int32_t m2 = m1 + l;
  // Slots strictly between low and high are filled; m1 and m2 belong to the next slot on each
  // side. With y0 = 10 and offset 4, rows 10 to 12 fill slot 14 downwards, then 15 and 16 upwards,
  // and a next column at the same offset and rows computes nothing.
  int32_t low = y0 + shade_offset(o), high = low + 1;

  for (int32_t x = left; x <= right; ++x) {
    const int32_t y1 = plane_top(which, x);
    const int32_t y2 = plane_bottom(which, x) - 1;
    if (y1 <= y2) {
      const int32_t lowentry = y1 + shade_offset(o);
      const int32_t highentry = y2 + shade_offset(o);
      low = std::min(low, slope_shade_slots - 1);
      high = std::max(high, 0);
      for (; low >= lowentry; --low, m1 -= l) slopeshades[low] = shade_row(m1);
      for (; high <= highentry; ++high, m2 += l) slopeshades[high] = shade_row(m2);
      slopeu = m.cu >> 10;
      slopev = m.cv >> 10;
      // The run begins at the bottom row and climbs, so the depth, target pixel and shade slot all
      // belong to y2.
      slopestartdepth = mulshift16(y2, m.zd) + (slopezx >> 6);
      slopespanrun(viewframeorigin + rowoffsets[y2] + x, approxrecip(slopestartdepth >> 3), &slopeshades[highentry],
                   y2 - y1 + 1, static_cast<uint32_t>(m.ubase), static_cast<uint32_t>(m.vbase));
      if ((x & 15) == 0) sample_input();
    }
    // Advanced for empty columns too, or the columns after a gap would take the wrong texture
    // position and depth.
    m.cu += slopestepx;
    m.cv += slopestepy;
    slopezx += slopezstep;
    o += shinc;
  }
}
