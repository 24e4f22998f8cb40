// Effectors that move the walls or heights of their own sector: door closers, swinging and sliding doors,
// elevators, stepping and dropping planes, conveyors, pistons, escalators and the plane movers.
#include <cstdlib>

#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_steps.h"
#include "game/players/player_record.h"
#include "game/script/actor_movement.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

using namespace effector;

constexpr int32_t conveyor_reach = 4096;  // a sprite this far above its floor rides no conveyor
// A local player whose eye is this far or more from the floor under it gets no push from a
// conveyor.
constexpr int32_t standing_reach = 12032;

void toggle_sound(int16_t index) { togglesectorsound(sprites[index].sector, index); }

bool any_player_sprite_in(int16_t sector) {
  bool found = false;
  for_players([&](int16_t p) { found = found || player_sprite_in(players[p], sector); });
  return found;
}

// Smaller z is higher, so a ceiling below its floor in value means an opening. A swinging door
// never changes that gap and is judged by the open bit in its lotag instead; a wall-pair door
// always counts as open, which leaves its timer running.
bool closer_sees_open(const sectorrec& s) {
  const int32_t kind = s.lotag & sector_kind::low_byte;
  constexpr int16_t swung_open = sector_kind::swinging_doors | sector_kind::open;
  return kind == sector_kind::wall_pair_door || (s.ceilheight < s.floorheight && kind != sector_kind::swinging_doors) ||
         s.lotag == swung_open;
}

// Counts the ticks the sector stands open and then triggers it to close. The effector's hitag is
// the delay: with 30 the count rises on 31 ticks and the trigger comes on the next. Finding the
// sector closed starts the count again from 0.
void tick_door_closer(int16_t index) {
  spriterec& e = sprites[index];
  int32_t& ticks_open = actors[index].work[0];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (!closer_sees_open(*s)) {
    ticks_open = 0;
    return;
  }
  const int32_t kind = s->lotag & sector_kind::low_byte;
  const bool waits_for_players = kind != sector_kind::wall_pair_door && s->lotag != sector_kind::rotating_door &&
                                 s->lotag != sector_kind::two_way_train && s->lotag != 0;
  // A player inside holds the count where it is rather than resetting it, so the remaining delay
  // runs on when the sector is empty.
  if (waits_for_players && any_player_sprite_in(e.sector)) return;
  if (ticks_open <= e.hitag) {
    ++ticks_open;
    return;
  }
  const bool ceiling_door = kind == sector_kind::ceiling_door || kind == sector_kind::floor_door ||
                            kind == sector_kind::split_door || kind == sector_kind::combined_door;
  // While the ceiling is still being animated the trigger is put off. The count is kept, so the
  // test is made again on the next tick.
  if (ceiling_door && findheightanim(sector_ceiling(e.sector)) >= 0) return;
  triggersector(e.sector, index);
  ticks_open = 0;
}

// What stands in a swinging door's way: 1 an enemy (the door waits), 2 a player (the door backs off).
int32_t swinging_door_blocked(const sectorrec& s) {
  // Walls are tried in order, enemies before players at each one. A player at an earlier wall
  // therefore gives 2 even if an enemy touches a later wall.
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    int32_t blocked = 0;
    walk_status_list(status::actors, [&](int16_t i) {
      const spriterec& a = sprites[i];
      if (blocked == 0 && a.aux > 0 && isenemysprite(&a) && walltouchesbox(a.x, a.y, static_cast<int16_t>(w), 256) == 1)
        blocked = 1;
    });
    if (blocked) return 1;
    walk_status_list(status::player_sprites, [&](int16_t i) {
      const spriterec& p = sprites[i];
      if (blocked == 0 && p.parent >= 0 && walltouchesbox(p.x, p.y, static_cast<int16_t>(w), 144) == 1) blocked = 2;
    });
    if (blocked) return 2;
  }
  return 0;
}

