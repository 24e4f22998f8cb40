// Line of sight, hit scans and the search for the nearest tagged object. Each walks from sector to sector
// through the portals, breadth first from its start sector, and changes nothing in the world.
// 32-bit products wrap, as everywhere in the world.
#include "engine/world/rays.h"

#include <array>
#include <limits>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/sector_walk.h"
#include "engine/world/sprite_shape.h"
#include "engine/world/trig.h"

namespace {

constexpr int32_t far_away = 0x1FFFFFFF;

// Candidate hits are ordered by their distance along the two axes from the start; heights play no part.
int32_t axis_distance(int32_t x, int32_t y, int32_t hx, int32_t hy) { return intabs(hx - x) + intabs(hy - y); }

// A hit scan in progress: the ray, its masks, the nearest hit so far and the sectors it has entered.
class HitScan {
 public:
  HitScan(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t vx, int32_t vy, int32_t vz, rayhit* hit,
          int32_t cliptype)
      : x_(x),
        y_(y),
        z_(z),
        vx_(vx),
        vy_(vy),
        vz_(vz),
        wall_mask_(cliptype & 0xFFFF),
        sprite_mask_((cliptype >> 16) & 0xFFFF),
        len2_(vx * vx + vy * vy),
        by_len2_(len2_ > 0 ? len2_ : 1),
        no_wrap_bound_(len2_ > 0 && int64_t{vx} * vx + int64_t{vy} * vy == len2_
                           ? uint64_t{32767 * 32767} * static_cast<uint64_t>(len2_)
                           : 0),
        hit_(*hit),
        walk_(sector) {
    bound_distance();
  }

  void run() {
    for (int32_t i = 0; i < walk_.count; ++i) {
      const int16_t s = walk_.order[i];
      test_plane(s, ceiling_of(s));
      test_plane(s, floor_of(s));
      test_walls(s);
      test_sprites(s);
    }
  }

 private:
  struct plane {
    bool floor;
    int16_t flags;
    int32_t height;
    int16_t slope;
  };
  static plane ceiling_of(int16_t s) {
    const sectorrec& sec = sectors[s];
    return {false, sec.ceilflags, sec.ceilheight, sec.ceilslope};
  }
  static plane floor_of(int16_t s) {
    const sectorrec& sec = sectors[s];
    return {true, sec.floorflags, sec.floorheight, sec.floorslope};
  }

  bool nearer(int32_t hx, int32_t hy) const {
    return axis_distance(x_, y_, hx, hy) < axis_distance(x_, y_, hit_.x, hit_.y);
  }
  bool nearer_or_as_near(int32_t hx, int32_t hy) const {
    return axis_distance(x_, y_, hx, hy) <= axis_distance(x_, y_, hit_.x, hit_.y);
  }
  void record(int16_t sector, int16_t wall, int16_t sprite, int32_t hx, int32_t hy, int32_t hz) {
    hit_ = {sector, wall, sprite, hx, hy, hz};
    bound_distance();
  }

  // A face sprite's hit point lies trunc(v dot / L) from the start, so its distance along the two axes is
  // more than dot (|vx| + |vy|) / L - 2; once that exceeds the nearest hit's distance D, the sprite cannot be
  // as near. Kept as (D + 2) L, against which dot (|vx| + |vy|) is weighed without dividing; only for an exact
  // squared length L, for which that distance is a true sum that does not wrap.
  void bound_distance() {
    if (no_wrap_bound_ == 0) return;
    const int64_t nearest = axis_distance(x_, y_, hit_.x, hit_.y);
    farther_bound_ = (nearest + 2) * len2_;
  }
  bool surely_farther(int32_t dot) const { return int64_t{dot} * axis_sum_ > farther_bound_; }

