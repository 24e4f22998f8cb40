// The height animations of doors and lifts: one table of moving world values, stepped once a tick, carrying
// whatever stands on a moving floor.
#include "base/fixed.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/sector_kinds.h"
#include "game/players/game_clock.h"
#include "game/players/predicted_eye.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

int32_t heightanimcount;
std::array<int16_t, max_height_anims> heightanimsector;
std::array<worldvalue, max_height_anims> heightanimtarget;
std::array<int32_t, max_height_anims> heightanimgoal;
std::array<int32_t, max_height_anims> heightanimspeed;

namespace {

// A floor carries the players standing within this height above it.
constexpr int32_t carry_reach = 16384;

bool moves_ceiling_of_lift(int32_t entry) {
  const int16_t s = heightanimsector[entry];
  const int16_t lotag = sectors[s].lotag;
  return heightanimtarget[entry] == sector_ceiling(s) &&
         (lotag == sector_kind::lift_with_ceiling || lotag == sector_kind::lift_with_ceiling_2);
}

// The entry has reached its goal: it leaves the table, the last entry takes its slot, and the sector's sound
// stops unless the other half of the same move stops it.
void end_entry(int32_t entry) {
  const int16_t s = heightanimsector[entry];
  const bool sound_stops_elsewhere =
      moves_ceiling_of_lift(entry) || (sectors[s].lotag & sector_kind::low_byte) == sector_kind::split_door;
  interp_remove(heightanimtarget[entry]);
  --heightanimcount;
  const int32_t last = heightanimcount;
  heightanimsector[entry] = heightanimsector[last];
  heightanimtarget[entry] = heightanimtarget[last];
  heightanimgoal[entry] = heightanimgoal[last];
  heightanimspeed[entry] = heightanimspeed[last];
  if (!sound_stops_elsewhere) togglesectorsound(s, -1);
}

// The players and sprites on a floor that rises or sinks by `step` this tick.
void carry_floor_riders(int16_t s, int32_t step) {
  const int32_t floor = sectors[s].floorheight;
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    playerrec& pl = players[p];
    if (pl.sector != s || floor - pl.eyez >= carry_reach || sprites[pl.sprite].parent < 0) continue;
    pl.eyez += step;
    pl.velz = 0;
    if (p == myconnectindex) carrypredictedeye(step, pl.eyez);
  }
  for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
    if (sprites[j].status == status::effectors) continue;
    actors[j].prev_z = sprites[j].z;
    sprites[j].z += step;
    actors[j].floor_below = floor + step;
  }
}

}  // namespace

void tickheightanims() {
  for (int32_t i = heightanimcount - 1; i >= 0; --i) {
    int32_t& value = world_value_ref(heightanimtarget[i]);
    const int32_t goal = heightanimgoal[i];
    if (value == goal) {
      end_entry(i);
      continue;
    }
    const int32_t speed = heightanimspeed[i];
    const int32_t step = tick_units() * speed;
    int32_t next = value + step;
    if (speed > 0 ? next > goal : next < goal) next = goal;
    const int16_t s = heightanimsector[i];
    // Riders move by the whole step even when the floor stops short of it at the goal.
    if (heightanimtarget[i] == sector_floor(s)) carry_floor_riders(s, step);
    value = next;
  }
}

int32_t startheightanim(int16_t sector, worldvalue value, int32_t goal, int32_t speed) {
  if (heightanimcount >= height_anims_in_use) return -1;
  int32_t slot = heightanimcount;
  for (int32_t i = 0; i < heightanimcount; ++i) {
    if (heightanimtarget[i] == value) {
      slot = i;
      break;
    }
  }
  heightanimsector[slot] = sector;
  heightanimtarget[slot] = value;
  heightanimgoal[slot] = goal;
  heightanimspeed[slot] = goal >= world_value_ref(value) ? speed : -speed;
  if (slot == heightanimcount) ++heightanimcount;
  interp_add(value);
  return slot;
}

void retarget_heightanim(int32_t slot, int32_t goal) {
  const int32_t pace = intabs(heightanimspeed[slot]);
  heightanimgoal[slot] = goal;
  heightanimspeed[slot] = goal >= world_value_ref(heightanimtarget[slot]) ? pace : -pace;
}

int32_t findheightanim(worldvalue value) {
  for (int32_t i = heightanimcount - 1; i >= 0; --i) {
    if (heightanimtarget[i] == value) return i;
  }
  return -1;
}

bool heightanims_valid(int32_t count, const std::array<int16_t, max_height_anims>& sector,
                       const std::array<worldvalue, max_height_anims>& target, int32_t sectorcount) {
  if (count < 0 || count > height_anims_in_use) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (sector[i] < 0 || sector[i] >= sectorcount || !valid_worldvalue(target[i])) return false;
    if (target[i] < wall_values_base && target[i] / static_cast<int32_t>(sizeof(sectorrec)) >= sectorcount)
      return false;
  }
  return true;
}
