// Maps described as rooms and things. The builder orders each room's loops, joins the walls that two rooms
// share into portals, finds every thing's sector and writes the map file; a map that cannot be built is
// refused with a message that names the fault. The starter levels and the tests' small maps both use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/records.h"

namespace starter {

struct Point {
  int32_t x;
  int32_t y;
  bool operator==(const Point&) const = default;
};

// Gives walls of a room their own look: every wall that lies on the segment from a to b.
struct WallPaint {
  Point a;
  Point b;
  wallrec style;
};

// One sector. The outline and the holes may be given in either turning sense; the builder turns the
// outline clockwise (on a map whose y grows downwards) and the holes the other way, keeping each loop's
// first point first. `sector` holds the
// heights, tiles, flags and tags; its wall fields are filled in by the builder. Every wall takes `wall` as
// its style unless a paint names it; the builder sets the points and the links, and a `repeatx` of 0 in a
// style becomes one texture pixel per 8 units of the wall's length.
struct Room {
  std::vector<Point> outline;
  std::vector<std::vector<Point>> holes;
  sectorrec sector{};
  wallrec wall{};
  std::vector<WallPaint> paints;
};

// One sprite. `room` picks the sector where rooms overlap (-1: the one room that holds the point, or among
// several the one whose floor and ceiling enclose a given z). With `on_floor` the builder sets z to the
// floor height under the point (slopes included).
struct Thing {
  spriterec sprite{};
  int32_t room = -1;
  bool on_floor = true;
};

struct MapPlan {
  std::vector<Room> rooms;
  // Rooms that touch along part of an edge get a corner where the other room's corner lies, so that the
  // walls on either side match and join (rooms drawn as plain rectangles side by side).
  bool split_touching_edges = false;
  std::vector<Thing> things;
  Point start{};
  int32_t start_z = 0;  // eye height above the start room's floor when `start_on_floor`
  bool start_on_floor = true;
  int16_t start_angle = 0;
  int32_t start_room = -1;
};

struct BuiltMap {
  std::vector<sectorrec> sectors;
  std::vector<wallrec> walls;
  std::vector<spriterec> sprites;  // in status order, as the file holds them
  int32_t x = 0, y = 0, z = 0;
  int16_t angle = 0;
  int16_t sector = 0;
};

struct BuildResult {
  std::optional<BuiltMap> map;
  std::string error;  // what is wrong with the plan, when `map` is empty
};

BuildResult build_map(const MapPlan& plan);

// The version 7 map file of a built map, every field little-endian.
std::vector<uint8_t> map_file_bytes(const BuiltMap& map);

// Shapes and shorthands for plans.
std::vector<Point> rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A door of sliding walls across a passage from (x, y), `length` long in x and `width` across in y: a pointed
// panel hangs from each side wall, the two tips meeting on the passage's middle line when closed; open, each
// has slid back into its side by the panel's depth. The outline runs from (x, y) clockwise.
struct SlidingDoor {
  int32_t length = 128;
  int32_t width = 512;
  int32_t panel = 32;  // each panel's thickness
  int32_t depth = 240;
};
std::vector<Point> sliding_door_outline(int32_t x, int32_t y, bool open, const SlidingDoor& door = {});
// A wall style of one tile, 8 texture rows high, with no extra.
wallrec wall_style(int16_t tile, int8_t shading = 0);
// A room whose floor, ceiling and walls share one shading.
Room room(std::vector<Point> outline, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t ceiling_tile,
          int16_t wall_tile, int8_t shading = 0);
Room& sky(Room& room, int16_t sky_tile);
// A sprite at full size, owned by nothing.
Thing thing(int16_t tile, int32_t x, int32_t y, int16_t angle = 0, int16_t status = 0);

// Floor and ceiling heights of a built sector at a point, by the plane model of sloped sectors.
int32_t floor_height_at(const BuiltMap& map, int32_t sector, int32_t x, int32_t y);
int32_t ceiling_height_at(const BuiltMap& map, int32_t sector, int32_t x, int32_t y);
// Crossing parity of the sector's loops along the horizontal line through the point.
bool point_in_sector(const BuiltMap& map, int32_t sector, int32_t x, int32_t y);

}  // namespace starter
