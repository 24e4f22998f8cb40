// Walls that animate by themselves: viewing screens that flicker to static and back, force fields that
// shimmer.

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/tiles.h"
#include "game/players/player_tick.h"
#include "game/players/view_state.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"

namespace {

// Steps the animated walls in the active wall table once per call of tickactivewalls. The wall's
// current picture chooses the behaviour: a screen may turn to static, static runs on or gives the
// picture back, and a force field shimmers. Each entry has one state value, which holds the saved
// picture for a screen and the phase for a force field.
constexpr int32_t shimmer_step = 128;
constexpr int32_t shimmer_end = 2048;
constexpr int16_t field_just_hit = 1;

bool shows_picture(int16_t tile) { return tile::one_of(tile::flickering_screens, tile); }

void flicker_screen(wallrec& wall, int32_t& saved_tile) {
  // 16 of 256 draws pass, so a screen turns to static about once in 16 ticks.
  if ((enginerand() & 255) >= 16) return;
  saved_tile = wall.tile;
  wall.tile = tile::screen_static;
}

void run_static(wallrec& wall, int32_t saved_tile) {
  // With no saved picture, or on a locked screen, the static cycles through its tiles for good;
  // otherwise the picture returns on the next tick.
  if (saved_tile < 0 || wall.aux == tile::locked_screen || wall.aux == tile::locked_screen_2) {
    wall.tile = static_cast<int16_t>(wall.tile == tile::screen_static_last ? tile::screen_static : wall.tile + 1);
  } else {
    wall.tile = static_cast<int16_t>(saved_tile);
  }
}

bool is_force_field(const wallrec& wall) {
  return (wall.flags & wall_flag::masked) && wall.masktile >= tile::force_field_bright &&
         wall.masktile <= tile::force_field_last && (wall.flags & 0xFE);
}

void shimmer(wallrec& wall, int32_t& phase) {
  // The drift is 0 below a phase of 1024, 1 up to 2047, and grows by one for every further 1024.
  const uint8_t drift = static_cast<uint8_t>(phase >> 10);
  wall.panx = static_cast<uint8_t>(wall.panx - drift);
  wall.pany = static_cast<uint8_t>(wall.pany - drift);
  // A hit sets aux to 1; it is cleared here so that one hit restarts the shimmer once.
  if (wall.aux == field_just_hit) {
    wall.aux = 0;
    phase = 0;
  } else {
    phase += shimmer_step;
  }
  if (phase < shimmer_end) {
    // The phase grows by 128 a tick, so this bit flips and the field alternates between bright and
    // dim.
    wall.masktile = (phase & shimmer_step) ? tile::force_field_bright : tile::force_field_dim;
    return;
  }
  // One draw in eight restarts the shimmer, at a phase of 128, 256, 512 or 1024.
  if ((enginerand() & 255) < 32) {
    const int32_t shift = enginerand() & 3;
    phase = shimmer_step << shift;
  } else {
    wall.masktile = tile::force_field_dim;
  }
}

}  // namespace

void tickactivewalls() {
  for (int32_t i = 0; i < activewallcount; ++i) {
    wallrec& wall = walls[activewalls[i].wall];
    int32_t& state = activewalls[i].state;
    if (shows_picture(wall.tile)) {
      flicker_screen(wall, state);
    } else if (wall.tile >= tile::screen_static && wall.tile <= tile::screen_static_last) {
      run_static(wall, state);
    } else if (is_force_field(wall)) {
      shimmer(wall, state);
    }
  }
}
