// The machine hall: a long hall with a bay for each kind of sector machine, all of them set going by the
// touch plate the player starts on. Each machine drives a sector of its own, an island inside its bay, so
// that nothing it moves tears the hall; the bay is the track of the machines that travel.
#include "starter/data/machines.h"

#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "starter/data/level_kit.h"

namespace starter {
namespace {

constexpr int32_t bay_width = 1280;
constexpr int32_t bay_pitch = 1536;
constexpr int32_t bay_depth = 4096;
constexpr int32_t hall_depth = 1536;
constexpr int16_t start_channel = 1;  // the touch plate's: every activator and master switch listens on it

class HallPlan {
 public:
  HallPlan() {
    plan_.split_touching_edges = true;
    // The first sprite of the map is the touch plate: no effector may have index 0.
    const Rect plate{256, 512, 768, 1024};
    hall_ = add_room({0, 0, 0, hall_depth}, 0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall);
    island(hall_, plate, 0, -storey, tile::hazard_stripes);
    Thing t = thing(control_tile::touch_plate, 512, 768, 512);  // angle 512: it need not wait for a landing
    t.sprite.lotag = start_channel;
    t.sprite.hitag = 1;  // once
    t.sprite.cstat = sprite_flag::invisible;
    plan_.things.push_back(t);
    plan_.start = {512, 768};
    plan_.start_z = eye_height;
    plan_.start_angle = 1536;  // facing the bays
  }

  struct Rect {
    int32_t x0, y0, x1, y1;
  };

  // The next bay north of the hall; returns its room.
  int32_t bay() {
    const int32_t x0 = 256 + bays_ * bay_pitch;
    ++bays_;
    bay_x_ = x0;
    return add_room({x0, -bay_depth, x0 + bay_width, 0}, 0, -storey, tile::concrete, tile::ceiling_lamps,
                    tile::brick_wall, 4);
  }

  // A sector inside the current bay, at the bay's own coordinates (0..1280 across, 0..2048 deep from the hall).
  int32_t island(int32_t room, const Rect& r, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t lotag = 0,
                 int16_t hitag = 0) {
    plan_.rooms[room].holes.push_back(rectangle(r.x0, r.y0, r.x1, r.y1));
    const int32_t id = add_room(r, floor, ceiling, floor_tile, tile::metal_plate, tile::hazard_stripes, 0);
    plan_.rooms[id].sector.lotag = lotag;
    plan_.rooms[id].sector.hitag = hitag;
    return id;
  }
  // A hole in a room that rooms side by side fill: returns the room, for `part_of`.
  int32_t hole(int32_t room, const Rect& r) {
    plan_.rooms[room].holes.push_back(rectangle(r.x0, r.y0, r.x1, r.y1));
    return room;
  }
  int32_t part_of(int32_t, const Rect& r, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t lotag = 0,
                  int16_t hitag = 0) {
    const int32_t id = add_room(r, floor, ceiling, floor_tile, tile::metal_plate, tile::hazard_stripes, 0);
    plan_.rooms[id].sector.lotag = lotag;
    plan_.rooms[id].sector.hitag = hitag;
    return id;
  }
  Room& room_at(int32_t id) { return plan_.rooms[id]; }
  int32_t bay_island(int32_t room, int32_t floor = 0, int32_t ceiling = -storey, int16_t lotag = 0, int16_t hitag = 0) {
    return island(room, bay_rect(320, 512, 960, 1536), floor, ceiling, tile::metal_plate, lotag, hitag);
  }
  Rect bay_rect(int32_t x0, int32_t d0, int32_t x1, int32_t d1) const { return {bay_x_ + x0, -d1, bay_x_ + x1, -d0}; }
  int32_t bay_x(int32_t x) const { return bay_x_ + x; }

