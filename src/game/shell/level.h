// Starting games and entering levels.
#pragma once

#include <cstdint>

void launchgame(uint8_t volume, uint8_t level, uint8_t skill);
void beginlevel(uint8_t mode);
void showloadingscreen();
void setupsky(int16_t tile);
void waitforeverybody();
// The same where a new game begins: a new game starts on each machine when its packet comes, at whatever tick
// of the old level each has reached, so a player whose leave was sent but not yet run here may be out of the
// game elsewhere already, its program ended. Such a leave is carried out on every machine before the new
// level, and nobody waits for the leaver.
void waitforeverybodyatnewgame();
void reset_ready_counts();
void resetclocks();
void clearlevelcounters();
// The list of a game on one machine: players 0 .. count-1, the local one first. The network count stays.
void link_local_players(int16_t count);

// Precaching: tiles marked in the engine's tile-used bits, then loaded; small sounds read into the cache.
void marktileforcache(int32_t tile);
bool tile_in_memory(int32_t tile);
void mark_tile_if_missing(int32_t tile);  // marked unless it is in memory
void precachefixedtiles();
void precachemaptiles();
void precachespritetiles(int16_t sprite);
void loadmarkedtiles();
void precacheallsounds();
int32_t precachesound(int16_t sound);

// Player resets at game, level and life start.
void clearplayerstatus(int16_t player);
void initplayerstate(int16_t player, uint8_t mode);
void placeplayersprites(uint8_t mode);
