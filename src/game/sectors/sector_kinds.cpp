// Operating a door or lift sector: each kind starts its height animations or hands the work to its sector
// effectors, and starts or stops the sector's sound sprite.

#include "game/content/sector_kinds.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/effector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/sectors/machinery.h"

// Picks a helper by the kind in a sector's lotag and hands it the sector and the sprite that
// operates it. The helpers take their goals from neighbouring heights, the sector's own wall
// points or an effector's position, then queue height animations or write the work values of
// effectors; the movement itself happens later, elsewhere. Many kinds keep their direction in the
// open bit of the lotag, while others read it back from the geometry. The sound calls alternate
// between start and stop through a playing mark on the sound sprite, so the number of calls per
// operation matters. This flag swallows exactly one of them.
uint8_t skipnextsectorsound;

namespace {

constexpr int16_t sound_sprite_limit = 1000;  // sound sprites have a lotag below this

constexpr int16_t floor_plane = 1, ceiling_plane = 0;
// Heights grow downwards, so the direction below is positive. The two are opposites, which lets
// `operate_lift` turn its search round by negating one.
constexpr int16_t below = 1, above = -1;

bool is_open(int16_t s) { return (sectors[s].lotag & sector_kind::open) != 0; }
// Flips only the open bit, so the kind stays readable. Two flips in one operation cancel out, so
// anything that depends on the old state must be read before the call.
void toggle_open(int16_t s) { sectors[s].lotag = static_cast<int16_t>(sectors[s].lotag ^ sector_kind::open); }

bool moving(worldvalue value) { return findheightanim(value) >= 0; }

int16_t neighbour(int16_t s, int32_t z, int16_t plane, int16_t direction) {
  return adjacentsectorbyheight(s, z, plane, direction);
}

// The first effector of the kind standing in the sector; `low_byte` compares only the lotag's low byte.
int16_t sector_effector(int16_t s, int16_t kind, bool low_byte = false) {
  for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
    const spriterec& e = sprites[j];
    if (e.status != status::effectors) continue;
    // With `low_byte` set, the upper byte is free to hold something else: a lotag of 276 (0x114)
    // matches kind 20, which it would not as a whole.
    if ((low_byte ? (e.lotag & 0xFF) : e.lotag) == kind) return j;
  }
  return -1;
}

// Sprites of the same tile with a lotag of 1000 or more are passed over without ending the search,
// so the first fitting sprite in the sector's list wins.
int16_t sound_sprite(int16_t s) {
  for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
    if (sprites[j].tile == control_tile::sector_sound && sprites[j].lotag < sound_sprite_limit) return j;
  }
  return -1;
}

// The effector named by a sector's hitag, when that is an effector in use.
int16_t hitag_effector(int16_t s) {
  const int16_t e = sectors[s].hitag;
  // The hitag is used as a sprite index, so the in-use test has to come before the status is read.
  if (!sprite_in_use(e) || sprites[e].status != status::effectors) return -1;
  return e;
}

// Kind 9: the two wall points on the sector's centre lines slide apart, or back together.
void slide_wall_point(int16_t s, int16_t w, int32_t cx, int32_t cy, int16_t source) {
  const sectorrec& sec = sectors[s];
  // The point before the first wall is the sector's last one: with `firstwall` 10 and 4 walls, the
  // point before 10 is 13. This takes the sector's walls as one closed loop.
  const int16_t p =
      w == sec.firstwall ? static_cast<int16_t>(sec.firstwall + sec.wallcount - 1) : static_cast<int16_t>(w - 1);
  const int16_t n = walls[w].nextpoint;
  const int16_t nn = walls[n].nextpoint;
  const int32_t speed = sec.aux >> 4;
  // The offset from the point to the middle between its two neighbours gives the axis of the
  // slide: with `dx` 0 the door moves along y, otherwise along x.
  const int32_t dx = ((walls[p].x + walls[n].x) >> 1) - walls[w].x;
  const int32_t dy = ((walls[p].y + walls[n].y) >> 1) - walls[w].y;
  // Closed means that the point lies exactly on the centre. The open bit is not consulted, so the
  // geometry alone decides the direction.
  const bool closed = walls[w].x == cx && walls[w].y == cy;
  // A point already midway between its neighbours gives no direction, so nothing moves and no
  // sound is toggled.
  if (dx == 0 && dy == 0) return;
  if (closed) {
    if (dx == 0) {
      // The three points move together until the neighbour `n` reaches the point after it. With
      // the centre at y 100, w at 100, n at 80 and nn at 0, `by` is -80: w goes to 20 and n to 0.
      const int32_t by = walls[nn].y - walls[n].y;
      for (int16_t v : {w, p, n}) startheightanim(s, wall_y(v), walls[v].y + by, speed);
    } else {
      const int32_t by = walls[nn].x - walls[n].x;
      for (int16_t v : {w, p, n}) startheightanim(s, wall_x(v), walls[v].x + by, speed);
    }
  } else if (dx == 0) {
    // Closing puts the point back on the centre and its neighbours at their present offset from
    // it. In the example above `dy` is 0 - 20 = -20, so w returns to 100 and n to 80.
    startheightanim(s, wall_y(w), cy, speed);
    startheightanim(s, wall_y(p), cy + dy, speed);
    startheightanim(s, wall_y(n), cy + dy, speed);
  } else {
    startheightanim(s, wall_x(w), cx, speed);
    startheightanim(s, wall_x(p), cx + dx, speed);
    startheightanim(s, wall_x(n), cx + dx, speed);
  }
  togglesectorsound(s, source);
}