// The third work word is the door's angle, the fourth its direction and rate, the fifth the turn
// made in this swing (0 at rest) and the sixth a pause in ticks.
void tick_swinging_door(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  const sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (a.work[5] > 0) {
    --a.work[5];
    return;
  }
  if (a.work[4] == 0) return;
  // With a `vely` of 32 and the 2 from set-up the door turns 8 a tick.
  const int32_t step = (e.vely >> 3) * a.work[3];
  const int32_t blocked = swinging_door_blocked(*s);
  if (blocked == 1) return;
  // The door gives back one step and rests for 8 ticks. Angle and swing are reduced together, so
  // the end of the swing still falls at the same angle.
  if (blocked == 2) {
    a.work[5] = 8;
    a.work[2] -= step;
    a.work[4] -= step;
    drag_and_place(index);
    return;
  }
  a.work[2] += step;
  a.work[4] += step;
  drag_and_place(index);
  // A swing ends after about a quarter turn, 512. The angle is then rounded down to a multiple of
  // 256, so 517 becomes 512 and the excess does not add up over many swings.
  if (a.work[4] < -510 || a.work[4] > 511) {
    a.work[4] = 0;
    a.work[2] &= ~255;
    drag_and_place(index);
  }
}

// The fourth work word is the number of steps made, the fifth the direction: 1 counts up to `vely`
// / 8, 2 counts back to 0. A `vely` of 256 gives 32 steps. At either end the direction is cleared
// and the sound toggled.
void tick_sliding_sector(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  if (a.work[4] == 0) return;
  e.velx = 16;
  if (a.work[4] == 1) {
    if (a.work[3] >= (e.vely >> 3)) {
      a.work[4] = 0;
      toggle_sound(index);
      return;
    }
    ++a.work[3];
  } else if (a.work[4] == 2) {
    if (a.work[3] < 1) {
      a.work[4] = 0;
      toggle_sound(index);
      return;
    }
    --a.work[3];
  }
  drag_and_place(index);
}

bool holds_bobbing_tile(int16_t sector) {
  bool found = false;
  for_sector_sprites(sector, [&](int16_t i) {
    found = found || sprites[i].tile == tile::machine_2 || sprites[i].tile == tile::machine;
  });
  return found;
}

// `shading` serves as the direction here: 0 raises the ceiling by 512 a tick, 1 lowers it by 1024.
// It turns upwards once the ceiling is below the floor, and downwards once it is above its height
// at spawn, kept in the fourth work word. Meanwhile the sector turns by 32 a tick.
void tick_bobbing_ceiling(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  a.work[2] += 32;
  if (s->floorheight < s->ceilheight) {
    e.shading = 0;
  } else if (s->ceilheight < a.work[3]) {
    // Without one of the machine tiles in the sector the effector ends itself at the top of its
    // travel. It must return at once, as its sprite has been freed.
    if (!holds_bobbing_tile(e.sector)) {
      freesprite(index);
      return;
    }
    e.shading = 1;
  }
  if (e.shading == 0) s->ceilheight -= 512;
  if (e.shading == 1) s->ceilheight += 1024;
  drag_and_place(index);
}

// Expects the sector's planes to have been moved by `q` already, since it copies their heights
// into the occupants. It also runs with `q` 0 while the elevator rests, which keeps those heights
// current.
void move_elevator_contents(int16_t index, int32_t q) {
  const int16_t sector = sprites[index].sector;
  const sectorrec& s = sectors[sector];
  for_sector_sprites(sector, [&](int16_t i) {
    spriterec& sp = sprites[i];
    if (sp.status == status::player_sprites && sp.parent >= 0) {
      const int16_t p = player_of_sprite(i);
      if (p >= 0) {
        playerrec& pl = players[p];
        // Alone, the old eye height is kept as the previous one, so the ride can be smoothed. With
        // two or more players the previous height is set to the new one instead.
        if (netplayercount < 2) pl.preveyez = pl.eyez;
        pl.eyez += q;
        pl.floorunder += q;
        pl.ceilingover += q;
        if (netplayercount >= 2) pl.preveyez = pl.eyez;
      }
    }
    if (sp.status != status::effectors) {
      actors[i].prev_z = sp.z;
      sp.z += q;
    }
    actors[i].floor_below = s.floorheight;
    actors[i].ceiling_above = s.ceilheight;
  });
}

