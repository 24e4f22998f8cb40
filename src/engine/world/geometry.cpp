// Sector geometry: the heights of flat and sloped planes, point in sector, the search for the sector that
// holds a point, neighbours by height, wall loops and shared vertices, segment crossings.
// 32-bit products and differences wrap, as everywhere in the world.
#include "engine/world/geometry.h"

#include <limits>

#include "base/fixed.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

namespace {

constexpr int max_loop_walk = 8192;  // no wall loop or vertex fan is longer than the wall array

// A sloped plane's height above its flat height at (x, y); `slope` is in 256ths of a unit per unit.
int32_t slope_offset(const planeline& line, int16_t slope, int32_t x, int32_t y) {
  return muldiv(slope, dotshift3(line.dx, y - line.y, -line.dy, x - line.x), line.length * 32);
}

bool is_sloped(int16_t flags) { return (flags & plane_flag::sloped) != 0; }

// One plane of a sector, given by its flags, flat height and slope.
int32_t plane_height_at(int16_t sector, int16_t flags, int32_t height, int16_t slope, int32_t x, int32_t y) {
  if (!is_sloped(flags)) return height;
  const planeline line = firstwallline(sector);
  if (line.length * 32 == 0) return height;
  return height + slope_offset(line, slope, x, y);
}

}  // namespace

planeline firstwallline(int16_t sector) {
  const wallrec& first = walls[sectors[sector].firstwall];
  const wallrec& next = walls[first.nextpoint];
  planeline line;
  line.x = first.x;
  line.y = first.y;
  line.dx = next.x - first.x;
  line.dy = next.y - first.y;
  line.length = sqrtlookup(static_cast<uint32_t>(line.dx * line.dx + line.dy * line.dy));
  return line;
}

int32_t ceilheightat(int16_t sector, int32_t x, int32_t y) {
  if (!valid_sector(sector)) return 0;
  const sectorrec& sec = sectors[sector];
  return plane_height_at(sector, sec.ceilflags, sec.ceilheight, sec.ceilslope, x, y);
}

int32_t floorheightat(int16_t sector, int32_t x, int32_t y) {
  if (!valid_sector(sector)) return 0;
  const sectorrec& sec = sectors[sector];
  return plane_height_at(sector, sec.floorflags, sec.floorheight, sec.floorslope, x, y);
}

void planeheightsat(int16_t sector, int32_t x, int32_t y, int32_t* ceil, int32_t* floor) {
  if (!valid_sector(sector)) {
    *ceil = 0;
    *floor = 0;
    return;
  }
  const sectorrec& sec = sectors[sector];
  *ceil = sec.ceilheight;
  *floor = sec.floorheight;
  if (!is_sloped(sec.ceilflags) && !is_sloped(sec.floorflags)) return;
  const planeline line = firstwallline(sector);
  if (line.length * 32 == 0) return;
  if (is_sloped(sec.ceilflags)) *ceil += slope_offset(line, sec.ceilslope, x, y);
  if (is_sloped(sec.floorflags)) *floor += slope_offset(line, sec.floorslope, x, y);
}

void slopefloorthrough(int16_t sector, int32_t x, int32_t y, int32_t z) {
  if (!valid_sector(sector)) return;
  sectorrec& sec = sectors[sector];
  const planeline line = firstwallline(sector);
  const int32_t side = line.dx * (y - line.y) - line.dy * (x - line.x);
  if (side == 0) return;
  const int32_t slope = muldiv((z - sec.floorheight) * 256, line.length, side);
  sec.floorslope = static_cast<int16_t>(slope);
  if (sec.floorslope != 0)
    sec.floorflags = static_cast<int16_t>(sec.floorflags | plane_flag::sloped);
  else
    sec.floorflags = static_cast<int16_t>(sec.floorflags & ~plane_flag::sloped);
}