bool operate_sliding_walls(int16_t s, int16_t source) {
  const sectorrec& sec = sectors[s];
  // Also keeps the averages below from dividing by zero.
  if (sec.wallcount <= 0) return false;
  int32_t cx = 0, cy = 0;
  for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
    cx += walls[w].x;
    cy += walls[w].y;
  }
  cx /= sec.wallcount;
  cy /= sec.wallcount;
  int16_t a = -1, b = -1;
  for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
    // The comparison with the truncated average is exact: a door with no point on either centre
    // line does nothing.
    if (walls[w].x != cx && walls[w].y != cy) continue;
    if (a < 0) a = static_cast<int16_t>(w);
    // `a` keeps the first match and `b` ends as the last one; matches in between are ignored.
    b = static_cast<int16_t>(w);
  }
  if (a < 0) return false;
  slide_wall_point(s, a, cx, cy, source);
  slide_wall_point(s, b, cx, cy, source);
  return true;
}

bool operate_elevator(int16_t s, int16_t source) {
  // Reads the sprite's record at once, so `source` must be a real sprite index here, not -1.
  if (sprites[source].tile != tile::player) return false;
  const int16_t e = sector_effector(s, effector::transport_elevator);
  if (e < 0) return false;
  if (sprites[source].sector == s) {
    // These calls send the elevators as well as test them. Direction 1 wins whenever it is
    // possible: a success with -1 is followed by a try with 1, and -1 stands only when that try is
    // refused.
    if (startlinkedelevators(e, -1) == 1) {
      startlinkedelevators(e, 1);
    } else if (startlinkedelevators(e, 1) == 1) {
      startlinkedelevators(e, -1);
    }
  } else {
    // From outside, the direction comes from comparing the sector's floor with the effector's own
    // height: a floor lower than the effector gives -1.
    startlinkedelevators(e, sectors[s].floorheight > sprites[e].z ? -1 : 1);
  }
  return true;
}

// A floor lift prefers to go down, a lift with a ceiling up.
bool operate_lift(int16_t s, int16_t source, bool with_ceiling) {
  sectorrec& sec = sectors[s];
  // A lift under way ignores the call until its floor has arrived.
  if (moving(sector_floor(s))) return false;
  const int16_t first = with_ceiling ? above : below;
  int16_t n = neighbour(s, sec.floorheight, floor_plane, first);
  // At the end of its travel the lift finds no floor in the preferred direction and takes the
  // nearest one the other way, which is how it returns.
  if (n < 0) n = neighbour(s, sec.floorheight, floor_plane, static_cast<int16_t>(-first));
  if (n < 0) return false;
  const int32_t goal = sectors[n].floorheight;
  startheightanim(s, sector_floor(s), goal, sec.aux);
  // Carries the ceiling along at an unchanged distance: floor 8192, ceiling -8192 and goal 4096
  // give a ceiling goal of 4096 - 16384 = -12288, both 4096 higher.
  if (with_ceiling) startheightanim(s, sector_ceiling(s), goal + (sec.ceilheight - sec.floorheight), sec.aux);
  togglesectorsound(s, source);
  return true;
}