int16_t elevator_partner(int16_t index, int32_t direction) {
  const spriterec& e = sprites[index];
  // Stops are numbered by their sector's hitag. Going up is direction -1, so from stop 2 the
  // partner sought is stop 3; going down it is stop 1.
  const int32_t stop = sectors[e.sector].hitag - direction;
  int16_t partner = -1;
  walk_status_list(status::effectors, [&](int16_t i) {
    const spriterec& l = sprites[i];
    if (partner >= 0 || i == index || l.lotag != transport_elevator || l.hitag != e.hitag) return;
    if (valid_sector(l.sector) && sectors[l.sector].hitag == stop) partner = i;
  });
  return partner;
}

// Occupants keep their height above the floor as they move to the partner's sector.
void transfer_elevator_contents(int16_t index, int16_t partner) {
  const spriterec& e = sprites[index];
  const int16_t from = e.sector;
  const int16_t to = sprites[partner].sector;
  const int32_t ox = sprites[partner].x - e.x;
  const int32_t oy = sprites[partner].y - e.y;
  const sectorrec& s = sectors[from];
  const sectorrec& t = sectors[to];
  for_sector_sprites(from, [&](int16_t i) {
    spriterec& sp = sprites[i];
    actorrec& a = actors[i];
    if (sp.status == status::player_sprites && sp.parent >= 0) {
      const int16_t p = player_of_sprite(i);
      if (p < 0) return;
      playerrec& pl = players[p];
      pl.eyex += ox;
      pl.eyey += oy;
      // With floors at 4096 and 20480, an eye at 1024 is 3072 above the first floor and comes out
      // at 17408.
      pl.eyez = t.floorheight - (s.floorheight - pl.eyez);
      a.floor_below = t.floorheight;
      a.ceiling_above = t.ceilheight;
      // Previous and stride positions move along with the eye, so the jump between sectors does
      // not look like a step of that length.
      pl.preveyex = pl.stridex = pl.eyex;
      pl.preveyey = pl.stridey = pl.eyey;
      pl.preveyez = pl.eyez;
      pl.floorunder = t.floorheight;
      pl.ceilingover = t.ceilheight;
      pl.stepcounter = 0;
      switchspritesector(i, to);
      pl.sector = to;
      return;
    }
    // Effectors stay behind, because both stops need their own for the next ride.
    if (sp.status == status::effectors) return;
    sp.x += ox;
    sp.y += oy;
    sp.z = t.floorheight - (s.floorheight - sp.z);
    a.prev_x = sp.x;
    a.prev_y = sp.y;
    a.prev_z = sp.z;
    switchspritesector(i, to);
    placesprite(i, sp.x, sp.y, sp.z);
    a.floor_below = t.floorheight;
    a.ceiling_above = t.ceilheight;
  });
}

// The first work word is the direction: -1 up, 1 down, 0 at rest. The second marks a ride whose
// occupants are still to be handed over. The last three hold the home floor height and the upper
// and lower limits found at set-up.
void tick_transport_elevator(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  const int32_t q = e.vely * 4 * a.work[0];
  s->ceilheight += q;
  s->floorheight += q;
  move_elevator_contents(index, q);
  if (a.work[0] == 0) return;
  // Back within one `vely` of its home height the elevator ends its ride here, before the arrival
  // test is reached.
  if (std::abs(s->floorheight - a.work[2]) <= e.vely) {
    startlinkedelevators(index, 0);
    return;
  }
  // Going up, the floor must have reached the ceiling height of the opening above; going down, the
  // ceiling must have reached the floor height of the opening below. By then the cabin has left
  // its own opening.
  const bool arrived =
      (a.work[0] == -1 && s->floorheight <= a.work[3]) || (a.work[0] == 1 && s->ceilheight >= a.work[4]);
  if (!arrived || a.work[1] == 0) return;
  // Cleared before the search, so the occupants are handed over at most once a ride, whether or
  // not a partner exists.
  a.work[1] = 0;
  const int16_t partner = elevator_partner(index, a.work[0]);
  if (partner >= 0) transfer_elevator_contents(index, partner);
}

