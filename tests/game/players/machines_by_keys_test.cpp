// The sector machines that effectors drive, worked in the shipped program by its built-in keys alone: a hall
// with a bay for each, the Open key for the kinds it operates and a wall switch for the kinds that only an
// activator starts. Each machine is used twice, there and back, and the test keeps what it looks like at rest
// after each use. With BRAX_FRAMES set, a picture of each machine at rest is written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "key_player.h"
#include "platform/game_functions.h"
#include "player_world.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

using starter::Point;
using starter::Room;
using starter::Thing;

constexpr int32_t storey = 16384;
constexpr int32_t bay_width = 1280, bay_pitch = 1536, hall_depth = 1536;
constexpr int16_t switch_tile = tile::light_switch;  // two-state

Room room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling, int16_t lotag = 0) {
  return player_world::furnished_room(x0, y0, x1, y1, floor, ceiling, tile::floor_tiles, tile::ceiling_lamps,
                                      tile::panel_wall, lotag);
}

// An invisible control sprite: an effector, activator, locator or speed.
Thing control(int16_t tile, int32_t x, int32_t y, int16_t lotag = 0, int16_t hitag = 0, int16_t angle = 0) {
  Thing t = starter::thing(tile, x, y, angle);
  t.sprite.lotag = lotag;
  t.sprite.hitag = hitag;
  t.sprite.cstat = sprite_flag::invisible;
  return t;
}

struct Machine {
  std::string name;
  int16_t kind;      // the sector kind
  int16_t channel;   // of its wall switch and activator; 0: the Open key works it
  int32_t x0;        // the west edge of its bay
  Point stand;       // where the player uses it, facing north
  int32_t uses = 2;  // there and back
};

struct Hall {
  starter::MapPlan plan;
  std::vector<Machine> machines;
  int32_t bays = 0;
  int32_t hall = 0;

  // The next bay north of the hall, `depth` deep; its room.
  int32_t bay(int32_t depth = 2048, int32_t ceiling = -storey) {
    const int32_t x0 = 512 + bays++ * bay_pitch;
    plan.rooms.push_back(room(x0, -depth, x0 + bay_width, 0, 0, ceiling));
    return static_cast<int32_t>(plan.rooms.size() - 1);
  }
  int32_t x0() const { return 512 + (bays - 1) * bay_pitch; }
  // A sector in a hole of `in`, at the bay's own coordinates: x across from its west edge, d deep from the hall.
  int32_t island(int32_t in, int32_t x0, int32_t d0, int32_t x1, int32_t d1, int32_t floor, int32_t ceiling,
                 int16_t lotag = 0, bool hole = true) {
    const int32_t bx = this->x0();
    if (hole) plan.rooms[in].holes.push_back(starter::rectangle(bx + x0, -d1, bx + x1, -d0));
    plan.rooms.push_back(room(bx + x0, -d1, bx + x1, -d0, floor, ceiling, lotag));
    plan.rooms.back().sector.floortile = tile::metal_plate;
    plan.rooms.back().wall.tile = tile::hazard_stripes;
    return static_cast<int32_t>(plan.rooms.size() - 1);
  }
  Thing& put(int32_t in, Thing t) {
    t.room = in;
    plan.things.push_back(t);
    return plan.things.back();
  }
  Thing& effector(int32_t in, int16_t kind, int16_t channel, int32_t x, int32_t d, int16_t angle = 0) {
    return put(in, control(control_tile::effector, x0() + x, -d, kind, channel, angle));
  }
  // The machine's wall switch on the hall's north wall, west of its bay, and the activator in its sector.
  void switched(const std::string& name, int16_t kind, int16_t channel, int32_t machine_room) {
    wallrec face = plan.rooms[hall].wall;
    face.tile = switch_tile;
    face.lotag = channel;
    plan.rooms[hall].paints.push_back({{x0() - (bay_pitch - bay_width), 0}, {x0(), 0}, face});
    const Room& r = plan.rooms[machine_room];
    put(machine_room, control(control_tile::activator, r.outline[0].x + 64, r.outline[0].y + 64, channel));
    machines.push_back({name, kind, channel, x0(), {x0() - (bay_pitch - bay_width) / 2, 256}});
  }
  void opened(const std::string& name, int16_t kind, Point stand) {
    machines.push_back({name, kind, 0, x0(), {x0() + stand.x, -stand.y}});
  }
};

