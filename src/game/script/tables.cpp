// The script's text tables and tuning values.
#include "game/script/tables.h"

std::array<std::array<char, quote_length>, max_quotes> quotetable;
std::array<std::array<char, 128>, level_slots> levelmapfiles;
std::array<std::array<char, 33>, level_slots> leveltitles;
std::array<int32_t, level_slots> levelparticks;
std::array<int32_t, level_slots> levelauthorticks;
std::array<std::array<char, 13>, level_slots> levelmusicfiles;
std::array<std::array<char, 13>, 4> menumusicfiles;
std::array<std::array<char, 33>, 4> episodetitles;
std::array<std::array<char, 33>, 5> skilltitles;

int32_t full_health;
int32_t reset_armor;
int32_t default_visibility;
int32_t debris_queue_size;
std::array<int32_t, 12> ammo_limit;