// An unmarked effector takes its plane from the map's height to the effector's own; a marked one
// started at the effector's height and returns to the saved one. Angle 512 chooses the ceiling,
// others the floor, which also carries what stands on it.
void tick_stepping_plane(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[0] == 0) return;
  const int32_t amount = s->aux;
  bool done = false;
  if (e.spritepal == palette_mark::none && e.angle == 512) {
    s->ceilheight += amount;
    if (s->ceilheight >= e.z) s->ceilheight = e.z, done = true;
  } else if (e.spritepal == palette_mark::none) {
    s->floorheight -= amount;
    carry_height(index, -amount);
    if (s->floorheight <= e.z) s->floorheight = e.z, done = true;
  } else if (e.angle == 512) {
    s->ceilheight -= amount;
    if (s->ceilheight <= a.work[1]) s->ceilheight = a.work[1], done = true;
  } else {
    s->floorheight += amount;
    carry_height(index, amount);
    if (s->floorheight >= a.work[1]) s->floorheight = a.work[1], done = true;
  }
  if (done) {
    freesprite(index);
    return;
  }
  // One start lasts `hitag` ticks, four times the map's number. A 5 on the map gives 20 ticks, or
  // 2560 units with an `aux` of 128. With 0 the count never matches, and the plane runs on to its
  // goal.
  if (++a.work[2] == e.hitag) {
    a.work[2] = 0;
    a.work[0] = 0;
  }
}

void slide_wall_pair_contents(int16_t index, int32_t dx, int32_t dy) {
  const int16_t sector = sprites[index].sector;
  for_sector_sprites(sector, [&](int16_t i) {
    spriterec& sp = sprites[i];
    // Sprites that are rising or falling are not carried by the floor, so they are left where they
    // are.
    if (sp.status == status::effectors || sp.velz != 0) return;
    placesprite(i, sp.x + dx, sp.y + dy, sp.z);
    if (sp.status == status::dormant && (sectors[sector].floorflags & plane_flag::sloped)) sprite_fall(i);
  });
}

// Moves two wall points and the contents along the effector's angle, 8 a tick. The first work word
// is the direction, the next two the walls chosen at set-up and the fourth the distance so far.
void tick_sliding_wall_pair(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[0] == 0) return;
  if (!valid_wall(a.work[1]) || !valid_wall(a.work[2])) return;
  e.velx = a.work[0] == 1 ? 8 : -8;
  const int32_t dx = (e.velx * cosine(e.angle)) >> 14;
  const int32_t dy = (e.velx * sine(e.angle)) >> 14;
  a.work[3] += e.velx;
  e.x += dx;
  e.y += dy;
  // The step that reaches an end is undone on the effector but stays in the sum. With a `vely` of
  // 256 the sum runs from 8 to 248 in 31 real steps and stops at 256; the way back runs from 248
  // to 8, again 31 steps, so the walls return to their place.
  if (a.work[3] < 1 || (e.vely >> 6) <= (a.work[3] >> 6)) {
    e.x -= dx;
    e.y -= dy;
    a.work[0] = 0;
    toggle_sound(index);
    return;
  }
  slide_wall_pair_contents(index, dx, dy);
  for (const int32_t w : {a.work[1], a.work[2]}) movevertex(static_cast<int16_t>(w), walls[w].x + dx, walls[w].y + dy);
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (pl.sector != e.sector || !pl.grounded) return;
    pl.eyex += dx;
    pl.eyey += dy;
    pl.preveyex = pl.eyex;
    pl.preveyey = pl.eyey;
    if (valid_sprite(pl.sprite)) placesprite(pl.sprite, pl.eyex, pl.eyey, pl.eyez + eye_height);
  });
  // The textures are shifted against the movement, an eighth of it each tick, and wrap at 256.
  s->floorpanx = static_cast<uint8_t>(s->floorpanx - (dx >> 3));
  s->floorpany = static_cast<uint8_t>(s->floorpany - (dy >> 3));
  s->ceilpanx = static_cast<uint8_t>(s->ceilpanx - (dx >> 3));
  s->ceilpany = static_cast<uint8_t>(s->ceilpany - (dy >> 3));
}

