// Level-writing shorthands.
#include "starter/data/level_kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "starter/data/fixtures.h"

namespace starter {
namespace {

bool lies_on(Point a, Point b, Point p) {
  const int64_t cross = int64_t{b.x - a.x} * (p.y - a.y) - int64_t{b.y - a.y} * (p.x - a.x);
  return cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether one of the room's loops has an edge along the whole of the segment from a to b.
bool has_edge_along(const Room& room, Point a, Point b) {
  const auto in_loop = [&](const std::vector<Point>& loop) {
    for (size_t i = 0; i < loop.size(); ++i) {
      const Point p = loop[i], q = loop[(i + 1) % loop.size()];
      if (lies_on(p, q, a) && lies_on(p, q, b)) return true;
    }
    return false;
  };
  if (in_loop(room.outline)) return true;
  return std::any_of(room.holes.begin(), room.holes.end(), in_loop);
}

// The wall of a room over a closed door, from the room's ceiling down to the door's floor, shows one whole
// shutter: the shortest picture that at a whole vertical repeat covers it (a picture row is 2048 / repeat
// high). Its foot is tied to the door's lower edge and goes up with it.
wallrec door_face(int32_t height, int8_t shading) {
  const DoorFace* face = &door_faces[0];
  while (face != std::end(door_faces) - 1 && face->height * 2048 < 12 * height) ++face;
  wallrec style = wall_style(face->tile, shading);
  style.repeaty = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{face->height} * 2048 / height, 1, 255));
  // A step below the door keeps the door's own threshold.
  style.flags = wall_flag::lower_from_other;
  return style;
}

}  // namespace

void face_doors(MapPlan& plan) {
  for (size_t d = 0; d < plan.rooms.size(); ++d) {
    const Room& door = plan.rooms[d];
    if (door.sector.lotag != sector_kind::ceiling_door && door.sector.lotag != sector_kind::prong_door) continue;
    for (size_t i = 0; i < door.outline.size(); ++i) {
      const Point a = door.outline[i], b = door.outline[(i + 1) % door.outline.size()];
      for (size_t r = 0; r < plan.rooms.size(); ++r) {
        Room& side = plan.rooms[r];
        if (r == d || !has_edge_along(side, a, b)) continue;
        const int32_t height = door.sector.floorheight - side.sector.ceilheight;
        side.paints.push_back({a, b, door_face(height, side.wall.shading)});
      }
    }
  }
}

void add_start_spots(MapPlan& plan, Point first, Point step, int16_t angle) {
  for (int16_t game_type = 0; game_type < 2; ++game_type)
    for (int32_t i = 0; i < 15; ++i) {
      // The cooperative row lies beside the deathmatch row, one step across.
      const Point at{first.x + step.x * i - step.y * game_type, first.y + step.y * i + step.x * game_type};
      Thing spot = thing(tile::player, at.x, at.y, angle);
      spot.sprite.lotag = game_type;  // 0 for deathmatch, 1 for cooperative games
      spot.sprite.scalex = spot.sprite.scaley = 42;
      spot.sprite.cstat = sprite_flag::invisible;
      plan.things.push_back(spot);
    }
}

std::vector<uint8_t> built_map_file(const char* name, const MapPlan& plan) {
  const BuildResult result = build_map(plan);
  if (!result.map) {
    std::fprintf(stderr, "The map %s cannot be built: %s\n", name, result.error.c_str());
    std::exit(1);
  }
  return map_file_bytes(*result.map);
}

}  // namespace starter
