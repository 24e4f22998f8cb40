// The kinds of sector effector: a tile-1 sprite's `lotag` names the machine it drives, its `hitag` the channel.
#pragma once

#include <cstdint>

namespace effector {
inline constexpr int16_t rotating_sector = 0;
inline constexpr int16_t pivot = 1;
inline constexpr int16_t earthquake = 2;
inline constexpr int16_t shot_out_light = 3;
inline constexpr int16_t flickering_light = 4;
inline constexpr int16_t flying_turret = 5;
inline constexpr int16_t subway_engine = 6;
inline constexpr int16_t teleporter = 7;
inline constexpr int16_t door_shade = 8;
inline constexpr int16_t door_shade_reversed = 9;
inline constexpr int16_t door_closer = 10;
inline constexpr int16_t swinging_door = 11;
inline constexpr int16_t switched_light = 12;
inline constexpr int16_t blast_opening = 13;
inline constexpr int16_t subway_car = 14;
inline constexpr int16_t sliding_sector = 15;
inline constexpr int16_t bobbing_ceiling = 16;
inline constexpr int16_t transport_elevator = 17;
inline constexpr int16_t stepping_plane = 18;
inline constexpr int16_t ceiling_collapse = 19;
inline constexpr int16_t sliding_wall_pair = 20;
inline constexpr int16_t dropping_plane = 21;
inline constexpr int16_t following_ceiling = 22;
inline constexpr int16_t receiving_teleporter = 23;
inline constexpr int16_t fast_conveyor = 24;
inline constexpr int16_t piston = 25;
inline constexpr int16_t escalator = 26;
inline constexpr int16_t demo_camera = 27;
inline constexpr int16_t lightning = 28;
inline constexpr int16_t wave_floor = 29;
inline constexpr int16_t two_way_train = 30;
inline constexpr int16_t floor_mover = 31;
inline constexpr int16_t ceiling_mover = 32;
inline constexpr int16_t quake_debris = 33;
inline constexpr int16_t conveyor = 34;
inline constexpr int16_t smoking_ceiling = 35;
inline constexpr int16_t shooter = 36;
inline constexpr int16_t floor_anchor = 40;  // see-through links the 3D view follows
inline constexpr int16_t ceiling_anchor = 41;
inline constexpr int16_t view_floor_marker = 42;
inline constexpr int16_t ceiling_link = 43;
inline constexpr int16_t floor_link = 44;
inline constexpr int16_t ceiling_link_2 = 45;
inline constexpr int16_t breaking_masked_wall = 128;
inline constexpr int16_t long_explosions = 130;
inline constexpr int16_t short_explosions = 131;
inline constexpr int16_t kind_count = 132;  // kinds above these do nothing
// The hitag of a wall that keeps its own shade when the lights of its sector change.
inline constexpr int16_t unlit_wall_hitag = 1;
}  // namespace effector

// Sprites of the control tiles that effectors work with.
namespace control_tile {
inline constexpr int16_t effector = 1;
inline constexpr int16_t activator = 2;
inline constexpr int16_t touch_plate = 3;
inline constexpr int16_t lock = 4;
inline constexpr int16_t sector_sound = 5;
inline constexpr int16_t locator = 6;
inline constexpr int16_t light_cycler = 7;
inline constexpr int16_t master_switch = 8;
inline constexpr int16_t respawn_point = 9;
inline constexpr int16_t sector_speed = 10;  // its lotag is the speed of its sector's machines
}  // namespace control_tile

// A sector-sound sprite's lotag: the sound it gives out when below the first silent value, a reverb zone
// from the first reverb value on.
namespace sector_sound_tag {
inline constexpr int16_t first_silent = 999;
inline constexpr int16_t first_reverb = 1000;
}  // namespace sector_sound_tag