// The plane stops at the effector's height once within 1024 of it, or once a step has carried it past.
void tick_dropping_plane(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[0] == 0) return;
  int32_t& plane = e.angle == 1536 ? s->ceilheight : s->floorheight;
  if (a.work[0] == 1) {
    // The speed gets its sign once, from the side the plane starts on, and state 2 keeps it. A
    // `vely` of 8 gives 128 a tick.
    e.velz = static_cast<int16_t>(intsign(e.z - plane) * e.vely * 16);
    a.work[0] = 2;
  }
  // The sector's `aux` is used up as a delay in ticks. The speed does not suffer, as set-up copied
  // it into `vely` beforehand.
  if (s->aux != 0) {
    --s->aux;
    return;
  }
  plane += e.velz;
  // Fast planes can leap over the 1024 window: with a goal of 0 and a speed of 4096, a plane at
  // -3000 lands on 1096, and this test is what stops it.
  const bool passed = (e.velz > 0 && plane > e.z) || (e.velz < 0 && plane < e.z);
  if (std::abs(plane - e.z) < 1024 || passed) {
    plane = e.z;
    freesprite(index);
  }
}

// Lowers the ceiling by nine times the sector's `aux` a tick, but just as long as the ceiling of
// the sector in the first work word is being animated. When that ends, the second work word is
// cleared and the effector rests.
void tick_following_ceiling(int16_t index) {
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[1] == 0) return;
  if (!valid_sector(a.work[0]) || findheightanim(sector_ceiling(a.work[0])) < 0) {
    a.work[1] = 0;
    return;
  }
  s->ceilheight += s->aux * 9;
}

bool conveyor_ignores_tile(int16_t index) {
  const int16_t t = sprites[index].tile;
  return (t >= tile::shaded_flicker && t <= tile::shaded_flicker + 3) ||
         (t >= tile::flicker && t <= tile::flicker + 3) || tile::is_crane(t) || is_switch_sprite(index);
}

bool swept_off_conveyor(int16_t tile) {
  return tile::one_of(tile::footprints, tile) || tile == tile::bullet_hole || tile == tile::blood_pool ||
         tile == tile::slime_pool || (tile >= tile::smoke_puff && tile <= tile::smoke_puff + 3);
}

void push_on_conveyor(int16_t i, int32_t dx, int32_t dy) {
  spriterec& sp = sprites[i];
  // Heights are compared with z growing downwards, so a smaller z than the limit means too high
  // above the floor to be carried.
  if (conveyor_ignores_tile(i) || sp.z <= actors[i].floor_below - conveyor_reach) return;
  actors[i].prev_x = sp.x;
  actors[i].prev_y = sp.y;
  placesprite(i, sp.x + (dx >> 2), sp.y + (dy >> 2), sp.z);
}

// With a `vely` of 256 at angle 0, `dx` is 16: sprites move 4 units a tick, the local player's
// push grows by 128 and the floor texture pans by 2. A fast conveyor had its `vely` doubled at
// set-up.
void tick_conveyor(int16_t index) {
  const spriterec& e = sprites[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || actors[index].work[4] != 0) return;
  const int32_t dx = (e.vely * cosine(e.angle)) >> 18;
  const int32_t dy = (e.vely * sine(e.angle)) >> 18;
  for_sector_sprites(e.sector, [&](int16_t i) {
    spriterec& sp = sprites[i];
    // Negative speed is upwards; a sprite on its way up is not carried.
    if (sp.velz < 0) return;
    switch (sp.status) {
      case status::static_sprites:
      case status::actors:
        push_on_conveyor(i, dx, dy);
        break;
      case status::effects:
        if (swept_off_conveyor(sp.tile))
          sp.scalex = sp.scaley = 0;
        else if (sp.tile != tile::wall_mine && sp.tile != tile::tripwire_beam)
          push_on_conveyor(i, dx, dy);
        break;
      case status::fixtures:
        if (sp.tile != tile::wall_mine) push_on_conveyor(i, dx, dy);
        break;
      default:
        break;
    }
  });
  if (valid_player(myconnectindex)) {
    const playerrec& me = local_player();
    if (me.sector == e.sector && me.grounded && std::abs(me.eyez - me.floorunder) < standing_reach) {
      floorpushx += dx * 8;
      floorpushy += dy * 8;
    }
  }
  s->floorpanx = static_cast<uint8_t>(s->floorpanx + (e.vely >> 7));
}

