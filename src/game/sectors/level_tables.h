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