// There is no test for a ceiling already moving: a call on the way flips the open bit, and the
// running animation is restarted in its slot towards the other goal.
bool operate_ceiling_door(int16_t s, int16_t source) {
  sectorrec& sec = sectors[s];
  int16_t n = -1;
  if (!is_open(s)) n = neighbour(s, sec.ceilheight, ceiling_plane, above);
  int32_t goal;
  if (n >= 0) {
    goal = sectors[n].ceilheight;
  } else {
    const int16_t stop = sector_effector(s, effector::door_shade_reversed);
    // An effector of this kind in the sector sets the height at which the closing ceiling stops,
    // in place of the floor.
    goal = stop >= 0 ? sprites[stop].z : sec.floorheight;
  }
  toggle_open(s);
  startheightanim(s, sector_ceiling(s), goal, sec.aux);
  togglesectorsound(s, source);
  return true;
}

// The floor below the ceiling that a floor door sinks to when it opens; `found` is false when it has none.
int32_t floor_door_low_goal(int16_t s, bool* found) {
  const int16_t n = neighbour(s, sectors[s].ceilheight, floor_plane, below);
  *found = n >= 0;
  // The 0 is only a filler, as 0 is also a valid height; callers must test `found` before using
  // the result.
  return n >= 0 ? sectors[n].floorheight : 0;
}

bool operate_floor_door(int16_t s, int16_t source) {
  sectorrec& sec = sectors[s];
  bool found = true;
  const int32_t running = findheightanim(sector_floor(s));
  if (running >= 0) {
    // Reversed on its way: the floor turns back at once, keeping the door's state and its sound.
    int32_t goal = sec.ceilheight;
    // The running goal tells the direction: a floor heading for the ceiling is closing and is sent
    // down, any other is sent back up to the ceiling.
    if (heightanimgoal[running] == sec.ceilheight) {
      goal = floor_door_low_goal(s, &found);
      if (!found) return false;
    }
    retarget_heightanim(running, goal);
    return true;
  }
  int32_t goal = sec.ceilheight;
  // At rest the heights decide, not the open bit: a floor touching the ceiling is closed and
  // sinks, any other position closes.
  if (sec.floorheight == sec.ceilheight) {
    goal = floor_door_low_goal(s, &found);
    if (!found) return false;
  }
  toggle_open(s);
  // With the animation table full nothing will move, so the sound stays as it is.
  if (startheightanim(s, sector_floor(s), goal, sec.aux) >= 0) togglesectorsound(s, source);
  return true;
}

bool operate_split_door(int16_t s, int16_t source) {
  sectorrec& sec = sectors[s];
  int32_t floor_goal, ceiling_goal;
  if (!is_open(s)) {
    const int16_t low = neighbour(s, sec.floorheight, floor_plane, below);
    const int16_t high = neighbour(s, sec.ceilheight, ceiling_plane, above);
    // Opening needs a goal for both halves. Leaving here, before the open bit flips, keeps the
    // door closed and ready for another try.
    if (low < 0 || high < 0) return false;
    floor_goal = sectors[low].floorheight;
    ceiling_goal = sectors[high].ceilheight;
  } else {
    // Both halves get the same goal, so they meet without a gap: ceiling -8192 and floor 0 close
    // at -4096. The middle is taken from the present heights.
    floor_goal = ceiling_goal = (sec.ceilheight + sec.floorheight) >> 1;
  }
  startheightanim(s, sector_floor(s), floor_goal, sec.aux);
  startheightanim(s, sector_ceiling(s), ceiling_goal, sec.aux);
  toggle_open(s);
  togglesectorsound(s, source);
  return true;
}

