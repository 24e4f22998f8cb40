// Scanning the sectors the eye can see into sprites, visible-wall records and wall runs.
#include "engine/render/visible.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/planes.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

// Starting from one sector, collectvisible builds the lists that the rest of the view works on. It
// pops sectors from a pending stack, copies their sprites, projects the walls that face the eye
// into records and cuts those records into runs of adjoining columns. New records and runs are
// appended, so drawing can call it again through a portal while older runs are still in use.
// wallinfront and runinfront then order what was found, and wallextents turns a ceiling or floor
// into one screen row per column of a record. Heights grow downward throughout, so a smaller z is
// higher up.
std::array<spriterec, max_view_sprites> viewsprites;
int32_t viewspritecount;
std::array<uint8_t, max_sectors / 8> visitedsectorbits;
std::array<int16_t, max_pending_sectors> pendingsectors;
int32_t pendingsectorcount;
std::array<int32_t, viswall_slots> viswallleft, viswallleftdepth, viswallright, viswallrightdepth;
std::array<int32_t, viswall_slots> viswallvx1, viswallvy1, viswallvx2, viswallvy2;
std::array<int16_t, viswall_slots> viswallnext, viswallsector, viswallindex;
int16_t viswallcount;
std::array<int16_t, max_runs> runfirst, runlast;
int16_t runcount;

namespace {

// The array is used as a stack, and collectvisible pops from its end. A sector that finds the
// stack full is dropped.
void push_pending(int16_t sector) {
  if (pendingsectorcount < max_pending_sectors) pendingsectors[pendingsectorcount++] = sector;
}

void collect_sprites(int16_t sector) {
  for (int16_t i = sectorspritehead[sector]; i >= 0; i = sectorspritenext[i]) {
    const spriterec& sprite = sprites[i];
    if ((sprite.cstat & sprite_flag::invisible) && !showhidden) continue;
    if (sprite.scalex == 0 || sprite.scaley == 0 || viewspritecount >= max_view_sprites) continue;
    const int32_t dx = sprite.x - eyex;
    const int32_t dy = sprite.y - eyey;
    // Kind 0 sprites are kept only when their centre lies in front of the eye. The other kinds are
    // kept on either side, because their extent can reach into view from a centre behind it.
    if (sprite_kind(sprite) || dx * eyecos + dy * eyesin > 0) {
      viewsprites[viewspritecount] = sprite;
      viewsprites[viewspritecount].parent = i;
      ++viewspritecount;
    }
  }
}

// A portal that passes within about 5.66 units of the eye is scanned at once.
bool passes_by_eye(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // t is the wall's length times the distance of the eye from the line through it, so t * t / 32
  // <= length squared means distance squared <= 32. For a wall from (-100, 5) to (100, 5), t is
  // -1000 and 31250 <= 40000 passes; at distance 6, t is -1200 and 45000 fails.
  const int32_t t = x1 * y2 - x2 * y1;
  if (t < -262144 || t >= 262144) return false;
  const int32_t length = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
  return mulshift(t, t, 5) <= length;
}

// Chains the records of one wall loop into a ring.
void close_ring(int32_t loopstart) {
  // The last record still points at r + 1, which belongs to another loop or to nothing, so it is
  // turned back to the loop's first. A loop that yielded no record is left alone.
  if (viswallcount > loopstart) viswallnext[viswallcount - 1] = static_cast<int16_t>(loopstart);
}

void project_walls(int16_t sector) {
  const sectorrec& s = sectors[sector];
  int32_t loopstart = viswallcount;
  int32_t xp1 = 0, yp1 = 0, xp2 = 0, yp2 = 0;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    const wallrec& wall = walls[w];
    const wallrec& next = walls[wall.nextpoint];
    const int16_t other = wall.othersector;
    // Queued here because a portal this close can fail the depth test below. It would then get no
    // record, and draw_record could never lead to the sector behind it.
    if (valid_sector(other) && !(wall.flags & wall_flag::one_way) && !test_bit(visitedsectorbits.data(), other) &&
        passes_by_eye(wall.x - eyex, wall.y - eyey, next.x - eyex, next.y - eyey))
      push_pending(other);

    // A wall that follows its predecessor starts where that one ended, so the point already
    // transformed is reused. Only the first wall of a loop needs its start computed.
    if (w == s.firstwall || walls[w - 1].nextpoint != w) {
      const ViewPoint start = view_point(wall.x, wall.y);
      xp1 = start.lateral;
      yp1 = start.depth;
    } else {
      xp1 = xp2;
      yp1 = yp2;
    }
    const ViewPoint end = view_point(next.x, next.y);
    xp2 = end.lateral;
    yp2 = end.depth;

    ViewColumns p;
    // The cross product is negative when the wall's start lies to the left of its end as seen from
    // the eye, which is the facing side. Ends at (-1, 10) and (1, 10) give -10 - 10 = -20 and
    // pass; the same wall walked the other way gives 20 and is skipped.
    const bool seen = !(yp1 < near_depth && yp2 < near_depth) && mul64(xp1, yp2) - mul64(xp2, yp1) < 0 &&
                      view_columns(xp1, yp1, xp2, yp2, &p);
    // Stopping below sprite_record keeps that last slot free for the projection of a wall-aligned
    // sprite.
    if (seen && viswallcount < sprite_record) {
      const int16_t r = viswallcount++;
      viswallleft[r] = p.left;
      viswallleftdepth[r] = p.leftdepth;
      viswallright[r] = p.right;
      viswallrightdepth[r] = p.rightdepth;
      viswallvx1[r] = xp1;
      viswallvy1[r] = yp1;
      viswallvx2[r] = xp2;
      viswallvy2[r] = yp2;
      viswallsector[r] = sector;
      viswallindex[r] = static_cast<int16_t>(w);
      viswallnext[r] = static_cast<int16_t>(r + 1);
    }
    // A link to a lower index closes the loop, so the next wall begins another one with its own
    // ring.
    if (wall.nextpoint < w) {
      close_ring(loopstart);
      loopstart = viswallcount;
    }
  }
  close_ring(loopstart);  // a loop that never closed
}

