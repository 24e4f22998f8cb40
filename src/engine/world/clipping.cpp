// Clipped movement: a point with a radius and a vertical reach is moved, stopped by walls, ledges, low
// openings and sprites, and slid along what stopped it; the push out of walls; the vertical range at a
// point. Every move of every machine must agree, so all of it is integer arithmetic whose 32-bit products
// wrap, as everywhere in the world.
#include "engine/world/clipping.h"

#include <array>
#include <limits>

#include "base/fixed.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/sector_walk.h"
#include "engine/world/sprite_shape.h"
#include "engine/world/trig.h"

namespace {

constexpr int max_clip_lines = 512;
constexpr int max_slide_passes = 3;
constexpr int max_back_off_tries = 256;
constexpr int push_budget = 32;
constexpr int max_push_steps = 16;
constexpr int32_t step_height = 256;      // a ledge or a lower ceiling that a mover takes in its stride
constexpr int32_t range_clearance = 768;  // how far a neighbour's flat planes must stand clear of z

int32_t wall_mask_of(int32_t cliptype) { return cliptype & 0xFFFF; }
int32_t sprite_mask_of(int32_t cliptype) { return (cliptype >> 16) & 0xFFFF; }

// K(p) of a segment: 0 on its line, at most 0 on its front side.
int32_t side_of(const wallsegment& s, int32_t px, int32_t py) {
  return (px - s.x1) * (s.y2 - s.y1) - (py - s.y1) * (s.x2 - s.x1);
}

// Whether the square of half-size r about (x, y) reaches strictly behind the segment's line: its corner of
// the largest K lies behind.
bool box_reaches_behind(int32_t x, int32_t y, int32_t r, const wallsegment& s) {
  const int32_t cx = s.y2 - s.y1 > 0 ? x + r : x - r;
  const int32_t cy = s.x2 - s.x1 > 0 ? y - r : y + r;
  return side_of(s, cx, cy) > 0;
}

// Whether the segment's bounding box meets the square of half-size r about (x, y), bounds included.
bool bounds_overlap(int32_t x, int32_t y, int32_t r, const wallsegment& s) {
  const int32_t xlo = x - r, xhi = x + r, ylo = y - r, yhi = y + r;
  return (s.x1 >= xlo || s.x2 >= xlo) && (s.x1 <= xhi || s.x2 <= xhi) && (s.y1 >= ylo || s.y2 >= ylo) &&
         (s.y1 <= yhi || s.y2 <= yhi);
}

// Whether (px, py) lies on the segment's front side or on its line.
bool faces_front(const wallsegment& s, int32_t px, int32_t py) {
  return (px - s.x1) * (s.y2 - s.y1) <= (py - s.y1) * (s.x2 - s.x1);
}

// The ledge and opening rule: from sector `from` into `to` at (px, py), a floor more than a step higher or
// a ceiling more than a step lower stops a thing at z whose reach meets it. Skies never do.
bool step_blocks(int16_t from, int16_t to, int32_t px, int32_t py, int32_t z, int32_t ceildist, int32_t floordist) {
  const sectorrec& other = sectors[to];
  const int32_t floor_here = floorheightat(from, px, py);
  const int32_t floor_there = floorheightat(to, px, py);
  if (floor_there < floor_here - step_height && !(other.floorflags & plane_flag::sky) &&
      z >= floor_there - floordist + 1)
    return true;
  const int32_t ceil_here = ceilheightat(from, px, py);
  const int32_t ceil_there = ceilheightat(to, px, py);
  return ceil_there > ceil_here + step_height && !(other.ceilflags & plane_flag::sky) && z <= ceil_there + ceildist - 1;
}

// The lines that stop a move. A mover is stopped by a line only coming from its free side, where
// (py - y1) * (x2 - x1) - (px - x1) * (y2 - y1) > 0; the lines are laid out with that side toward it.
struct clip_line {
  int32_t x1, y1, x2, y2;
  int16_t code;  // 0x8000 + wall or 0xC000 + sprite, as a 16-bit value
};

class ClipLines {
 public:
  // Lines past the list's room are dropped.
  void add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t code) {
    if (count_ < max_clip_lines) lines_[count_++] = {x1, y1, x2, y2, static_cast<int16_t>(code)};
  }
  int32_t count() const { return count_; }
  bool full() const { return count_ == max_clip_lines; }
  const clip_line& operator[](int32_t i) const { return lines_[i]; }

