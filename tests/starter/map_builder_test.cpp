// The map builder: loops, portals, sectors of things, the file it writes and the maps it refuses.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "game/content/tiles.h"
#include "starter/builders/map_builder.h"

namespace {

using starter::build_map;
using starter::MapPlan;
using starter::Point;
using starter::rectangle;
using starter::Room;
using starter::Thing;

// Heights grow downwards, so the default ceiling at -16384 lies above the floor at 0.
Room plain_room(std::vector<Point> outline, int32_t floor = 0, int32_t ceiling = -16384) {
  Room room;
  room.outline = std::move(outline);
  room.sector.floorheight = floor;
  room.sector.ceilheight = ceiling;
  room.wall.tile = 1;
  return room;
}

// Leaves height, room and status at their defaults, so build_map must find the room from x and y
// alone and set the thing on its floor.
Thing thing_at(int32_t x, int32_t y) {
  Thing t;
  t.sprite.x = x;
  t.sprite.y = y;
  return t;
}

// Two rooms side by side, the left one given anticlockwise, the right one with a pillar.
MapPlan two_rooms() {
  MapPlan plan;
  plan.rooms.push_back(plain_room({{0, 0}, {0, 1024}, {1024, 1024}, {1024, 0}}));
  plan.rooms.push_back(plain_room(rectangle(1024, 0, 2048, 1024), 512));
  // The pillar adds a second loop of four walls to room 1, which makes eight there and twelve in
  // the map.
  plan.rooms[1].holes.push_back(rectangle(1408, 384, 1664, 640));
  plan.start = {512, 512};
  // Counted upwards from the floor of the start's room: with that floor at 0 the map's z comes out
  // as -10240.
  plan.start_z = 10240;
  return plan;
}

TEST(MapBuilder, OrdersLoopsAndJoinsPortalsBothWays) {
  const auto result = build_map(two_rooms());
  ASSERT_TRUE(result.map) << result.error;
  const auto& map = *result.map;
  ASSERT_EQ(map.sectors.size(), 2u);
  ASSERT_EQ(map.walls.size(), 12u);
  EXPECT_EQ(map.sectors[1].firstwall, 4);
  EXPECT_EQ(map.sectors[1].wallcount, 8);
  // The outline runs (0,0), (1024,0), (1024,1024), (0,1024); the pillar turns the other way.
  EXPECT_EQ(map.walls[1].x, 1024);
  EXPECT_EQ(map.walls[1].y, 0);
  // Room 1 begins at wall 4 and its outline takes four, so the pillar's loop begins at wall 8.
  // Turned like the outline, wall 9 would start at (1664, 384).
  EXPECT_EQ(map.walls[9].x, 1408);
  EXPECT_EQ(map.walls[9].y, 640);
  int portals = 0;
  for (int w = 0; w < 12; ++w) {
    const wallrec& wall = map.walls[w];
    // A wall and the next in its loop must start at different points, so no wall has zero length.
    EXPECT_EQ(map.walls[wall.nextpoint].x == wall.x && map.walls[wall.nextpoint].y == wall.y, false);
    if (wall.otherwall < 0) continue;
    ++portals;
    const wallrec& other = map.walls[wall.otherwall];
    EXPECT_EQ(other.otherwall, w);
    // The two sides of a portal run opposite ways: the partner starts where this wall ends.
    EXPECT_EQ(other.x, map.walls[wall.nextpoint].x);
    EXPECT_EQ(other.y, map.walls[wall.nextpoint].y);
  }
  // One shared edge, counted once from each side.
  EXPECT_EQ(portals, 2);
  EXPECT_EQ(map.walls[1].othersector, 1);
  EXPECT_EQ(map.z, -10240);
  EXPECT_EQ(map.sector, 0);
}

TEST(MapBuilder, ThingsFindTheirRoomAndStandOnItsFloor) {
  MapPlan plan = two_rooms();
  plan.things.push_back(thing_at(1200, 200));
  // The first thing planned gets the higher status, so the order in the built map can't be the
  // plan's.
  plan.things.back().sprite.status = 3;
  plan.things.push_back(thing_at(300, 300));
  // Inside the pillar's hole there is no room.
  const auto result = build_map(plan);
  ASSERT_TRUE(result.map) << result.error;
  ASSERT_EQ(result.map->sprites.size(), 2u);
  // Sprites come in status order: the status-0 thing first.
  EXPECT_EQ(result.map->sprites[0].sector, 0);
  EXPECT_EQ(result.map->sprites[1].sector, 1);
  EXPECT_EQ(result.map->sprites[1].z, 512);
  plan.things.push_back(thing_at(1500, 500));
  EXPECT_NE(build_map(plan).error.find("lies in no room"), std::string::npos);
}

TEST(MapBuilder, OverlappingRoomsAreToldApartByHeight) {
  // The bridge overlaps room 0 for x from 512 to 1024 and room 1 from 2048 to 2560, but no heights
  // are shared: room 0 spans 0 to -16384, the bridge -20000 to -30000, room 1 -32768 to -49152.
  MapPlan plan;
  plan.rooms.push_back(plain_room(rectangle(0, 0, 1024, 1024), 0, -16384));
  plan.rooms.push_back(plain_room(rectangle(2048, 0, 3072, 1024), -32768, -49152));
  plan.rooms.push_back(plain_room(rectangle(512, 0, 2560, 1024), -20000, -30000));  // a bridge above both
  plan.start = {256, 512};
  Thing high = thing_at(768, 512);
  // Off the floor, its own height picks the room: -25000 fits only the bridge.
  high.on_floor = false;
  high.sprite.z = -25000;
  plan.things.push_back(high);
  // A thing that stands on the floor has no height to choose by, and x 768 lies in both room 0 and
  // the bridge, so the plan is refused until the room is named.
  Thing unnamed = thing_at(768, 512);
  plan.things.push_back(unnamed);
  EXPECT_NE(build_map(plan).error.find("several rooms"), std::string::npos);
  plan.things.back().room = 0;
  const auto result = build_map(plan);
  ASSERT_TRUE(result.map) << result.error;
  EXPECT_EQ(result.map->sprites[0].sector, 2);
  EXPECT_EQ(result.map->sprites[1].sector, 0);
}

TEST(MapBuilder, ThingsOnASlopeStandOnIt) {
  MapPlan plan;
  Room ramp = plain_room(rectangle(0, 0, 1024, 1024));
  ramp.sector.floorflags = plane_flag::sloped;
  ramp.sector.floorslope = 2048;  // 8 height units per unit away from the first wall, downwards
  plan.rooms.push_back(ramp);
  plan.start = {512, 512};
  plan.things.push_back(thing_at(512, 256));
  const auto result = build_map(plan);
  ASSERT_TRUE(result.map) << result.error;
  EXPECT_EQ(result.map->sprites[0].z, 256 * 8);
}

TEST(MapBuilder, PaintsNamedWalls) {
  MapPlan plan = two_rooms();
  wallrec door{};
  door.tile = 7;
  door.lotag = 5;
  // The ends are named in the direction of the built loop, though this room's outline was given
  // the other way round.
  plan.rooms[0].paints.push_back({{0, 1024}, {0, 0}, door});
  const auto result = build_map(plan);
  ASSERT_TRUE(result.map) << result.error;
  EXPECT_EQ(result.map->walls[3].tile, 7);
  EXPECT_EQ(result.map->walls[3].lotag, 5);
  EXPECT_EQ(result.map->walls[3].nextpoint, 0);
  plan.rooms[0].paints.push_back({{5, 5}, {0, 0}, door});
  EXPECT_NE(build_map(plan).error.find("no wall from (5, 5)"), std::string::npos);
}

TEST(MapBuilder, RefusesBrokenPlans) {
  struct Case {
    const char* fault;
    // A plain function pointer, so the lambdas below can capture nothing.
    void (*spoil)(MapPlan&);
    const char* message;
  };
  const Case cases[] = {
      {"two points", [](MapPlan& p) { p.rooms[0].outline.resize(2); }, "fewer than three points"},
      {"repeated point",
       [](MapPlan& p) {
         p.rooms[0].outline.insert(p.rooms[0].outline.begin(), {0, 0});
       },
       "repeats"},
      {"bow tie",
       [](MapPlan& p) {
         // The second edge and the closing edge back to (0, 0) cross near (600, 527).
         p.rooms[0].outline = {{0, 0}, {1024, 0}, {200, 1024}, {1024, 900}};
       },
       "cross"},
      {"half-shared wall",
       [](MapPlan& p) {
         // Moved down by 512, the room shares only y 512 to 1024 of the edge at x 1024, and
         // split_touching_edges is off.
         p.rooms[1].outline = rectangle(1024, 512, 2048, 1536);
         // The pillar starts at y 384, outside the moved outline, and would be a second fault.
         p.rooms[1].holes.clear();
       },
       "overlap"},
      {"start outside",
       [](MapPlan& p) {
         p.start = {-50, 10};
       },
       "the start"},
      {"no rooms", [](MapPlan& p) { p.rooms.clear(); }, "no rooms"},
      {"far point",
       [](MapPlan& p) {
         p.rooms[0].outline[2] = {1 << 20, 1024};
       },
       "out of range"},
  };
  for (const Case& c : cases) {
    // A fresh plan for each case keeps the faults from adding up.
    MapPlan plan = two_rooms();
    c.spoil(plan);
    const auto result = build_map(plan);
    EXPECT_FALSE(result.map) << c.fault;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << c.fault << ": " << result.error;
  }
}

TEST(MapBuilder, WritesVersionSevenFieldByField) {
  MapPlan plan = two_rooms();
  plan.start_angle = 1536;
  plan.things.push_back(thing_at(300, 300));
  plan.things.back().sprite.tile = tile::player;
  const auto result = build_map(plan);
  ASSERT_TRUE(result.map);
  const auto bytes = starter::map_file_bytes(*result.map);
  // The 26 bytes are the version, three coordinates, angle and sector (20), then three two-byte
  // counts.
  ASSERT_EQ(bytes.size(), 26u + 2 * 40 + 12 * 32 + 44);
  ByteReader in(bytes);
  EXPECT_EQ(in.s32(), 7);
  EXPECT_EQ(in.s32(), 512);
  EXPECT_EQ(in.s32(), 512);
  EXPECT_EQ(in.s32(), -10240);
  EXPECT_EQ(in.s16(), 1536);
  EXPECT_EQ(in.s16(), 0);
  EXPECT_EQ(in.s16(), 2);
  EXPECT_EQ(in.s16(), 0);  // first wall of sector 0
  EXPECT_EQ(in.s16(), 4);
  // Four bytes of the first sector are read already: 36 remain, then the second's 40.
  in.skip(36 + 40);
  EXPECT_EQ(in.s16(), 12);
  in.skip(12 * 32);
  EXPECT_EQ(in.s16(), 1);
  EXPECT_EQ(in.s32(), 300);
  in.skip(10);
  // Written as a number, so that a changed tile::player fails here.
  EXPECT_EQ(in.s16(), 1405);
}

}  // namespace

namespace {

TEST(MapBuilder, TouchingRectanglesGetMatchingCorners) {
  MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms.push_back(plain_room(rectangle(0, 0, 2048, 2048)));
  plan.rooms.push_back(plain_room(rectangle(2048, 512, 3072, 1024)));  // a corridor off the middle of one side
  wallrec lamp{};
  lamp.tile = 9;
  // The paint names the whole east side, which the corridor's corners at y 512 and 1024 then
  // split; each piece must keep the paint.
  plan.rooms[0].paints.push_back({{2048, 0}, {2048, 2048}, lamp});
  plan.start = {512, 512};
  const auto result = build_map(plan);
  ASSERT_TRUE(result.map) << result.error;
  const auto& map = *result.map;
  ASSERT_EQ(map.sectors[0].wallcount, 6);
  int portals = 0, painted = 0;
  for (int w = 0; w < 6; ++w) {
    portals += map.walls[w].othersector == 1;
    painted += map.walls[w].tile == 9;
  }
  // Only the middle piece, from y 512 to 1024, opens on the corridor.
  EXPECT_EQ(portals, 1);
  EXPECT_EQ(painted, 3);  // the east side, now three walls
}

}  // namespace
