// The spawn's set-up of a sector effector: the sector's first state kept in the work words, the wall offsets of
// a moving sector, the partner searches and the values registered for interpolation.
#include <cstdio>
#include <cstdlib>

#include "base/util.h"
#include "engine/world/geometry.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/effectors/effector_spawn.h"
#include "game/players/running_game.h"
#include "game/script/program_end.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

// The work word in which a teleporter's set-up marks a pad (1) or a sector link (0).
constexpr int32_t teleporter_pad_word = 4;

using namespace effector;

constexpr int16_t no_track_hitag = -1;  // a sector hitag that leaves a train's `aux` 0
constexpr int16_t link_status = status::see_through_links;
// Put on walls that have hitag 0, so that a later test for 0 no longer finds them.
constexpr int16_t unclaimed_wall_hitag = 9999;

// The format must take exactly two `%ld`, since both numbers are passed as long. A longer message
// is cut to fit the buffer.
[[noreturn]] void fatal(const char* format, int32_t a, int32_t b) {
  char message[160];
  std::snprintf(message, sizeof message, format, static_cast<long>(a), static_cast<long>(b));
  endprogram(message);
}

// The lowest-numbered sprite in use of tile 1 with one of the kinds and the channel, other than `self`.
int16_t find_partner(int16_t self, int16_t kind_a, int16_t kind_b, int16_t channel) {
  for (int16_t i = 0; i < max_sprites; ++i) {
    const spriterec& s = sprites[i];
    if (i == self || s.status >= free_list || s.tile != control_tile::effector) continue;
    if ((s.lotag == kind_a || s.lotag == kind_b) && s.hitag == channel) return i;
  }
  return -1;
}

int8_t darkest_wall_shade(const sectorrec& sector) {
  // Starting from 0 means that a sector whose walls have negative, brighter shades gives 0: shades
  // of -4 and -2 give 0, -4 and 6 give 6.
  int8_t darkest = 0;
  for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w)
    if (walls[w].shading > darkest) darkest = walls[w].shading;
  return darkest;
}

// Ceiling palette in the high byte, floor palette in the low one: 2 and 5 give 517.
int32_t palette_pair(const sectorrec& sector) { return (sector.ceilpalette << 8) | sector.floorpalette; }

// Stores each wall point relative to the effector, in wall order, from the entry kept in the
// second work word. With 40 entries used, a sector of four walls takes 40 to 43. The effector must
// already be in its final position, or the shape would be offset.
void take_wall_offsets(int16_t index) {
  const spriterec& e = sprites[index];
  const sectorrec& s = sectors[e.sector];
  actors[index].work[1] = mover_wall_count;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (mover_wall_count >= max_mover_walls) fatal("Too many moving sectors at (%ld,%ld).\n", walls[w].x, walls[w].y);
    mover_wall_dx[mover_wall_count] = walls[w].x - e.x;
    mover_wall_dy[mover_wall_count] = walls[w].y - e.y;
    ++mover_wall_count;
  }
}

void find_pivot(int16_t index) {
  spriterec& e = sprites[index];
  const int16_t pivot_sprite = find_partner(index, pivot, pivot, e.hitag);
  if (pivot_sprite < 0) fatal("Found lonely Sector Effector (lotag 0) at (%ld,%ld)\n", e.x, e.y);
  // At angle 512 the effector moves onto its pivot, so the sector turns about that point rather
  // than about the effector's map position.
  if (e.angle == 512) {
    e.x = sprites[pivot_sprite].x;
    e.y = sprites[pivot_sprite].y;
  }
  e.parent = pivot_sprite;
}

// Trains and the turret claim their sector and find the unclaimed neighbour that holds their track.
void claim_track(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec& s = sectors[e.sector];
  // Read before the next line overwrites the sector's hitag with the effector's number.
  e.aux = s.hitag == no_track_hitag ? 0 : 1;
  s.hitag = index;
  int16_t track = -1;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount && track < 0; ++w) {
    // The first neighbour with hitag 0 and a low enough lotag is taken. A sector already claimed
    // has its effector's number there and is normally passed over.
    const int16_t other = walls[w].othersector;
    if (valid_sector(other) && sectors[other].hitag == 0 && sectors[other].lotag <= sector_kind::under_water)
      track = other;
  }
  if (track < 0) fatal("Subway found no zero'd sectors with locators\nat (%ld,%ld).\n", e.x, e.y);
  e.parent = -1;
  a.work[0] = track;
  if (e.lotag != two_way_train) a.work[3] = e.hitag;
}

