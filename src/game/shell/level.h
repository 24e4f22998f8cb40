// Starting games and entering levels.
#pragma once

#include <cstdint>

#include "game/players/player_record.h"

void launchgame(uint8_t volume, uint8_t level, uint8_t skill);
void beginlevel(uint8_t mode);
void resetclocks();
void precachemaptiles();
void loadmarkedtiles();
void waitforeverybody();
void compileactorscript();
const char* datasetlabel(uint32_t crc);

// Player resets at level and life start.
void clearplayerstatus(int16_t player);
void initplayerstate(int16_t player, uint8_t mode);
void givestartweapons(int16_t player);
void clearinventory(int16_t player);
void movetostartspot(int16_t player);