  // Planes are found only within twice the length of the ray's vector from its start.
  void test_plane(int16_t s, const plane& p) {
    int32_t hx, hy, hz;
    if (p.flags & plane_flag::sloped) {
      if (!meet_sloped_plane(s, p, &hx, &hy, &hz)) return;
    } else if (!meet_flat_plane(p, &hx, &hy, &hz)) {
      return;
    }
    if (pointinsector(hx, hy, s) == 1 && nearer(hx, hy)) record(s, -1, -1, hx, hy, hz);
  }

  bool meet_flat_plane(const plane& p, int32_t* hx, int32_t* hy, int32_t* hz) const {
    if (p.floor ? (vz_ <= 0 || z_ > p.height) : (vz_ >= 0 || z_ < p.height)) return false;
    const int32_t d = p.height - z_;
    if ((intabs(d) >> 1) >= intabs(vz_)) return false;
    const int32_t f = divshift30(d, vz_);
    *hx = x_ + mulshift30(vx_, f);
    *hy = y_ + mulshift30(vy_, f);
    *hz = p.height;
    return true;
  }

  // A first wall of no length gives no slope to follow: that plane is skipped, the rest of the sector not.
  bool meet_sloped_plane(int16_t s, const plane& p, int32_t* hx, int32_t* hy, int32_t* hz) const {
    const planeline line = firstwallline(s);
    if (line.length == 0) return false;
    const int32_t k = divshift15(p.slope, line.length);
    const int32_t kdx = line.dx * k;
    const int32_t kdy = line.dy * k;
    const int32_t den = vz_ * 256 - dotshift15(kdx, vy_, -kdy, vx_);
    if (den == 0) return false;
    const int32_t num = (p.height - z_) * 256 + dotshift15(kdx, y_ - line.y, -kdy, x_ - line.x);
    if ((num ^ den) < 0) return false;
    if ((intabs(num) >> 1) >= intabs(den)) return false;
    const int32_t f = divshift30(num, den);
    *hx = x_ + mulshift30(vx_, f);
    *hy = y_ + mulshift30(vy_, f);
    *hz = z_ + mulshift30(vz_, f);
    return true;
  }

  // A portal hit below the other floor or above the other ceiling is a hit of that wall.
  void test_walls(int16_t s) {
    const sectorrec& sec = sectors[s];
    for (int16_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      const wallsegment e = wall_segment(w);
      if ((e.x1 - x_) * (e.y2 - y_) < (e.x2 - x_) * (e.y1 - y_)) continue;  // start behind the wall
      int32_t ix, iy, iz;
      if (!raysegmentcross(x_, y_, z_, vx_, vy_, vz_, e.x1, e.y1, e.x2, e.y2, &ix, &iy, &iz)) continue;
      if (!nearer(ix, iy)) continue;
      const wallrec& wall = walls[w];
      if (wall.othersector < 0 || (wall.flags & wall_mask_)) {
        record(s, w, -1, ix, iy, iz);
        continue;
      }
      int32_t c, f;
      planeheightsat(wall.othersector, ix, iy, &c, &f);
      if (c < iz && iz < f)
        walk_.enter(wall.othersector);
      else
        record(s, w, -1, ix, iy, iz);
    }
  }

  // Most face sprites of a crowd fail a test that needs only their own record and the nearest hit so far:
  // they lie behind the start or surely farther than that hit, or a level ray passes above or below them.
  // The rest are weighed in full, apart, so that this loop stays short.
  void test_sprites(int16_t s) {
    const bool level = vz_ == 0;
    const int32_t z = z_, vx = vx_, vy = vy_, sprite_mask = sprite_mask_;
    const int32_t start_dot = x_ * vx + y_ * vy;  // (sprite - start) . v is sprite . v - start . v, as products wrap
    const int64_t axis_sum = axis_sum_;
    int64_t farther = farther_bound_;
    ExtentByShape extents;
    for (SectorSprites list(s); list.current() >= 0; list.next()) {
      const int16_t index = list.current();
      const spriterec& spr = sprites[index];
      if ((spr.cstat & sprite_mask) == 0) continue;
      if (sprite_kind(spr) == 0) {
        const int32_t dot = spr.x * vx + spr.y * vy - start_dot;
        if (dot <= 0 || int64_t{dot} * axis_sum > farther) continue;
        if (level && !spans(extents.of(spr), z)) continue;
      }
      test_sprite(s, index);
      farther = farther_bound_;
    }
  }

