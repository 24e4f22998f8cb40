// Wall runs: planes first, then each record's upper, lower or solid part, the narrowing of the open column
// ranges, the occlusion records and the scan through portals that are still open.
#include "engine/render/walls.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/render/column_loop.h"
#include "engine/render/planes.h"
#include "engine/render/sky.h"
#include "engine/render/visible.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"

// drawwallrun paints one run and narrows the open range, coltop to colbottom, of each column it
// covers. draw_planes must come first, because it fills ceilrows and floorrows for the whole run
// and the wall parts use them as limits. Each record then draws its upper and lower strips or a
// solid wall, logs what it hides in the occlusion arrays, and may call collectvisible to add the
// sector behind an open portal. Each strip is set up with set_wall_surface before wallcolumnloop
// draws it. clearwalllists has to run before the first run is drawn.
std::array<int16_t, column_slots> ceilrows, floorrows, nextceilrows, nextfloorrows;
std::array<int32_t, column_slots> wallscale, walltexcol;
int32_t occlusioncount = -1;
std::array<int32_t, max_occlusions> occlusionrecord;
std::array<uint8_t, max_occlusions> occlusionkind;
std::array<int32_t, max_occlusions> occlusionstart;
std::array<int16_t, occlusion_row_store> occlusionrows;
int32_t occlusionrowcount;
std::array<int16_t, max_masked_walls> maskedwalllist;
int16_t maskedwallcount;

namespace {

// A wall's number in the tile animation's objects: walls follow the sprites.
constexpr int32_t wall_animation_objects = 16384;

// A closed record stores no rows, so its start is a plain 0. When the list is full the record is
// dropped.
void add_closed(int32_t record) {
  if (occlusioncount >= max_occlusions) return;
  occlusionrecord[occlusioncount] = record;
  occlusionkind[occlusioncount] = occlusion_kind::closed;
  occlusionstart[occlusioncount] = 0;
  ++occlusioncount;
}

// The row of column x is found at occlusionstart + x - left: with start 500 and left 40, column 43
// is at 503. Both the record list and the row store must have room, otherwise nothing is written
// and the two stay in step.
void add_saved(int32_t record, uint8_t kind, const int16_t* limits, int32_t left, int32_t right) {
  const int32_t count = right - left + 1;
  if (occlusioncount >= max_occlusions || occlusionrowcount + count >= occlusion_row_store) return;
  occlusionrecord[occlusioncount] = record;
  occlusionkind[occlusioncount] = kind;
  occlusionstart[occlusioncount] = occlusionrowcount;
  std::copy_n(limits + left, count, occlusionrows.begin() + occlusionrowcount);
  occlusionrowcount += count;
  ++occlusioncount;
}

// A column whose top equals its bottom already counts as closed here. lower_tops and raise_bottoms
// take it out of opencolumns only once the top has passed the bottom.
bool all_closed(int32_t left, int32_t right) {
  for (int32_t x = left; x <= right; ++x)
    if (coltop[x] < colbottom[x]) return false;
  return true;
}

// Lowers the open tops of the record's columns to `rows`, closing and counting what that closes.
void lower_tops(int32_t left, int32_t right, const int16_t* rows) {
  for (int32_t x = left; x <= right; ++x) {
    // Skipping columns that are already closed makes each one leave opencolumns a single time,
    // however many walls cover it later.
    if (coltop[x] > colbottom[x] || rows[x] <= coltop[x]) continue;
    coltop[x] = rows[x];
    if (coltop[x] > colbottom[x]) --opencolumns;
  }
}

void raise_bottoms(int32_t left, int32_t right, const int16_t* rows) {
  for (int32_t x = left; x <= right; ++x) {
    if (coltop[x] > colbottom[x] || rows[x] >= colbottom[x]) continue;
    colbottom[x] = rows[x];
    if (coltop[x] > colbottom[x]) --opencolumns;
  }
}

// c values are ceilings and f values floors. 0 and 1 belong to the run's sector at the wall's
// start and end, 2 and 3 to the neighbour at the same points, and 4 to the neighbour at the eye's
// position.
struct PortalHeights {
  int32_t c0, f0, c1, f1, c2, f2, c3, f3, c4, f4;
};

void heights_at(int16_t sector, int32_t x, int32_t y, int32_t* ceiling, int32_t* floor) {
  *ceiling = sectors[sector].ceilheight;
  *floor = sectors[sector].floorheight;
  planeheightsat(sector, x, y, ceiling, floor);
}

PortalHeights portal_heights(int16_t s, int16_t n, const wallrec& start, const wallrec& end) {
  PortalHeights h;
  heights_at(s, start.x, start.y, &h.c0, &h.f0);
  heights_at(s, end.x, end.y, &h.c1, &h.f1);
  heights_at(n, start.x, start.y, &h.c2, &h.f2);
  heights_at(n, end.x, end.y, &h.c3, &h.f3);
  heights_at(n, eyex, eyey, &h.c4, &h.f4);
  return h;
}

// The ceiling, then the floor, of the run's sector over the run's columns.
void draw_planes(int32_t run, int16_t s) {
  // ANDing the masks keeps a bit only if every record of the run has it. Masks 3 and 1 leave 1, so
  // the ceiling shows somewhere and is drawn; only when 3 survives is it above the view all along
  // and skipped. Bits 2 and 3 do the same for the floor.
  int32_t ceilmask = 0xFF, floormask = 0xFF;
  for (int32_t r = runfirst[run]; r >= 0; r = viswallnext[r]) {
    ceilmask &= wallextents(ceilrows.data(), r, s, 0);
    floormask &= wallextents(floorrows.data(), r, s, 1);
  }
  const int32_t left = viswallleft[runfirst[run]];
  const int32_t right = viswallright[runlast[run]];
  const sectorrec& sector = sectors[s];
  if ((ceilmask & 3) != 3) {
    // The sky flag wins over the slope flag, so a plane with both is drawn as sky.
    if ((sector.ceilflags & (plane_flag::sky | plane_flag::sloped)) == plane_flag::sloped)
      drawslopedplane(left, right, s, 0);
    else if (!(sector.ceilflags & plane_flag::sky))
      drawceilflat(left, right, s);
    else
      drawsky(left, right, s, 0, run);
  }
  if ((floormask & 12) != 12) {
    if ((sector.floorflags & (plane_flag::sky | plane_flag::sloped)) == plane_flag::sloped)
      drawslopedplane(left, right, s, 1);
    else if (!(sector.floorflags & plane_flag::sky))
      drawfloorflat(left, right, s);
    else
      drawsky(left, right, s, 1, run);
  }
}

struct Record {
  int32_t index, left, right;
  int16_t wall, sector;
  bool columns_done;