  // Things, placed in `room`.
  Thing& put(int32_t room, int16_t tile, int32_t x, int32_t y, int16_t lotag = 0, int16_t hitag = 0,
             int16_t angle = 0) {
    Thing t = thing(tile, x, y, angle);
    t.room = room;
    t.sprite.lotag = lotag;
    t.sprite.hitag = hitag;
    plan_.things.push_back(t);
    return plan_.things.back();
  }
  Thing& machine(int32_t room, int16_t kind, int16_t channel, int32_t x, int32_t y, int16_t angle = 0) {
    Thing& t = put(room, control_tile::effector, x, y, kind, channel, angle);
    t.sprite.cstat = sprite_flag::invisible;
    return t;
  }
  // An island's machine, in its middle.
  Thing& machine(int32_t room, int16_t kind, int16_t channel) {
    const Room& r = plan_.rooms[room];
    const int32_t x = (r.outline[0].x + r.outline[2].x) / 2;
    const int32_t y = (r.outline[0].y + r.outline[2].y) / 2;
    return machine(room, kind, channel, x, y);
  }
  void activator(int32_t room) {
    const Room& r = plan_.rooms[room];
    put(room, control_tile::activator, r.outline[0].x + 64, r.outline[0].y + 64, start_channel).sprite.cstat =
        sprite_flag::invisible;
  }
  void master_switch(int32_t room, int16_t delay) {
    const Room& r = plan_.rooms[room];
    put(room, control_tile::master_switch, r.outline[0].x + 96, r.outline[0].y + 96, start_channel, delay)
        .sprite.cstat = sprite_flag::invisible;
  }

  // A mirror on the bay's back wall from x0 to x1 (bay coordinates), the closet behind it the start of its
  // reflection.
  void mirror_at_back(int32_t bay_room, int32_t x0, int32_t x1) {
    const int32_t a = bay_x(x0), b = bay_x(x1);
    wallrec glass = plan_.rooms[bay_room].wall;
    glass.masktile = tile::mirror;
    glass.flags = wall_flag::blocks_move | wall_flag::one_way | wall_flag::blocks_hitscan;
    plan_.rooms[bay_room].paints.push_back({{a, -bay_depth}, {b, -bay_depth}, glass});
    add_room({a, -bay_depth - 64, b, -bay_depth}, 0, -storey, tile::concrete, tile::ceiling_lamps, tile::brick_wall, 4);
  }
  // An island open to space: under the ridges' sky with palette 0 a player dies at once.
  void space_island(int32_t bay_room, const Rect& r) {
    const int32_t id = island(bay_room, r, 0, -2 * storey, tile::metal_plate);
    sky(plan_.rooms[id], tile::sky_ridges);
  }

  int16_t channel() { return next_channel_++; }
  MapPlan finish() {
    plan_.rooms[hall_].outline = rectangle(0, 0, 512 + bays_ * bay_pitch, hall_depth);
    add_start_spots(plan_, {1200, 1200}, {100, 0}, 1536);
    return plan_;
  }

 private:
  int32_t add_room(const Rect& r, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t ceiling_tile,
                   int16_t wall_tile, int8_t shade = 0) {
    plan_.rooms.push_back(
        room(rectangle(r.x0, r.y0, r.x1, r.y1), floor, ceiling, floor_tile, ceiling_tile, wall_tile, shade));
    return static_cast<int32_t>(plan_.rooms.size() - 1);
  }