  [[gnu::noinline]] void test_sprite(int16_t s, int16_t index) {
    const spriterec& spr = sprites[index];
    int32_t ix, iy, iz;
    bool met = false;
    switch (sprite_kind(spr)) {
      case 0:
        met = meet_face_sprite(spr, &ix, &iy, &iz);
        break;
      case sprite_flag::wall_aligned:
        met = meet_wall_sprite(spr, &ix, &iy, &iz);
        break;
      case sprite_flag::floor_aligned:
        met = meet_floor_sprite(spr, &ix, &iy, &iz);
        break;
      default:
        break;  // not drawn, never hit
    }
    if (met) record(s, -1, index, ix, iy, iz);
  }

  // A face sprite is a vertical cylinder of radius width / sqrt(128) about its position, ends included.
  bool meet_face_sprite(const spriterec& spr, int32_t* ix, int32_t* iy, int32_t* iz) {
    const int32_t dot = (spr.x - x_) * vx_ + (spr.y - y_) * vy_;
    if (dot <= 0 || len2_ == 0 || surely_farther(dot)) return false;
    // The tests only decide together; the one that most of these sprites fail, beside the ray, comes first.
    const int32_t perp = (spr.y - y_) * vx_ - (spr.x - x_) * vy_;
    const int32_t width = tilewidth[sprite_tile(spr)] * spr.scalex;
    const int32_t radius2 = (width * width) >> 7;
    if (surely_beside(perp, radius2)) return false;
    const int32_t px = along_ray(vx_, perp);
    const int32_t py = along_ray(vy_, perp);
    if (px * px + py * py > radius2) return false;
    const int32_t hz = z_ + along_ray(vz_, dot);
    if (!spans(spriteextent(spr), hz)) return false;
    const int32_t hx = x_ + along_ray(vx_, dot);
    const int32_t hy = y_ + along_ray(vy_, dot);
    if (!nearer_or_as_near(hx, hy)) return false;
    *ix = hx;
    *iy = hy;
    *iz = hz;
    return true;
  }

  static bool spans(const sprite_extent& e, int32_t hz) { return hz >= e.bottom - e.height && hz <= e.bottom; }

  // `muldiv`(a, b, L) for the ray's squared length L, which is not 0 here.
  int32_t along_ray(int32_t a, int32_t b) const { return len2_ > 0 ? by_len2_.muldiv(a, b) : muldiv(a, b, len2_); }

  // Whether the radius test of a face sprite must fail, found without dividing. With the squared length L
  // exact, the truncated quotients px, py of the test lie less than sqrt 2 from the true foot of the
  // perpendicular, which lies |perp| / sqrt L from the ray. So px^2 + py^2 exceeds r2 once that distance is
  // at least floor(sqrt r2) + 2.5, that is once 4 perp^2 >= (2 floor(sqrt r2) + 5)^2 L; it also does once
  // perp^2 > (2 r2 + 8) L, the nearer bound for very small sprites. While perp^2 <= 32767^2 L neither
  // quotient exceeds 32767, so the test's 32-bit sum of squares does not wrap and is that sum.
  // The least perp^2 past the bound is kept for the last r2 asked, as a crowd is mostly of one tile and size.
  bool surely_beside(int32_t perp, int32_t r2) {
    if (no_wrap_bound_ == 0 || r2 < 0) return false;
    if (r2 != beside_r2_) {
      beside_r2_ = r2;
      beside_bound_ = least_beside(r2);
    }
    const auto p2 = static_cast<uint64_t>(int64_t{perp} * perp);
    return static_cast<bool>(static_cast<int>(p2 >= beside_bound_) & static_cast<int>(p2 <= no_wrap_bound_));
  }
  uint64_t least_beside(int32_t r2) const {
    const auto length2 = static_cast<uint64_t>(len2_);
    const wide side = 2 * wide{floor_sqrt(static_cast<uint32_t>(r2))} + 5;
    const wide by_distance = (side * side * length2 + 3) / 4;
    const wide by_square = wide{static_cast<uint64_t>(2 * int64_t{r2} + 8)} * length2 + 1;
    const wide least = by_distance < by_square ? by_distance : by_square;
    return least > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(least);
  }
  static uint32_t floor_sqrt(uint32_t n) {
    uint32_t root = 0;
    for (uint32_t bit = uint32_t{1} << 30; bit != 0; bit >>= 2) {
      if (n >= root + bit) {
        n -= root + bit;
        root = (root >> 1) + bit;
      } else {
        root >>= 1;
      }
    }
    return root;
  }