// Bays from west to east: the Open key's machines first, then the switched ones (each switch stands on the wall
// between its bay and the one before).
Hall build_hall() {
  Hall h;
  h.plan.split_touching_edges = true;
  h.plan.start = {256, 768};
  h.plan.start_z = 40 * 256;
  h.plan.start_angle = 0;
  h.plan.rooms.push_back(room(0, 0, 0, hall_depth, 0, -storey));
  h.put(h.hall, control(tile::player, 256, 1280));  // the first sprite: no machine at index 0
  {                                                 // a door swinging on its hinge at the west end
    const int32_t b = h.bay();
    const int32_t door = h.island(b, 320, 960, 960, 1088, 0, -storey, sector_kind::swinging_doors);
    h.effector(door, effector::swinging_door, 0, 336, 1024);
    h.opened("swinging door", sector_kind::swinging_doors, {640, 160});
  }
  {  // a slab sliding west and back
    const int32_t b = h.bay();
    const int32_t slab = h.island(b, 704, 512, 1024, 1536, 0, -storey, sector_kind::sliding_sectors);
    h.effector(slab, effector::sliding_sector, 0, 864, 1024);
    h.opened("sliding sector", sector_kind::sliding_sectors, {864, 160});
  }
  {  // a prong door: a closed ceiling door whose neighbour's ceiling follows it
    const int32_t b = h.bay();
    constexpr int16_t prongs = 7;
    const int32_t door = h.island(b, 128, 512, 576, 1536, 0, 0, sector_kind::prong_door);
    h.plan.rooms[door].sector.hitag = prongs;
    const int32_t prong = h.island(b, 704, 512, 1152, 1536, 0, -storey / 2);
    h.effector(prong, effector::following_ceiling, prongs, 928, 1024);
    h.put(prong, control(control_tile::sector_speed, h.x0() + 800, -1400, 32));
    h.opened("prong door", sector_kind::prong_door, {352, 160});
  }
  {  // an elevator: the low cabin by a crawl space, whose ceiling is its first stop, and the high cabin
    const int32_t b = h.bay(2048, -3 * storey);
    h.plan.rooms[b].holes.push_back(starter::rectangle(h.x0() + 128, -1792, h.x0() + 576, -512));
    const int32_t low = h.island(b, 128, 512, 576, 1536, 0, -storey, sector_kind::elevator, false);
    h.island(b, 128, 1536, 576, 1792, 0, -4096, 0, false);
    const int32_t high = h.island(b, 704, 512, 1152, 1536, -8192, -8192 - storey, sector_kind::elevator);
    h.plan.rooms[low].sector.hitag = 40;
    h.plan.rooms[high].sector.hitag = 41;
    h.effector(low, effector::transport_elevator, 3, 352, 1024).sprite.shading = 20;  // the leader
    h.effector(high, effector::transport_elevator, 3, 928, 1024);
    h.opened("elevator", sector_kind::elevator, {352, 1024});
    h.machines.back().uses = 1;
  }
  {  // a slab whose east wall slides out and back
    const int32_t b = h.bay();
    const int32_t slab = h.island(b, 320, 512, 960, 1536, 0, -storey, sector_kind::wall_pair_door);
    h.effector(slab, effector::sliding_wall_pair, 0, 900, 1024);
    h.switched("effector door", sector_kind::wall_pair_door, 10, slab);
  }
  {  // a raised floor that drops to the effector's height, once
    const int32_t b = h.bay();
    const int32_t drop = h.island(b, 320, 512, 960, 1536, -4096, -storey, sector_kind::dropping_floors);
    Thing& e = h.effector(drop, effector::dropping_plane, 5, 640, 1024);
    e.on_floor = false;
    e.sprite.z = 0;
    h.put(drop, control(control_tile::sector_speed, h.x0() + 400, -1400, 16));
    h.switched("dropping floor", sector_kind::dropping_floors, 20, drop);
    h.machines.back().uses = 1;
  }
  {  // a door turning a quarter about its pivot
    const int32_t b = h.bay();
    const int32_t door = h.island(b, 320, 960, 960, 1088, 0, -storey, sector_kind::rotating_door);
    h.effector(door, effector::rotating_sector, 6, 336, 1024);
    h.effector(door, effector::pivot, 6, 336, 1024);
    h.switched("rotating door", sector_kind::rotating_door, 30, door);
  }
  {  // a train running north along its bay to locator 1 and back south to locator 0: it stops at a locator
    // only when it has run up to speed, so the stops lie far apart
    const int32_t b = h.bay(8192);
    const int32_t train = h.island(b, 448, 640, 832, 1024, 0, -storey, sector_kind::two_way_train);
    h.effector(train, effector::two_way_train, 90, 640, 832, 1536);
    h.put(train, control(control_tile::sector_speed, h.x0() + 500, -700, 32));
    h.put(b, control(control_tile::locator, h.x0() + 640, -448, 0));
    h.put(b, control(control_tile::locator, h.x0() + 640, -6000, 1));
    h.switched("two-way train", sector_kind::two_way_train, 40, train);
  }
  h.plan.rooms[h.hall].outline = starter::rectangle(0, 0, 512 + h.bays * bay_pitch, hall_depth);
  return h;
}