  // The columns depend on the record and not on the strip, so they are worked out for the first
  // strip that is drawn and shared by the others. A portal with no visible step never pays for
  // them.
  void texture_columns() {
    if (!columns_done) wallcolumns(index, wall);
    columns_done = true;
  }
};

void upper_part(Record& r, int16_t n, const PortalHeights& h) {
  const int16_t s = r.sector;
  const wallrec& w = walls[r.wall];
  // The neighbour's ceiling is level with or above ours at both ends, so there is no strip to draw
  // and the tops move only if clipatceiling asks for it.
  if (h.c2 <= h.c0 && h.c3 <= h.c1) {
    if (clipatceiling) lower_tops(r.left, r.right, ceilrows.data());
  } else {
    wallextents(nextceilrows.data(), r.index, n, 0);
    // The neighbour's ceiling dips below our floor at an end, so the strip is stopped at the floor
    // rows to keep it from running past them.
    if (h.c2 > h.f0 || h.c3 > h.f1)
      for (int32_t x = r.left; x <= r.right; ++x) nextceilrows[x] = std::min(nextceilrows[x], floorrows[x]);
    const int32_t anchor = (w.flags & wall_flag::anchor_other) ? sectors[s].ceilheight : sectors[n].ceilheight;
    set_wall_surface(r.wall, w.tile, s, anchor, true, w.repeaty);
    r.texture_columns();
    wallcolumnloop(r.left, r.right, ceilrows.data(), nextceilrows.data(), wallscale.data(), walltexcol.data());
    if (h.c2 >= h.c0 && h.c3 >= h.c1) {
      lower_tops(r.left, r.right, nextceilrows.data());
    } else {
      // The two ceilings cross along the wall. Whichever is lower on the screen limits the
      // opening, so the larger row is taken column by column.
      static std::array<int16_t, column_slots> lower;
      for (int32_t x = r.left; x <= r.right; ++x) lower[x] = std::max(ceilrows[x], nextceilrows[x]);
      lower_tops(r.left, r.right, lower.data());
    }
  }
  // The tops are kept when the neighbour's ceiling is higher than ours at either end, or when the
  // eye is above the neighbour's ceiling.
  if (h.c2 < h.c0 || h.c3 < h.c1 || eyez < h.c4)
    add_saved(r.index, occlusion_kind::upper, coltop.data(), r.left, r.right);
}

// The mirror of upper_part: a strip appears where the neighbour's floor is higher than ours, which
// means a smaller z, and it is colbottom that closes in.
void lower_part(Record& r, int16_t n, const PortalHeights& h) {
  const int16_t s = r.sector;
  const wallrec& w = walls[r.wall];
  if (h.f2 >= h.f0 && h.f3 >= h.f1) {
    if (clipatfloor) raise_bottoms(r.left, r.right, floorrows.data());
  } else {
    wallextents(nextfloorrows.data(), r.index, n, 1);
    if (h.f2 < h.c0 || h.f3 < h.c1)
      for (int32_t x = r.left; x <= r.right; ++x) nextfloorrows[x] = std::max(nextfloorrows[x], ceilrows[x]);
    int16_t source = r.wall;
    // Only the look comes from the other wall: its tile, flags, panning, shade and palette. The
    // vertical repeat and the texture columns remain those of the wall being drawn.
    if ((w.flags & wall_flag::lower_from_other) && valid_wall(w.otherwall)) source = w.otherwall;
    const wallrec& look = walls[source];
    const int32_t anchor = (look.flags & wall_flag::anchor_other) ? sectors[s].ceilheight : sectors[n].floorheight;
    set_wall_surface(source, look.tile, s, anchor, false, w.repeaty);
    r.texture_columns();
    wallcolumnloop(r.left, r.right, nextfloorrows.data(), floorrows.data(), wallscale.data(), walltexcol.data());
    if (h.f2 <= h.f0 && h.f3 <= h.f1) {
      raise_bottoms(r.left, r.right, nextfloorrows.data());
    } else {
      static std::array<int16_t, column_slots> upper;
      for (int32_t x = r.left; x <= r.right; ++x) upper[x] = std::min(floorrows[x], nextfloorrows[x]);
      raise_bottoms(r.left, r.right, upper.data());
    }
  }
  if (h.f2 > h.f0 || h.f3 > h.f1 || eyez > h.f4)
    add_saved(r.index, occlusion_kind::lower, colbottom.data(), r.left, r.right);
}

// n is -1 for a wall with no sector behind it. A one-way portal passes its neighbour instead,
// which selects the mask tile and the ceiling anchors. Either way every column is closed
// afterwards, so nothing behind this record can show through.
void solid_part(Record& r, int16_t n) {
  const int16_t s = r.sector;
  const wallrec& w = walls[r.wall];
  const bool one_way = n >= 0;
  int32_t anchor;
  if (one_way)
    anchor = (w.flags & wall_flag::anchor_other) ? sectors[s].ceilheight : sectors[n].ceilheight;
  else
    anchor = (w.flags & wall_flag::anchor_other) ? sectors[s].floorheight : sectors[s].ceilheight;
  set_wall_surface(r.wall, one_way ? w.masktile : w.tile, s, anchor, false, w.repeaty);
  r.texture_columns();
  wallcolumnloop(r.left, r.right, ceilrows.data(), floorrows.data(), wallscale.data(), walltexcol.data());
  for (int32_t x = r.left; x <= r.right; ++x) closecolumn(x);
  add_closed(r.index);
}

void draw_record(int32_t index) {
  Record r{index, viswallleft[index], viswallright[index], viswallindex[index], viswallsector[index], false};
  // Nothing of this wall can be seen, but it still covers its columns for the sprite pass, so it
  // is logged before returning.
  if (all_closed(r.left, r.right)) {
    add_closed(index);
    return;
  }
  const int32_t occlusions_before = occlusioncount, rows_before = occlusionrowcount;
  const wallrec& w = walls[r.wall];
  const int16_t n = w.othersector;
  const bool portal = n >= 0 && valid_sector(n);
  if (portal) {
    const PortalHeights h = portal_heights(r.sector, n, w, walls[w.nextpoint]);
    // One-way walls are left out because solid_part draws their mask tile at once.
    if ((w.flags & (wall_flag::masked | wall_flag::one_way)) == wall_flag::masked && maskedwallcount < max_masked_walls)
      maskedwalllist[maskedwallcount++] = static_cast<int16_t>(index);
    const sectorrec& s = sectors[r.sector];
    const sectorrec& other = sectors[n];
    // Between two skies no strip is drawn and the tops are left alone, so the sky runs on across
    // the portal. The floor test does the same for sky floors.
    if (!((s.ceilflags & plane_flag::sky) && (other.ceilflags & plane_flag::sky))) upper_part(r, n, h);
    if (!((s.floorflags & plane_flag::sky) && (other.floorflags & plane_flag::sky))) lower_part(r, n, h);
    if (!(w.flags & wall_flag::one_way) && !test_bit(visitedsectorbits.data(), n)) {
      // Tested after both strips, since they may have closed the last gap. Only a portal that is
      // still open is worth scanning through.
      if (!all_closed(r.left, r.right)) {
        collectvisible(n);
      } else {
        // The strips closed everything, so whatever rows they saved are given back and one closed
        // record takes their place. If the count was 10 and both strips had saved, it goes from 12
        // back to 10 and ends at 11.
        occlusioncount = occlusions_before;
        occlusionrowcount = rows_before;
        add_closed(index);
      }
    }
  }
  if (!portal || (w.flags & wall_flag::one_way)) solid_part(r, portal ? n : -1);
}

}  // namespace