  // A wall-aligned sprite is met strictly between its bottom and its top.
  bool meet_wall_sprite(const spriterec& spr, int32_t* ix, int32_t* iy, int32_t* iz) const {
    const auto [a, b] = wallspriteends(spr);
    if ((spr.cstat & sprite_flag::one_sided) && (b.x - x_) * (a.y - y_) > (a.x - x_) * (b.y - y_)) return false;
    int32_t hx, hy, hz;
    if (!raysegmentcross(x_, y_, z_, vx_, vy_, vz_, a.x, a.y, b.x, b.y, &hx, &hy, &hz)) return false;
    if (!nearer_or_as_near(hx, hy)) return false;
    const sprite_extent extent = spriteextent(spr);
    if (hz <= extent.bottom - extent.height || hz >= extent.bottom) return false;
    *ix = hx;
    *iy = hy;
    *iz = hz;
    return true;
  }

  bool meet_floor_sprite(const spriterec& spr, int32_t* ix, int32_t* iy, int32_t* iz) const {
    if (vz_ == 0 || ((spr.z - z_) ^ vz_) < 0) return false;  // level, or the sprite lies behind vertically
    if (spr.cstat & sprite_flag::one_sided) {
      const bool from_below = z_ > spr.z;
      if (from_below != ((spr.cstat & sprite_flag::flip_y) != 0)) return false;
    }
    const int32_t hx = x_ + muldiv(spr.z - z_, vx_, vz_);
    const int32_t hy = y_ + muldiv(spr.z - z_, vy_, vz_);
    if (!nearer_or_as_near(hx, hy)) return false;
    if (!origininside(floorspritecorners(spr, hx, hy))) return false;
    *ix = hx;
    *iy = hy;
    *iz = spr.z;
    return true;
  }

  const int32_t x_, y_, z_, vx_, vy_, vz_;
  const int32_t wall_mask_, sprite_mask_;
  const int32_t len2_;            // the ray vector's squared length, wrapped to 32 bits
  const fixed_divisor by_len2_;   // dividing by it, when it is positive
  const uint64_t no_wrap_bound_;  // 32767^2 times it, 0 when it is not the exact squared length
  int32_t beside_r2_ = -1;        // the squared radius whose beside bound is kept
  uint64_t beside_bound_ = 0;     // the least perp^2 surely beside that radius
  const int64_t axis_sum_ = int64_t{intabs(vx_)} + intabs(vy_);
  // None until there is an exact length; with no length at all no face sprite is met, as if all lay farther.
  int64_t farther_bound_ = len2_ == 0 ? -1 : std::numeric_limits<int64_t>::max();
  __extension__ using wide = unsigned __int128;
  rayhit& hit_;
  SectorWalk walk_;
};

// The search for tagged things along a level segment, which each hit shortens to end at itself.
class TagSearch {
 public:
  TagSearch(int32_t x, int32_t y, int32_t z, int16_t sector, int16_t angle, taghit* found, int32_t range, int32_t mode)
      : x_(x),
        y_(y),
        z_(z),
        c_(cosine(angle)),
        s_(sine(angle)),
        vx_(mulshift14(c_, range)),
        vy_(mulshift14(s_, range)),
        by_lotag_((mode & tag_search::low_tags) != 0),
        by_hitag_((mode & tag_search::high_tags) != 0),
        found_(*found),
        walk_(sector),
        end_x_(x + vx_),
        end_y_(y + vy_),
        end_z_(0) {}

