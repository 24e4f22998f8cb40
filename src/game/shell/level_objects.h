// The scan of a freshly loaded map that sets up its objects and fills the level's machinery tables.
#pragma once

#include <cstdint>

#include "game/sectors/level_tables.h"

// Scans the loaded map once: level-start rules of tags and tiles, the tables above, the sky, the secrets,
// and the spawn of every map sprite. A full table ends the program.
void setuplevelobjects(uint8_t mode);

// The parental lock over the animated walls. An adult picture keeps its own tile in the wall's extra word from
// the level's start on: `cover_adult_walls` shows the stand-ins in their place, and `uncover_adult_walls`
// gives each wall its own picture back, but leaves a screen that has been shot to pieces broken.
int16_t adult_stand_in(int16_t tile);  // the tile itself for any other picture
void cover_adult_walls();
void uncover_adult_walls();