void set_up_moving_sector(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec& s = sectors[e.sector];
  if (e.lotag == rotating_sector) {
    if (s.lotag == sector_kind::rotating_door) {
      e.clipdist = e.spritepal != palette_mark::none ? 1 : 0;
      a.work[3] = s.floorheight;
      s.hitag = index;
    }
    // Must come before the offsets are taken, as it may move the effector.
    find_pivot(index);
  }
  take_wall_offsets(index);
  switch (e.lotag) {
    case flying_turret:
    case subway_engine:
    case subway_car:
    case two_way_train:
      claim_track(index);
      break;
    case bobbing_ceiling:
      a.work[3] = s.ceilheight;
      break;
    case escalator:
      a.work[3] = e.x;
      a.work[4] = e.y;
      // The effector's shade is a setting here: equal to the floor's it makes the steps rise,
      // otherwise sink. It is read first and then cleared, because the tick uses the same field to
      // count its eight steps.
      e.velz = e.shading == s.floorshading ? -256 : 256;
      e.shading = 0;
      break;
    case earthquake:
      a.work[5] = s.floorslope;
      s.floorslope = 0;
      break;
    default:
      break;
  }
}

void set_up_shot_out_light(int16_t index) {
  spriterec& e = sprites[index];
  sectorrec& s = sectors[e.sector];
  // Saved before the next line darkens the floor.
  actors[index].work[3] = s.floorshading;
  s.floorshading = s.ceilshading = e.shading;
  e.parent = static_cast<int16_t>(palette_pair(s));
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (walls[w].hitag & effector::unlit_wall_hitag) continue;
    walls[w].shading = e.shading;
    // Where a wall draws its lower part from the wall behind it, that wall needs the new shade as
    // well.
    if ((walls[w].flags & wall_flag::lower_from_other) && valid_wall(walls[w].otherwall))
      walls[walls[w].otherwall].shading = e.shading;
  }
}

// Saves the open heights, then closes the sector. At angle 512 just the nearer plane moves to the
// effector's height, otherwise both do. With the ceiling at -8192, the floor at 0 and the effector
// at -6000 the distances are 2192 and 6000, so the ceiling is chosen and `parent` is 1.
void set_up_blast_opening(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec& s = sectors[e.sector];
  a.work[0] = s.ceilheight;
  a.work[1] = s.floorheight;
  e.parent = std::abs(s.ceilheight - e.z) < std::abs(s.floorheight - e.z) ? 1 : 0;
  if (e.angle == 512) {
    if (e.parent != 0)
      s.ceilheight = e.z;
    else
      s.floorheight = e.z;
  } else {
    s.floorheight = s.ceilheight = e.z;
  }
  // A closed ceiling must not show sky, so the flag is taken off and remembered in the fourth work
  // word. If just the floor moves, the ceiling stays open and gets the flag back.
  if (!(s.ceilflags & plane_flag::sky)) return;
  s.ceilflags &= ~plane_flag::sky;
  a.work[3] = 1;
  if (e.parent == 0 && e.angle == 512) {
    s.ceilflags |= plane_flag::sky;
    a.work[3] = 0;
  }
  s.ceilshading = s.floorshading;
  if (e.angle != 512) return;
  // The first neighbour without a sky lends its ceiling tile and shade, so the closed plane
  // matches its surroundings.
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    const int16_t other = walls[w].othersector;
    if (valid_sector(other) && !(sectors[other].ceilflags & plane_flag::sky)) {
      s.ceiltile = sectors[other].ceiltile;
      s.ceilshading = sectors[other].ceilshading;
      break;
    }
  }
}

