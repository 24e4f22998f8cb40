// The level's machinery tables.
#include "game/sectors/level_tables.h"

std::array<int16_t, 128> cloudsectors;
int16_t cloudsectorcount;
std::array<cyclingrec, max_cycling_sectors> cycling_sectors;
int16_t cycling_count;
std::array<int16_t, max_mirrors> mirrorwall, mirrorsector;
int16_t mirrorcount;
std::array<activewallrec, max_active_walls> activewalls;
int16_t activewallcount;
