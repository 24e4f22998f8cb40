// A course of our own, played in the shipped program by its built-in keys alone: the player walks over every
// weapon and item, fires every weapon, uses every item, works a door or lift of each kind the Open key
// operates and a switch of each kind, flies, swims, falls to its death down a shaft, comes back and leaves
// the level by its exit. The driver only presses keys; it reads the world to steer, as a player reads the
// screen. With BRAX_FRAMES set, a picture of each station is written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_record.h"
#include "key_player.h"
#include "platform/game_functions.h"
#include "player_world.h"
#include "starter/builders/map_builder.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

using starter::Point;
using starter::Room;
using starter::Thing;

constexpr int32_t storey = 16384;
constexpr int32_t middle = 1024;  // the course runs east along this line
constexpr int32_t door_depth = 128;
constexpr int32_t room_length = 768;

// The tiles the course is made of and the things on it.
namespace look {
constexpr int16_t floor = tile::floor_tiles, ceiling = tile::ceiling_lamps, wall = tile::panel_wall;
constexpr int16_t door = tile::metal_plate, door_face = tile::hazard_stripes;
}  // namespace look

namespace thing_tile {
constexpr int16_t two_state_switch = tile::light_switch, lock_switch = tile::switch_pairs[1];
constexpr int16_t four_state_switch = tile::four_way_switch, combination_switch = tile::combination_switches[0];
constexpr int16_t card_slot = tile::card_slot, door_wall = tile::door_walls[0], shock = tile::shocking_fixture;
constexpr int16_t placed_bomb = tile::thrown_bomb, placed_mine = tile::wall_mine, blue_card = tile::access_card;
}  // namespace thing_tile

// Weapon pickups, their ammunition, then the items, in the order the player walks over them.
constexpr int16_t pickups[] = {
    tile::pistol_pickup,       tile::nailer_pickup,  tile::howler_pickup,    tile::arc_lance_pickup,
    tile::shard_cannon_pickup, tile::thrown_bomb,    tile::wall_mine_pickup, tile::scattergun_pickup,
    tile::twin_howler_pickup,  tile::arc_cells,      tile::scatter_shells,   tile::nailer_belt,
    tile::twin_rockets,        tile::howler_rockets, tile::shard_pack,       tile::bomb_crate,
    tile::pellet_box,          tile::field_surgeon,  tile::plate_vest,       tile::adrenal_shot,
    tile::rebreather,          tile::thruster_pack,  tile::night_goggles,    tile::access_card,
    tile::mag_boots,           tile::decoy_puppet};

Room box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling, int16_t lotag = 0,
         int16_t face = look::wall) {
  return player_world::furnished_room(x0, y0, x1, y1, floor, ceiling, look::floor, look::ceiling, face, lotag);
}

// A door of sliding walls across the course, its panels meeting on the course's line when closed.
constexpr int32_t door_top = middle - 256;
std::vector<Point> sliding_door_outline(int32_t x, bool open) {
  return starter::sliding_door_outline(x, door_top, open);
}

using starter::thing;

// A switch sprite on the north wall of a room, facing south into it at the height of the eye.
Thing wall_switch(int16_t tile, int32_t x, int16_t channel, int16_t hitag = 0) {
  Thing t = thing(tile, x, 8, 512);
  t.sprite.lotag = channel;
  t.sprite.hitag = hitag;
  t.sprite.cstat = sprite_flag::wall_aligned | sprite_flag::one_sided;
  t.on_floor = false;
  t.sprite.z = -8192;
  return t;
}

// A control sprite (activator, lock) in a door.
Thing control(int16_t tile, int32_t x, int16_t channel) {
  Thing t = thing(tile, x, middle);
  t.sprite.lotag = channel;
  t.sprite.cstat = sprite_flag::invisible;
  return t;
}

// Paints a room's east wall at x, from y0 to y1, as this tile on the channel.
void paint_east_wall(Room& room, int32_t x, int32_t y0, int32_t y1, int16_t tile, int16_t channel) {
  wallrec face = room.wall;
  face.tile = tile;
  face.lotag = channel;
  room.paints.push_back({{x, y0}, {x, y1}, face});
}