 private:
  std::array<clip_line, max_clip_lines> lines_;
  int32_t count_ = 0;
};

// The first line that the move from (sx, sy) to (*ex, *ey) meets, with the end moved back to a point strictly
// on that line's free side; -1 when none is met. Lines are tried from the last to the first.
int32_t traceclip(const ClipLines& lines, int32_t sx, int32_t sy, int32_t* ex, int32_t* ey) {
  int32_t met = -1;
  for (int32_t i = lines.count() - 1; i >= 0; --i) {
    const clip_line& l = lines[i];
    const int32_t dx = l.x2 - l.x1;
    const int32_t dy = l.y2 - l.y1;
    const int32_t mx = *ex - sx;
    const int32_t my = *ey - sy;
    int32_t n = (sy - l.y1) * dx - (sx - l.x1) * dy;
    if (n <= 0) continue;                                 // the start is not on the free side
    if ((*ex - l.x1) * dy < (*ey - l.y1) * dx) continue;  // the end still is
    if ((l.x1 - sx) * my < (l.y1 - sy) * mx) continue;    // the line's ends lie on one side of the move
    if ((l.x2 - sx) * my >= (l.y2 - sy) * mx) continue;
    const int32_t g = mx * dy - dx * my;
    if (g == 0) continue;
    int32_t px = 0, py = 0;
    int tries = 0;
    for (;; --n) {
      px = sx + muldiv(mx, n, g);
      py = sy + muldiv(my, n, g);
      if ((px - l.x1) * dy < (py - l.y1) * dx) break;  // strictly on the free side
      if (++tries == max_back_off_tries) {
        *ex = sx;
        *ey = sy;
        return i;
      }
    }
    if (intabs(px - sx) + intabs(py - sy) < intabs(*ex - sx) + intabs(*ey - sy)) {
      *ex = px;
      *ey = py;
      met = i;
    }
  }
  return met;
}

// Moves a point in unit steps, alternating between the axes, until it lies on the line's free side.
void stepoffline(int32_t* x, int32_t* y, const clip_line& l) {
  const int32_t dx = l.x2 - l.x1;
  const int32_t dy = l.y2 - l.y1;
  const int32_t stepx = intsign(-dy);
  const int32_t stepy = intsign(dx);
  bool along_y = intabs(dx) <= intabs(dy);
  while ((*y - l.y1) * dx <= (*x - l.x1) * dy) {
    if (along_y)
      *y += stepy;
    else
      *x += stepx;
    along_y = !along_y;
  }
}

// One call of `moveclipped`: gathers the lines near the move, slides along them, then settles the sector.
class ClippedMove {
 public:
  ClippedMove(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t xvel, int32_t yvel, int32_t walldist,
              int32_t ceildist, int32_t floordist, int32_t cliptype)
      : x_(x),
        y_(y),
        z_(z),
        xvel_(xvel),
        yvel_(yvel),
        walldist_(walldist),
        ceildist_(ceildist),
        floordist_(floordist),
        wall_mask_(wall_mask_of(cliptype)),
        sprite_mask_(sprite_mask_of(cliptype)),
        goal_x_(x + (xvel >> 14)),
        goal_y_(y + (yvel >> 14)),
        move_x_(goal_x_ - x),
        move_y_(goal_y_ - y),
        centre_x_((x + goal_x_) >> 1),
        centre_y_((y + goal_y_) >> 1),
        reach_(sqrtlookup(static_cast<uint32_t>(move_x_ * move_x_ + move_y_ * move_y_)) + 1032 + walldist),
        walk_(sector),
        sector_(sector) {}

  int32_t run() {
    for (int32_t i = 0; i < walk_.count; ++i) {
      const int16_t s = walk_.order[i];
      gather_walls(s);  // also enters the sectors beyond, so it runs when the list is full
      // A sprite adds nothing but lines, which a full list drops.
      for (SectorSprites list(s); list.current() >= 0 && !lines_.full(); list.next()) gather_sprite(list.current());
    }
    int32_t code = 0;
    if (slide(&code)) settle_sector();
    return code;
  }

  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  int16_t sector() const { return sector_; }