void cut_runs(int32_t firstrecord, int32_t firstrun) {
  for (int32_t r = firstrecord; r < viswallcount; ++r) {
    const int32_t r2 = viswallnext[r];
    // A link survives only if the two walls share a corner and the second starts in a later
    // column. Since left <= right in every record, columns cannot keep rising all the way round a
    // ring, so each ring is cut at least once. A ring of one record is cut from itself and becomes
    // a run of one.
    if (walls[viswallindex[r]].nextpoint != viswallindex[r2] || viswallright[r] >= viswallleft[r2]) {
      if (runcount < max_runs) runfirst[runcount++] = static_cast<int16_t>(r2);
      viswallnext[r] = -1;
    }
  }
  // The ends can be found only now, when every cut of this sector has been made. If 5, 6 and 7
  // form a ring cut only between 7 and 5, the run starts at 5 and this walk finds 7 as its last.
  for (int32_t run = firstrun; run < runcount; ++run) {
    int32_t r = runfirst[run];
    for (int32_t steps = 0; viswallnext[r] >= 0 && steps < viswall_slots; ++steps) r = viswallnext[r];
    viswallnext[r] = -1;
    runlast[run] = static_cast<int16_t>(r);
  }
}

int32_t side_of(int32_t px, int32_t py, const wallrec& start, const wallrec& end) {
  return dotshift2(px - start.x, end.y - start.y, -(end.x - start.x), py - start.y);
}

// Zero counts as positive, so an eye exactly on a wall's line is taken to be on the positive side.
bool same_sign(int32_t a, int32_t b) { return (a < 0) == (b < 0); }

// The sides of the ends p1 and p2 of one wall from the line of another, an end on that line taking the other
// end's side; false when both ends lie on it.
bool sides_of_ends(const wallrec& p1, const wallrec& p2, const wallrec& start, const wallrec& end, int32_t& side1,
                   int32_t& side2) {
  side1 = side_of(p1.x, p1.y, start, end);
  side2 = side_of(p2.x, p2.y, start, end);
  if (side1 == 0) {
    side1 = side2;
    if (side1 == 0) return false;
  }
  if (side2 == 0) side2 = side1;
  return true;
}

}  // namespace

// Only the counts are reset, as the entries beyond them are not read. visitedsectorbits is not
// touched here.
void clearvisible() {
  viewspritecount = 0;
  viswallcount = 0;
  runcount = 0;
  pendingsectorcount = 0;
}