// How the player gets past a door or lift of the course.
enum class Way {
  open,         // the Open key, facing the door
  ride,         // the Open key, standing on the lift
  wall_switch,  // a two-state switch on the wall beside the door
  combination,  // two combination switches, the second completing it
  card,         // the card slot, with the blue card
  four_state,   // a four-state switch
  locked,       // the door is locked: a switch unlocks it, then the Open key
  door_wall,    // the door's own tagged wall
  slide,        // the Open key, facing the door, and again from the far side to close it
};

struct Station {
  std::string name;
  Way way;
  int16_t kind;
  int16_t channel;  // of its switches, 0 for none
  int32_t door_x0;  // the door or lift
  int32_t door_x1;
  std::vector<int32_t> switch_x;  // where the switches of the room stand
};

struct Course {
  starter::MapPlan plan;
  std::vector<Station> stations;
  int32_t armoury_end = 0;
  int32_t flight_x0 = 0, water_x0 = 0, shaft_x0 = 0;
};

// The course from west to east: the armoury with every pickup, then a room and a door or lift per station,
// a tall room to fly in over a slime floor, a flooded room and a deep shaft. North of the start lies the
// exit.
Course build_course() {
  Course c;
  starter::MapPlan& plan = c.plan;
  plan.split_touching_edges = true;
  plan.start = {256, middle};
  plan.start_z = 40 * 256;
  plan.start_angle = 0;

  c.armoury_end = 3072;
  plan.rooms.push_back(box(0, 0, c.armoury_end, 2048, 0, -storey));
  plan.rooms.push_back(box(0, -512, 512, 0, 0, -storey, -1));  // the exit
  int32_t x = 400;
  for (int16_t tile : pickups) {
    Thing t = thing(tile, x, middle);
    if (tile == thing_tile::blue_card) t.sprite.scalex = t.sprite.scaley = 32;
    plan.things.push_back(t);
    x += 92;
  }
  Thing shock = thing(thing_tile::shock, 2000, 2040, 1536);
  shock.sprite.lotag = 1;  // the Open key finds only tagged things
  shock.sprite.cstat = sprite_flag::wall_aligned | sprite_flag::one_sided;
  shock.sprite.scalex = shock.sprite.scaley = 32;
  shock.on_floor = false;
  shock.sprite.z = -10240;
  plan.things.push_back(shock);

  const std::vector<std::pair<std::string, Way>> doors = {
      {"ceiling door", Way::open},
      {"ceiling door by a wall switch", Way::wall_switch},
      {"floor door", Way::open},
      {"split door", Way::open},
      {"combination", Way::combination},
      {"card slot", Way::card},
      {"four-state switch", Way::four_state},
      {"lock", Way::locked},
      {"door wall", Way::door_wall},
      {"sliding walls", Way::slide},
      {"combined door", Way::slide},
  };
  const int16_t kinds[] = {sector_kind::ceiling_door,  sector_kind::ceiling_door, sector_kind::floor_door,
                           sector_kind::split_door,    sector_kind::ceiling_door, sector_kind::ceiling_door,
                           sector_kind::ceiling_door,  sector_kind::ceiling_door, sector_kind::ceiling_door,
                           sector_kind::sliding_walls, sector_kind::combined_door};
  x = c.armoury_end;
  for (size_t i = 0; i < doors.size(); ++i) {
    const int16_t channel = static_cast<int16_t>(doors[i].second == Way::open ? 0 : 10 * (i + 1));
    Station s{doors[i].first, doors[i].second, kinds[i], channel, x, x + door_depth, {}};
    int32_t floor = 0, ceiling = 0;
    if (s.kind == sector_kind::floor_door) floor = ceiling = -storey;
    if (s.kind == sector_kind::split_door || s.kind == sector_kind::combined_door) floor = ceiling = -storey / 2;
    if (s.kind == sector_kind::sliding_walls) ceiling = -storey;
    int16_t lotag = s.kind;
    if (s.way == Way::locked) lotag = static_cast<int16_t>(lotag | sector_kind::locked);
    Room door = box(s.door_x0, 768, s.door_x1, 1280, floor, ceiling, lotag, look::door_face);
    if (s.way == Way::slide) door.outline = sliding_door_outline(s.door_x0, false);
    door.sector.floortile = door.sector.ceiltile = look::door;
    plan.rooms.push_back(door);
    const int32_t switch_at = s.door_x0 - 300;
    switch (s.way) {
      case Way::wall_switch:
        // The room's east wall north of the door is the switch.
        paint_east_wall(plan.rooms[plan.rooms.size() - 2], s.door_x0, 0, 768, thing_tile::two_state_switch, channel);
        plan.things.push_back(control(control_tile::activator, s.door_x0 + 64, channel));
        break;
      case Way::combination:
        s.switch_x = {switch_at - 300, switch_at};
        for (int32_t sx : s.switch_x)
          plan.things.push_back(wall_switch(thing_tile::combination_switch, sx, channel, 1));
        plan.things.push_back(control(control_tile::activator, s.door_x0 + 64, channel));
        break;
      case Way::card:
      case Way::four_state:
        s.switch_x = {switch_at};
        plan.things.push_back(wall_switch(s.way == Way::card ? thing_tile::card_slot : thing_tile::four_state_switch,
                                          switch_at, channel));
        plan.things.push_back(control(control_tile::activator, s.door_x0 + 64, channel));
        break;
      case Way::locked:
        s.switch_x = {switch_at};
        plan.things.push_back(wall_switch(thing_tile::lock_switch, switch_at, channel));
        plan.things.push_back(control(control_tile::lock, s.door_x0 + 64, channel));
        break;
      case Way::door_wall:
        paint_east_wall(plan.rooms[plan.rooms.size() - 2], s.door_x0, 768, 1280, thing_tile::door_wall, channel);
        plan.things.push_back(control(control_tile::activator, s.door_x0 + 64, channel));
        break;
      default:
        break;
    }
    c.stations.push_back(s);
    plan.rooms.push_back(box(s.door_x1, 0, s.door_x1 + room_length, 2048, 0, -storey));
    x = s.door_x1 + room_length;
  }
  // A floor lift up one storey, a room there, and a lift with its ceiling back down.
  constexpr int32_t lift_length = 1024;
  plan.rooms.push_back(box(x, 768, x + lift_length, 1280, 0, -2 * storey, sector_kind::floor_lift));
  c.stations.push_back({"floor lift", Way::ride, sector_kind::floor_lift, 0, x, x + lift_length, {}});
  const int32_t room_x0 = x + lift_length;
  plan.rooms.push_back(box(room_x0, 0, room_x0 + room_length, 2048, -storey, -2 * storey));
  x = room_x0 + room_length;
  plan.rooms.push_back(box(x, 768, x + lift_length, 1280, -storey, -2 * storey, sector_kind::lift_with_ceiling));
  c.stations.push_back({"lift with ceiling", Way::ride, sector_kind::lift_with_ceiling, 0, x, x + lift_length, {}});
  // A hall three storeys high over a slime floor, a flooded room, the shaft.
  c.flight_x0 = x + lift_length;
  Room flight = box(c.flight_x0, 0, c.flight_x0 + 2048, 2048, 0, -3 * storey);
  flight.sector.floortile = tile::slime_floor;
  plan.rooms.push_back(flight);
  c.water_x0 = c.flight_x0 + 2048;
  plan.rooms.push_back(box(c.water_x0, 0, c.water_x0 + 1024, 2048, 0, -storey, sector_kind::under_water));
  c.shaft_x0 = c.water_x0 + 1024;
  plan.rooms.push_back(box(c.shaft_x0, 512, c.shaft_x0 + 1024, 1536, 32 * storey, -storey));
  return c;
}