// A stop that has no neighbour to take its height from stays at the elevator's own height.
void set_up_transport_elevator(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec& s = sectors[e.sector];
  a.work[2] = s.floorheight;
  // These two limits are what the tick compares with to tell that the cabin has left its opening,
  // upwards and downwards.
  const int16_t above = adjacentsectorbyheight(e.sector, s.floorheight, 0, -1);
  a.work[3] = valid_sector(above) ? sectors[above].ceilheight : s.ceilheight;
  const int16_t below = adjacentsectorbyheight(e.sector, s.ceilheight, 1, 1);
  a.work[4] = valid_sector(below) ? sectors[below].floorheight : s.floorheight;
  // Matches the tick, which keeps a player's previous eye height for smoothing in a game of one.
  if (netplayercount < 2) {
    interp_add(sector_floor(e.sector));
    interp_add(sector_ceiling(e.sector));
  }
}

void set_up_stepping_plane(int16_t index) {
  spriterec& e = sprites[index];
  sectorrec& s = sectors[e.sector];
  int32_t& plane = e.angle == 512 ? s.ceilheight : s.floorheight;
  // The map's height must be saved before a marked effector moves the plane to its own height; the
  // tick returns it there.
  actors[index].work[1] = plane;
  if (e.spritepal != palette_mark::none) plane = e.z;
  e.hitag = static_cast<int16_t>(e.hitag * 4);
}

// The two wall points nearest the effector slide; a sector of fewer than two walls leaves -1 and stays idle.
void set_up_sliding_wall_pair(int16_t index) {
  const spriterec& e = sprites[index];
  actorrec& a = actors[index];
  const sectorrec& s = sectors[e.sector];
  a.work[1] = a.work[2] = -1;
  if (s.wallcount < 2) return;
  int32_t nearest = 0x7FFFFFFF;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    const int32_t d = ApproxDistance2D(e.x - walls[w].x, e.y - walls[w].y);
    // On equal distances the lower-numbered wall wins, here and in the second pass, which leaves
    // out the wall already taken.
    if (d < nearest) {
      nearest = d;
      a.work[1] = w;
    }
  }
  nearest = 0x7FFFFFFF;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (w == a.work[1]) continue;
    const int32_t d = ApproxDistance2D(e.x - walls[w].x, e.y - walls[w].y);
    if (d < nearest) {
      nearest = d;
      a.work[2] = w;
    }
  }
}

void mark_unclaimed_walls(const sectorrec& s) {
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w)
    if (walls[w].hitag == 0) walls[w].hitag = unclaimed_wall_hitag;
}

void set_up_plane_mover(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec& s = sectors[e.sector];
  const bool floor = e.lotag == floor_mover;
  int32_t& plane = floor ? s.floorheight : s.ceilheight;
  a.work[1] = plane;
  // A floor mover uses its hitag as a delay; a ceiling mover takes it as the stroke to begin with.
  if (!floor) a.work[2] = e.hitag;
  if (e.angle != 1536) plane = e.z;
  mark_unclaimed_walls(s);
  interp_add(floor ? sector_floor(e.sector) : sector_ceiling(e.sector));
}