 private:
  void gather_walls(int16_t s) {
    const sectorrec& sec = sectors[s];
    for (int16_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      const wallsegment seg = wall_segment(w);
      if (!bounds_overlap(centre_x_, centre_y_, reach_, seg) || !faces_front(seg, x_, y_) ||
          !box_reaches_behind(centre_x_, centre_y_, reach_, seg))
        continue;
      const wallrec& wall = walls[w];
      if (wall.othersector < 0 || (wall.flags & wall_mask_) || ledge_blocks(s, wall.othersector, seg)) {
        add_wall_lines(seg, w);
      } else {
        walk_.enter(wall.othersector);
      }
    }
  }

  // The ledge and opening rule, applied where the move crosses the wall (at the start when it does not).
  bool ledge_blocks(int16_t s, int16_t other, const wallsegment& seg) const {
    int32_t ix = x_, iy = y_, iz = 0;
    if (!raysegmentcross(x_, y_, 0, move_x_, move_y_, 0, seg.x1, seg.y1, seg.x2, seg.y2, &ix, &iy, &iz)) {
      ix = x_;
      iy = y_;
    }
    return step_blocks(s, other, ix, iy, z_, ceildist_, floordist_);
  }

  // The wall's two end caps, each seen from the move's side on both axes, and the wall moved out by
  // walldist toward its front.
  void add_wall_lines(const wallsegment& s, int16_t wall) {
    const int32_t d = walldist_;
    const int32_t a = move_x_ < 0 ? -d : d;
    const int32_t b = move_y_ < 0 ? -d : d;
    const int32_t u = s.y2 - s.y1 > 0 ? -d : d;
    const int32_t v = s.x2 - s.x1 < 0 ? -d : d;
    const int32_t code = hit::wall + wall;
    lines_.add(s.x1 - a, s.y1 - a, s.x1 - a, s.y1 + a, code);
    lines_.add(s.x2 - a, s.y2 - a, s.x2 - a, s.y2 + a, code);
    lines_.add(s.x1 + b, s.y1 - b, s.x1 - b, s.y1 - b, code);
    lines_.add(s.x2 + b, s.y2 - b, s.x2 - b, s.y2 - b, code);
    lines_.add(s.x1 + u, s.y1 + v, s.x2 + u, s.y2 + v, code);
  }

  bool in_search_box(int32_t px, int32_t py) const {
    return px >= centre_x_ - reach_ && px <= centre_x_ + reach_ && py >= centre_y_ - reach_ && py <= centre_y_ + reach_;
  }

  // Whether a standing sprite from bottom - height to bottom meets the mover's vertical reach.
  bool meets_reach(const sprite_extent& e) const {
    return z_ < e.bottom + ceildist_ && e.bottom - e.height - floordist_ < z_;
  }

  void gather_sprite(int16_t index) {
    const spriterec& spr = sprites[index];
    if ((spr.cstat & sprite_mask_) == 0) return;
    const int32_t code = hit::sprite + index;
    switch (sprite_kind(spr)) {
      case 0:
        add_face_sprite_lines(spr, code);
        break;
      case sprite_flag::wall_aligned:
        add_wall_sprite_lines(spr, code);
        break;
      case sprite_flag::floor_aligned:
        add_floor_sprite_lines(spr, code);
        break;
      default:
        break;  // not drawn, not in the way
    }
  }

  // The two sides of the square of half-size walldist + clipdist x 4 that face the move.
  void add_face_sprite_lines(const spriterec& spr, int32_t code) {
    if (!in_search_box(spr.x, spr.y) || !meets_reach(spriteextent(spr))) return;
    const int32_t q = walldist_ + spr.clipdist * 4;
    const int32_t a = move_x_ < 0 ? -q : q;
    const int32_t b = move_y_ < 0 ? -q : q;
    lines_.add(spr.x - a, spr.y - a, spr.x - a, spr.y + a, code);
    lines_.add(spr.x + b, spr.y - b, spr.x - b, spr.y - b, code);
  }