// Depth uses the scaled pair eyecosrange and eyesinrange, which puts the view's side edges exactly
// at lateral = -depth and lateral = depth. The edge tests in view_columns rely on that.
ViewPoint view_point(int32_t x, int32_t y) {
  const int32_t dx = x - eyex;
  const int32_t dy = y - eyey;
  return {dotshift6(dy, eyecos, -dx, eyesin), dotshift6(dx, eyecosrange, dy, eyesinrange)};
}

bool view_columns(int32_t l1, int32_t d1, int32_t l2, int32_t d2, ViewColumns* out) {
  if (l1 >= -d1) {
    if (l1 > d1 || d1 == 0) return false;
    // The right column further down is computed one lower for the same point, so walls that share
    // a corner neither overlap nor leave a gap. With halfviewwidth 160, a corner at lateral 50 and
    // depth 100 starts one wall at 80 + 160 + 1 = 241 and ends its neighbour at 240.
    out->left = std::min(muldiv(l1, halfviewwidth, d1) + halfviewwidth + (l1 >= 0 ? 1 : 0), viewwidth - 1);
    out->leftdepth = d1;
  } else {
    if (l2 < -d2) return false;
    out->left = 0;
    // The start is off to the left, so the depth is taken where the segment crosses lateral =
    // -depth. From (-300, 100) to (100, 300), t is -600 and the depth is 200 * -200 / -600 + 100 =
    // 166.
    const int32_t t = d1 - d2 + l1 - l2;
    if (t == 0) return false;
    out->leftdepth = muldiv(d2 - d1, l1 + d1, t) + d1;
  }
  if (out->leftdepth < near_depth) return false;
  if (l2 <= d2) {
    if (l2 < -d2 || d2 == 0) return false;
    out->right = std::min(muldiv(l2, halfviewwidth, d2) + halfviewwidth - 1 + (l2 >= 0 ? 1 : 0), viewwidth - 1);
    out->rightdepth = d2;
  } else {
    // A start behind the eye can lie outside both edges at once. With l1 = 5 and d1 = -10 it
    // passes through the left-edge branch above and is refused here.
    if (l1 > d1) return false;
    out->right = viewwidth - 1;
    const int32_t t = l2 - l1 + d1 - d2;
    if (t == 0) return false;
    out->rightdepth = muldiv(d2 - d1, d1 - l1, t) + d1;
  }
  // A wall too narrow to own a column comes out with left one past right and is dropped.
  return out->rightdepth >= near_depth && out->left <= out->right;
}

void collectvisible(int16_t sector) {
  if (!valid_sector(sector)) return;
  if (markseen) set_bit(seensectorbits.data(), sector);
  push_pending(sector);
  while (pendingsectorcount > 0) {
    const int16_t s = pendingsectors[--pendingsectorcount];
    collect_sprites(s);
    set_bit(visitedsectorbits.data(), s);
    // The lists may already hold records of earlier sectors, so only what this sector adds is
    // linked and cut. Older runs keep their links.
    const int32_t firstrecord = viswallcount;
    const int32_t firstrun = runcount;
    project_walls(s);
    cut_runs(firstrecord, firstrun);
  }
}

// Returns 0 when a is nearer the eye, 1 when b is, -1 when both lie on one line and -2 when each
// crosses the other's line. If both ends of b are on one side of a's line, the eye on that same
// side means b is nearer. With the eye at y = 0, a along y = 10 and b along y = 20, the eye is on
// the other side and the result is 0. If a's line splits b, the test is repeated with the roles
// swapped.
int32_t wallinfront(int32_t a, int32_t b) {
  const wallrec& a1 = walls[viswallindex[a]];
  const wallrec& a2 = walls[a1.nextpoint];
  const wallrec& b1 = walls[viswallindex[b]];
  const wallrec& b2 = walls[b1.nextpoint];
  int32_t t1, t2;
  if (!sides_of_ends(b1, b2, a1, a2, t1, t2)) return -1;
  if (same_sign(t1, t2)) return same_sign(side_of(eyex, eyey, a1, a2), t1) ? 1 : 0;
  int32_t s1, s2;
  if (!sides_of_ends(a1, a2, b1, b2, s1, s2)) return -1;
  if (same_sign(s1, s2)) return same_sign(side_of(eyex, eyey, b1, b2), s1) ? 0 : 1;
  return -2;
}

