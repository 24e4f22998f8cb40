// The tiles and sounds that a player's own tick uses, by what they do.
#pragma once

#include <cstdint>

namespace player_tile {
inline constexpr int16_t footprint = 550;  // and 672..674
inline constexpr int16_t footprint_2 = 672;
inline constexpr int16_t footprint_3 = 673;
inline constexpr int16_t footprint_4 = 674;
inline constexpr int16_t bubble = 661;
inline constexpr int16_t wading_marker = 1420;
inline constexpr int16_t blood_burst = 1226;
inline constexpr int16_t gibs = 2286;
inline constexpr int16_t debris = 1890;
inline constexpr int16_t foot_shot = 2521;  // the kick's attack
inline constexpr int16_t acid_plane = 4240;
inline constexpr int16_t hot_plane = 200;  // also the first of the three night ceilings 200..202
inline constexpr int16_t shock_floor = 859;
inline constexpr int16_t slime_floor = 1082;
inline constexpr int16_t creaky_floor = 342;
inline constexpr int16_t creaky_floor_2 = 343;
inline constexpr int16_t no_walk_floor = 560;  // a mirror's floor: the eye may not stand on it
}  // namespace player_tile

namespace player_sound {
inline constexpr int32_t shotgun_cock = 4;
inline constexpr int32_t level_punch = 14;
inline constexpr int32_t electric = 21;
inline constexpr int32_t knuckles = 33;
inline constexpr int32_t steroid_beat = 39;
inline constexpr int32_t splash = 40;
inline constexpr int32_t landing = 42;
inline constexpr int32_t creak = 43;
inline constexpr int32_t underwater = 48;
inline constexpr int32_t jetpack_idle = 49;
inline constexpr int32_t jetpack_running = 50;
inline constexpr int32_t jetpack_off = 51;
inline constexpr int32_t squish = 69;
inline constexpr int32_t decoy_gone = 70;
inline constexpr int32_t relief = 79;
inline constexpr int32_t landing_grunt = 200;
inline constexpr int32_t crack_talk = 208;
inline constexpr int32_t burn = 211;
inline constexpr int32_t nightvision_off = 213;
inline constexpr int32_t crack = 215;
inline constexpr int32_t relief_sigh = 218;
inline constexpr int32_t fall_scream = 245;
}  // namespace player_sound