  // The side of the segment that the mover is on, moved out by walldist, and the end cap it is beyond.
  void add_wall_sprite_lines(const spriterec& spr, int32_t code) {
    if (!meets_reach(spriteextent(spr))) return;
    const auto [p1, p2] = wallspriteends(spr);
    if (segmenttouchesbox(centre_x_, centre_y_, p1.x, p1.y, p2.x, p2.y, reach_) == 0) return;
    const int32_t ga = mulshift14(sine(spr.angle + 768), walldist_);
    const int32_t gb = mulshift14(sine(spr.angle + 256), walldist_);
    if ((p1.x - x_) * (p2.y - y_) < (p2.x - x_) * (p1.y - y_)) {
      if (!(spr.cstat & sprite_flag::one_sided)) lines_.add(p2.x - ga, p2.y - gb, p1.x - gb, p1.y + ga, code);
    } else {
      lines_.add(p1.x + ga, p1.y + gb, p2.x + gb, p2.y - ga, code);
    }
    if ((p2.x - p1.x) * (x_ - p1.x) + (p2.y - p1.y) * (y_ - p1.y) < 0)
      lines_.add(p1.x - gb, p1.y + ga, p1.x + ga, p1.y + gb, code);
    else if ((p1.x - p2.x) * (x_ - p2.x) + (p1.y - p2.y) * (y_ - p2.y) < 0)
      lines_.add(p2.x + gb, p2.y - ga, p2.x - ga, p2.y - gb, code);
  }

  // The edges of the rectangle that face the mover, moved out by walldist along the diagonals.
  void add_floor_sprite_lines(const spriterec& spr, int32_t code) {
    if (!(z_ < spr.z + ceildist_ && spr.z - floordist_ < z_)) return;
    if ((spr.cstat & sprite_flag::one_sided) && (spr.z < z_) == !(spr.cstat & sprite_flag::flip_y)) return;
    const std::array<corner, 4> r = floorspritecorners(spr, 0, 0);
    const int32_t ga = mulshift14(sine(spr.angle + 256), walldist_);
    const int32_t gb = mulshift14(sine(spr.angle - 256), walldist_);
    if (faces(r[0], r[1])) {
      if (touches(r[1], r[0])) lines_.add(r[1].x - gb, r[1].y + ga, r[0].x + ga, r[0].y + gb, code);
    } else if (faces(r[2], r[3]) && touches(r[3], r[2])) {
      lines_.add(r[3].x + gb, r[3].y - ga, r[2].x - ga, r[2].y - gb, code);
    }
    if (faces(r[1], r[2])) {
      if (touches(r[2], r[1])) lines_.add(r[2].x - ga, r[2].y - gb, r[1].x - gb, r[1].y + ga, code);
    } else if (faces(r[3], r[0]) && touches(r[0], r[3])) {
      lines_.add(r[0].x + ga, r[0].y + gb, r[3].x + gb, r[3].y - ga, code);
    }
  }
  bool faces(const corner& a, const corner& b) const { return (a.x - x_) * (b.y - y_) < (b.x - x_) * (a.y - y_); }
  bool touches(const corner& a, const corner& b) const {
    return segmenttouchesbox(centre_x_, centre_y_, a.x, a.y, b.x, b.y, reach_) != 0;
  }

  // Up to three passes, each moving to the first line met and turning what is left of the move along it.
  // Returns false when a corner ended the move and the sector is already up to date.
  bool slide(int32_t* code) {
    std::array<int32_t, max_slide_passes> met{};
    int32_t vx = xvel_, vy = yvel_;
    for (int pass = 0; pass < max_slide_passes && (vx | vy) != 0; ++pass) {
      int32_t ex = goal_x_, ey = goal_y_;
      const int32_t line = traceclip(lines_, x_, y_, &ex, &ey);
      if (line >= 0) {
        const clip_line& l = lines_[line];
        project_goal_onto(l, ex, ey);
        if (against_a_corner(l, met, pass)) {
          findsector(x_, y_, &sector_);
          return false;
        }
        stepoffline(&goal_x_, &goal_y_, l);
        vx = (goal_x_ - ex) * 16384;
        vy = (goal_y_ - ey) * 16384;
        if (pass == 0) *code = l.code;
        met[pass] = line;
      }
      x_ = ex;
      y_ = ey;
      if (line < 0) break;
    }
    return true;
  }

  // What is left of the move, from (ex, ey) to the goal, projected onto the line.
  void project_goal_onto(const clip_line& l, int32_t ex, int32_t ey) {
    const int32_t ldx = l.x2 - l.x1;
    const int32_t ldy = l.y2 - l.y1;
    const int32_t length2 = ldx * ldx + ldy * ldy;
    if (length2 <= 0) return;
    const int32_t p = (goal_x_ - ex) * ldx + (goal_y_ - ey) * ldy;
    const int32_t t = (intabs(p) >> 11) < length2 ? divshift20(p, length2) : 0;
    goal_x_ = ex + mulshift20(ldx, t);
    goal_y_ = ey + mulshift20(ldy, t);
  }

