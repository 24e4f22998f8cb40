// Rooms and things into sectors, walls and sprites, with every check a map loader would rather not make.
#include "starter/builders/map_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "base/bytes.h"

namespace starter {
namespace {

// Coordinates stay within this so that no product of two of them wraps in the engine.
constexpr int32_t coordinate_limit = 1 << 17;

// The shoelace sum, left undivided so that it stays a whole number. The rectangle (0, 0), (4, 0),
// (4, 2), (0, 2) gives 0 + 8 + 8 + 0 = 16, twice its area of 8; the same points in reverse give
// -16.
int64_t twice_area(const std::vector<Point>& loop) {
  int64_t sum = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Point& a = loop[i];
    const Point& b = loop[(i + 1) % loop.size()];
    sum += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
  }
  return sum;
}

// Clockwise on a map whose y grows downwards is a positive area. The first point stays first, so that the
// plan decides which wall is a room's first.
std::vector<Point> turned(std::vector<Point> loop, bool clockwise) {
  // Reversing all but the first point turns A B C D into A D C B. The loop must not be empty,
  // which `check_loop` has made sure of by then.
  if ((twice_area(loop) > 0) != clockwise) std::reverse(loop.begin() + 1, loop.end());
  return loop;
}

// The sign tells on which side of the line from `o` to `a` the point `b` lies; 0 means that the
// three are on one line. The products are taken in 64 bits, as those of two coordinate differences
// can exceed 32.
int64_t cross(Point o, Point a, Point b) { return int64_t{a.x - o.x} * (b.y - o.y) - int64_t{a.y - o.y} * (b.x - o.x); }

// The cross product puts `p` on the endless line and the comparisons keep it between the ends. The
// ends themselves count as on the segment.
bool on_segment(Point a, Point b, Point p) {
  return cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Proper crossings and touches other than at shared end points.
bool segments_meet(Point a, Point b, Point c, Point d) {
  // Each pair holds the sides on which one segment's ends lie relative to the other's line. The
  // test below wants strictly opposite sides both times, so an end exactly on a line is left to
  // `touches`.
  const int64_t d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto touches = [](Point s, Point t, Point p) { return on_segment(s, t, p) && p != s && p != t; };
  return touches(c, d, a) || touches(c, d, b) || touches(a, b, c) || touches(a, b, d);
}

std::string where(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

std::string room_name(size_t room) { return "room " + std::to_string(room); }

// The whole part of the root: 24 gives 4. A double cannot hold every 64-bit value exactly, so the
// two loops move the estimate to the exact result.
int32_t isqrt(int64_t value) {
  auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return static_cast<int32_t>(root);
}

// The state of one `build_map` call: the plan, which is only read, the map as far as it is built,
// and the first error. The steps rely on what earlier ones left in `map`, so their order matters.
struct Builder {
  const MapPlan& plan;
  BuiltMap map;
  std::string error;

  // Keeps the first message, which is the cause, and returns false so that a step can report and
  // stop in one statement.
  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  bool check_loop(size_t room, const std::vector<Point>& loop) {
    if (loop.size() < 3) return fail(room_name(room) + " has a loop of fewer than three points");
    for (const Point& p : loop) {
      if (std::abs(p.x) > coordinate_limit || std::abs(p.y) > coordinate_limit)
        return fail(room_name(room) + " has a point out of range at " + where(p));
    }
    // Compares neighbours only, the last point with the first included; equal ones would make a
    // wall without length. A point may come back later in the loop.
    for (size_t i = 0; i < loop.size(); ++i) {
      if (loop[i] == loop[(i + 1) % loop.size()]) return fail(room_name(room) + " repeats the point " + where(loop[i]));
    }
    // Without an area there is no direction either, and `turned` could not tell which way the loop
    // runs.
    if (twice_area(loop) == 0) return fail(room_name(room) + " has a loop without area");
    return true;
  }

  // Appends the loop as a closed ring of walls. `nextpoint` counts from the start of the map's
  // wall list, not of the loop. The style supplies everything except position and links, and the
  // walls stay solid until `join_portals`.
  void add_loop(const std::vector<Point>& loop, const wallrec& style) {
    const auto first = static_cast<int16_t>(map.walls.size());
    for (size_t i = 0; i < loop.size(); ++i) {
      wallrec wall = style;
      wall.x = loop[i].x;
      wall.y = loop[i].y;
      wall.nextpoint = static_cast<int16_t>(i + 1 < loop.size() ? first + i + 1 : first);
      wall.otherwall = -1;
      wall.othersector = -1;
      map.walls.push_back(wall);
    }
  }

  // Inserts into a loop every corner of another room that lies inside one of its edges.
  std::vector<Point> with_touching_corners(const std::vector<Point>& loop, size_t self) const {
    std::vector<Point> out;
    for (size_t i = 0; i < loop.size(); ++i) {
      const Point a = loop[i], b = loop[(i + 1) % loop.size()];
      out.push_back(a);
      std::vector<Point> inside;
      for (size_t r = 0; r < plan.rooms.size(); ++r) {
        if (r == self) continue;
        // Several rooms may have a corner at the same place, so a point is taken once. A second
        // copy, or one equal to an end of the edge, would become a repeated point that
        // `check_loop` refuses.
        auto consider = [&](const std::vector<Point>& other) {
          for (const Point& p : other)
            if (on_segment(a, b, p) && p != a && p != b && std::find(inside.begin(), inside.end(), p) == inside.end())
              inside.push_back(p);
        };
        consider(plan.rooms[r].outline);
        for (const auto& hole : plan.rooms[r].holes) consider(hole);
      }
      // Grows with the distance from `a` in the edge's direction. The corners arrive in room
      // order: on an edge from (0, 0) to (100, 0), finds at x = 70 and x = 30 must go in as 30,
      // 70, or the outline would double back on itself.
      const auto along = [&](Point p) { return int64_t{p.x - a.x} * (b.x - a.x) + int64_t{p.y - a.y} * (b.y - a.y); };
      std::sort(inside.begin(), inside.end(), [&](Point p, Point q) { return along(p) < along(q); });
      out.insert(out.end(), inside.begin(), inside.end());
    }
    return out;
  }

  // Makes one sector for each room in plan order, so that a room's index in the plan is also its
  // sector number. `paint_walls`, `room_for` and the error messages depend on this.
  bool add_rooms() {
    for (size_t r = 0; r < plan.rooms.size(); ++r) {
      // A copy, since the splitting changes the loops while other rooms still compare themselves
      // with the plan's.
      Room room = plan.rooms[r];
      if (plan.split_touching_edges) {
        room.outline = with_touching_corners(room.outline, r);
        for (auto& hole : room.holes) hole = with_touching_corners(hole, r);
      }
      if (!check_loop(r, room.outline)) return false;
      for (const auto& hole : room.holes)
        if (!check_loop(r, hole)) return false;
      sectorrec sector = room.sector;
      sector.firstwall = static_cast<int16_t>(map.walls.size());
      // The outline goes first, so the sector's first wall belongs to it. Holes run the other way
      // round, which keeps the room on the same side of all its walls and lets a room that fills a
      // hole meet it with opposite walls.
      add_loop(turned(room.outline, true), room.wall);
      for (const auto& hole : room.holes) add_loop(turned(hole, false), room.wall);
      sector.wallcount = static_cast<int16_t>(map.walls.size() - sector.firstwall);
      map.sectors.push_back(sector);
      if (map.walls.size() > max_walls) return fail("the map has more than 8192 walls");
    }
    if (map.sectors.empty()) return fail("the map has no rooms");
    if (map.sectors.size() > max_sectors) return fail("the map has more than 1024 rooms");
    return true;
  }

  // A wall stores only its start; its end is the start of the wall that `nextpoint` names.
  Point end_of(int32_t wall) const {
    const wallrec& next = map.walls[map.walls[wall].nextpoint];
    return {next.x, next.y};
  }
  Point start_of(int32_t wall) const { return {map.walls[wall].x, map.walls[wall].y}; }

  // Works because each sector's walls, holes included, form one unbroken range.
  int32_t sector_of_wall(int32_t wall) const {
    for (size_t s = 0; s < map.sectors.size(); ++s) {
      if (wall >= map.sectors[s].firstwall && wall < map.sectors[s].firstwall + map.sectors[s].wallcount)
        return static_cast<int32_t>(s);
    }
    return -1;
  }

  // Compares the walls within one room, outline against holes too. Walls of different rooms are
  // not compared here, as rooms may lie above one another.
  bool check_crossings() {
    for (size_t s = 0; s < map.sectors.size(); ++s) {
      const int32_t first = map.sectors[s].firstwall, end = first + map.sectors[s].wallcount;
      for (int32_t i = first; i < end; ++i) {
        for (int32_t j = i + 1; j < end; ++j) {
          if (segments_meet(start_of(i), end_of(i), start_of(j), end_of(j)))
            return fail(room_name(s) + " has walls that cross near " + where(start_of(i)));
        }
      }
    }
    return true;
  }

  // Two walls of different rooms that run between the same two points in opposite directions are one portal.
  // Facing walls that lie on one line and overlap any other way would leave a gap the renderer cannot
  // close; walls that overlap running the same way belong to rooms stacked above one another.
  bool join_portals() {
    // Keyed by start and end in that order, so the two directions along a line are different keys.
    std::map<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>, std::vector<int32_t>> by_ends;
    for (int32_t w = 0; w < static_cast<int32_t>(map.walls.size()); ++w) {
      const Point a = start_of(w), b = end_of(w);
      by_ends[{{a.x, a.y}, {b.x, b.y}}].push_back(w);
    }
    // Has to come before the linking, which takes the first wall of a list as the only one.
    for (const auto& [ends, list] : by_ends) {
      if (list.size() > 1)
        return fail("two walls run from " + where({ends.first.first, ends.first.second}) + " to " +
                    where({ends.second.first, ends.second.second}) + " in the same direction");
    }
    for (int32_t w = 0; w < static_cast<int32_t>(map.walls.size()); ++w) {
      const Point a = start_of(w), b = end_of(w);
      // Looks up the same ends swapped. A wall from (1024, 0) to (1024, 1024) finds the one from
      // (1024, 1024) to (1024, 0). The loop reaches both walls, and each sets its own side of the
      // link.
      const auto other = by_ends.find({{b.x, b.y}, {a.x, a.y}});
      if (other == by_ends.end()) continue;
      const int32_t o = other->second.front();
      const int32_t here = sector_of_wall(w), there = sector_of_wall(o);
      // Two walls of one room that run there and back between the same points share both ends, so
      // `segments_meet` lets them through and they are caught here.
      if (here == there) return fail(room_name(here) + " meets itself at " + where(a));
      map.walls[w].otherwall = static_cast<int16_t>(o);
      map.walls[w].othersector = static_cast<int16_t>(there);
    }
    return check_partial_overlaps();
  }

  // Runs after the linking, because it passes over pairs that are already portals.
  bool check_partial_overlaps() {
    const auto count = static_cast<int32_t>(map.walls.size());
    for (int32_t i = 0; i < count; ++i) {
      const Point a = start_of(i), b = end_of(i);
      for (int32_t j = i + 1; j < count; ++j) {
        if (map.walls[i].otherwall == j) continue;
        const Point c = start_of(j), d = end_of(j);
        if (cross(a, b, c) != 0 || cross(a, b, d) != 0) continue;
        // A negative dot product means that the two walls, already known to lie on one line, run
        // in opposite directions.
        const bool facing = int64_t{b.x - a.x} * (d.x - c.x) + int64_t{b.y - a.y} * (d.y - c.y) < 0;
        if (!facing) continue;
        const bool along_x = a.x != b.x;
        const auto lo = [&](Point p, Point q) { return along_x ? std::min(p.x, q.x) : std::min(p.y, q.y); };
        const auto hi = [&](Point p, Point q) { return along_x ? std::max(p.x, q.x) : std::max(p.y, q.y); };
        // Compares the stretches along x, or along y for a wall with constant x. A wall from x = 0
        // to 100 and one from 150 to 60 share 60 to 100 and fail; one from 200 to 100 only touches
        // at 100 and passes.
        if (std::max(lo(a, b), lo(c, d)) < std::min(hi(a, b), hi(c, d)))
          return fail("walls overlap without sharing both ends near " + where(a) + " - " + where(b));
      }
    }
    return true;
  }

  // Rooms whose horizontal outline holds the point, and whose floor and ceiling enclose z if one is given.
  std::vector<int32_t> rooms_at(int32_t x, int32_t y, const int32_t* z) const {
    std::vector<int32_t> found;
    for (int32_t s = 0; s < static_cast<int32_t>(map.sectors.size()); ++s) {
      if (!point_in_sector(map, s, x, y)) continue;
      // Heights grow downwards: a z less than the ceiling's is above the room, one greater than
      // the floor's is below it. Both limits belong to the room.
      if (z && (*z < ceiling_height_at(map, s, x, y) || *z > floor_height_at(map, s, x, y))) continue;
      found.push_back(s);
    }
    return found;
  }

  // A chosen room only has to hold the point; its heights are not compared with `z`. With a
  // negative `chosen` the room is searched for. An empty result means that the error is already
  // recorded.
  std::optional<int32_t> room_for(Point p, int32_t chosen, const int32_t* z, const std::string& what) {
    if (chosen >= 0) {
      if (chosen >= static_cast<int32_t>(map.sectors.size()) || !point_in_sector(map, chosen, p.x, p.y)) {
        fail(what + " at " + where(p) + " is not inside " + room_name(chosen));
        return std::nullopt;
      }
      return chosen;
    }
    std::vector<int32_t> found = rooms_at(p.x, p.y, nullptr);
    // The height only decides between rooms that share the point, so a thing outside the height
    // range of the only room there is still accepted.
    if (found.size() > 1 && z) found = rooms_at(p.x, p.y, z);
    if (found.empty()) fail(what + " at " + where(p) + " lies in no room");
    if (found.size() > 1) fail(what + " at " + where(p) + " lies in several rooms: name one");
    if (found.size() != 1) return std::nullopt;
    return found.front();
  }

  // Gives each wall whose `repeatx` is 0 one repeat for every 64 units of length, within 1 to 255.
  // A length of 1024 gives 16, one of 40 gives 1 rather than 0, and one of 20000 gives 255 rather
  // than 312.
  void fit_repeats() {
    for (wallrec& wall : map.walls) {
      if (wall.repeatx != 0) continue;
      const wallrec& next = map.walls[wall.nextpoint];
      const int64_t dx = next.x - wall.x, dy = next.y - wall.y;
      wall.repeatx = static_cast<uint8_t>(std::clamp<int64_t>(isqrt(dx * dx + dy * dy) / 64, 1, 255));
    }
  }

  bool place_things() {
    if (plan.things.size() > max_sprites) return fail("the map has more than 4096 things");
    for (size_t i = 0; i < plan.things.size(); ++i) {
      const Thing& thing = plan.things[i];
      spriterec sprite = thing.sprite;
      const Point p{sprite.x, sprite.y};
      if (sprite.status < 0 || sprite.status >= free_list)
        return fail("thing " + std::to_string(i) + " has no status list");
      // A thing on the floor gets its z only after its room is known, so no height is passed.
      // Where rooms are stacked, such a thing has to name its room.
      const auto room = room_for(p, thing.room, thing.on_floor ? nullptr : &sprite.z, "thing " + std::to_string(i));
      if (!room) return false;
      sprite.sector = static_cast<int16_t>(*room);
      if (thing.on_floor) sprite.z = floor_height_at(map, *room, p.x, p.y);
      map.sprites.push_back(sprite);
    }
    // Groups the sprites by status list and keeps the plan's order within each, so a sprite's
    // number can differ from its thing's index.
    std::stable_sort(map.sprites.begin(), map.sprites.end(),
                     [](const spriterec& a, const spriterec& b) { return a.status < b.status; });
    return true;
  }

  bool place_start() {
    const auto room = room_for(plan.start, plan.start_room, nullptr, "the start");
    if (!room) return false;
    map.x = plan.start.x;
    map.y = plan.start.y;
    // On the floor, `start_z` is a height above it and is subtracted, as z grows downwards;
    // otherwise it is the z itself.
    map.z = plan.start_on_floor ? floor_height_at(map, *room, plan.start.x, plan.start.y) - plan.start_z : plan.start_z;
    // Wraps the angle into 0 to 2047: -512 becomes 1536.
    map.angle = static_cast<int16_t>(plan.start_angle & 2047);
    map.sector = static_cast<int16_t>(*room);
    return true;
  }

  bool paint_walls() {
    for (size_t r = 0; r < plan.rooms.size(); ++r) {
      const sectorrec& sector = map.sectors[r];
      for (const WallPaint& paint : plan.rooms[r].paints) {
        bool found = false;
        for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
          const Point a = start_of(w), b = end_of(w);
          // Both ends must lie on the painted line, in either direction. One paint therefore
          // covers all the pieces of an edge that was split at its neighbours' corners.
          if (!on_segment(paint.a, paint.b, a) || !on_segment(paint.a, paint.b, b)) continue;
          // The style replaces the whole record, so position and links are saved and put back;
          // without that the ring and the portals would be lost.
          const wallrec place = map.walls[w];
          map.walls[w] = paint.style;
          map.walls[w].x = place.x;
          map.walls[w].y = place.y;
          map.walls[w].nextpoint = place.nextpoint;
          map.walls[w].otherwall = place.otherwall;
          map.walls[w].othersector = place.othersector;
          found = true;
        }
        if (!found)
          return fail(room_name(r) + " has no wall from " + where(paint.a) + " to " + where(paint.b) + " to paint");
      }
    }
    return true;
  }
};

// A sloped plane turns about the line of the sector's first wall, where it has the plain `height`.
// For a wall from (0, 0) to (1024, 0), slope 256 and the point (512, 256), `dot` is 1024 * 256 / 8
// = 32768, and 256 * 32768 / (1024 * 32) adds 256.
int32_t plane_height_at(const BuiltMap& map, int32_t s, int32_t x, int32_t y, int32_t height, bool sloped,
                        int16_t slope) {
  if (!sloped) return height;
  const wallrec& first = map.walls[map.sectors[s].firstwall];
  const wallrec& next = map.walls[first.nextpoint];
  const int64_t dx = next.x - first.x, dy = next.y - first.y;
  const int64_t length = isqrt(dx * dx + dy * dy);
  if (length == 0) return height;
  // The slope is in 1/256 of a height unit per unit of distance from the first wall's line.
  const int64_t dot = (dx * (y - first.y) - dy * (x - first.x)) >> 3;
  return height + static_cast<int32_t>(slope * dot / (length * 32));
}

// The order and width of the fields are the file's layout, 40 bytes a sector; moving or resizing
// one shifts everything after it.
void write_sector(ByteWriter& out, const sectorrec& s) {
  out.s16(s.firstwall), out.s16(s.wallcount), out.s32(s.ceilheight), out.s32(s.floorheight);
  out.s16(s.ceilflags), out.s16(s.floorflags), out.s16(s.ceiltile), out.s16(s.ceilslope);
  out.s8(s.ceilshading), out.u8(s.ceilpalette), out.u8(s.ceilpanx), out.u8(s.ceilpany);
  out.s16(s.floortile), out.s16(s.floorslope);
  out.s8(s.floorshading), out.u8(s.floorpalette), out.u8(s.floorpanx), out.u8(s.floorpany);
  out.u8(s.visfactor), out.u8(s.spare), out.s16(s.lotag), out.s16(s.hitag), out.s16(s.aux);
}

void write_wall(ByteWriter& out, const wallrec& w) {
  out.s32(w.x), out.s32(w.y), out.s16(w.nextpoint), out.s16(w.otherwall), out.s16(w.othersector);
  out.s16(w.flags), out.s16(w.tile), out.s16(w.masktile), out.s8(w.shading), out.u8(w.palette);
  out.u8(w.repeatx), out.u8(w.repeaty), out.u8(w.panx), out.u8(w.pany);
  out.s16(w.lotag), out.s16(w.hitag), out.s16(w.aux);
}

void write_sprite(ByteWriter& out, const spriterec& s) {
  out.s32(s.x), out.s32(s.y), out.s32(s.z), out.s16(s.cstat), out.s16(s.tile);
  out.s8(s.shading), out.u8(s.spritepal), out.u8(s.clipdist), out.u8(s.spare), out.u8(s.scalex), out.u8(s.scaley);
  out.s8(s.offx), out.s8(s.offy), out.s16(s.sector), out.s16(s.status), out.s16(s.angle), out.s16(s.parent);
  out.s16(s.velx), out.s16(s.vely), out.s16(s.velz), out.s16(s.lotag), out.s16(s.hitag), out.s16(s.aux);
}

}  // namespace

// Both states have the same 14 points in the same order, so a wall keeps its place in the loop as
// the door moves. Closed, the two tips meet at the centre; open, each is drawn back by `depth`,
// and 2 * cy - tip mirrors the upper one. The open outline has neighbouring points that coincide,
// which `check_loop` does not accept in a room.
std::vector<Point> sliding_door_outline(int32_t x, int32_t y, bool open, const SlidingDoor& door) {
  const int32_t cx = x + door.length / 2, cy = y + door.width / 2;
  const int32_t x0 = cx - door.panel / 2, x1 = cx + door.panel / 2;
  const int32_t top = y, bottom = y + door.width, x_end = x + door.length;
  const int32_t pocket = open ? 0 : door.depth, tip = open ? cy - door.depth : cy;
  return {{x, top},           {x0, top},
          {x0, top + pocket}, {cx, tip},
          {x1, top + pocket}, {x1, top},
          {x_end, top},       {x_end, bottom},
          {x1, bottom},       {x1, bottom - pocket},
          {cx, 2 * cy - tip}, {x0, bottom - pocket},
          {x0, bottom},       {x, bottom}};
}

// Sets no `repeatx`; where that is 0, `fit_repeats` works it out from the wall's length.
wallrec wall_style(int16_t tile, int8_t shading) {
  wallrec style{};
  style.tile = tile;
  style.shading = shading;
  style.repeaty = 8;
  style.aux = -1;
  return style;
}

Room room(std::vector<Point> outline, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t ceiling_tile,
          int16_t wall_tile, int8_t shading) {
  Room r;
  r.outline = std::move(outline);
  r.sector.floorheight = floor;
  r.sector.ceilheight = ceiling;
  r.sector.floortile = floor_tile;
  r.sector.ceiltile = ceiling_tile;
  r.sector.floorshading = shading;
  r.sector.ceilshading = shading;
  r.sector.aux = -1;
  r.wall = wall_style(wall_tile, shading);
  return r;
}

// Changes the room it is given and returns the same one, so the call can stand inside a larger
// expression.
Room& sky(Room& r, int16_t sky_tile) {
  r.sector.ceilflags |= plane_flag::sky;
  r.sector.ceiltile = sky_tile;
  return r;
}

Thing thing(int16_t tile, int32_t x, int32_t y, int16_t angle, int16_t status) {
  Thing t;
  t.sprite.x = x;
  t.sprite.y = y;
  t.sprite.tile = tile;
  t.sprite.angle = angle;
  t.sprite.status = status;
  t.sprite.scalex = 64;
  t.sprite.scaley = 64;
  t.sprite.clipdist = 32;
  t.sprite.parent = -1;
  t.sprite.aux = -1;
  return t;
}

// With x0 < x1 and y0 < y1 the points run clockwise from the top left, so the first wall is the
// top edge, the line from which slopes are measured.
std::vector<Point> rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The && chain ends at the first step that fails. Painting follows the joining, whose links it
// keeps, and comes before `fit_repeats`, so that painted walls get a repeat as well. `fit_repeats`
// cannot fail, hence the comma and true. Things and the start come last, as they look for finished
// rooms.
BuildResult build_map(const MapPlan& plan) {
  Builder builder{plan, {}, {}};
  const bool built = builder.add_rooms() && builder.check_crossings() && builder.join_portals() &&
                     builder.paint_walls() && (builder.fit_repeats(), true) && builder.place_things() &&
                     builder.place_start();
  if (!built) return {std::nullopt, builder.error};
  return {std::move(builder.map), {}};
}

// Each list follows its own 16-bit count; the limits that `build_map` checks keep these counts in
// range.
std::vector<uint8_t> map_file_bytes(const BuiltMap& map) {
  ByteWriter out;
  out.s32(7), out.s32(map.x), out.s32(map.y), out.s32(map.z), out.s16(map.angle), out.s16(map.sector);
  out.s16(static_cast<int16_t>(map.sectors.size()));
  for (const sectorrec& s : map.sectors) write_sector(out, s);
  out.s16(static_cast<int16_t>(map.walls.size()));
  for (const wallrec& w : map.walls) write_wall(out, w);
  out.s16(static_cast<int16_t>(map.sprites.size()));
  for (const spriterec& s : map.sprites) write_sprite(out, s);
  return std::move(out.data());
}

// The slope counts only while the `sloped` flag is set. The sector number is not checked here.
int32_t floor_height_at(const BuiltMap& map, int32_t sector, int32_t x, int32_t y) {
  const sectorrec& s = map.sectors[sector];
  return plane_height_at(map, sector, x, y, s.floorheight, s.floorflags & plane_flag::sloped, s.floorslope);
}

int32_t ceiling_height_at(const BuiltMap& map, int32_t sector, int32_t x, int32_t y) {
  const sectorrec& s = map.sectors[sector];
  return plane_height_at(map, sector, x, y, s.ceilheight, s.ceilflags & plane_flag::sloped, s.ceilslope);
}

// Counts the walls to the right of the point: an odd number means inside. Hole walls are in the
// same range, so a point within a hole meets an even number and is outside.
bool point_in_sector(const BuiltMap& map, int32_t sector, int32_t x, int32_t y) {
  const sectorrec& s = map.sectors[sector];
  bool inside = false;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    const wallrec& a = map.walls[w];
    const wallrec& b = map.walls[a.nextpoint];
    // Treats an end at exactly y as not below the point, so a corner shared by two walls is not
    // counted twice and level walls drop out.
    if ((a.y > y) == (b.y > y)) continue;
    const int64_t crossing = int64_t{b.x - a.x} * (y - a.y) - int64_t{x - a.x} * (b.y - a.y);
    // In the clockwise square from 0 to 100, the point (50, 50) gives 5000 for both upright walls.
    // Only the right one has b.y > a.y, so `inside` flips once. A point exactly on an edge can
    // count as outside.
    if ((crossing > 0) == (b.y > a.y)) inside = !inside;
  }
  return inside;
}

}  // namespace starter