int16_t effector_of(int16_t kind) {
  for (int16_t i = statusspritehead[status::effectors]; i >= 0; i = statusspritenext[i])
    if (sprites[i].lotag == kind) return i;
  return -1;
}

// Whether the machine of a sector kind is on the move, by the state of the effector that drives it.
bool moving(int16_t kind) {
  switch (kind) {
    case sector_kind::swinging_doors:
      return actors[effector_of(effector::swinging_door)].work[4] != 0;
    case sector_kind::sliding_sectors:
      return actors[effector_of(effector::sliding_sector)].work[4] != 0;
    case sector_kind::prong_door:
      return animating(sector_of_kind(kind)) || actors[effector_of(effector::following_ceiling)].work[1] != 0;
    case sector_kind::elevator: {
      bool any = false;
      for (int16_t i = statusspritehead[status::effectors]; i >= 0; i = statusspritenext[i])
        any = any || (sprites[i].lotag == effector::transport_elevator && actors[i].work[0] != 0);
      return any;
    }
    case sector_kind::wall_pair_door:
      return actors[effector_of(effector::sliding_wall_pair)].work[0] != 0;
    case sector_kind::dropping_floors: {
      const int16_t e = effector_of(effector::dropping_plane);
      return e >= 0 && actors[e].work[0] != 0;
    }
    case sector_kind::rotating_door: {
      const int32_t turned = actors[effector_of(effector::rotating_sector)].scratch;
      return turned > 0 && turned < 256;
    }
    case sector_kind::two_way_train:
      return actors[effector_of(effector::two_way_train)].work[4] != 0;
    default:
      return false;
  }
}

// A machine at rest: the points of its sector's walls, its heights, and the state word of its door.
struct AtRest {
  std::vector<Point> points;
  int32_t floor = 0, ceiling = 0;
  int16_t lotag = 0;
  int32_t other_ceiling = 0;  // the prong's
  int16_t player_sector = -1;
  Point train;  // where the train's effector stands
};