int32_t runinfront(int32_t a, int32_t b) {
  const int32_t afirst = runfirst[a], bfirst = runfirst[b];
  // Runs that share no column hide nothing of each other, so they have no order.
  if (viswallleft[afirst] >= viswallright[runlast[b]] + 1) return -1;
  if (viswallleft[bfirst] >= viswallright[runlast[a]] + 1) return -1;
  if (viswallleft[afirst] >= viswallleft[bfirst]) {
    // The run that starts further left is walked to the record that reaches the other's first
    // column, and those two walls decide. If b has records over columns 0-49 and 50-120 and a
    // starts at 60, a's first wall is compared with b's second.
    int32_t r = bfirst;
    while (viswallright[r] < viswallleft[afirst] && viswallnext[r] >= 0) r = viswallnext[r];
    return wallinfront(afirst, r);
  }
  int32_t r = afirst;
  while (viswallright[r] < viswallleft[bfirst] && viswallnext[r] >= 0) r = viswallnext[r];
  return wallinfront(r, bfirst);
}

namespace {

// The rows where a plane crosses a record's columns, the plane being z1 at the left end and z2 at the right
// (heights relative to the eye, times 128).
int32_t plane_rows(int16_t* rows, int32_t record, int32_t z1, int32_t z2) {
  const int32_t left = viswallleft[record], right = viswallright[record];
  const int32_t dl = viswallleftdepth[record], dr = viswallrightdepth[record];
  // These are the heights at which the view's top and bottom edges pass at each end's depth.
  // Comparing z1 and z2 with them shows which ends are off screen before any division.
  const int32_t s1 = mulshift20(topedgeslope, dl), s2 = mulshift20(topedgeslope, dr);
  const int32_t s3 = mulshift20(bottomedgeslope, dl), s4 = mulshift20(bottomedgeslope, dr);
  const int32_t mask = (z1 < s1) + 2 * (z2 < s2) + 4 * (z1 > s3) + 8 * (z2 > s4);
  auto fill = [&](int32_t from, int32_t to, int32_t value) {
    for (int32_t x = std::max(from, left); x <= std::min(to, right); ++x) rows[x] = static_cast<int16_t>(value);
  };
  if ((mask & 3) == 3) {
    fill(left, right, 0);
    return mask;
  }
  if ((mask & 12) == 12) {
    fill(left, right, viewheight);
    return mask;
  }
  int32_t x1 = left, d1 = dl, h1 = z1, x2 = right, d2 = dr, h2 = z2;
  // Moves an end to where the plane crosses the view edge whose slopes at the two ends are e1, e2.
  auto cross = [&](int32_t bits, int32_t e1, int32_t e2, int32_t right_case, int32_t value) {
    // t is the crossing point as a fraction of the wall's length, with 30 fraction bits. Columns
    // are not spread evenly along a wall, so xc is weighted by depth: with depths 1000 and 3000, t
    // = 1/2 gives di = 2000 and lands 1500 / 2000, three quarters of the way across.
    const int32_t t = divshift30(z1 - e1, e2 - e1 + z1 - z2);
    const int32_t di = dl + mulshift30(dr - dl, t);
    const int32_t xc = left + muldiv(mulshift30(dr, t), right - left, di);
    const int32_t hc = z1 + mulshift30(z2 - z1, t);
    // Just one end is off this edge here, since both being off has returned already. right_case is
    // the bit of the right end; any other value moves the left end.
    if (bits == right_case) {
      if (left <= xc && di > 0) {
        x2 = std::min(xc, right);
        d2 = di;
        h2 = hc;
      }
      fill(xc + 1, right, value);
    } else {
      if (xc <= right && di > 0) {
        x1 = std::max(xc, left);
        d1 = di;
        h1 = hc;
      }
      fill(left, xc, value);
    }
  };
  // Both calls can apply, as when a steep plane leaves through the top at one end and the bottom
  // at the other. Each crossing is computed from the original ends, so the first cut does not
  // disturb the second.
  if (mask & 3) cross(mask & 3, s1, s2, 2, 0);
  if (mask & 12) cross(mask & 12, s3, s4, 8, viewheight);
  if (x2 >= x1) {
    // A plane meets a wall in a straight line on the screen, so only the two ends need a
    // perspective division and the rows between follow a 16.16 ramp. The end rows are then clamped
    // because rounding in the cut can leave them just outside the view.
    const int32_t y = muldiv(h1, projscale, d1) << 4;
    const int32_t step = ((muldiv(h2, projscale, d2) << 4) - y) / (x2 - x1 + 1);
    fillramp16(&rows[x1], x2 - x1 + 1, y + (horizonrow << 16), step);
    rows[x1] = static_cast<int16_t>(std::clamp<int32_t>(rows[x1], 0, viewheight));
    rows[x2] = static_cast<int16_t>(std::clamp<int32_t>(rows[x2], 0, viewheight));
  }
  return mask;
}

// The height of a sloped plane (relative to the eye, times 128) where the ray (vx, vy) from the eye meets
// the wall starting at `start` with direction (wx, wy).
int32_t slope_height_along(int32_t vx, int32_t vy, const wallrec& start, int32_t wx, int32_t wy, int32_t dx, int32_t dy,
                           int32_t k, const wallrec& first, int32_t height) {
  int32_t i = vx * (start.y - eyey) - vy * (start.x - eyex);
  const int32_t j = vy * wx - vx * wy;
  // i / j is the place along the wall that the ray meets. Dividing only when |j| exceeds |i| / 8
  // keeps the quotient below 8, so with its 28 fraction bits it stays under 2^31.
  if (intabs(j) > intabs(i >> 3)) i = divshift28(i, j);
  return dotshift24(dx * k, mulshift20(wy, i) + ((start.y - first.y) << 8), -dy * k,
                    mulshift20(wx, i) + ((start.x - first.x) << 8)) +
         ((height - eyez) << 7);
}

}  // namespace