void set_up_kind(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec& s = sectors[e.sector];
  switch (e.lotag) {
    case pivot:
      e.parent = -1;
      a.work[0] = 1;
      break;
    case shot_out_light:
      set_up_shot_out_light(index);
      break;
    case flickering_light:
      a.work[2] = s.floorshading;
      e.parent = static_cast<int16_t>(palette_pair(s));
      a.work[3] = darkest_wall_shade(s);
      break;
    case door_shade_reversed:
      // A ceiling more than 1024 from the effector marks the sector as open. The shades are then
      // saved as for the other kind.
      if (s.lotag != 0 && std::abs(s.ceilheight - e.z) > 1024) s.lotag |= sector_kind::open;
      [[fallthrough]];
    case door_shade:
      a.work[0] = s.floorshading;
      a.work[1] = s.ceilshading;
      a.work[2] = darkest_wall_shade(s);
      a.work[3] = 1;
      break;
    case swinging_door:
      // The sign is the way the door swings: an angle of up to 1024 gives -2, a larger one 2.
      a.work[3] = e.angle <= 1024 ? -2 : 2;
      set_up_moving_sector(index);
      break;
    case rotating_sector:
    case earthquake:
    case flying_turret:
    case subway_engine:
    case subway_car:
    case sliding_sector:
    case bobbing_ceiling:
    case escalator:
    case two_way_train:
      set_up_moving_sector(index);
      break;
    case switched_light:
      a.work[1] = s.floorshading;
      a.work[2] = s.ceilshading;
      break;
    case blast_opening:
      set_up_blast_opening(index);
      break;
    case transport_elevator:
      set_up_transport_elevator(index);
      break;
    case stepping_plane:
      set_up_stepping_plane(index);
      break;
    case ceiling_collapse:
      e.parent = -1;
      break;
    case sliding_wall_pair:
      set_up_sliding_wall_pair(index);
      break;
    case fast_conveyor:
      e.vely = static_cast<int16_t>(e.vely * 2);
      break;
    case piston:
      // The map's height becomes the top of the stroke, so it is saved before the ceiling moves to
      // the effector. The 1 in the next word lets the piston run at once.
      a.work[3] = s.ceilheight;
      a.work[4] = 1;
      s.ceilheight = e.z;
      interp_add(sector_ceiling(e.sector));
      break;
    case demo_camera:
      if (demomode == demo_mode::recording) {
        e.scalex = e.scaley = 64;
        e.cstat &= ~sprite_flag::invisible;
      }
      break;
    case lightning:
      a.work[5] = 65;
      break;
    case floor_mover:
    case ceiling_mover:
      set_up_plane_mover(index);
      break;
    case smoking_ceiling:
      s.ceilheight = e.z;
      break;
    default:
      break;
  }
}

bool interpolates_walls(int16_t kind) {
  switch (kind) {
    case rotating_sector:
    case pivot:
    case flying_turret:
    case swinging_door:
    case sliding_sector:
    case bobbing_ceiling:
    case escalator:
      return true;
    // Train walls are registered in a game of one, not with two or more players.
    case subway_engine:
    case subway_car:
    case two_way_train:
      return netplayercount < 2;
    default:
      return false;
  }
}

bool is_see_through_link(int16_t kind) {
  return kind == floor_anchor || kind == ceiling_anchor || kind == ceiling_link || kind == floor_link ||
         kind == ceiling_link_2;
}

void set_up_teleporter(int16_t index) {
  spriterec& e = sprites[index];
  // A receiving teleporter is its own partner and leads nowhere else. Another gets the first match
  // on its channel, or -1 if there is none.
  e.parent = e.lotag == receiving_teleporter ? index : find_partner(index, teleporter, receiving_teleporter, e.hitag);
  actors[index].work[teleporter_pad_word] = sectors[e.sector].floorheight == e.z ? 1 : 0;
  // Also takes off the invisible flag that `set_up_effector` has just set.
  e.cstat = 0;
  switchspritestatus(index, status::teleporters);
}

}  // namespace

bool teleporter_is_pad(int16_t teleporter) { return actors[teleporter].work[teleporter_pad_word] == 1; }

// An invalid sprite or sector leaves the effector untouched. The speed is copied from the sector
// first, because the set-up by kind may change it, as the fast conveyor does.
void set_up_effector(int16_t index) {
  if (!valid_sprite(index)) return;
  spriterec& e = sprites[index];
  if (!valid_sector(e.sector)) return;
  e.vely = sectors[e.sector].aux;
  e.cstat |= sprite_flag::invisible;
  e.scalex = e.scaley = 0;
  // Teleporters leave here, since they belong on a status list of their own and not on the one
  // chosen at the end.
  if (e.lotag == teleporter || e.lotag == receiving_teleporter) {
    set_up_teleporter(index);
    return;
  }
  set_up_kind(index);
  if (e.lotag == subway_engine || e.lotag == subway_car) {
    const int32_t sound = togglesectorsound(e.sector, index);
    // The sector's own sound is kept for the train; -1 means it has none, and the subway sound
    // takes its place.
    actors[index].goal_x = sound == -1 ? sound::subway : sound;
  }
  if (interpolates_walls(e.lotag)) interp_add_sector_walls(index);
  switchspritestatus(index, is_see_through_link(e.lotag) ? link_status : status::effectors);
}