bool operate_swinging_doors(int16_t s, int16_t source) {
  int16_t first = -1;
  for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
    // A nonzero `work[4]` marks a door already set turning; it is passed over here and in the loop
    // below, so a swing is not reversed halfway.
    if (sprites[j].status == status::effectors && sprites[j].lotag == effector::swinging_door &&
        actors[j].work[4] == 0) {
      first = j;
      break;
    }
  }
  if (first < 0) return false;
  const int16_t channel = sprites[first].hitag;
  // Read before the loop because the loop flips this sector's own bit. Comparing with the live bit
  // would make the doors visited after it fail the test.
  const bool open = is_open(s);
  bool sounded = false;
  for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
    spriterec& e = sprites[j];
    if (e.lotag != effector::swinging_door || e.hitag != channel || actors[j].work[4] != 0) continue;
    if (is_open(e.sector) != open) continue;
    toggle_open(e.sector);
    actors[j].work[4] = 1;
    // The sign gives the direction of the swing, so each operation turns it the other way from the
    // last.
    actors[j].work[3] = -actors[j].work[3];
    // One toggle for the whole group: a second would stop the sound that the first had started.
    if (!sounded) togglesectorsound(s, source);
    sounded = true;
  }
  return true;
}

bool operate_sliding_sectors(int16_t s, int16_t source) {
  const int16_t first = sector_effector(s, effector::sliding_sector);
  if (first < 0) return false;
  const int16_t channel = sprites[first].hitag;
  for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
    spriterec& e = sprites[j];
    if (e.lotag != effector::sliding_sector || e.hitag != channel) continue;
    toggle_open(e.sector);
    // Half a turn on a circle of 2048 units, wrapped by the mask: 1536 + 1024 = 2560 becomes 512.
    e.angle = static_cast<int16_t>((e.angle + 1024) & 2047);
    // A sector still sliding gets two toggles, so a sound that is playing is ended and then
    // started anew for the way back.
    if (actors[j].work[4] != 0) togglesectorsound(e.sector, source);
    togglesectorsound(e.sector, source);
    // Read after the flip above, so 1 means opening and 2 closing.
    actors[j].work[4] = is_open(e.sector) ? 1 : 2;
  }
  return true;
}

// Keeps the bits outside the low byte, so the state flags of the sector survive a change of kind.
void set_kind(int16_t s, int16_t kind) {
  sectors[s].lotag = static_cast<int16_t>((sectors[s].lotag & ~sector_kind::low_byte) | kind);
}

// Runs the sector first as a split door and then as sliding walls. `actuatesector` reads the kind
// from the lotag, so the lotag is changed for each pass and must be set back at the end.
bool operate_combined_door(int16_t s, int16_t source) {
  if (moving(sector_ceiling(s))) return false;
  // Mutes the split door's pass, so that the sound is left to the sliding walls.
  // `togglesectorsound` clears the flag when it is called; a flag left standing would mute the
  // next pass instead.
  skipnextsectorsound = 1;
  set_kind(s, sector_kind::split_door);
  actuatesector(s, source);
  skipnextsectorsound = 0;  // the split door may have done nothing
  set_kind(s, sector_kind::sliding_walls);
  actuatesector(s, source);
  set_kind(s, sector_kind::combined_door);
  return true;
}

bool operate_wall_pair_door(int16_t s, int16_t source) {
  const int16_t e = sector_effector(s, effector::sliding_wall_pair, true);
  if (e < 0) return false;
  toggle_open(s);
  actors[e].work[0] = is_open(s) ? 1 : 2;
  togglesectorsound(s, source);
  return true;
}

bool operate_dropping_floors(int16_t s, int16_t source) {
  const int16_t own = sector_effector(s, effector::dropping_plane, true);
  if (own < 0) return false;
  const int16_t channel = sprites[own].hitag;
  for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
    // Effectors of the channel that have already started, with `work[0]` not 0, are left alone, so
    // a second call does not restart them.
    if ((sprites[j].lotag & 0xFF) == effector::dropping_plane && sprites[j].hitag == channel && actors[j].work[0] == 0)
      actors[j].work[0] = 1;
  }
  togglesectorsound(s, source);
  return true;
}

bool operate_prong_door(int16_t s, int16_t source) {
  sectorrec& sec = sectors[s];
  // The neighbour and the goal both depend on the open bit and are settled before it flips.
  // Without a neighbour the function leaves before any prong has changed.
  const int16_t n = is_open(s) ? neighbour(s, sec.ceilheight, floor_plane, below)
                               : neighbour(s, sec.ceilheight, ceiling_plane, above);
  if (n < 0) return false;
  const int32_t goal = is_open(s) ? sectors[n].floorheight : sectors[n].ceilheight;
  for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
    // The prongs are tied to the door by the sector's own hitag, not by that of an effector
    // standing in it.
    if (sprites[j].lotag != effector::following_ceiling || sprites[j].hitag != sec.hitag) continue;
    sectorrec& prong = sectors[sprites[j].sector];
    // The sign of the speed flips with each operation, so the prongs reverse together with the
    // door.
    prong.aux = static_cast<int16_t>(-prong.aux);
    actors[j].work[0] = s;
    actors[j].work[1] = 1;
  }
  toggle_open(s);
  startheightanim(s, sector_ceiling(s), goal, sec.aux);
  togglesectorsound(s, source);
  return true;
}