// The tiles of the switches of a channel, walls first, then sprites.
std::vector<int16_t> switch_tiles_of(int16_t channel) {
  std::vector<int16_t> tiles;
  for (int16_t w = 0; w < mapwallcount; ++w)
    if (walls[w].lotag == channel) tiles.push_back(walls[w].tile);
  for (int16_t i = statusspritehead[status::static_sprites]; i >= 0; i = statusspritenext[i])
    if (sprites[i].lotag == channel) tiles.push_back(sprites[i].tile);
  return tiles;
}

class Player : public KeyPlayer {
 public:
  explicit Player(const Course& course) : KeyPlayer("course"), course_(course) { plan(); }

  std::map<std::string, std::vector<int16_t>> switch_tiles;  // by station, once its door stood open
  struct DoorAtRest {
    std::vector<Point> points;
    int32_t floor = 0, ceiling = 0;
  };
  std::map<std::string, DoorAtRest> sliding_door;  // by station and "open" or "closed"
  std::vector<int16_t> fired;                      // weapons seen to fire, in order
  int32_t highest_flight = 0, deepest_dive = 0, highest_swim = 0, jump_top = 0;
  int16_t health_after_shock = 0, health_after_medkit = 0;
  bool shrunk_shot = false, mine_placed = false, bomb_set_off = false, decoy_out = false;
  bool steroids_ran = false, night_vision_on = false, night_vision_by_inventory = false;
  bool boots_worn = false, breathing_gear_worn = false, died = false, came_back = false;
  int32_t slime_health_loss = 0;

