// Starting games and entering levels.
#pragma once

#include <cstdint>

// The shell's side of `launchgame` and `beginlevel` (game/menus/level_entry.h), through which every part starts
// a game and enters its level.
void start_new_game(uint8_t volume, uint8_t level, uint8_t skill);
void enter_level(uint8_t mode);
void showloadingscreen();
void setupsky(int16_t tile);
void clearlevelcounters();
// The list of a game on one machine: players 0 .. count-1, the local one first. The network count stays.
void link_local_players(int16_t count);

// Precaching: tiles marked in the engine's tile-used bits, then loaded; small sounds read into the cache.
void marktileforcache(int32_t tile);
bool tile_in_memory(int32_t tile);
void mark_tile_if_missing(int32_t tile);  // marked unless it is in memory
void precachefixedtiles();
void mark_level_tiles();  // the shell's side of `precachemaptiles`
void precachespritetiles(int16_t sprite);
void load_marked_tiles();  // the shell's side of `loadmarkedtiles`
void precacheallsounds();
int32_t precachesound(int16_t sound);

// Player resets at game, level and life start.
void clearplayerstatus(int16_t player);
void initplayerstate(int16_t player, uint8_t mode);
void placeplayersprites(uint8_t mode);
