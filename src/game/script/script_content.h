// The tile and sound numbers that the interpreter's built-in behaviour knows, by their role here.
#pragma once

#include <cstdint>

namespace script_tile {
inline constexpr int16_t activator = 2;
inline constexpr int16_t double_health = 100;
inline constexpr int16_t player = 1405;
inline constexpr int16_t guts_piece = 2286;
inline constexpr int16_t blood_pool = 1226;
inline constexpr int16_t landing_hit = 2595;  // the hit a hard landing leaves pending
inline constexpr int16_t deadly_floor = 560;  // an enemy whose sector has this floor is removed
inline constexpr int16_t blimp = 3400;
inline constexpr int16_t blimp_scrap = 2400;
// Enemies with movement of their own.
inline constexpr int16_t drone = 1880;         // steers straight at its goal, keeps under ceilings
inline constexpr int16_t floater = 1920;       // hovers between floor and ceiling
inline constexpr int16_t swimmer = 1820;       // stays on the water's surface
inline constexpr int16_t heavy = 1550;         // always moves at its full pace
inline constexpr int16_t free_mover = 2360;    // no height limits, no pace
inline constexpr int16_t free_climber = 2420;  // no height limits
}  // namespace script_tile

namespace script_sound {
inline constexpr int16_t squish = 69;
inline constexpr int16_t thud = 158;
inline constexpr int16_t health_recovered = 229;
}  // namespace script_sound