  MapPlan plan_;
  int32_t hall_ = 0;
  int32_t bays_ = 0;
  int32_t bay_x_ = 0;
  int16_t next_channel_ = 10;
};

void add_moving_sectors(HallPlan& h) {
  {  // a platform turning about its middle, carrying what stands on it
    const int32_t b = h.bay();
    const int32_t disc = h.bay_island(b);
    const int16_t c = h.channel();
    h.machine(disc, effector::rotating_sector, c);
    h.machine(disc, effector::pivot, c);
  }
  {  // a subway car with its engine, running between two stops along the bay
    const int32_t b = h.bay();
    const int32_t car = h.island(b, h.bay_rect(448, 256, 832, 640), 0, -storey, tile::metal_plate);
    // The engine counts its locators from its channel and comes round to locator 0 of its track.
    h.machine(car, effector::subway_engine, 0);
    h.machine(car, effector::subway_car, 0);
    h.put(car, control_tile::sector_speed, h.bay_x(500), -300, 24);
    h.put(b, control_tile::locator, h.bay_x(200), -1000, 0, 1);
    h.put(b, control_tile::locator, h.bay_x(640), -3700, 1, 1);
  }
  {  // a two-way train sent along its two locators by the start
    const int32_t b = h.bay();
    const int32_t train =
        h.island(b, h.bay_rect(448, 256, 832, 640), 0, -storey, tile::metal_plate, sector_kind::two_way_train);
    // It runs along its angle, down the bay, to locator 1 and back to locator 0, stopping short of each.
    Thing& t = h.machine(train, effector::two_way_train, h.channel());
    t.sprite.angle = 1536;
    h.activator(train);
    h.put(train, control_tile::sector_speed, h.bay_x(500), -300, 32);
    h.put(b, control_tile::locator, h.bay_x(640), -100, 0);
    h.put(b, control_tile::locator, h.bay_x(640), -3700, 1);
  }
  {  // a turret flying round its locators over the bay; its locators, placed after the tracks' ones, are the
    // ones it finds first of each number
    const int32_t b = h.bay();
    const int32_t pod = h.island(b, h.bay_rect(512, 896, 768, 1152), 0, -storey, tile::metal_plate);
    h.machine(pod, effector::flying_turret, h.channel());
    for (int16_t n = 0; n < 3; ++n) h.put(b, control_tile::locator, h.bay_x(200 + n * 440), -300 - (n & 1) * 1400, n);
  }
  {  // a swinging door on its hinge
    const int32_t b = h.bay();
    const int32_t door =
        h.island(b, h.bay_rect(320, 960, 960, 1088), 0, -storey, tile::planks, sector_kind::swinging_doors);
    h.machine(door, effector::swinging_door, h.channel(), h.bay_x(336), -1024);
    h.activator(door);
  }
  {  // a sliding sector
    const int32_t b = h.bay();
    const int32_t slab = h.bay_island(b, 0, -storey, sector_kind::sliding_sectors);
    h.machine(slab, effector::sliding_sector, h.channel());
    h.activator(slab);
  }
  {  // a pair of sliding walls
    const int32_t b = h.bay();
    const int32_t gap = h.bay_island(b, 0, -storey, sector_kind::wall_pair_door);
    h.machine(gap, effector::sliding_wall_pair, h.channel());
    h.activator(gap);
  }
  {  // an escalator going up, and two conveyors carrying crates, one twice as fast
    const int32_t b = h.bay();
    const int32_t steps = h.island(b, h.bay_rect(96, 256, 384, 1792), 0, -storey, tile::metal_plate);
    Thing& e = h.machine(steps, effector::escalator, h.channel());
    e.sprite.shading = 0;  // the floor's own shade: it runs up
    const int32_t belt = h.island(b, h.bay_rect(512, 256, 768, 1792), 0, -storey, tile::hazard_stripes);
    h.machine(belt, effector::conveyor, h.channel());
    const int32_t fast = h.island(b, h.bay_rect(896, 256, 1152, 1792), 0, -storey, tile::hazard_stripes);
    h.machine(fast, effector::fast_conveyor, h.channel());
    h.put(belt, tile::freight_crate, h.bay_x(640), -1500);
    h.put(fast, tile::freight_crate, h.bay_x(1024), -1500);
  }
}

void add_planes_and_doors(HallPlan& h) {
  {  // two ceiling doors whose walls' shades follow them, straight and reversed; the first closes again
    const int32_t b = h.bay();
    const int32_t a = h.island(b, h.bay_rect(128, 512, 576, 1536), 0, 0, tile::metal_plate, sector_kind::ceiling_door);
    h.machine(a, effector::door_shade, h.channel());
    h.machine(a, effector::door_closer, 90, h.bay_x(200), -1400);
    h.activator(a);
    const int32_t d = h.island(b, h.bay_rect(704, 512, 1152, 1536), 0, 0, tile::metal_plate, sector_kind::ceiling_door);
    h.machine(d, effector::door_shade_reversed, h.channel());
    h.activator(d);
  }
  {  // a ceiling that follows a door of its channel
    const int32_t b = h.bay();
    const int16_t c = h.channel();
    const int32_t door =
        h.island(b, h.bay_rect(128, 512, 576, 1536), 0, 0, tile::metal_plate, sector_kind::prong_door, c);
    h.activator(door);
    const int32_t follower = h.island(b, h.bay_rect(704, 512, 1152, 1536), 0, -storey / 2, tile::metal_plate);
    h.machine(follower, effector::following_ceiling, c);
  }
  {  // a stepping plane and a dropping plane, the second from a small speed
    const int32_t b = h.bay();
    const int32_t step = h.island(b, h.bay_rect(128, 512, 576, 1536), 0, -storey, tile::metal_plate);
    h.machine(step, effector::stepping_plane, h.channel(), h.bay_x(352), -1024, 512);
    h.activator(step);
    const int32_t drop =
        h.island(b, h.bay_rect(704, 512, 1152, 1536), -4096, -storey, tile::metal_plate, sector_kind::dropping_floors);
    h.machine(drop, effector::dropping_plane, h.channel());
    h.put(drop, control_tile::sector_speed, h.bay_x(800), -1400, 64);
    h.activator(drop);
  }
  {  // a floor mover and a ceiling mover, sent by the start
    const int32_t b = h.bay();
    const int32_t floor = h.island(b, h.bay_rect(128, 512, 576, 1536), 0, -storey, tile::metal_plate);
    h.machine(floor, effector::floor_mover, h.channel(), h.bay_x(352), -1024, 1536);
    h.activator(floor);
    const int32_t ceiling = h.island(b, h.bay_rect(704, 512, 1152, 1536), 0, -storey, tile::metal_plate);
    h.machine(ceiling, effector::ceiling_mover, 0, h.bay_x(928), -1024, 1536);
    h.activator(ceiling);
  }
  {  // a piston, a bobbing ceiling and a smoking ceiling
    const int32_t b = h.bay();
    const int32_t piston = h.island(b, h.bay_rect(96, 512, 384, 1536), 0, -storey, tile::metal_plate);
    h.machine(piston, effector::piston, h.channel());
    const int32_t bob = h.island(b, h.bay_rect(512, 512, 768, 1536), 0, -storey / 2, tile::metal_plate);
    h.machine(bob, effector::bobbing_ceiling, h.channel());
    h.put(bob, tile::machine, h.bay_x(640), -700);
    const int32_t smoke = h.island(b, h.bay_rect(896, 512, 1152, 1536), 8192, 0, tile::metal_plate);
    h.machine(smoke, effector::smoking_ceiling, h.channel());
  }
  {  // a wave floor, a transport elevator pair and a shooter
    const int32_t b = h.bay();
    const int32_t wave = h.island(b, h.bay_rect(96, 512, 384, 1536), 0, -storey, tile::water);
    h.machine(wave, effector::wave_floor, h.channel());
    // The two stops of the elevator in one shaft drawn flat: the low cabin between a sill above it and a pit
    // below, the high cabin between that pit and a loft; each cabin has a neighbour floor above and below.
    const int32_t shaft = h.hole(b, h.bay_rect(512, 256, 768, 1792));
    h.part_of(shaft, h.bay_rect(512, 256, 768, 512), -8192, -storey - 8192, tile::metal_plate);
    const int32_t low =
        h.part_of(shaft, h.bay_rect(512, 512, 768, 960), 0, -storey / 2, tile::metal_plate, sector_kind::elevator, 40);
    h.part_of(shaft, h.bay_rect(512, 960, 768, 1088), 4096, -storey / 2, tile::hazard_stripes);
    const int32_t high = h.part_of(shaft, h.bay_rect(512, 1088, 768, 1536), -4096, -storey / 2 - 4096,
                                   tile::metal_plate, sector_kind::elevator, 41);
    h.part_of(shaft, h.bay_rect(512, 1536, 768, 1792), -12288, -storey - 12288, tile::metal_plate);
    Thing& leader = h.machine(low, effector::transport_elevator, h.channel());
    leader.sprite.shading = 20;
    h.machine(high, effector::transport_elevator, h.channel());
    const int32_t gun = h.island(b, h.bay_rect(896, 512, 1152, 1536), 0, -storey, tile::metal_plate);
    h.machine(gun, effector::shooter, h.channel(), h.bay_x(1024), -1024, 512);
    h.put(gun, control_tile::sector_speed, h.bay_x(960), -1400, 1360);
    h.activator(gun);
  }
}

void add_lights_and_blasts(HallPlan& h) {
  {  // an earthquake set off by a master switch, with its debris and a light it shoots out
    const int32_t b = h.bay();
    const int32_t floor = h.bay_island(b);
    h.machine(floor, effector::earthquake, h.channel());
    h.machine(floor, effector::quake_debris, h.channel(), h.bay_x(500), -700);
    h.machine(floor, effector::shot_out_light, h.channel(), h.bay_x(800), -1300).sprite.shading = 24;
    h.master_switch(floor, 45);
  }
  {  // a flickering light, a switched light and a lightning flash
    const int32_t b = h.bay();
    const int32_t flicker = h.island(b, h.bay_rect(96, 512, 384, 1536), 0, -storey, tile::metal_plate);
    h.machine(flicker, effector::flickering_light, h.channel()).sprite.shading = -16;
    const int32_t lamp = h.island(b, h.bay_rect(512, 512, 768, 1536), 0, -storey, tile::metal_plate);
    const int16_t c = h.channel();
    h.machine(lamp, effector::switched_light, c);
    Thing& sw = h.put(b, tile::light_switch, h.bay_x(640), -16, c, 0, 512);
    sw.sprite.cstat = sprite_flag::wall_aligned;
    sw.sprite.scalex = sw.sprite.scaley = 32;
    const int32_t storm = h.island(b, h.bay_rect(896, 512, 1152, 1536), 0, -storey, tile::metal_plate);
    const int16_t bolt = h.channel();
    h.machine(storm, effector::lightning, bolt);
    h.put(storm, tile::lightning_bolt, h.bay_x(1024), -900, 0, bolt);
  }
  {  // a wall blown open by a chain of charges that a master switch arms
    const int32_t b = h.bay();
    const int32_t wall = h.bay_island(b);
    const int16_t c = h.channel();
    h.machine(wall, effector::blast_opening, c, h.bay_x(640), -1024, 512);
    h.machine(wall, effector::blast_opening, c, h.bay_x(700), -1024, 0);
    h.put(wall, tile::charge, h.bay_x(500), -900, 30, c);
    h.master_switch(wall, 15);
  }
  {  // two explosion series, the long one beside a ceiling that they bring down
    const int32_t b = h.bay();
    const int32_t hall = h.bay_island(b);
    h.machine(hall, effector::long_explosions, h.channel(), h.bay_x(500), -800);
    h.machine(hall, effector::short_explosions, h.channel(), h.bay_x(800), -1200);
    h.machine(hall, effector::ceiling_collapse, h.channel(), h.bay_x(640), -1024);
  }
  {  // a teleporter pair and a receive-only pad of the same channel, and a light cycler
    const int32_t b = h.bay();
    const int16_t c = h.channel();
    const int32_t from = h.island(b, h.bay_rect(128, 1024, 384, 1280), 0, -storey, tile::hazard_stripes);
    const int32_t to = h.island(b, h.bay_rect(896, 1024, 1152, 1280), 0, -storey, tile::hazard_stripes);
    const int32_t only = h.island(b, h.bay_rect(512, 1536, 768, 1792), 0, -storey, tile::hazard_stripes);
    h.machine(from, effector::teleporter, c);
    h.machine(to, effector::teleporter, c);
    h.machine(only, effector::receiving_teleporter, c);
    const int32_t glow = h.island(b, h.bay_rect(512, 256, 768, 512), 0, -storey, tile::metal_plate);
    h.put(glow, control_tile::light_cycler, h.bay_x(640), -384, 0, 0, 1536).sprite.shading = 24;
  }
  {  // see-through anchors and links between two rooms of one channel, and a demo camera
    const int32_t b = h.bay();
    const int16_t c = h.channel();
    const int32_t upper = h.island(b, h.bay_rect(128, 512, 576, 1536), 0, -storey, tile::metal_plate);
    const int32_t lower = h.island(b, h.bay_rect(704, 512, 1152, 1536), 0, -storey, tile::metal_plate);
    h.machine(upper, effector::floor_anchor, c);
    h.machine(upper, effector::floor_link, c, h.bay_x(300), -700, 512);
    h.machine(upper, effector::view_floor_marker, c, h.bay_x(400), -700);
    h.machine(lower, effector::ceiling_anchor, c);
    h.machine(lower, effector::ceiling_link, c, h.bay_x(800), -700, 512);
    h.machine(lower, effector::ceiling_link_2, c, h.bay_x(900), -700, 512);
    h.machine(b, effector::demo_camera, h.channel(), h.bay_x(640), -200, 512);
  }
}

// The props that the fixtures' list moves, in two rows across a bay.
void add_props(HallPlan& h) {
  const int32_t b = h.bay();
  const int16_t props[2][8] = {
      {tile::canister, tile::explosive_object, tile::explosive_object + 1, tile::explosive_object + 2,
       tile::explosive_object + 3, tile::furniture, tile::furniture_2, tile::wooden_crate},
      {tile::stool, tile::blood_source, tile::fountain, tile::drifter, tile::breakable_fixtures[1],
       tile::breakable_fixtures[2], tile::breakable_fixtures[3], tile::freight_crate}};
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t i = 0; i < 8; ++i) {
      Thing& t = h.put(b, props[row][i], h.bay_x(160 + i * 136), -1024 - row * 1024);
      t.sprite.cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
    }
  // Lamps over the rows, a drip and a shaft of light from the ceiling, and blinking bulbs.
  const int16_t lights[] = {tile::shaded_flicker,  tile::flicker,        tile::drip,
                            tile::light_shaft,     tile::blinking_light, tile::blinking_light_2,
                            tile::blinking_light_3};
  for (int32_t i = 0; i < 7; ++i) {
    Thing& t = h.put(b, lights[i], h.bay_x(200 + i * 150), -3000);
    t.on_floor = lights[i] == tile::light_shaft;
    t.sprite.z = -storey + 4096;
  }
}

void add_crane_and_controls(HallPlan& h) {
  {  // a crane that carries a crate from under its chain to its drop spot and back
    const int32_t b = h.bay();
    const int16_t c = h.channel();
    h.put(b, tile::crane, h.bay_x(900), -2400, 0, c);
    h.put(b, tile::crane_chain, h.bay_x(360), -2400, 0, c);
    h.put(b, tile::freight_crate, h.bay_x(360), -2400);
  }
  {  // a locked door that a lever unlocks, and a point where a medkit appears when the start is broadcast
    const int32_t b = h.bay();
    const int16_t c = h.channel();
    const int32_t door =
        h.island(b, h.bay_rect(320, 960, 960, 1088), 0, 0, tile::metal_plate, sector_kind::ceiling_door);
    h.put(door, control_tile::lock, h.bay_x(400), -1024, c).sprite.cstat = sprite_flag::invisible;
    Thing& lever = h.put(b, tile::lever, h.bay_x(200), -16, c, 0, 512);
    lever.sprite.cstat = sprite_flag::wall_aligned;
    lever.sprite.scalex = lever.sprite.scaley = 32;
    lever.on_floor = false;
    lever.sprite.z = -8192;
    Thing& point = h.put(b, control_tile::respawn_point, h.bay_x(640), -600, start_channel, tile::medkit);
    point.sprite.cstat = sprite_flag::invisible;
  }
  {  // sound: a hum heard within its radius, and a zone of reverb; a lamp on the back wall that falls when the
    // charge under it goes off; a mirror; an island open to space
    const int32_t b = h.bay();
    h.put(b, control_tile::sector_sound, h.bay_x(200), -1000, sound::machine_hum, 4096).sprite.cstat =
        sprite_flag::invisible;
    h.put(b, control_tile::sector_sound, h.bay_x(1080), -1000, 1000 + 200, 2048).sprite.cstat = sprite_flag::invisible;
    const int16_t c = h.channel();
    Thing& lamp = h.put(b, tile::warning_lamp, h.bay_x(320), -bay_depth + 8, 0, c, 512);
    lamp.sprite.cstat = sprite_flag::wall_aligned;
    lamp.on_floor = false;
    lamp.sprite.z = -storey + 4096;
    const int32_t blast = h.island(b, h.bay_rect(128, 3328, 512, 3968), 0, -storey, tile::metal_plate);
    h.put(blast, tile::charge, h.bay_x(320), -3840, 30, c);
    h.master_switch(blast, 60);
    h.mirror_at_back(b, 640, 1152);
    h.space_island(b, h.bay_rect(768, 1536, 1152, 2048));
  }
}

}  // namespace