  // Two lines form a corner against the move when the caller's velocity runs along them in opposite
  // directions (zero counting as forward).
  bool against_a_corner(const clip_line& l, const std::array<int32_t, max_slide_passes>& met, int pass) const {
    const int32_t along = velocity_along(l);
    for (int i = 0; i < pass; ++i)
      if ((velocity_along(lines_[met[i]]) ^ along) < 0) return true;
    return false;
  }
  int32_t velocity_along(const clip_line& l) const { return dotshift6(l.x2 - l.x1, xvel_, l.y2 - l.y1, yvel_); }

  // The first entered sector that holds the end point; else the sector that holds it nearest to z vertically,
  // the highest-numbered on equal distances; -1 when none holds it.
  void settle_sector() {
    for (int32_t i = 0; i < walk_.count; ++i) {
      if (pointinsector(x_, y_, walk_.order[i]) == 1) {
        sector_ = walk_.order[i];
        return;
      }
    }
    int16_t nearest = -1;
    int32_t nearest_gap = std::numeric_limits<int32_t>::max();
    for (int16_t s = static_cast<int16_t>(mapsectorcount - 1); s >= 0; --s) {
      if (pointinsector(x_, y_, s) != 1) continue;
      int32_t c, f;
      planeheightsat(s, x_, y_, &c, &f);
      if (c <= z_ && z_ <= f) {
        sector_ = s;
        return;
      }
      const int32_t gap = z_ < c ? c - z_ : z_ - f;
      if (gap < nearest_gap) {
        nearest_gap = gap;
        nearest = s;
      }
    }
    sector_ = nearest;
  }

  int32_t x_, y_;
  const int32_t z_, xvel_, yvel_, walldist_, ceildist_, floordist_;
  const int32_t wall_mask_, sprite_mask_;
  int32_t goal_x_, goal_y_;
  const int32_t move_x_, move_y_, centre_x_, centre_y_, reach_;
  SectorWalk walk_;
  ClipLines lines_;
  int16_t sector_;
};

// The point of a wall nearest to (x, y).
corner nearest_point_of(const wallsegment& s, int32_t x, int32_t y) {
  const int32_t wdx = s.x2 - s.x1;
  const int32_t wdy = s.y2 - s.y1;
  const int32_t u = (x - s.x1) * wdx + (y - s.y1) * wdy;
  const int32_t length2 = wdx * wdx + wdy * wdy;
  const int32_t t = u <= 0 ? 0 : (u >= length2 ? 1 << 30 : divshift30(u, length2));
  return {s.x1 + mulshift30(wdx, t), s.y1 + mulshift30(wdy, t)};
}

// The bottom and the top of a wall- or floor-aligned sprite that reaches (x, y) within walldist, for the vertical
// range there; false for one that does not count.
bool aligned_sprite_range(const spriterec& spr, int32_t x, int32_t y, int32_t z, int32_t walldist, int32_t* bottom,
                          int32_t* top) {
  switch (sprite_kind(spr)) {
    case sprite_flag::wall_aligned: {
      const auto [a, b] = wallspriteends(spr);
      if (segmenttouchesbox(x, y, a.x, a.y, b.x, b.y, walldist + 1) == 0) return false;
      const sprite_extent e = spriteextent(spr);
      *bottom = e.bottom;
      *top = e.bottom - e.height;
      return true;
    }
    case sprite_flag::floor_aligned: {
      if ((spr.cstat & sprite_flag::one_sided) && (spr.z < z) == !(spr.cstat & sprite_flag::flip_y)) return false;
      std::array<corner, 4> r = floorspritecorners(spr, x, y);
      const int32_t g1 = mulshift14(sine(spr.angle + 256), walldist + 4);
      const int32_t g2 = mulshift14(sine(spr.angle - 256), walldist + 4);
      r[0] = {r[0].x + g1, r[0].y + g2};
      r[1] = {r[1].x - g2, r[1].y + g1};
      r[2] = {r[2].x - g1, r[2].y - g2};
      r[3] = {r[3].x + g2, r[3].y - g1};
      if (!origininside(r)) return false;
      *bottom = spr.z;
      *top = spr.z;
      return true;
    }
    default:
      return false;  // not drawn, not in the way
  }
}