// occlusioncount starts at -1, which would pass the upper-bound test in add_closed and then be
// used as an index. This reset must therefore come before any drawing.
void clearwalllists() {
  occlusioncount = 0;
  occlusionrowcount = 0;
  maskedwallcount = 0;
}

void set_wall_surface(int16_t wall, int16_t tile, int16_t sector, int32_t anchor, bool shift_before_animation,
                      uint8_t repeaty) {
  const wallrec& w = walls[wall];
  int16_t t = drawable_tile(tile);
  // An animated tile may differ in row shift from the tile it replaces. Upper strips take the
  // shift of the tile before animation, lower strips and solid walls that of the frame shown.
  if (shift_before_animation) surfshift = tile_row_shift(t);
  t = animated_tile(t, wall + wall_animation_objects);
  if (!shift_before_animation) surfshift = tile_row_shift(t);
  surftile = t;
  surfflags = w.flags;
  surfpanx = w.panx;
  surfpany = w.pany;
  surfshade = w.shading;
  surfpal = w.palette;
  surfvis = sector_vis(wallvis, sector);
  // Masking with 31 turns a negative count into a valid one: surfshift 6 gives -13 & 31 = 19. The
  // shift is done unsigned so that high bits fall away without signed overflow.
  surfyscale = static_cast<int32_t>(static_cast<uint32_t>(repeaty) << ((surfshift - 19) & 31));
  // This is the texture position at eye height, and its 32-bit wrap is what repeats the texture.
  // pany sits in the top byte, so 64 moves it by a quarter of that wrap. Flipping negates the
  // position and the scale together, as one alone would shift the texture off its anchor.
  surfzd = ((eyez - anchor) * surfyscale << 8) + (w.pany << 24);
  if (w.flags & wall_flag::flip_y) {
    surfyscale = -surfyscale;
    surfzd = -surfzd;
  }
}

