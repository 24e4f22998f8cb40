// The tile numbers whose behaviour the movers build in, by the role they play here.
#pragma once

#include <cstdint>

namespace actor_tile {
inline constexpr int16_t player = 1405;
inline constexpr int16_t camera = 621;
inline constexpr int16_t explosion = 1890;
inline constexpr int16_t blast = 1670;  // the weapon tile of a plain explosion's hit

// Enemies the clipped move treats apart.
inline constexpr int16_t trooper = 1680;
inline constexpr int16_t crawler = 2120;       // stays out of water, clips wider
inline constexpr int16_t large_walker = 2630;  // stays out of water
inline constexpr int16_t deep_swimmer = 2710;  // keeps to deep water unless recoloured
inline constexpr int16_t flying_gun = 1960;    // its `parent` is the locator it flies to

// Blasts with rules of their own in radius damage.
inline constexpr int16_t bomb = 26;
inline constexpr int16_t trip_bomb = 940;
inline constexpr int16_t contact_bomb = 1650;
inline constexpr int16_t shrinker_blast = 1646;  // shrinks rather than hurts; reaches no walls
inline constexpr int16_t rocket = 2605;          // reaches walls only when drawn larger than 10
inline constexpr int16_t freezer_shot = 1641;    // a kill by it leaves the victim its own killer
inline constexpr int16_t landing_hit = 2595;     // a crushed recoloured sprite takes this 1-point hit
inline constexpr int16_t fixture_charge = 2566;
inline constexpr int16_t ball = 901;
inline constexpr int16_t striped_ball = 902;
inline constexpr int16_t reactor = 1518;
inline constexpr int16_t heavy = 1550;
}  // namespace actor_tile

namespace actor_tile {
// Built-in active actors.
inline constexpr int16_t spent_bobber = 579;   // what the bobbing ceiling's marker becomes
inline constexpr int16_t spent_pumper = 1096;  // what the pumping ceiling's marker becomes
inline constexpr int16_t flame_column = 2300;
inline constexpr int16_t flame_column_tall = 2309;
}  // namespace actor_tile

namespace effect_tile {
inline constexpr int16_t punch_piece = 142;   // 142..145
inline constexpr int16_t glass_shard = 1031;  // 1031..1033
inline constexpr int16_t blood_pool = 1226;
inline constexpr int16_t slime_pool = 4389;   // does not burn
inline constexpr int16_t blood_source = 990;  // a pool of its hit grows larger and leaves longer footprints
inline constexpr int16_t money = 1233;        // the landed form follows each floating one
inline constexpr int16_t mail = 4410;
inline constexpr int16_t paper = 4460;
inline constexpr int16_t splash = 1380;
inline constexpr int16_t torso = 1520;          // 1520, 1528, 1536 tumble in eight frames
inline constexpr int16_t gore = 2286;           // what a landed body piece becomes
inline constexpr int16_t scrap = 2390;          // 2390..2419
inline constexpr int16_t carried_scrap = 2400;  // spawns the tile in its `vely` where it lands
}  // namespace effect_tile

namespace effect_sound {
inline constexpr int16_t splash = 22;
inline constexpr int16_t burn = 211;
}  // namespace effect_sound

namespace actor_tile {
// Holders of another sprite: the clinging creature's prey and the crane's load.
inline constexpr int16_t clinging_creature_first = 2370;
inline constexpr int16_t clinging_creature_last = 2377;
inline constexpr int16_t crane_first = 1222;
inline constexpr int16_t crane_last = 1225;
}  // namespace actor_tile