  void run() {
    for (int32_t i = 0; i < walk_.count; ++i) {
      const int16_t s = walk_.order[i];
      const sectorrec& sec = sectors[s];
      for (int16_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) test_wall(w);
      for (int16_t spr = sectorspritehead[s]; spr >= 0; spr = sectorspritenext[spr]) test_sprite(spr);
    }
  }

 private:
  bool tagged(int16_t lotag, int16_t hitag) const { return (by_lotag_ && lotag != 0) || (by_hitag_ && hitag != 0); }

  void shorten_to(int32_t ix, int32_t iy, int32_t iz) {
    found_.distance = dotshift14(ix - x_, c_, iy - y_, s_);
    end_x_ = ix;
    end_y_ = iy;
    end_z_ = iz;
  }

  // A wall that is neither tagged nor a portal is passed over; it does not stop the search.
  void test_wall(int16_t w) {
    const wallrec& wall = walls[w];
    const int16_t other = wall.othersector;
    const bool sector_tagged = other >= 0 && tagged(sectors[other].lotag, sectors[other].hitag);
    const bool wall_tagged = tagged(wall.lotag, wall.hitag);
    if (!sector_tagged && !wall_tagged && other < 0) return;
    const wallsegment e = wall_segment(w);
    if ((e.x2 - x_) * (e.y1 - y_) > (e.x1 - x_) * (e.y2 - y_)) return;  // start behind the wall
    int32_t ix, iy, iz;
    if (!segmentcross(x_, y_, z_, end_x_, end_y_, end_z_, e.x1, e.y1, e.x2, e.y2, &ix, &iy, &iz)) return;
    if (sector_tagged || wall_tagged) {
      if (sector_tagged) found_.sector = other;
      if (wall_tagged) found_.wall = w;
      shorten_to(ix, iy, iz);
    }
    if (other >= 0) walk_.enter(other);
  }

  void test_sprite(int16_t index) {
    const spriterec& spr = sprites[index];
    if (!tagged(spr.lotag, spr.hitag)) return;
    const int32_t dot = (spr.x - x_) * vx_ + (spr.y - y_) * vy_;
    const int32_t len2 = vx_ * vx_ + vy_ * vy_;
    if (dot <= 0 || len2 == 0) return;
    const sprite_extent extent = spriteextent(spr);
    if (z_ < extent.bottom - extent.height || z_ > extent.bottom) return;
    const int32_t perp = (spr.y - y_) * vx_ - (spr.x - x_) * vy_;
    const int32_t px = muldiv(vx_, perp, len2);
    const int32_t py = muldiv(vy_, perp, len2);
    const int32_t width = tilewidth[sprite_tile(spr)] * spr.scalex;
    if (px * px + py * py > (width * width) >> 7) return;
    const int32_t ix = x_ + muldiv(vx_, dot, len2);
    const int32_t iy = y_ + muldiv(vy_, dot, len2);
    if (axis_distance(x_, y_, ix, iy) >= axis_distance(x_, y_, end_x_, end_y_)) return;
    found_.sprite = index;
    shorten_to(ix, iy, z_);
  }

  const int32_t x_, y_, z_, c_, s_, vx_, vy_;
  const bool by_lotag_, by_hitag_;
  taghit& found_;
  SectorWalk walk_;
  int32_t end_x_, end_y_, end_z_;
};

}  // namespace

