// The level's machinery tables, filled by the scan of a freshly loaded map: cloud ceilings, light cyclers,
// mirrors and animated walls. They are saved with a game.
#pragma once

#include <array>
#include <cstdint>

struct cyclingrec {
  int16_t sector;
  int16_t phase;       // the cycler's lotag
  int16_t shadelimit;  // the cycler's shade
  int16_t baseshade;   // the sector's floor shade
  int16_t channel;     // the cycler's hitag: switches of that lotag turn it on and off
  int16_t enabled;
};
static_assert(sizeof(cyclingrec) == 12, "stored as is in saved games");

struct activewallrec {
  int16_t wall;
  int16_t padding;  // zero
  int32_t state;
};
static_assert(sizeof(activewallrec) == 8, "stored as is in saved games");

inline constexpr int max_cloud_sectors = 127;
inline constexpr int max_cycling_sectors = 256;
inline constexpr int max_mirrors = 64;
inline constexpr int max_active_walls = 512;
inline constexpr int max_switch_lotags = 64;

extern std::array<int16_t, 128> cloudsectors;
extern int16_t cloudsectorcount;
extern std::array<cyclingrec, max_cycling_sectors> cycling_sectors;
extern int16_t cycling_count;
extern std::array<int16_t, max_mirrors> mirrorwall, mirrorsector;
extern int16_t mirrorcount;
extern std::array<activewallrec, max_active_walls> activewalls;
extern int16_t activewallcount;

// The parental lock over the animated walls. An adult picture keeps its own tile in the wall's extra word from
// the level's start on: `cover_adult_walls` shows the stand-ins in their place, and `uncover_adult_walls`
// gives each wall its own picture back, but leaves a screen that has been shot to pieces broken.
int16_t adult_stand_in(int16_t tile);  // the tile itself for any other picture
void cover_adult_walls();
void uncover_adult_walls();