 private:
  void choose(int16_t weapon) {
    const int32_t function = weapon == weapon::shard_spread ? gamefunc::weapon_7 : gamefunc::weapon_1 + weapon;
    add("choose weapon " + std::to_string(weapon), [function, weapon](int32_t t) {
      if (local_player().weapon == weapon && local_player().gunraise == 0) return true;
      hold(function, t % 16 < 3 && local_player().weapon != weapon);
      return false;
    });
  }

  // Fires the weapon in hand until it has spent ammunition (the kick: until it swings).
  void fire(int16_t weapon) {
    add(
        "fire weapon " + std::to_string(weapon),
        [this, weapon](int32_t t) {
          if (t == 0) ammo_before_ = local_player().ammo[weapon];
          const bool spent =
              weapon == weapon::kick ? local_player().weaponanim > 0 : local_player().ammo[weapon] < ammo_before_;
          if (spent) {
            fired.push_back(weapon);
            hold(gamefunc::fire, false);
            return true;
          }
          hold(gamefunc::fire, t % 30 < 12);
          return false;
        },
        200);
    wait(
        "weapon " + std::to_string(weapon) + " at rest", [] { return local_player().weaponanim == 0; }, 200);
  }

  void armoury() {
    take_pictures("start");
    tap("jump", gamefunc::jump, [this] {
      jump_top = std::min(jump_top == 0 ? local_player().eyez : jump_top, local_player().eyez);
      return local_player().grounded && local_player().jumptime == 0;
    });
    go("the end of the pickups", course_.armoury_end - 200, middle, 64);
    wait("everything picked up", [] {
      const playerrec& p = local_player();
      for (int w = weapon::pistol; w <= weapon::arc_lance; ++w)
        if (!p.hasweapon[w]) return false;
      return p.firstaidcharge > 0 && p.armour > 0 && p.steroidcharge > 0 && p.scubacharge > 0 && p.jetfuel > 0 &&
             p.nightcharge > 0 && p.bootcharge > 0 && p.decoycharge > 0 && (p.keycards & 1) != 0;
    });
    take_pictures("armoury");
    // Round, and every weapon fired back along the hall.
    tap("turn round", gamefunc::turnaround, [] { return local_player().spinturn == 0; });
    using namespace weapon;
    for (int16_t w : {kick, pistol, scattergun, nailer, howler, shard_cannon, shard_spread, twin_howler, arc_lance}) {
      choose(w);
      fire(w);
      if (w == shard_cannon) take_pictures("shard_cannon");
    }
    tap("quick kick", gamefunc::quick_kick, [] { return local_player().quickkicktime > 0; });
    wait("the kick over", [] { return local_player().quickkicktime == 0 && local_player().weaponanim == 0; });
    // The bomb: thrown, the detonator comes to hand, and it sets the bomb off.
    choose(weapon::bomb);
    add("throw the bomb", [](int32_t t) {
      hold(gamefunc::fire, t < 4);
      return t > 4 && local_player().weapon == weapon::detonator && has_sprite(thing_tile::placed_bomb);
    });
    add("set the bomb off", [this](int32_t t) {
      hold(gamefunc::fire, t % 20 < 4);
      bomb_set_off = !has_sprite(thing_tile::placed_bomb);
      return bomb_set_off;
    });
    // The items: the shock on the south wall hurts, first aid heals; steroids, night vision, the decoy.
    go("the shock", 2000, 1750, 64);
    turn(512);
    tap("the shock", gamefunc::open, [this] {
      health_after_shock = health();
      return health_after_shock < 100;
    });
    tap("first aid", gamefunc::medkit, [this] {
      health_after_medkit = health();
      return health_after_medkit > health_after_shock;
    });
    tap("steroids", gamefunc::steroids, [this] {
      steroids_ran = local_player().steroidcharge > 0 && local_player().steroidcharge < 400;
      return steroids_ran;
    });
    tap("night vision on", gamefunc::nightvision, [this] { return night_vision_on = local_player().nightvision != 0; });
    tap("night vision off", gamefunc::nightvision, [] { return local_player().nightvision == 0; });
    add("night vision from the inventory", [this](int32_t t) {
      if (local_player().invitem != 5) {
        hold(gamefunc::inventory_right, t % 8 < 2);
        return false;
      }
      hold(gamefunc::inventory_right, false);
      hold(gamefunc::inventory, t % 8 < 2);
      night_vision_by_inventory = local_player().nightvision != 0;
      return night_vision_by_inventory;
    });
    tap("night vision off again", gamefunc::nightvision, [] { return local_player().nightvision == 0; });
    tap("the decoy", gamefunc::holo_brax, [this] { return decoy_out = local_player().decoysprite >= 0; });
    take_pictures("decoy");
    tap("holster", gamefunc::holster_weapon,
        [] { return local_player().holstered != 0 && local_player().gunraise == -9; });
    tap("unholster", gamefunc::holster_weapon,
        [] { return local_player().holstered == 0 && local_player().gunraise == 0; });
    // Last, the mine on the north wall; the player leaves east, never crossing its beam again.
    go("the north wall", course_.armoury_end - 700, 200, 48);
    turn(1536);
    choose(weapon::wall_mine);
    add("place the mine", [this](int32_t t) {
      hold(gamefunc::fire, t < 4);
      mine_placed = has_sprite(thing_tile::placed_mine);
      return mine_placed && local_player().weaponanim == 0;
    });
    add("step out of the beam", [this](int32_t) {
      hold(gamefunc::strafe_right, true);
      return local_player().eyex > course_.armoury_end - 300;
    });
  }