AtRest at_rest(int16_t kind) {
  AtRest r;
  const int16_t s = sector_of_kind(kind);
  r.points = wall_points(s);
  r.floor = sectors[s].floorheight;
  r.ceiling = sectors[s].ceilheight;
  r.lotag = sectors[s].lotag;
  if (kind == sector_kind::prong_door)
    r.other_ceiling = sectors[sprites[effector_of(effector::following_ceiling)].sector].ceilheight;
  r.player_sector = local_player().sector;
  if (kind == sector_kind::two_way_train) {
    const spriterec& e = sprites[effector_of(effector::two_way_train)];
    r.train = {e.x, e.y};
  }
  return r;
}

class Operator : public KeyPlayer {
 public:
  explicit Operator(const Hall& hall) : KeyPlayer("machines") {
    for (const Machine& m : hall.machines) {
      add("see " + m.name + " before use", [this, m](int32_t) {
        before[m.name] = at_rest(m.kind);
        return true;
      });
      go(m.name, m.stand.x, m.stand.y < 0 ? 512 : m.stand.y, 96);  // along the hall to the bay
      if (m.stand.y < 0) go("into the bay of " + m.name, m.stand.x, m.stand.y, 96);
      come_to_rest();
      go("back to the place for " + m.name, m.stand.x, m.stand.y, 64);  // a run carries the player on
      come_to_rest();
      turn(1536);
      for (int32_t use = 1; use <= m.uses; ++use) {
        const std::string name = m.name + " used " + std::to_string(use);
        if (m.channel == 0) look_at(m);
        tap(name, gamefunc::open, [m] { return moving(m.kind); });
        wait(
            name + ", at rest",
            [this, m, name] {
              if (moving(m.kind)) return false;
              after[name] = at_rest(m.kind);
              return true;
            },
            400);
        take_pictures(name);
      }
      // Out to the hall; the rider of the elevator leaves from the high cabin.
      const int32_t out_x = m.stand.x + (m.kind == sector_kind::elevator ? 576 : 0);
      if (m.stand.y < 0) go("out of the bay of " + m.name, out_x, 512, 96);
    }
  }

  std::map<std::string, AtRest> before, after;

 private:
  void come_to_rest() {
    wait("come to rest", [] { return local_player().velx == 0 && local_player().vely == 0; });
  }

  // Turns toward the middle of the machine's sector, wherever it has gone.
  void look_at(const Machine& m) {
    add("look at " + m.name, [m](int32_t) {
      const std::vector<Point> points = wall_points(sector_of_kind(m.kind));
      int64_t x = 0, y = 0;
      for (const Point p : points) x += p.x, y += p.y;
      const auto n = static_cast<int64_t>(points.size());
      return face(static_cast<int16_t>(vectorangle(static_cast<int32_t>(x / n - local_player().eyex),
                                                   static_cast<int32_t>(y / n - local_player().eyey))));
    });
  }
};

// The points turned a quarter about (x, y), either way.
bool turned_a_quarter(const std::vector<Point>& turned, const std::vector<Point>& from, Point about) {
  for (const int32_t way : {1, -1}) {
    std::vector<Point> quarter;
    quarter.reserve(from.size());
    for (const Point p : from) quarter.push_back({about.x - way * (p.y - about.y), about.y + way * (p.x - about.x)});
    if (sorted_points(quarter) == turned) return true;
  }
  return false;
}

// The points moved, each by `by` or not at all, and how many moved.
int32_t moved_by(const std::vector<Point>& moved, const std::vector<Point>& from, Point by) {
  if (moved.size() != from.size()) return -1;
  std::vector<Point> unmoved = from, shifted;
  int32_t count = 0;
  for (const Point p : moved) {
    auto at = std::find(unmoved.begin(), unmoved.end(), p);
    if (at != unmoved.end()) {
      unmoved.erase(at);
    } else {
      shifted.push_back({p.x - by.x, p.y - by.y});
      ++count;
    }
  }
  return sorted_points(shifted) == sorted_points(unmoved) ? count : -1;
}

}  // namespace

