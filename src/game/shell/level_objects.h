// The scan of a freshly loaded map that sets up its objects and fills the level's machinery tables.
#pragma once

#include <cstdint>

#include "game/sectors/level_tables.h"

// Scans the loaded map once: level-start rules of tags and tiles, the tables above, the sky, the secrets,
// and the spawn of every map sprite. A full table ends the program.
void setuplevelobjects(uint8_t mode);