// The vertical range seen from height z, as what is met above and below it narrows it.
struct vertical_range {
  int32_t z, ceil, ceil_code, floor, floor_code;

  // Whether something from top to bottom lowers the ceiling or raises the floor.
  bool narrowed_by(int32_t top, int32_t bottom) const {
    return (bottom < z && bottom > ceil) || (top > z && top < floor);
  }
  void narrow(int32_t top, int32_t bottom, int32_t code) {
    if (bottom < z && bottom > ceil) {
      ceil = bottom;
      ceil_code = code;
    }
    if (top > z && top < floor) {
      floor = top;
      floor_code = code;
    }
  }
};

// One sprite that may narrow the range at (x, y): a face sprite counts only within walldist of the point by
// its clip square, an aligned one by its outline.
[[gnu::noinline]] void narrow_by_sprite(int16_t index, int32_t x, int32_t y, int32_t walldist, vertical_range& range) {
  const spriterec& spr = sprites[index];
  int32_t bottom, top;
  if (sprite_kind(spr) == 0) {
    const int32_t r = walldist + 1 + spr.clipdist * 4;
    if (intabs(spr.x - x) > r || intabs(spr.y - y) > r) return;
    const sprite_extent e = spriteextent(spr);
    bottom = e.bottom;
    top = e.bottom - e.height;
  } else if (!aligned_sprite_range(spr, x, y, range.z, walldist, &bottom, &top)) {
    return;
  }
  range.narrow(top, bottom, hit::sprite + index);
}

// The sprites of the entered sectors. Most face sprites of a crowd stand on one floor and span z, or lie
// beyond the range found so far: their heights, which need no distance, are weighed here, the rest apart.
void narrow_by_sprites(const SectorWalk& walk, int32_t x, int32_t y, int32_t walldist, int32_t sprite_mask,
                       vertical_range& range) {
  ExtentByShape extents;
  for (int32_t i = 0; i < walk.count; ++i) {
    for (SectorSprites list(walk.order[i]); list.current() >= 0; list.next()) {
      const int16_t index = list.current();
      const spriterec& spr = sprites[index];
      if ((spr.cstat & sprite_mask) == 0) continue;
      if (sprite_kind(spr) == 0) {
        const sprite_extent e = extents.of(spr);
        if (!range.narrowed_by(e.bottom - e.height, e.bottom)) continue;
      }
      narrow_by_sprite(index, x, y, walldist, range);
    }
  }
}

}  // namespace

int32_t segmenttouchesbox(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t half) {
  const int32_t r = half;
  if (x1 < x - r && x2 < x - r) return 0;
  if (x1 >= x + r && x2 >= x + r) return 0;
  if (y1 < y - r && y2 < y - r) return 0;
  if (y1 >= y + r && y2 >= y + r) return 0;
  const wallsegment s{x1, y1, x2, y2};
  if (side_of(s, x, y) > 0) {
    // Behind the segment: does the square reach its front? Its corner of the smallest K tells.
    const int32_t cx = y2 - y1 <= 0 ? x + r : x - r;
    const int32_t cy = x2 - x1 <= 0 ? y - r : y + r;
    return side_of(s, cx, cy) <= 0 ? 2 : 0;
  }
  return box_reaches_behind(x, y, r, s) ? 1 : 0;
}

int32_t walltouchesbox(int32_t x, int32_t y, int16_t wall, int32_t half) {
  const wallsegment s = wall_segment(wall);
  return segmenttouchesbox(x, y, s.x1, s.y1, s.x2, s.y2, half);
}

int32_t moveclipped(int32_t* x, int32_t* y, int32_t* z, int16_t* sector, int32_t xvel, int32_t yvel, int32_t walldist,
                    int32_t ceildist, int32_t floordist, int32_t cliptype) {
  if ((xvel | yvel) == 0 || !valid_sector(*sector)) return 0;
  ClippedMove move(*x, *y, *z, *sector, xvel, yvel, walldist, ceildist, floordist, cliptype);
  const int32_t code = move.run();
  *x = move.x();
  *y = move.y();
  *sector = move.sector();
  return code;
}

