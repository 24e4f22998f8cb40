// The tables that the actor script fills: texts of quotes, levels, episodes, skills and music, and the
// tuning values of "gamestartup".
#pragma once

#include <array>
#include <cstdint>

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

// Values of "gamestartup".
extern int32_t full_health;
extern int32_t reset_armor;
extern int32_t default_visibility;
extern int32_t debris_queue_size;  // 0..1024
extern std::array<int32_t, 12> ammo_limit;