TEST(MachinesByKeys, EachEffectorDrivenKindGoesAndComesBack) {
  TestFolder folder;
  link_starter_archive();
  const Hall hall = build_hall();
  ASSERT_EQ(write_map(hall.plan, "machines.map"), "");
  Operator player(hall);
  const KeyRun run = play_by_keys("machines.map", player);
  EXPECT_EQ(player.failure, "");
  EXPECT_EQ(run.status, -1) << run.printed.substr(run.printed.size() > 300 ? run.printed.size() - 300 : 0);
  const auto& before = player.before;
  const auto& after = player.after;
  const auto open = [&](const std::string& name) { return after.at(name + " used 1"); };
  const auto closed = [&](const std::string& name) { return after.at(name + " used 2"); };
  ASSERT_EQ(after.size(), 14u);

  // The swinging door turns a quarter about its hinge and back; its open state is the sector's bit 15.
  const Machine& swing = hall.machines[0];
  EXPECT_TRUE(
      turned_a_quarter(open("swinging door").points, before.at("swinging door").points, {swing.x0 + 336, -1024}));
  EXPECT_EQ(closed("swinging door").points, before.at("swinging door").points);
  EXPECT_NE(open("swinging door").lotag & sector_kind::open, 0);
  EXPECT_EQ(closed("swinging door").lotag & sector_kind::open, 0);
  // The slab slides half a tile west at the default speed, and back.
  EXPECT_EQ(moved_by(open("sliding sector").points, before.at("sliding sector").points, {-512, 0}), 4);
  EXPECT_EQ(closed("sliding sector").points, before.at("sliding sector").points);
  // The prong door's ceiling rises to its neighbour's and the prong's ceiling with it, 9 times its speed a
  // tick; both come down again together.
  EXPECT_EQ(open("prong door").ceiling, -storey);
  EXPECT_LT(open("prong door").other_ceiling, -storey / 2);
  EXPECT_EQ((-storey / 2 - open("prong door").other_ceiling) % (32 * 9), 0);
  EXPECT_EQ(closed("prong door").ceiling, 0);
  EXPECT_EQ(closed("prong door").other_ceiling, -storey / 2);
  // The elevator carries its rider up to the crawl space's ceiling and hands it to the high cabin, which stops
  // at its own stop.
  const AtRest& ride = after.at("elevator used 1");
  EXPECT_EQ(sectors[ride.player_sector].hitag, 41);
  EXPECT_EQ(sectors[ride.player_sector].floorheight, -8192);
  // The effector door's two points nearest its effector slide east, and back.
  const std::vector<Point> door_before = before.at("effector door").points;
  const std::vector<Point> door_open = open("effector door").points;
  int32_t slid = 0;
  for (const Point p : door_open) slid = std::max(slid, p.x - hall.machines[4].x0 - 960);
  EXPECT_GT(slid, 0);
  EXPECT_EQ(moved_by(door_open, door_before, {slid, 0}), 2);
  EXPECT_EQ(closed("effector door").points, door_before);
  // The raised floor drops to its effector's height.
  EXPECT_EQ(before.at("dropping floor").floor, -4096);
  EXPECT_EQ(after.at("dropping floor used 1").floor, 0);
  // The rotating door turns a quarter about its pivot and back.
  EXPECT_TRUE(turned_a_quarter(open("rotating door").points, before.at("rotating door").points,
                               {hall.machines[6].x0 + 336, -1024}));
  EXPECT_EQ(closed("rotating door").points, before.at("rotating door").points);
  // The train runs north, stopping short of locator 1, then south to locator 0; the sector goes with it.
  const int32_t line = hall.machines[7].x0 + 640;
  for (const auto& [use, locator] :
       {std::pair{"two-way train used 1", -6000}, std::pair{"two-way train used 2", -448}}) {
    const AtRest& train = after.at(use);
    EXPECT_EQ(train.train.x, line) << use;
    EXPECT_LT(std::abs(train.train.y - locator), 129) << use;
    const AtRest& start = before.at("two-way train");
    EXPECT_EQ(moved_by(train.points, start.points, {0, train.train.y - start.train.y}), 4) << use;
  }
}