bool operate_rotating_door(int16_t s, int16_t source) {
  const int16_t e = hitag_effector(s);
  if (e < 0) return false;
  const int16_t turn = actors[e].scratch;
  // The sound is toggled only with the turn at 0 or 256. A door reversed in between keeps the
  // sound it has.
  if (turn == 0 || turn == 256) togglesectorsound(s, source);
  sprites[e].aux = static_cast<int16_t>(sprites[e].aux == 1 ? 3 : 1);
  return true;
}

bool operate_two_way_train(int16_t s, int16_t source) {
  const int16_t e = hitag_effector(s);
  if (e < 0) return false;
  // Only an idle train is started; one under way keeps its value, though the sound is toggled in
  // both cases.
  if (actors[e].work[4] == 0) actors[e].work[4] = 1;
  togglesectorsound(s, source);
  return true;
}

// Start or stop sound of the sound sprite, and whether it counts as playing.
void sound_on(int16_t s, const spriterec& sprite, int32_t& playing, int16_t source) {
  const int16_t start = sprite.lotag, stop = sprite.hitag;
  // Such a start sound is neither played nor marked as playing here, so the next toggle comes back
  // to this function.
  if (valid_sound(start) && (sound_kind[start] & sound_flag::full_volume)) return;
  if (start != 0 && valid_sound(start)) soundfromsprite(start, source);
  if (stop != 0 && stop != start && valid_sound(stop)) killsound(stop);
  // A split door is not marked, so each of its operations plays the start sound again instead of
  // alternating with the stop sound.
  if ((sectors[s].lotag & sector_kind::low_byte) != sector_kind::split_door) playing = 1;
}

void sound_off(const spriterec& sprite, int32_t& playing, int16_t source) {
  const int16_t start = sprite.lotag, stop = sprite.hitag;
  if (stop >= max_sounds) return;
  if (stop > 0) soundfromsprite(stop, source);
  const bool looped = valid_sound(start) && (sound_kind[start] & sound_flag::looped);
  // A looped start sound has to be cut off, and a different stop sound replaces it. A start sound
  // that plays once, with no stop sound set, is left to run out.
  if (valid_sound(start) && (looped || (stop != 0 && stop != start))) killsound(start);
  playing = 0;
}

}  // namespace

int32_t togglesectorsound(int16_t sector, int16_t source) {
  // Tested before the sector, so even a call for a sector without sound uses the flag up.
  if (skipnextsectorsound) {
    skipnextsectorsound = 0;
    return 1;
  }
  if (!valid_sector(sector)) return -1;
  const int16_t j = sound_sprite(sector);
  if (j < 0) return -1;
  if (source < 0) source = j;
  // A reference, so that the two helpers can change the mark that the sound sprite carries from
  // one call to the next.
  int32_t& playing = actors[j].work[0];
  if (playing == 0) {
    sound_on(sector, sprites[j], playing, source);
  } else {
    sound_off(sprites[j], playing, source);
  }
  return sprites[j].lotag;
}