// `shading` is the direction: 0 raises the ceiling to its saved height, 1 lowers it to the floor.
// The limits below are exact on purpose: a ceiling equal to the floor fails the first test, and
// that turns the piston upwards again.
void tick_piston(int16_t index) {
  spriterec& e = sprites[index];
  const actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[4] == 0) return;
  if (s->ceilheight < s->floorheight) {
    if (s->ceilheight <= a.work[3]) e.shading = 1;
  } else {
    e.shading = 0;
  }
  if (e.shading == 0) {
    s->ceilheight -= e.vely * 16;
    if (s->ceilheight < a.work[3]) s->ceilheight = a.work[3];
  } else if (e.shading == 1) {
    s->ceilheight += e.vely * 16;
    if (s->ceilheight > s->floorheight) s->ceilheight = s->floorheight;
  }
}

// The floor moves by `velz` for seven ticks and takes all seven back on the eighth. With -256 it
// climbs 1792 and drops 1792, so it never drifts, while the effector returns to its saved
// position.
void tick_escalator(int16_t index) {
  spriterec& e = sprites[index];
  const actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  e.velx = 32;
  const int32_t dx = (32 * cosine(e.angle)) >> 14;
  const int32_t dy = (32 * sine(e.angle)) >> 14;
  e.shading = static_cast<int8_t>(e.shading + 1);
  if (e.shading < 8) {
    s->floorheight += e.velz;
  } else {
    e.x = a.work[3];
    e.y = a.work[4];
    s->floorheight -= e.velz * 7;
    e.shading = 0;
  }
  for_sector_sprites(e.sector, [&](int16_t i) {
    spriterec& sp = sprites[i];
    if (sp.status == status::effectors || sp.status == status::player_sprites) return;
    actors[i].prev_x = sp.x;
    actors[i].prev_y = sp.y;
    // Riders are moved by `velz` on the eighth tick too, when the floor jumps back. That is why
    // they climb steadily; players get the same below.
    placesprite(i, sp.x + dx, sp.y + dy, sp.z + e.velz);
  });
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (!player_sprite_in(pl, e.sector) || !pl.grounded) return;
    if (p == myconnectindex) {
      floorpushx += dx * 32;
      floorpushy += dy * 32;
    }
    pl.eyez += e.velz;
  });
  drag_and_place(index);
}

// Ends a floor mover's stroke: the next waits its delay.
void end_floor_stroke(int16_t index, int32_t next_stroke) {
  actorrec& a = actors[index];
  a.work[2] = next_stroke;
  a.work[0] = 0;
  a.work[3] = sprites[index].hitag;
}

void step_floor(int16_t index, int32_t step) {
  sectors[sprites[index].sector].floorheight += step;
  carry_height(index, step);
}

// Runs between the map's floor height, in the second work word, and the effector's own. At angle
// 1536 the floor starts at the map's height and goes first to the effector's; at other angles it
// starts at the effector's and goes first to the map's. The third work word tells the return
// stroke by 1.
void tick_floor_mover(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[0] != 1) return;
  // The delay loaded at the end of the last stroke is counted once the mover has been started
  // again, not while it rests.
  if (a.work[3] > 0) {
    --a.work[3];
    return;
  }
  const int32_t v = e.vely;
  if (a.work[2] == 1) {
    const int32_t goal = e.angle == 1536 ? a.work[1] : e.z;
    if (std::abs(s->floorheight - goal) < v) {
      s->floorheight = goal;
      end_floor_stroke(index, 0);
      toggle_sound(index);
    } else {
      step_floor(index, intsign(goal - s->floorheight) * v);
    }
  } else if ((e.angle & angle_mask) == 1536) {
    if (std::abs(s->floorheight - e.z) < v) {
      toggle_sound(index);
      end_floor_stroke(index, 1);
    } else {
      step_floor(index, intsign(e.z - s->floorheight) * v);
    }
  } else {
    if (std::abs(s->floorheight - a.work[1]) < v) {
      end_floor_stroke(index, 1);
      toggle_sound(index);
    } else {
      // The direction comes from the two end heights. With the effector at 8192 and the saved
      // height 0 the step is -`v`, towards 0.
      step_floor(index, -intsign(e.z - a.work[1]) * v);
    }
  }
}