  // Waits until the door or lift has come to rest open.
  static bool stands_open(const Station& s) {
    int16_t sector = -1;
    findsector(s.door_x0 + 64, middle, &sector);
    if (sector < 0) return false;
    const sectorrec& d = sectors[sector];
    return d.floorheight - d.ceilheight >= storey - 512;
  }

  void press_switch(const Station& s, int32_t x, std::function<bool()> seen) {
    go(s.name + " switch", x, 320, 96);
    turn(1536);
    tap("use " + s.name + " switch", gamefunc::open, std::move(seen), 120);
  }

  // Opens a sliding door, walks through it, turns and closes it behind: the door's walls and heights are kept
  // where each move came to rest.
  void slide(const Station& s) {
    for (const bool opening : {true, false}) {
      const std::string name = s.name + (opening ? " open" : " closed");
      if (opening) {
        go(s.name, s.door_x0 - 320, middle, 48);
        turn(0);
      } else {
        go("through " + s.name, s.door_x1 + 200, middle, 96);
        turn(1024);
      }
      tap((opening ? "open " : "close ") + s.name, gamefunc::open, [s] { return animating(sector_of_kind(s.kind)); });
      wait(name, [this, s, name] {
        const int16_t door = sector_of_kind(s.kind);
        if (animating(door)) return false;
        sliding_door[name] = {wall_points(door), sectors[door].floorheight, sectors[door].ceilheight};
        return true;
      });
      if (opening) take_pictures(s.name);
    }
  }