// top / bot is the place along the wall that a column's ray meets. bot is scaled 64 times smaller
// than top, so after divshift12 the result l has 18 fraction bits. With repeatx 8, rep is 64, and
// halfway along l is 2^17, giving column 2^17 * 64 >> 18 = 32.
void wallcolumns(int32_t record, int16_t wall) {
  const int32_t left = viswallleft[record], right = viswallright[record];
  const int32_t vx1 = viswallvx1[record], vy1 = viswallvy1[record];
  const int32_t vx2 = viswallvx2[record], vy2 = viswallvy2[record];
  const int32_t rep = walls[wall].repeatx * 8;
  const int32_t i = left - halfviewwidth;
  // Both increments cover four columns, not one, to match the stride of the main loop. The
  // leftover columns below use halves and quarters of them.
  const int32_t topinc = -(vy1 >> 2);
  const int32_t botinc = (vy2 - vy1) >> 8;
  int32_t top = mulshift5(vx1, viewwidth) + mulshift2(topinc, i);
  int32_t bot = mulshift11(vx1 - vx2, viewwidth) + mulshift2(botinc, i);
  const int32_t splc = mulshift19(vy1, projscaleinv);
  const int32_t sinc = mulshift16(vy2 - vy1, projscaleinv);
  int32_t l = 0, ol = 0;
  int32_t x = left;
  // ol keeps the previous exact value so that the columns between can be averaged. Callers check
  // bot first, since it is the divisor.
  auto exact = [&](int32_t column) {
    ol = l;
    l = divshift12(top, bot);
    wallscale[column] = mulshift21(l, sinc) + splc;
    l = l * rep;
    walltexcol[column] = l >> 18;
  };
  if (bot != 0) exact(x);
  while (x + 4 <= right) {
    top += topinc;
    bot += botinc;
    if (bot != 0) exact(x + 4);
    // Only every fourth column is divided and the three between are interpolated. If ol is 0 and l
    // is 4 << 18, m is 2 << 18 and the columns come out as 1, 2 and 3.
    const int32_t m = (ol + l) >> 1;
    walltexcol[x + 2] = m >> 18;
    walltexcol[x + 1] = (ol + m) >> 19;
    walltexcol[x + 3] = (l + m) >> 19;
    wallscale[x + 2] = (wallscale[x] + wallscale[x + 4]) >> 1;
    wallscale[x + 1] = (wallscale[x] + wallscale[x + 2]) >> 1;
    wallscale[x + 3] = (wallscale[x + 4] + wallscale[x + 2]) >> 1;
    x += 4;
  }
  if (x + 2 <= right) {
    top += topinc >> 1;
    bot += botinc >> 1;
    if (bot != 0) exact(x + 2);
    walltexcol[x + 1] = (l + ol) >> 19;
    wallscale[x + 1] = (wallscale[x] + wallscale[x + 2]) >> 1;
    x += 2;
  }
  if (x + 1 <= right) {
    bot += botinc >> 2;
    if (bot != 0) {
      const int32_t last = divshift12(top + (topinc >> 2), bot);
      wallscale[x + 1] = mulshift21(last, sinc) + splc;
      walltexcol[x + 1] = mulshift(last, rep, 18);
    }
  }
  // Rounding can push the end columns just outside the texture span, so they are pulled back to 0
  // and rep - 1. This precedes the mirroring, which maps 0 to rep - 1 and keeps values in range.
  if (walltexcol[left] < 0) walltexcol[left] = 0;
  if (walltexcol[right] >= rep && rep != 0) walltexcol[right] = rep - 1;
  if (walls[wall].flags & wall_flag::flip_x)
    for (int32_t c = left; c <= right; ++c) walltexcol[c] = rep - 1 - walltexcol[c];
}

void wallcolumnloop(int32_t left, int32_t right, const int16_t* toprows, const int16_t* bottomrows,
                    const int32_t* scales, const int32_t* texcols) {
  draw_columns<ColumnKind::plain>(left, right, toprows, bottomrows, scales, texcols);
}

void drawwallrun(int32_t run) {
  const int16_t s = viswallsector[runfirst[run]];
  draw_planes(run, s);
  // draw_record may append records and runs through collectvisible. Following the links stays
  // valid, because cut_runs changes only records added by its own call.
  for (int32_t r = runfirst[run]; r >= 0; r = viswallnext[r]) draw_record(r);
}