int32_t pushoutofwalls(int32_t* x, int32_t* y, int32_t* z, int16_t* sector, int32_t walldist, int32_t ceildist,
                       int32_t floordist, int32_t cliptype) {
  const int32_t wall_mask = wall_mask_of(cliptype);
  const int32_t reach = walldist - 4;
  int budget = push_budget;
  for (bool forward = true;; forward = !forward) {
    if (!valid_sector(*sector)) return -1;
    bool pushed = false;
    SectorWalk walk(*sector);
    for (int32_t i = 0; i < walk.count; ++i) {
      const int16_t s = walk.order[i];
      const sectorrec& sec = sectors[s];
      for (int32_t k = 0; k < sec.wallcount; ++k) {
        const int16_t w = static_cast<int16_t>(forward ? sec.firstwall + k : sec.firstwall + sec.wallcount - 1 - k);
        if (walltouchesbox(*x, *y, w, reach) != 1) continue;
        const wallrec& wall = walls[w];
        bool barrier = wall.othersector < 0 || (wall.flags & wall_mask);
        if (!barrier) {
          const corner p = nearest_point_of(wall_segment(w), *x, *y);
          barrier = step_blocks(s, wall.othersector, p.x, p.y, *z, ceildist, floordist);
        }
        if (!barrier) {
          walk.enter(wall.othersector);
          continue;
        }
        // About 8 units a step toward the wall's front.
        const wallsegment seg = wall_segment(w);
        const int32_t a = vectorangle(seg.x2 - seg.x1, seg.y2 - seg.y1);
        const int32_t stepx = sine(a + 1024) >> 11;
        const int32_t stepy = sine(a + 512) >> 11;
        for (int step = 0; step < max_push_steps; ++step) {
          *x += stepx;
          *y += stepy;
          if (walltouchesbox(*x, *y, w, reach) == 0) break;
        }
        if (--budget == 0) return -1;
        findsector(*x, *y, sector);
        pushed = true;
      }
    }
    if (!pushed) return 0;
  }
}

void heightrangeat(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t* ceilz, int32_t* ceilhit, int32_t* florz,
                   int32_t* florhit, int32_t walldist, int32_t cliptype) {
  if (!valid_sector(sector)) {
    *ceilz = std::numeric_limits<int32_t>::min();
    *florz = std::numeric_limits<int32_t>::max();
    *ceilhit = -1;
    *florhit = -1;
    return;
  }
  int32_t ceil, floor;
  planeheightsat(sector, x, y, &ceil, &floor);
  int32_t ceil_code = hit::sector + sector;
  int32_t floor_code = hit::sector + sector;
  const int32_t outer = walldist + 1025;
  const int32_t inner = walldist + 1;
  const int32_t wall_mask = wall_mask_of(cliptype);

  SectorWalk walk(sector);
  for (int32_t i = 0; i < walk.count; ++i) {
    const sectorrec& sec = sectors[walk.order[i]];
    for (int16_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      const wallrec& wall = walls[w];
      if (wall.othersector < 0 || (wall.flags & wall_mask)) continue;
      const wallsegment seg = wall_segment(w);
      if (!bounds_overlap(x, y, outer, seg) || !faces_front(seg, x, y) || !box_reaches_behind(x, y, outer, seg))
        continue;
      const sectorrec& other = sectors[wall.othersector];
      const bool ceiling_clear = (other.ceilflags & plane_flag::sky) || other.ceilheight + range_clearance < z;
      const bool floor_clear = (other.floorflags & plane_flag::sky) || z < other.floorheight - range_clearance;
      if (!ceiling_clear || !floor_clear) continue;
      walk.enter(wall.othersector);
      if (!bounds_overlap(x, y, inner, seg) || !box_reaches_behind(x, y, inner, seg)) continue;
      int32_t c, f;
      planeheightsat(wall.othersector, x, y, &c, &f);
      if (c > ceil) {
        ceil = c;
        ceil_code = hit::sector + wall.othersector;
      }
      if (f < floor) {
        floor = f;
        floor_code = hit::sector + wall.othersector;
      }
    }
  }

  vertical_range range{z, ceil, ceil_code, floor, floor_code};
  narrow_by_sprites(walk, x, y, walldist, sprite_mask_of(cliptype), range);
  *ceilz = range.ceil;
  *ceilhit = range.ceil_code;
  *florz = range.floor;
  *florhit = range.floor_code;
}