  void station(const Station& s) {
    const auto door_open = [s] { return stands_open(s); };
    const int32_t before_door = s.door_x0 - 320;
    switch (s.way) {
      case Way::open:
        go(s.name, before_door, middle, 48);
        turn(0);
        tap("open " + s.name, gamefunc::open, door_open);
        break;
      case Way::ride: {
        go(s.name, s.door_x0 + 192, middle, 96);  // well onto the lift
        turn(512);  // at the side wall: the Open key finds the doors and lifts along the course first
        const int32_t goal = s.kind == sector_kind::floor_lift ? -storey : 0;
        tap("ride " + s.name, gamefunc::open, [s, goal] {
          int16_t sector = -1;
          findsector(s.door_x0 + 64, middle, &sector);
          return sector >= 0 && sectors[sector].floorheight == goal && local_player().grounded;
        });
        break;
      }
      case Way::wall_switch:
        go(s.name, s.door_x0 - 250, 384, 48);
        turn(0);
        tap("use " + s.name, gamefunc::open, door_open);
        break;
      case Way::combination:
        press_switch(s, s.switch_x[0], [] { return true; });
        wait(
            "the combination still wrong", [s] { return !stands_open(s); }, 30);
        press_switch(s, s.switch_x[1], door_open);
        break;
      case Way::card:
        press_switch(s, s.switch_x[0], door_open);
        break;
      case Way::four_state:
        press_switch(s, s.switch_x[0], door_open);
        break;
      case Way::locked:
        go(s.name, before_door, middle, 48);
        turn(0);
        tap("try the locked door", gamefunc::open);
        wait(
            "the door stays locked", [s] { return !stands_open(s); }, 40);
        press_switch(s, s.switch_x[0], [] { return true; });
        go(s.name, before_door, middle, 48);
        turn(0);
        tap("open " + s.name, gamefunc::open, door_open);
        break;
      case Way::door_wall:
        go(s.name, before_door, middle, 48);
        turn(0);
        tap("use " + s.name, gamefunc::open, door_open);
        break;
      case Way::slide:
        slide(s);
        return;
    }
    if (s.way == Way::ride) return;
    if (s.channel != 0) {
      add("see " + s.name + " turned", [this, s](int32_t) {
        switch_tiles[s.name] = switch_tiles_of(s.channel);
        return true;
      });
    }
    take_pictures(s.name);
    go("through " + s.name, s.door_x1 + 200, middle, 96);
  }

  void flight_and_water() {
    const int32_t mid_flight = course_.flight_x0 + 1024;
    go("the flight hall", mid_flight, middle);
    add("slime under boots", [this](int32_t t) {
      if (t == 0) boot_start_ = local_player().bootcharge;
      boots_worn = local_player().bootcharge < boot_start_;
      return boots_worn;
    });
    tap("jetpack on", gamefunc::jetpack, [] { return local_player().jetlift != 0; });
    add("fly up", [this](int32_t t) {
      hold(gamefunc::jump, t < 40);
      highest_flight = std::min(highest_flight == 0 ? local_player().eyez : highest_flight, local_player().eyez);
      return t > 40;
    });
    take_pictures("flying");
    add("come down", [](int32_t) {
      hold(gamefunc::crouch, true);
      return local_player().eyez > -40 * 256 - 8 * 256;
    });
    tap("jetpack off", gamefunc::jetpack, [] { return local_player().jetlift == 0 && local_player().grounded; });
    add("slime does no harm", [this](int32_t t) {
      if (t == 0) slime_health_loss = health();
      if (t < 60) return false;
      slime_health_loss -= health();
      return true;
    });
    go("the flooded room", course_.water_x0 + 512, middle, 128);
    add("swim up", [this](int32_t t) {
      breathing_gear_worn = breathing_gear_worn || local_player().scubaactive != 0;
      hold(gamefunc::jump, t < 30);
      highest_swim = std::min(highest_swim == 0 ? local_player().eyez : highest_swim, local_player().eyez);
      return t > 30;
    });
    take_pictures("swimming");
    add("dive", [this](int32_t t) {
      hold(gamefunc::crouch, t < 40);
      deepest_dive = std::max(deepest_dive, local_player().eyez);
      return t > 40;
    });
    go("the shaft", course_.shaft_x0 + 512, middle, 128);
    add(
        "fall to death",
        [this](int32_t) {
          died = health() <= 0;
          return died;
        },
        900);
    take_pictures("dead");
    add(
        "come back",
        [this](int32_t t) {
          hold(gamefunc::open, t % 30 < 3);
          came_back = health() > 0 && local_player().eyex < 1024;
          return came_back;
        },
        600);
    go("the exit", 256, -256, 0);  // the level ends on the way in, and with it the ticks
  }

