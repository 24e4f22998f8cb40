// The levels, each a plan of rooms and things.
#include "starter/data/levels.h"

#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "starter/data/figure_frames.h"
#include "starter/data/level_kit.h"

namespace starter {
namespace {

// A rectangular room of a level drawn on a grid; rooms side by side join where they touch.
struct Box {
  int32_t x0, y0, x1, y1;
  int32_t floor, ceiling;
  int16_t floor_tile, ceiling_tile, wall_tile;
  int8_t shade = 0;
  int16_t lotag = 0;
  int16_t sky_tile = 0;  // a parallax sky ceiling when not 0
};

// One end of a water surface: a teleporter standing on the floor of its sector, paired with the other end
// through `channel`. A swimmer is moved by the difference between the two ends.
Thing water_link(int32_t x, int32_t y, int16_t channel) {
  Thing t = thing(control_tile::effector, x, y);
  t.sprite.lotag = effector::teleporter;
  t.sprite.hitag = channel;
  return t;
}

// A see-through link between the pool's floor and the ceiling of the deep water under it: an anchor at
// each end says how the two sectors lie, and each end's marker names the plane that the view from the other
// end opens. A watcher (`floor_link`) lets the view from its own sector look through the link as well,
// without its floor being opened. All of them look along the link, at angle 512.
Thing see_through(int16_t kind, int32_t x, int32_t y, int16_t channel) {
  Thing t = thing(control_tile::effector, x, y, 512);
  t.sprite.lotag = kind;
  t.sprite.hitag = channel;
  return t;
}

// An ambient sound emitter: a looped sound heard within `radius`, the one-shots of a full-volume sound
// heard in its sector, or, with `lotag` 1000 and up, a zone of reverb of that strength less 1000.
Thing emitter(int16_t lotag, int16_t radius, int32_t x, int32_t y) {
  Thing t = thing(control_tile::sector_sound, x, y);
  t.sprite.lotag = lotag;
  t.sprite.hitag = radius;
  return t;
}

Room room_of(const Box& b) {
  Room r =
      room(rectangle(b.x0, b.y0, b.x1, b.y1), b.floor, b.ceiling, b.floor_tile, b.ceiling_tile, b.wall_tile, b.shade);
  r.sector.lotag = b.lotag;
  if (b.sky_tile) sky(r, b.sky_tile);
  // Under the ridge and tower skies with palette 0 the game takes the room for open space, where a player dies
  // at once; the blue palette keeps them a sky over a room.
  if (b.sky_tile == tile::sky_ridges || b.sky_tile == tile::sky_towers) r.sector.ceilpalette = 1;
  return r;
}

// A door closed between two rooms: its ceiling rests on its floor until it is opened. The faces that either
// room sees are painted on that room's walls (`face_doors`).
Box door(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor) {
  return {x0,
          y0,
          x1,
          y1,
          floor,
          floor,
          tile::metal_plate,
          tile::hazard_stripes,
          tile::hazard_stripes,
          0,
          sector_kind::ceiling_door};
}

Thing enemy(int16_t tile, int32_t x, int32_t y, int16_t angle) {
  Thing t = thing(tile, x, y, angle);
  t.sprite.cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
  t.sprite.scalex = t.sprite.scaley = 40;
  return t;
}

// An access card; its palette says which.
Thing card(int32_t x, int32_t y, uint8_t palette) {
  Thing t = thing(tile::access_card, x, y);
  t.sprite.spritepal = palette;
  t.sprite.scalex = t.sprite.scaley = 32;
  return t;
}

// The exit button stands against a wall, facing into the room. The open key finds only tagged things, so it
// carries a low tag; with palette 0 the tag leads to no secret level.
Thing exit_button(int32_t x, int32_t y, int16_t angle, int32_t z) {
  Thing t = thing(tile::exit_button, x, y, angle);
  t.sprite.lotag = 1;
  t.sprite.cstat = sprite_flag::wall_aligned | sprite_flag::one_sided;
  t.sprite.scalex = t.sprite.scaley = 32;
  t.on_floor = false;
  t.sprite.z = z;
  return t;
}

MapPlan plan_of(const std::vector<Box>& boxes, Point start, int16_t angle, std::vector<Thing> things) {
  MapPlan plan;
  plan.split_touching_edges = true;
  for (const Box& b : boxes) plan.rooms.push_back(room_of(b));
  plan.start = start;
  plan.start_z = eye_height;
  plan.start_angle = angle;
  plan.things = std::move(things);
  return plan;
}

// Episode one, level two: up through the cooling towers. A pump room, a door to a shaft with a lift, a
// gantry above, and a hidden store behind the pumps.
MapPlan second_level() {
  const std::vector<Box> boxes = {
      {0, 0, 2048, 2048, 0, -storey, tile::concrete, tile::ceiling_lamps, tile::panel_wall, 4},
      door(2048, 768, 2176, 1280, 0),
      {2176, 0, 4096, 2048, 0, -3 * storey, tile::metal_plate, tile::sky_ridges, tile::rock_wall, 8, 0,
       tile::sky_ridges},
      // The lift's ceiling stands as high as the gantry's: at the top a rider has room to stand, where a lower
      // one would squeeze the rider and send the lift back down.
      {4096, 768, 4608, 1280, 0, -8192 - storey, tile::hazard_stripes, tile::metal_plate, tile::panel_wall, 4,
       sector_kind::floor_lift},
      {4608, 0, 6144, 2048, -8192, -8192 - storey, tile::metal_plate, tile::concrete, tile::brick_wall, 2},
      {0, 2048, 1024, 2560, 0, -12288, tile::planks, tile::concrete, tile::brick_wall, 16, sector_kind::secret},
  };
  std::vector<Thing> things = {
      enemy(tile::trooper, 3000, 400, 1024),
      enemy(tile::trooper, 3600, 1600, 1024),
      enemy(tile::gun_pilot, 5400, 1000, 1024),
      enemy(tile::crawler, 5800, 400, 1024),
      thing(tile::nailer_pickup, 1600, 1600),
      thing(tile::nailer_belt, 1700, 1500),
      thing(tile::medkit, 500, 2300),
      thing(tile::plate_vest, 700, 2300),
      card(5800, 1800, card_palette::red),
      thing(tile::medpatch, 3200, 1800),
      exit_button(6128, 1024, 1024, -8192 - 4096),
  };
  MapPlan plan = plan_of(boxes, {512, 1024}, 0, things);
  add_start_spots(plan, {300, 200}, {100, 0}, 0);
  return plan;
}

// A wall mine: its beam runs along the mine's angle, out from the wall, at ankle height.
Thing wall_mine(int32_t x, int32_t y, int16_t angle) {
  Thing t = thing(tile::wall_mine, x, y, angle);
  t.sprite.cstat = sprite_flag::wall_aligned;
  return t;
}

// A charge on the channel of the blast it belongs to, going off `delay` / 3 ticks after it is set off.
Thing chained_charge(int32_t x, int32_t y, int16_t channel, int16_t delay) {
  Thing t = thing(tile::charge, x, y);
  t.sprite.lotag = delay;
  t.sprite.hitag = channel;
  t.sprite.scalex = t.sprite.scaley = 24;
  return t;
}

// Episode one, level three: the foundry heart. A long furnace hall under a red sky leads to the crusher
// pit where the colossus waits. A blasting store off the hall has a trip-wire across its mouth; a
// canister of blasting gas stands by the charges laid against a fall of rock, and shooting it brings the
// rock down out of the way of a hidden cache.
MapPlan third_level() {
  const std::vector<Box> boxes = {
      {0, 0, 1536, 1536, 0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall, 0},
      {1536, 512, 2560, 1024, 0, -12288, tile::metal_plate, tile::panel_wall, tile::hazard_stripes, 6},
      {2560, -1024, 5632, 2560, 2048, -4 * storey, tile::concrete, tile::sky_dunes, tile::rock_wall, 4, 0,
       tile::sky_dunes},
      door(5632, 512, 5760, 1024, 2048),
      {5760, -512, 8192, 2048, 4096, -3 * storey, tile::metal_plate, tile::metal_plate, tile::brick_wall, 10},
      {3200, 2560, 3712, 3584, 2048, 2048 - storey, tile::metal_plate, tile::concrete, tile::brick_wall, 8},
      {3200, 3584, 3712, 3712, 2048, 2048 - storey, tile::rock_wall, tile::rock_wall, tile::rock_wall, 10},
      {3200, 3712, 3712, 4224, 2048, 2048 - storey, tile::planks, tile::concrete, tile::brick_wall, 14,
       sector_kind::secret},
  };
  constexpr int16_t rock_fall = 5;  // the channel of the canister, the charges and the rock that they clear
  Thing blast = thing(control_tile::effector, 3456, 3648);
  blast.sprite.lotag = effector::blast_opening;
  blast.sprite.hitag = rock_fall;
  blast.sprite.cstat = sprite_flag::invisible;
  Thing canister = thing(tile::canister, 3600, 3380);
  canister.sprite.hitag = rock_fall;
  std::vector<Thing> things = {
      enemy(tile::trooper, 3000, 0, 1024),
      enemy(tile::trooper, 4000, 2000, 1024),
      enemy(tile::crawler, 5000, 200, 1024),
      enemy(tile::trooper_on_post, 4600, 1400, 1024),
      enemy(tile::large_walker, 7600, 800, 1024),
      thing(tile::howler_pickup, 1200, 300),
      thing(tile::howler_rockets, 1300, 300),
      // The nailer and its belt, for a player who enters the foundry without the towers' own: the howler's ten
      // rockets alone cannot fell the colossus from where their blast spares the player.
      thing(tile::nailer_pickup, 1200, 1200),
      thing(tile::nailer_belt, 1300, 1200),
      thing(tile::medkit, 3000, 2300),
      thing(tile::double_health, 5400, -800),
      thing(tile::plate_vest, 2800, -800),
      card(5200, 2400, card_palette::yellow),
      wall_mine(3204, 2880, 0),
      blast,
      canister,
      chained_charge(3300, 3540, rock_fall, 30),
      chained_charge(3612, 3540, rock_fall, 60),
      thing(tile::plate_vest, 3400, 4000),
      thing(tile::bomb_crate, 3520, 4000),
      thing(tile::medkit, 3456, 4120),
  };
  MapPlan plan = plan_of(boxes, {400, 768}, 0, things);
  add_start_spots(plan, {200, 1400}, {80, 0}, 0);
  return plan;
}

// One level each for the later episodes: a hall of their own look and sky, a door, a yard, and the colossus's
// hall behind a second door.
MapPlan episode_level(int16_t sky_tile, int16_t wall, int16_t floor, int16_t enemy_tile) {
  const std::vector<Box> boxes = {
      {0, 0, 2048, 2048, 0, -storey, floor, tile::ceiling_lamps, wall, 2},
      door(2048, 768, 2176, 1280, 0),
      {2176, -1024, 5120, 3072, 1024, -4 * storey, floor, sky_tile, tile::rock_wall, 6, 0, sky_tile},
      {5120, 512, 5504, 1536, 1024, -storey, tile::metal_plate, tile::metal_plate, wall, 8},
      // The colossus waits behind this door until the player opens it.
      door(5504, 768, 5632, 1280, 1024),
      {5632, -512, 7680, 2560, 2048, -3 * storey, tile::concrete, tile::metal_plate, tile::brick_wall, 10},
  };
  std::vector<Thing> things = {
      enemy(enemy_tile, 3000, 0, 1024),        enemy(tile::trooper, 4200, 2400, 1024),
      enemy(tile::gun_pilot, 4400, 800, 1024), enemy(tile::large_walker, 7000, 1000, 1024),
      thing(tile::howler_pickup, 1500, 1500),  thing(tile::howler_rockets, 1600, 1500),
      thing(tile::nailer_pickup, 1400, 400),   thing(tile::nailer_belt, 1500, 400),
      thing(tile::medkit, 3000, 2800),
  };
  MapPlan plan = plan_of(boxes, {400, 1024}, 0, things);
  add_start_spots(plan, {200, 1800}, {100, 0}, 0);
  return plan;
}

// A sliding door of walls between two rooms on one line of x, closed, with its panels' faces painted.
Room sliding_door(int32_t x, int32_t y, int32_t floor, int32_t ceiling) {
  constexpr SlidingDoor shape;
  const int32_t cx = x + shape.length / 2, cy = y + shape.width / 2;
  const int32_t x0 = cx - shape.panel / 2, x1 = cx + shape.panel / 2;
  const int32_t top = y, bottom = y + shape.width, depth = shape.depth;
  Room r = room(sliding_door_outline(x, y, false, shape), floor, ceiling, tile::metal_plate, tile::metal_plate,
                tile::hazard_stripes, 2);
  r.sector.lotag = sector_kind::sliding_walls;
  const wallrec face = wall_style(tile::door_panel);
  for (const int32_t side : {top, bottom}) {
    const int32_t tip = side == top ? top + depth : bottom - depth;
    r.paints.push_back({{x0, side}, {x0, tip}, face});
    r.paints.push_back({{x0, tip}, {cx, cy}, face});
    r.paints.push_back({{cx, cy}, {x1, tip}, face});
    r.paints.push_back({{x1, tip}, {x1, side}, face});
  }
  return r;
}

// A see-through wall style: a masked picture over a wall that joins two rooms.
wallrec window_style(int16_t wall_tile, int16_t mask_tile, int16_t flags) {
  wallrec style = wall_style(wall_tile);
  style.masktile = mask_tile;
  style.flags = static_cast<int16_t>(flags | wall_flag::masked | wall_flag::blocks_move | wall_flag::blocks_hitscan);
  return style;
}

// A wall picture one tile across, stretched over a wall of the given length.
wallrec picture_style(int16_t picture, int32_t length) {
  wallrec style = wall_style(picture);
  style.repeatx = static_cast<uint8_t>(length / 48);
  return style;
}

Thing wall_thing(int16_t tile, int32_t x, int32_t y, int16_t angle, int32_t z, int16_t flags = 0) {
  Thing t = thing(tile, x, y, angle);
  t.sprite.cstat = static_cast<int16_t>(sprite_flag::wall_aligned | flags);
  t.sprite.scalex = t.sprite.scaley = 32;
  t.on_floor = false;
  t.sprite.z = z;
  return t;
}

// Episode two: the pump station's control wing. A hall whose wall screens the parental lock covers, a sliding
// door into a gallery with a ramp up to a balcony, a grate and a glass window, a mirror, a light switch and a
// monitor of the yard's camera; a door out into a long yard under the towers, a block in its middle, and the
// colossus's hall past the yard's far door.
constexpr int32_t pump_yard_west = 4352, pump_yard_east = 12288;

// The control wing: the hall, the grate into the gallery and its sliding door, the gallery with its mirror and
// closet, the ramp up to the balcony, and the door out.
std::vector<Room> pump_station_wing() {
  Room hall = room(
      {{0, 0}, {512, 0}, {896, 0}, {1152, 0}, {1536, 0}, {2048, 0}, {2048, 2048}, {1280, 2048}, {768, 2048}, {0, 2048}},
      0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall, 4);
  hall.paints.push_back({{512, 0}, {896, 0}, picture_style(tile::locked_screen, 384)});
  hall.paints.push_back({{1152, 0}, {1536, 0}, picture_style(tile::locked_screen_2, 384)});
  hall.paints.push_back({{1280, 2048}, {768, 2048}, picture_style(tile::locked_poster, 512)});
  // Through the grate in the hall's east wall the gallery shows; the window's sill keeps the walls whole.
  Room grate = room(rectangle(2048, 1536, 2176, 1792), 0, -storey, tile::metal_plate, tile::metal_plate,
                    tile::hazard_stripes, 4);
  hall.paints.push_back({{2048, 1792}, {2048, 1536}, window_style(tile::panel_wall, tile::grate, 0)});
  grate.paints.push_back({{2048, 1536}, {2048, 1792}, window_style(tile::metal_plate, tile::grate, 0)});
  Room sliding = sliding_door(2048, 768, 0, -storey);

  constexpr int32_t ramp_low = 2688, ramp_high = 3712, balcony_floor = -4096;
  Room gallery = room({{2176, 0},
                       {2688, 0},
                       {ramp_low, 512},
                       {ramp_high, 512},
                       {4224, 512},
                       {4224, 2048},
                       {3840, 2048},
                       {2560, 2048},
                       {2176, 2048}},
                      0, -2 * storey, tile::concrete, tile::ceiling_lamps, tile::brick_wall, 20);
  wallrec glass = gallery.wall;
  glass.masktile = tile::mirror;
  glass.flags = wall_flag::blocks_move | wall_flag::one_way | wall_flag::blocks_hitscan;
  gallery.paints.push_back({{3840, 2048}, {2560, 2048}, glass});
  Room closet = room(rectangle(2560, 2048, 3840, 2112), 0, -2 * storey, tile::concrete, tile::ceiling_lamps,
                     tile::brick_wall, 20);
  // The ramp's first wall is its low end; the floor rises a height unit in 4 across it.
  Room ramp = room({{ramp_low, 512}, {ramp_low, 0}, {ramp_high, 0}, {ramp_high, 512}}, 0, -2 * storey,
                   tile::metal_plate, tile::ceiling_lamps, tile::brick_wall, 12);
  ramp.sector.floorflags |= plane_flag::sloped;
  ramp.sector.floorslope = static_cast<int16_t>(balcony_floor * 256 / (ramp_high - ramp_low));
  Room balcony = room(rectangle(ramp_high, 0, 4352, 512), balcony_floor, -2 * storey, tile::metal_plate,
                      tile::ceiling_lamps, tile::brick_wall, 8);
  balcony.paints.push_back(
      {{4352, 0}, {4352, 512}, window_style(tile::brick_wall, tile::window_glass, wall_flag::translucent)});
  Room exit_door = room_of(door(4224, 768, 4352, 1280, 0));
  return {hall, grate, sliding, gallery, closet, ramp, balcony, exit_door};
}

// The yard under the towers with the block in its middle, its far door and the colossus's hall beyond.
std::vector<Room> pump_station_yard() {
  constexpr int32_t yard_west = pump_yard_west, yard_east = pump_yard_east;
  Room yard = room(rectangle(yard_west, -1024, yard_east, 3072), 1024, -4 * storey, tile::concrete, tile::sky_towers,
                   tile::rock_wall, 6);
  sky(yard, tile::sky_towers).sector.ceilpalette = 1;
  // The balcony's window, seen and shot at from the yard.
  yard.paints.push_back(
      {{4352, 512}, {4352, 0}, window_style(tile::rock_wall, tile::window_glass, wall_flag::translucent)});
  // A block in the yard's middle stands between the two ends, and round it the ends see each other.
  yard.holes.push_back(rectangle(8192, 0, 8704, 2048));
  Room far_door = room_of(door(yard_east, 768, yard_east + 128, 1280, 1024));
  Room pit = room(rectangle(yard_east + 128, -512, yard_east + 2176, 2560), 2048, -3 * storey, tile::metal_plate,
                  tile::metal_plate, tile::brick_wall, 10);
  return {yard, far_door, pit};
}

// The camera over the yard and the hall's monitor of it, the light and its switch, the gallery's props, the
// pickups and the enemies.
std::vector<Thing> pump_station_things() {
  constexpr int32_t yard_west = pump_yard_west, yard_east = pump_yard_east;
  constexpr int16_t camera_id = 1;
  constexpr int16_t light_channel = 7;
  Thing camera = thing(tile::camera, yard_west + 160, -880, 128);
  camera.on_floor = false;
  camera.sprite.z = 1024 - 3 * storey;
  camera.sprite.lotag = camera_id;
  camera.sprite.hitag = 128;  // sweeps 128 either way
  Thing monitor = wall_thing(tile::viewing_screen, 2432, 8, 512, -storey / 2);
  monitor.sprite.hitag = camera_id;
  monitor.sprite.scalex = monitor.sprite.scaley = 48;
  Thing light = thing(control_tile::effector, 3000, 1600);
  light.sprite.lotag = effector::switched_light;
  light.sprite.hitag = light_channel;
  light.sprite.cstat = sprite_flag::invisible;
  Thing light_switch = wall_thing(tile::light_switch, 2184, 400, 0, -storey / 2);
  light_switch.sprite.lotag = light_channel;
  Thing rug = thing(tile::rug, 3100, 1200, 256);
  rug.sprite.cstat = sprite_flag::floor_aligned;
  Thing second_rug = thing(tile::rug, 3160, 1240, 0);
  second_rug.sprite.cstat = sprite_flag::floor_aligned | sprite_flag::translucent;
  Thing pillar = thing(tile::tall_pillar, 3900, 1400);
  pillar.sprite.cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
  pillar.sprite.scalex = 32;
  pillar.sprite.scaley = 16;  // floor to ceiling
  Thing chain = thing(tile::hanging_chain, 3300, 1100);
  chain.on_floor = false;
  chain.sprite.z = -2 * storey + 4096;
  Thing ghost = thing(tile::tall_pillar, 2600, 1700);
  ghost.sprite.cstat = sprite_flag::translucent | sprite_flag::reverse_translucent;
  ghost.sprite.scalex = 24;
  ghost.sprite.scaley = 12;
  return {
      thing(tile::nailer_pickup, 1400, 400),
      thing(tile::nailer_belt, 1500, 400),
      thing(tile::howler_pickup, 1500, 1500),
      thing(tile::howler_rockets, 1600, 1500),
      wall_thing(tile::fan, 8, 512, 0, -storey / 2, sprite_flag::one_sided),
      camera,
      monitor,
      light,
      light_switch,
      rug,
      second_rug,
      pillar,
      chain,
      ghost,
      thing(tile::plate_vest, 4000, 256),
      thing(tile::medkit, 3300, 1900),
      emitter(sound::wind_loop, 8192, 10000, 1024),
      enemy(tile::trooper, 6000, 0, 1024),
      enemy(tile::crawler, 7000, 2400, 1024),
      enemy(tile::gun_pilot, 9600, 1000, 1024),
      enemy(tile::trooper, 10800, -600, 1024),
      thing(tile::medkit, 11600, 2600),
      enemy(tile::large_walker, yard_east + 1500, 1000, 1024),
  };
}

MapPlan pump_station() {
  MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms = pump_station_wing();
  for (Room& r : pump_station_yard()) plan.rooms.push_back(std::move(r));
  plan.things = pump_station_things();
  plan.start = {400, 1024};
  plan.start_z = eye_height;
  plan.start_angle = 0;
  add_start_spots(plan, {200, 1800}, {100, 0}, 0);
  return plan;
}

// Episode three: the ore chutes. The later episodes' hall and door open on a yard under the dunes where an
// ore car waits at the north end of its track; its lever sends it south along the yard and, pulled again, back.
MapPlan ore_chutes() {
  MapPlan plan = episode_level(tile::sky_dunes, tile::rock_wall, tile::planks, tile::gun_pilot);
  constexpr int32_t yard_floor = 1024;
  constexpr int16_t channel = 6;
  Room& yard = plan.rooms[2];
  const std::vector<Point> car_outline = rectangle(2432, -896, 2944, -384);
  yard.holes.push_back(car_outline);
  Room car = room(car_outline, yard_floor, -4 * storey, tile::hazard_stripes, tile::sky_dunes, tile::metal_plate, 4);
  sky(car, tile::sky_dunes);
  car.sector.lotag = sector_kind::two_way_train;
  plan.rooms.push_back(car);
  const int32_t car_room = static_cast<int32_t>(plan.rooms.size() - 1);
  // The car runs along its effector's angle to locator 1 of its track and back to locator 0, slowing down
  // from 1920 units before each.
  Thing engine = thing(control_tile::effector, 2688, -640, 512);
  engine.sprite.lotag = effector::two_way_train;
  engine.sprite.hitag = channel;
  engine.sprite.cstat = sprite_flag::invisible;
  Thing activator = thing(control_tile::activator, 2500, -850);
  activator.sprite.lotag = channel;
  activator.sprite.cstat = sprite_flag::invisible;
  Thing speed = thing(control_tile::sector_speed, 2500, -450);
  speed.sprite.lotag = 24;
  speed.sprite.cstat = sprite_flag::invisible;
  // The lever stands at the front of the car, facing the rider, clear of the way aboard.
  Thing lever = wall_thing(tile::lever, 2688, -872, 512, yard_floor - 8192);
  lever.sprite.lotag = channel;
  for (Thing* t : {&engine, &activator, &speed, &lever}) {
    t->room = car_room;
    plan.things.push_back(*t);
  }
  for (const int16_t stop : {0, 1}) {
    Thing locator = thing(control_tile::locator, 2688, stop == 0 ? -960 : 2950);
    locator.sprite.lotag = stop;
    locator.sprite.cstat = sprite_flag::invisible;
    plan.things.push_back(locator);
  }
  return plan;
}

// Episode four: the reliquary. The later episodes' hall, its west wall a mirror; the star-lit nave beyond holds
// a font of water over a flooded crypt, drawn apart east of the map, that a diver reaches by crouching in it;
// a pad by the hall's door sends a player to its twin at the nave's far end, before the colossus's hall.
MapPlan reliquary() {
  MapPlan plan = episode_level(tile::sky_stars, tile::panel_wall, tile::metal_plate, tile::trooper_on_post);
  // The sentry post keeps the hall's door and the font, off the line of fire onto the far pad; a vest waits
  // beside that pad.
  plan.things[0].sprite.x = 2600;
  plan.things[0].sprite.y = 2800;
  plan.things.push_back(thing(tile::plate_vest, 4400, -800));
  Room& hall = plan.rooms[0];
  Room& nave = plan.rooms[2];
  wallrec glass = hall.wall;
  glass.masktile = tile::mirror;
  glass.flags = wall_flag::blocks_move | wall_flag::one_way | wall_flag::blocks_hitscan;
  hall.paints.push_back({{0, 640}, {0, 1408}, glass});
  const Room closet =
      room(rectangle(-64, 640, 0, 1408), 0, -storey, tile::metal_plate, tile::ceiling_lamps, tile::panel_wall, 2);

  // The water stands low enough in the font to look deep, and high enough for a wader to climb out.
  constexpr int32_t nave_floor = 1024, font_floor = nave_floor + 1024;
  constexpr int32_t crypt_offset = 8192;  // east of the colossus's hall, joined to nothing
  const std::vector<Point> font_outline = rectangle(3072, 1536, 3840, 2560);
  nave.holes.push_back(font_outline);
  Room font = room(font_outline, font_floor, -4 * storey, tile::water, tile::sky_stars, tile::floor_tiles, 6);
  sky(font, tile::sky_stars);
  font.sector.lotag = sector_kind::shallow_water;
  Room crypt = room(rectangle(3072 + crypt_offset, 1536, 3840 + crypt_offset, 2560), font_floor + storey / 2,
                    font_floor, tile::floor_tiles, tile::water, tile::brick_wall, 14);
  crypt.sector.lotag = sector_kind::under_water;
  crypt.sector.ceiltile = tile::link_plane;  // from below, the surface shows the nave above
  const int32_t x = 3456, y = 2048;
  const Thing links[] = {
      water_link(x, y, 3),
      water_link(x + crypt_offset, y, 3),
      see_through(effector::floor_anchor, x - 128, y, 4),
      see_through(effector::view_floor_marker, x + 128, y, 4),
      see_through(effector::ceiling_anchor, x - 128 + crypt_offset, y, 4),
      see_through(effector::ceiling_link, x + 128 + crypt_offset, y, 4),
      thing(tile::rebreather, x + crypt_offset, y + 256),  // breathing gear on the crypt's floor
  };
  plan.things.insert(plan.things.end(), std::begin(links), std::end(links));
  // The pads: a teleporter standing on the floor of each of two small rooms of its own. The way is one way: the
  // twin in the nave only receives, so that a player knocked onto it in a fight stays in the nave.
  const std::vector<Point> pads[] = {rectangle(1536, 128, 1920, 512), rectangle(4608, -768, 4992, -384)};
  hall.holes.push_back(pads[0]);
  nave.holes.push_back(pads[1]);
  // From here the rooms grow, and the references above would no longer hold.
  plan.rooms.insert(plan.rooms.end(), {closet, font, crypt});
  for (int32_t i = 0; i < 2; ++i) {
    Room pad = room(pads[i], i == 0 ? 0 : nave_floor, i == 0 ? -storey : -4 * storey, tile::hazard_stripes,
                    i == 0 ? tile::ceiling_lamps : tile::sky_stars, tile::hazard_stripes, 0);
    if (i == 1) sky(pad, tile::sky_stars);
    plan.rooms.push_back(pad);
    Thing t = thing(control_tile::effector, (pads[i][0].x + pads[i][2].x) / 2, (pads[i][0].y + pads[i][2].y) / 2);
    t.sprite.lotag = i == 0 ? effector::teleporter : effector::receiving_teleporter;
    t.sprite.hitag = 5;
    t.sprite.cstat = sprite_flag::invisible;
    plan.things.push_back(t);
  }
  return plan;
}

// The arena for sixteen: a ring of halls round a sunken yard, weapons in every corner.
MapPlan arena() {
  const std::vector<Box> boxes = {
      {0, 0, 4096, 1024, 0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall, 2},
      {0, 3072, 4096, 4096, 0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall, 2},
      {0, 1024, 1024, 3072, 0, -storey, tile::metal_plate, tile::concrete, tile::brick_wall, 4},
      {3072, 1024, 4096, 3072, 0, -storey, tile::metal_plate, tile::concrete, tile::brick_wall, 4},
      {1024, 1024, 3072, 3072, 2048, -3 * storey, tile::grass, tile::sky_clouds, tile::rock_wall, 0, 0,
       tile::sky_clouds},
  };
  std::vector<Thing> things = {
      thing(tile::nailer_pickup, 300, 300),
      thing(tile::howler_pickup, 3800, 300),
      thing(tile::scattergun_pickup, 300, 3800),
      thing(tile::arc_lance_pickup, 3800, 3800),
      thing(tile::nailer_belt, 2048, 500),
      thing(tile::howler_rockets, 2048, 3600),
      thing(tile::medkit, 500, 2048),
      thing(tile::plate_vest, 3600, 2048),
      thing(tile::double_health, 2048, 2048),
  };
  MapPlan plan = plan_of(boxes, {512, 512}, 0, things);
  add_start_spots(plan, {300, 700}, {230, 0}, 0);
  return plan;
}

// Episode one, level one, the intake hall: a lit hall with a pillar opens north through a low doorway onto a
// walled yard under a cloudy sky, with a pool in its corner; a corridor east leads up a step into a store room.
// Crouching in the pool dives into the deep water under it, drawn apart east of the map; swimming up surfaces
// again.

// Far east, joined to nothing: the hall and the yard shifted by it meet no room.
constexpr int32_t intake_deep_offset = 8192;

// The hall, and the shallow closet behind the mirror of its west wall, which the view of the reflection
// starts in.
struct IntakeHall {
  Room hall, closet;
};
IntakeHall intake_hall() {
  Room hall = room({{0, 2048},
                    {0, 1664},
                    {0, 640},
                    {0, 0},
                    {1024, 0},
                    {2048, 0},
                    {3072, 0},
                    {3072, 768},
                    {3072, 1280},
                    {3072, 2048}},
                   0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall);
  hall.holes.push_back(rectangle(1280, 768, 1792, 1280));
  // The mirror is a one-way wall onto the closet.
  wallrec glass = hall.wall;
  glass.masktile = tile::mirror;
  glass.flags = wall_flag::blocks_move | wall_flag::one_way | wall_flag::blocks_hitscan;
  hall.paints.push_back({{0, 1664}, {0, 640}, glass});
  Room closet =
      room(rectangle(-64, 640, 0, 1664), 0, -storey, tile::floor_tiles, tile::ceiling_lamps, tile::panel_wall);
  return {hall, closet};
}

// The low doorway north, the yard under the sky, its pool and the deep water under the pool.
struct IntakeYard {
  Room doorway, yard, pool, deep;
};
IntakeYard intake_yard() {
  Room doorway = room(rectangle(1024, -256, 2048, 0), 0, -storey + 4096, tile::metal_plate, tile::metal_plate,
                      tile::hazard_stripes, 4);
  Room yard = room({{0, -3328}, {3072, -3328}, {3072, -256}, {2048, -256}, {1024, -256}, {0, -256}}, 2048, -3 * storey,
                   tile::grass, tile::sky_clouds, tile::rock_wall, 2);
  sky(yard, tile::sky_clouds);
  yard.holes.push_back(rectangle(2048, -2560, 2816, -1280));
  // The pool's surface is a link plane: from the hall, the doorway, the yard and the pool itself the view
  // shows the deep water through it, drawn from the same place over there.
  Room pool = room(rectangle(2048, -2560, 2816, -1280), 4096, -3 * storey, tile::link_plane, tile::sky_clouds,
                   tile::floor_tiles, 2);
  sky(pool, tile::sky_clouds);
  pool.sector.lotag = sector_kind::shallow_water;
  Room deep = room(rectangle(2048 + intake_deep_offset, -2560, 2816 + intake_deep_offset, -1280), 4096 + storey / 2,
                   4096, tile::pool_bed, tile::water, tile::pool_bed, 12);
  deep.sector.lotag = sector_kind::under_water;
  deep.sector.ceiltile = tile::link_plane;  // from below, the surface shows the yard above
  return {doorway, yard, pool, deep};
}

// The corridor east and the store room up its step.
struct IntakeStore {
  Room corridor, store;
};
IntakeStore intake_store() {
  Room corridor = room(rectangle(3072, 768, 4096, 1280), 0, -storey + 4096, tile::metal_plate, tile::panel_wall,
                       tile::brick_wall, 6);
  Room store = room({{4096, 0}, {5120, 0}, {5120, 2048}, {4096, 2048}, {4096, 1280}, {4096, 768}}, -1024,
                    -storey - 4096, tile::planks, tile::concrete, tile::brick_wall, 8);
  return {corridor, store};
}

// Pickups in the hall, two scrappers and a mite in the yard, the card and the exit in the store room.
std::vector<Thing> intake_finds() {
  return {
      thing(tile::pistol_pickup, 1024, 1536),
      thing(tile::nailer_belt, 1200, 1536),
      thing(tile::medpatch, 2600, 1800),
      enemy(tile::trooper, 1500, -2000, 512),
      enemy(tile::trooper, 600, -1500, 512),
      enemy(script_tile::mite, 2400, -800, 0),
      thing(tile::medkit, 4600, 300),
      card(4600, 1700, card_palette::blue),
      exit_button(5112, 1024, 1024, -1024 - 4096),
  };
}

// The pool's two ends and the see-through planes between the yard and the deep water, and the sounds.
std::vector<Thing> intake_machinery() {
  return {
      water_link(2432, -1920, 1),
      water_link(2432 + intake_deep_offset, -1920, 1),
      see_through(effector::floor_anchor, 2304, -1920, 2),
      see_through(effector::view_floor_marker, 2560, -1920, 2),
      see_through(effector::ceiling_anchor, 2304 + intake_deep_offset, -1920, 2),
      see_through(effector::ceiling_link, 2560 + intake_deep_offset, -1920, 2),
      see_through(effector::floor_link, 1536, -800, 2),
      see_through(effector::floor_link, 1536, -128, 2),
      see_through(effector::floor_link, 400, 300, 2),
      emitter(sound::wind_loop, 8192, 2816, 1536),  // at the right hand of the player's start
      emitter(sound::far_drips, 1, 4800, 1800),     // drips and steam in the store room
      emitter(1000 + 160, 2048, 1536, -1800),       // the yard's echo
  };
}

MapPlan first_level() {
  const auto [hall, closet] = intake_hall();
  const auto [doorway, yard, pool, deep] = intake_yard();
  const auto [corridor, store] = intake_store();
  MapPlan plan;
  plan.rooms = {hall, doorway, yard, pool, corridor, store, deep, closet};
  plan.things = intake_finds();
  const std::vector<Thing> machinery = intake_machinery();
  plan.things.insert(plan.things.end(), machinery.begin(), machinery.end());
  plan.start = {512, 1536};
  plan.start_z = eye_height;
  plan.start_angle = 1536;
  add_start_spots(plan, {256, -3000}, {160, 0}, 512);
  return plan;
}

}  // namespace

std::vector<ArchiveEntry> level_maps() {
  const std::pair<const char*, MapPlan> plans[] = {
      {"E1L1.MAP", first_level()},  {"E1L2.MAP", second_level()}, {"E1L3.MAP", third_level()},
      {"E2L1.MAP", pump_station()}, {"E3L1.MAP", ore_chutes()},   {"E4L1.MAP", reliquary()},
      {"ARENA.MAP", arena()},       {"E3L11.MAP", arena()},       {"E4L11.MAP", arena()},
  };
  std::vector<ArchiveEntry> maps;
  for (auto [name, plan] : plans) {
    face_doors(plan);
    maps.push_back({name, built_map_file(name, plan)});
  }
  return maps;
}

ArchiveEntry user_map() {
  MapPlan plan = arena();
  plan.things.push_back(enemy(tile::trooper, 2048, 1500, 512));
  plan.things.push_back(enemy(tile::crawler, 2048, 2600, 1536));
  return {"brxuser.map", built_map_file("brxuser.map", plan)};
}

std::vector<uint8_t> addon_archive() {
  MapPlan plan = episode_level(tile::sky_clouds, tile::brick_wall, tile::floor_tiles, tile::trooper);
  face_doors(plan);
  return group_archive({{"ADDON.MAP", built_map_file("ADDON.MAP", plan)}});
}

}  // namespace starter