// Works like the floor mover but has no delay, carries nothing and ends a stroke within twice the
// speed of the goal. Its third work word begins as the effector's hitag, so a hitag of 1 begins
// with the return stroke.
void tick_ceiling_mover(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || a.work[0] != 1) return;
  const int32_t v = e.vely;
  if (a.work[2] == 1) {
    const int32_t goal = e.angle == 1536 ? a.work[1] : e.z;
    if (std::abs(s->ceilheight - goal) < 2 * v) {
      s->ceilheight = goal;
      toggle_sound(index);
      a.work[2] = 0;
      a.work[0] = 0;
    } else {
      s->ceilheight += intsign(goal - s->ceilheight) * v;
    }
  } else if ((e.angle & angle_mask) == 1536) {
    if (std::abs(s->ceilheight - e.z) < 2 * v) {
      a.work[0] = 0;
      a.work[2] = a.work[2] == 0 ? 1 : 0;
      toggle_sound(index);
      s->ceilheight = e.z;
    } else {
      s->ceilheight += intsign(e.z - s->ceilheight) * v;
    }
  } else {
    if (std::abs(s->ceilheight - a.work[1]) < 2 * v) {
      a.work[0] = 0;
      a.work[2] = a.work[2] == 0 ? 1 : 0;
      toggle_sound(index);
    } else {
      s->ceilheight -= intsign(e.z - a.work[1]) * v;
    }
  }
}

void puff_smoke(int16_t index) {
  spriterec& e = sprites[index];
  for (int32_t n = 0; n < 8; ++n) {
    const int32_t turn = enginerand() & 511;
    e.angle = static_cast<int16_t>(e.angle + turn);
    const int16_t puff = spawn(index, tile::smoke);
    // The speed is drawn before the puff is tested, so a failed spawn does not change how many
    // random numbers this loop itself takes.
    const int32_t speed = 96 + (enginerand() & 127);
    if (valid_sprite(puff)) {
      sprites[puff].velx = static_cast<int16_t>(speed);
      move_by_velocity(puff, clipmask::movement);
      placesprite(puff, sprites[puff].x, sprites[puff].y, sprites[puff].z);
    }
    if ((enginerand() >> 8) > 238) spawn(index, tile::explosion);
  }
}

// State 0 lowers the ceiling by `vely` until it is more than 8192 below the effector; state 1
// raises it four times as fast to the height in the fifth work word. Smoke comes out while the
// ceiling is below the effector.
void tick_smoking_ceiling(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (e.z < s->ceilheight) puff_smoke(index);
  if (a.work[0] == 0) {
    s->ceilheight += e.vely;
    // A ceiling that reaches the floor pushes it down, and the floor stays there when the ceiling
    // rises.
    if (s->ceilheight > s->floorheight) s->floorheight = s->ceilheight;
    if (s->ceilheight > e.z + 8192) a.work[0] = 1;
  } else if (a.work[0] == 1) {
    s->ceilheight -= 4 * e.vely;
    if (s->ceilheight < a.work[4]) {
      s->ceilheight = a.work[4];
      a.work[0] = 0;
    }
  }
}

}  // namespace

// Gives null for a kind that is not run here, so the caller must test the result before calling
// it.
effector_tick door_machine(int16_t kind) {
  switch (kind) {
    case door_closer:
      return tick_door_closer;
    case swinging_door:
      return tick_swinging_door;
    case sliding_sector:
      return tick_sliding_sector;
    case bobbing_ceiling:
      return tick_bobbing_ceiling;
    case transport_elevator:
      return tick_transport_elevator;
    case stepping_plane:
      return tick_stepping_plane;
    case sliding_wall_pair:
      return tick_sliding_wall_pair;
    case dropping_plane:
      return tick_dropping_plane;
    case following_ceiling:
      return tick_following_ceiling;
    case fast_conveyor:
    case conveyor:
      return tick_conveyor;
    case piston:
      return tick_piston;
    case escalator:
      return tick_escalator;
    case floor_mover:
      return tick_floor_mover;
    case ceiling_mover:
      return tick_ceiling_mover;
    case smoking_ceiling:
      return tick_smoking_ceiling;
    default:
      return nullptr;
  }
}
