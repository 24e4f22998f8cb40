// The tables that the actor script fills: texts of quotes, levels, episodes, skills and music, and the
// tuning values of "gamestartup".
#pragma once

#include <array>
#include <cstdint>

#include "game/content/weapons.h"

inline constexpr int max_quotes = 192;
inline constexpr int quote_length = 64;
inline constexpr int level_slots = 44;  // volume x 11 + level

extern std::array<std::array<char, quote_length>, max_quotes> quotetable;
extern std::array<std::array<char, 128>, level_slots> levelmapfiles;
extern std::array<std::array<char, 33>, level_slots> leveltitles;
extern std::array<int32_t, level_slots> levelparticks;
extern std::array<int32_t, level_slots> levelauthorticks;
extern std::array<std::array<char, 13>, level_slots> levelmusicfiles;
extern std::array<std::array<char, 13>, 4> menumusicfiles;
extern std::array<std::array<char, 33>, 4> episodetitles;
extern std::array<std::array<char, 33>, 5> skilltitles;

extern std::array<char, 80> betaname_text;  // read by nothing else

// Values of "gamestartup". The bracketed ones of the long form keep their initial values under the short one.
extern int32_t default_visibility;
extern int32_t collision_damage;
extern int32_t full_health;
extern int32_t reset_armor;
extern int32_t actor_respawn_time;
extern int32_t item_respawn_time;
extern int32_t player_friction;  // 16.16
extern int32_t gravity;          // 176 unless the long form sets it
// Falling speeds stop growing here (units a tick).
inline constexpr int32_t fall_speed_limit = 6144;
extern int32_t blast_radius_2605, blast_radius_26, blast_radius_1646, blast_radius_2566, blast_radius_1650,
    blast_radius_940, blast_radius_916;
extern std::array<int32_t, weapon::count> ammo_limit;  // the shard spread's is 50 unless the long form sets it
extern uint8_t cameras_shootable;
extern int32_t bounces_1641;
extern uint8_t hurts_owner_1641;
extern int32_t debris_queue_size;  // 0..1024, 64 unless the long form sets it