void actuatesector(int16_t sector, int16_t sprite) {
  if (!valid_sector(sector)) return;
  // A kind without a case does nothing. The helpers' results are dropped, so the caller is not
  // told whether anything moved.
  switch (sectors[sector].lotag & sector_kind::kind_mask) {
    case sector_kind::sliding_walls:
      operate_sliding_walls(sector, sprite);
      break;
    case sector_kind::elevator:
      operate_elevator(sector, sprite);
      break;
    case sector_kind::floor_lift:
    case sector_kind::floor_lift_2:
      operate_lift(sector, sprite, false);
      break;
    case sector_kind::lift_with_ceiling:
    case sector_kind::lift_with_ceiling_2:
      operate_lift(sector, sprite, true);
      break;
    case sector_kind::ceiling_door:
      operate_ceiling_door(sector, sprite);
      break;
    case sector_kind::floor_door:
      operate_floor_door(sector, sprite);
      break;
    case sector_kind::split_door:
      operate_split_door(sector, sprite);
      break;
    case sector_kind::swinging_doors:
      operate_swinging_doors(sector, sprite);
      break;
    case sector_kind::sliding_sectors:
      operate_sliding_sectors(sector, sprite);
      break;
    case sector_kind::combined_door:
      operate_combined_door(sector, sprite);
      break;
    case sector_kind::wall_pair_door:
      operate_wall_pair_door(sector, sprite);
      break;
    case sector_kind::dropping_floors:
      operate_dropping_floors(sector, sprite);
      break;
    case sector_kind::prong_door:
      operate_prong_door(sector, sprite);
      break;
    case sector_kind::rotating_door:
      operate_rotating_door(sector, sprite);
      break;
    case sector_kind::two_way_train:
      operate_two_way_train(sector, sprite);
      break;
    default:
      break;
  }
}

int32_t startlinkedelevators(int16_t effector, int32_t direction) {
  const spriterec& e = sprites[effector];
  const int16_t stop = sectors[e.sector].hitag;
  const int32_t travel = sectors[e.sector].floorheight - actors[effector].work[2];
  bool can_move = false;
  for (int16_t f = statusspritehead[status::effectors]; f >= 0 && !can_move; f = statusspritenext[f]) {
    if (sprites[f].lotag != effector::transport_elevator || sprites[f].hitag != e.hitag) continue;
    // Movement is possible when the floor is further from its reference height than one step of
    // speed, or when a linked sector has the next stop number: from stop 2, direction 1 looks for
    // 1 and direction -1 for 3. Direction 0 looks for the sector's own number, so an elevator
    // effector can always be stopped.
    can_move =
        (travel < 0 ? -travel : travel) > sprites[f].vely || sectors[sprites[f].sector].hitag == stop - direction;
  }
  // Nothing has been changed or played at this point, so a refused call leaves the elevators as
  // they were.
  if (!can_move) return 1;
  soundfromsprite(direction == 0 ? sound::elevator_stop : sound::elevator_start, effector);
  for (int16_t f = statusspritehead[status::effectors]; f >= 0; f = statusspritenext[f]) {
    if (sprites[f].lotag != effector::transport_elevator || sprites[f].hitag != e.hitag) continue;
    actors[f].work[0] = actors[f].work[1] = direction;
  }
  return 0;
}

// Copies the floor and ceiling heights of each leader, an elevator effector with a shading above
// 16, to the other sectors of its hitag, at once and without animation. With two leaders in a
// group the first in the list wins, as it has already overwritten the second's heights when that
// one's turn comes.
void alignlinkedelevators() {
  for (int16_t leader = statusspritehead[status::effectors]; leader >= 0; leader = statusspritenext[leader]) {
    const spriterec& l = sprites[leader];
    if (l.lotag != effector::transport_elevator || l.shading <= 16) continue;
    for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
      if (j == leader || sprites[j].lotag != effector::transport_elevator || sprites[j].hitag != l.hitag) continue;
      sectors[sprites[j].sector].floorheight = sectors[l.sector].floorheight;
      sectors[sprites[j].sector].ceilheight = sectors[l.sector].ceilheight;
    }
  }
}

int32_t isdoortile(int16_t tile) { return tile::one_of(tile::door_walls, tile) ? 1 : 0; }

int32_t isuseoperated(int16_t lotag) {
  using namespace sector_kind;
  const int32_t kind = lotag & low_byte;
  // The range test relies on the numbering of the kinds: a kind numbered between `elevator` and
  // `swinging_doors` is accepted without being named. The same goes for the shorter range in
  // `isfootoperated`.
  return kind == sliding_walls || (kind >= elevator && kind <= swinging_doors) || kind == sliding_sectors ||
         kind == combined_door || kind == prong_door;
}

int32_t isfootoperated(int16_t lotag) {
  using namespace sector_kind;
  const int32_t kind = lotag & low_byte;
  return (kind >= elevator && kind <= lift_with_ceiling_2) || kind == split_door || kind == combined_door;
}