MapPlan machine_hall() {
  HallPlan h;
  add_moving_sectors(h);
  add_planes_and_doors(h);
  add_lights_and_blasts(h);
  add_props(h);
  add_crane_and_controls(h);
  MapPlan plan = h.finish();
  face_doors(plan);
  return plan;
}

ArchiveEntry machine_hall_map() { return {"machines.map", built_map_file("machines.map", machine_hall())}; }

namespace {

// One room with the start in it, and a machine that cannot run.
MapPlan broken(int16_t kind, int16_t channel, Point at, bool with_track) {
  MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms.push_back(
      room(rectangle(0, 0, 4096, 4096), 0, -storey, tile::concrete, tile::ceiling_lamps, tile::brick_wall));
  if (with_track) {
    plan.rooms[0].holes.push_back(rectangle(768, 1792, 1280, 2304));
    plan.rooms.push_back(
        room(rectangle(768, 1792, 1280, 2304), 0, -storey, tile::metal_plate, tile::metal_plate, tile::hazard_stripes));
  }
  Thing spot = thing(tile::player, 3000, 3000, 1536);  // the first sprite: no machine at index 0
  spot.sprite.cstat = sprite_flag::invisible;
  plan.things.push_back(spot);
  Thing machine = thing(control_tile::effector, at.x, at.y);
  machine.sprite.lotag = kind;
  machine.sprite.hitag = channel;
  machine.sprite.cstat = sprite_flag::invisible;
  plan.things.push_back(machine);
  plan.start = {3000, 3000};
  plan.start_z = eye_height;
  plan.start_angle = 1536;
  return plan;
}

}  // namespace

std::vector<ArchiveEntry> broken_machine_maps() {
  const std::pair<const char*, MapPlan> plans[] = {
      {"lonely.map", broken(effector::rotating_sector, 5, {1024, 2048}, false)},  // no pivot of its channel
      {"nolocate.map", broken(effector::subway_engine, 3, {1024, 2048}, true)},   // a track without locators
      {"notrack.map", broken(effector::subway_engine, 3, {1024, 2048}, false)},   // no track beside it
  };
  std::vector<ArchiveEntry> maps;
  for (const auto& [name, plan] : plans) maps.push_back({name, built_map_file(name, plan)});
  return maps;
}

}  // namespace starter