// The segment includes its first point and excludes its second; the ray has no far end.
int32_t raysegmentcross(int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy, int32_t vz, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, int32_t* ix, int32_t* iy, int32_t* iz) {
  const int32_t den = vx * (y1 - y2) - vy * (x1 - x2);
  if (den == 0) return 0;
  const int32_t t = (x1 - x) * (y1 - y2) - (y1 - y) * (x1 - x2);
  const int32_t u = vx * (y1 - y) - vy * (x1 - x);
  if (den > 0) {
    if (t < 0 || u < 0 || u >= den) return 0;
  } else {
    if (t > 0 || u > 0 || u <= den) return 0;
  }
  const int32_t f = divshift18(t, den);  // wraps for crossings 8192 or more ray lengths away
  *ix = x + mulshift18(vx, f);
  *iy = y + mulshift18(vy, f);
  *iz = z + mulshift18(vz, f);
  return 1;
}

// Sprites never block a line of sight, and the start point is not tested against its own planes.
int32_t lineofsight(int32_t x1, int32_t y1, int32_t z1, int16_t sector1, int32_t x2, int32_t y2, int32_t z2,
                    int16_t sector2) {
  if (!valid_sector(sector1)) return 0;
  if (x1 == x2 && y1 == y2) return sector1 == sector2 ? 1 : 0;
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  const int32_t dz = z2 - z1;
  SectorWalk walk(sector1);
  for (int32_t i = 0; i < walk.count; ++i) {
    const int16_t s = walk.order[i];
    const sectorrec& sec = sectors[s];
    for (int16_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      const wallsegment e = wall_segment(w);
      const int32_t den = dy * (e.x1 - e.x2) - dx * (e.y1 - e.y2);
      if (den <= 0) continue;  // crossed from behind, or parallel
      const int32_t t = dy * (e.x1 - x1) - dx * (e.y1 - y1);
      const int32_t u = (e.y1 - y1) * (e.x1 - e.x2) - (e.x1 - x1) * (e.y1 - e.y2);
      if (static_cast<uint32_t>(t) >= static_cast<uint32_t>(den)) continue;
      if (static_cast<uint32_t>(u) >= static_cast<uint32_t>(den)) continue;
      const wallrec& wall = walls[w];
      if (wall.othersector < 0 || (wall.flags & wall_flag::one_way)) return 0;
      const int32_t f = divshift24(u, den);
      const int32_t ix = x1 + mulshift24(dx, f);
      const int32_t iy = y1 + mulshift24(dy, f);
      const int32_t iz = z1 + mulshift24(dz, f);
      for (const int16_t side : {s, wall.othersector}) {
        int32_t c, fl;
        planeheightsat(side, ix, iy, &c, &fl);
        if (iz <= c || iz >= fl) return 0;
      }
      walk.enter(wall.othersector);
    }
  }
  return walk.contains(sector2) ? 1 : 0;
}

int32_t castray(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t vx, int32_t vy, int32_t vz, rayhit* hit,
                int32_t cliptype) {
  hit->sector = -1;
  hit->wall = -1;
  hit->sprite = -1;
  if (!valid_sector(sector)) return -1;
  hit->x = far_away;
  hit->y = far_away;
  HitScan scan(x, y, z, sector, vx, vy, vz, hit, cliptype);
  scan.run();
  return 0;
}

int32_t nearesttagged(int32_t x, int32_t y, int32_t z, int16_t sector, int16_t angle, taghit* found, int32_t range,
                      int32_t mode) {
  *found = {-1, -1, -1, 0};
  const int32_t kinds = mode & 0xFF;
  if (!valid_sector(sector) || kinds == 0 || kinds > tag_search::both) return 0;
  TagSearch search(x, y, z, sector, angle, found, range, kinds);
  search.run();
  return 0;
}