int32_t planerowsalongwall(int16_t* rows, int32_t record, int32_t height) {
  const int32_t z = height << 7;
  return plane_rows(rows, record, z, z);
}

int32_t wallextents(int16_t* rows, int32_t record, int16_t sector, int32_t which) {
  const sectorrec& s = sectors[sector];
  const Plane plane = plane_of(sector, which);
  const int32_t height = plane.height;
  const int16_t w = viswallindex[record];
  // A sloped plane hinges on the sector's first wall and keeps its base height along it, so that
  // wall is treated like a flat plane.
  if (!(plane.flags & plane_flag::sloped) || w == s.firstwall) return planerowsalongwall(rows, record, height - eyez);

  const wallrec& start = walls[w];
  const wallrec& end = walls[start.nextpoint];
  const wallrec& first = walls[s.firstwall];
  const wallrec& firstnext = walls[first.nextpoint];
  const int32_t wx = end.x - start.x, wy = end.y - start.y;
  const int32_t dx = firstnext.x - first.x, dy = firstnext.y - first.y;
  // len is a reciprocal, so k is the slope divided by the first wall's length. That cancels the
  // length contained in dx and dy when slope_height_along measures the distance from the hinge.
  const int32_t len = approxrecip(sqrtlookup(static_cast<uint32_t>(dx * dx + dy * dy)));
  const int32_t k = mulshift15(plane.slope, len);

  int32_t vx, vy;
  // A record that begins in column 0 may have been cut by the view's edge, so the height is taken
  // along the edge ray instead of at the wall's own corner. The last column is handled the same
  // way below.
  if (viswallleft[record] == 0) {
    vx = eyecos + eyesinrange;
    vy = eyesin - eyecosrange;
  } else {
    vx = start.x - eyex;
    vy = start.y - eyey;
  }
  const int32_t z1 = slope_height_along(vx, vy, start, wx, wy, dx, dy, k, first, height);
  if (viswallright[record] == viewwidth - 1) {
    vx = eyecos - eyesinrange;
    vy = eyesin + eyecosrange;
  } else {
    vx = end.x - eyex;
    vy = end.y - eyey;
  }
  const int32_t z2 = slope_height_along(vx, vy, start, wx, wy, dx, dy, k, first, height);
  return plane_rows(rows, record, z1, z2);
}