// Counts the walls that cross the point's row strictly on its smaller-x side. Points on the smaller-x and
// smaller-y edges of an axis-aligned rectangle are outside, those on the larger edges inside; map makers
// and the game's placement of sprites rely on exactly this.
int32_t pointinsector(int32_t x, int32_t y, int16_t sector) {
  if (!valid_sector(sector) || sector >= mapsectorcount) return -1;
  const sectorrec& sec = sectors[sector];
  bool inside = false;
  for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
    const wallrec& a = walls[w];
    const wallrec& b = walls[a.nextpoint];
    const int32_t ay = a.y - y;
    const int32_t by = b.y - y;
    if ((ay ^ by) >= 0) continue;  // both ends on the same side of the row
    const int32_t ax = a.x - x;
    const int32_t bx = b.x - x;
    if ((ax ^ bx) >= 0) {
      if (ax < 0) inside = !inside;
      continue;
    }
    const int32_t c = ax * by - bx * ay;
    if ((c ^ by) < 0) inside = !inside;
  }
  return inside ? 1 : 0;
}

// Where sectors overlap, the guess wins, then its neighbours in wall order, then the highest number.
void findsector(int32_t x, int32_t y, int16_t* sector) {
  const int32_t guess = pointinsector(x, y, *sector);
  if (guess == 1) return;
  if (guess == 0) {
    const sectorrec& sec = sectors[*sector];
    for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      const int16_t other = walls[w].othersector;
      if (other >= 0 && pointinsector(x, y, other) == 1) {
        *sector = other;
        return;
      }
    }
  }
  for (int16_t s = static_cast<int16_t>(mapsectorcount - 1); s >= 0; --s) {
    if (pointinsector(x, y, s) == 1) {
      *sector = s;
      return;
    }
  }
  *sector = -1;
}

// Equal heights keep the earlier neighbour in wall order.
int16_t adjacentsectorbyheight(int16_t sector, int32_t z, int16_t plane, int16_t direction) {
  if (!valid_sector(sector)) return -1;
  const bool below = direction == 1;
  int32_t best = below ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  int16_t found = -1;
  const sectorrec& sec = sectors[sector];
  for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
    const int16_t other = walls[w].othersector;
    if (other < 0) continue;
    const int32_t h = plane == 1 ? sectors[other].floorheight : sectors[other].ceilheight;
    const bool better = below ? (z < h && h < best) : (h < z && h > best);
    if (better) {
      best = h;
      found = other;
    }
  }
  return found;
}

int16_t previouswall(int16_t wall) {
  if (!valid_wall(wall)) return wall;
  if (wall > 0 && walls[wall - 1].nextpoint == wall) return static_cast<int16_t>(wall - 1);
  int16_t current = wall;
  for (int step = 0; step < max_loop_walk; ++step) {
    const int16_t next = walls[current].nextpoint;
    if (next == wall) return current;
    if (!valid_wall(next)) break;
    current = next;
  }
  return wall;
}

// Turns around the vertex one way through the portals; where a solid wall stops that, turns the other way.
void movevertex(int16_t wall, int32_t x, int32_t y) {
  if (!valid_wall(wall)) return;
  walls[wall].x = x;
  walls[wall].y = y;
  int32_t budget = max_loop_walk;

  int16_t current = wall;
  for (;;) {
    const int16_t other = walls[current].otherwall;
    if (other < 0) break;
    const int16_t next = walls[other].nextpoint;
    if (next == wall) return;
    walls[next].x = x;
    walls[next].y = y;
    if (--budget == 0) return;
    current = next;
  }

  current = wall;
  for (;;) {
    const int16_t before = walls[previouswall(current)].otherwall;
    if (before < 0 || before == wall) return;
    walls[before].x = x;
    walls[before].y = y;
    if (--budget == 0) return;
    current = before;
  }
}

// Both segments include their start points and exclude their end points.
int32_t segmentcross(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t x3, int32_t y3,
                     int32_t x4, int32_t y4, int32_t* ix, int32_t* iy, int32_t* iz) {
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  const int32_t den = dx * (y3 - y4) - dy * (x3 - x4);
  if (den == 0) return 0;
  const int32_t t = (x3 - x1) * (y3 - y4) - (y3 - y1) * (x3 - x4);
  const int32_t u = dx * (y3 - y1) - dy * (x3 - x1);
  if (den > 0) {
    if (t < 0 || t >= den || u < 0 || u >= den) return 0;
  } else {
    if (t > 0 || t <= den || u > 0 || u <= den) return 0;
  }
  const int32_t f = divshift24(t, den);
  *ix = x1 + mulshift24(dx, f);
  *iy = y1 + mulshift24(dy, f);
  *iz = z1 + mulshift24(z2 - z1, f);
  return 1;
}