  void plan() {
    armoury();
    for (const Station& s : course_.stations) station(s);
    flight_and_water();
  }

  const Course& course_;
  int16_t ammo_before_ = 0, boot_start_ = 0;
};

}  // namespace

TEST(CourseByKeys, EveryWeaponItemDoorLiftAndSwitchDeathReturnAndExit) {
  TestFolder folder;
  link_starter_archive();
  Course course = build_course();
  ASSERT_EQ(write_map(course.plan, "course.map"), "");
  Player player(course);
  const KeyRun run = play_by_keys("course.map", player);
  EXPECT_EQ(player.failure, "");
  EXPECT_EQ(run.status, -1) << "the program ended after " << (player.done.empty() ? "" : player.done.back())
                            << ", saying: "
                            << run.printed.substr(run.printed.size() > 300 ? run.printed.size() - 300 : 0);
  using namespace weapon;
  EXPECT_EQ(player.fired, (std::vector<int16_t>{kick, pistol, scattergun, nailer, howler, shard_cannon, shard_spread,
                                                twin_howler, arc_lance}));
  EXPECT_TRUE(player.bomb_set_off);
  EXPECT_TRUE(player.mine_placed);
  EXPECT_LT(player.jump_top, 0 - 40 * 256 - 1024);
  EXPECT_LT(player.health_after_shock, 100);
  EXPECT_GT(player.health_after_medkit, player.health_after_shock);
  EXPECT_TRUE(player.steroids_ran);
  EXPECT_TRUE(player.night_vision_on);
  EXPECT_TRUE(player.night_vision_by_inventory);
  EXPECT_TRUE(player.decoy_out);
  EXPECT_TRUE(player.boots_worn);
  EXPECT_EQ(player.slime_health_loss, 0);
  EXPECT_LT(player.highest_flight, -storey - 40 * 256);
  EXPECT_TRUE(player.breathing_gear_worn);
  EXPECT_LT(player.highest_swim, player.deepest_dive - 1024);
  EXPECT_TRUE(player.died);
  EXPECT_TRUE(player.came_back);
  EXPECT_EQ(player.done.back(), "walk to the exit at 256,-256");
  // Every switch used shows its other state; the door wall has but one.
  using Tiles = std::vector<int16_t>;
  EXPECT_EQ(player.switch_tiles["ceiling door by a wall switch"], Tiles{thing_tile::two_state_switch + 1});
  EXPECT_EQ(player.switch_tiles["combination"],
            (Tiles{thing_tile::combination_switch + 1, thing_tile::combination_switch + 1}));
  EXPECT_EQ(player.switch_tiles["card slot"], Tiles{thing_tile::card_slot + 1});
  EXPECT_EQ(player.switch_tiles["four-state switch"], Tiles{thing_tile::four_state_switch + 1});
  EXPECT_EQ(player.switch_tiles["lock"], Tiles{thing_tile::lock_switch + 1});
  EXPECT_EQ(player.switch_tiles["door wall"], Tiles{thing_tile::door_wall});
  // The sliding doors opened by their walls and closed again from the far side; the combined one also split
  // floor from ceiling and met again in the middle.
  for (const Station& s : course.stations) {
    if (s.way != Way::slide) continue;
    const bool split = s.kind == sector_kind::combined_door;
    for (const bool open : {true, false}) {
      SCOPED_TRACE(s.name + (open ? " open" : " closed"));
      const auto& at_rest = player.sliding_door[s.name + (open ? " open" : " closed")];
      EXPECT_EQ(at_rest.points, sorted_points(sliding_door_outline(s.door_x0, open)));
      EXPECT_EQ(at_rest.floor, split && !open ? -storey / 2 : 0);
      EXPECT_EQ(at_rest.ceiling, split && !open ? -storey / 2 : -storey);
    }
  }
}
