// Line of sight, hit scans and the search for the nearest tagged object.
#pragma once

#include <cstdint>

// Clip masks: low 16 bits test wall flags, high 16 bits sprite flags.
namespace clipmask {
inline constexpr int32_t shots = 0x1000040;
inline constexpr int32_t movement = 0x10001;
}  // namespace clipmask

// What a hit scan met; x and y start at the far value 0x1FFFFFFF.
struct rayhit {
  int16_t sector;  // -1 when nothing was hit
  int16_t wall;    // -1 unless a wall was hit
  int16_t sprite;  // -1 unless a sprite was hit
  int32_t x, y, z;
};

// The nearest tagged sector, wall and sprite along a facing direction.
struct taghit {
  int16_t sector, wall, sprite;  // -1 when none
  int32_t distance;              // 0 when nothing was found
};

int32_t lineofsight(int32_t x1, int32_t y1, int32_t z1, int16_t sector1, int32_t x2, int32_t y2, int32_t z2,
                    int16_t sector2);
int32_t castray(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t vx, int32_t vy, int32_t vz, rayhit* hit,
                int32_t cliptype);
// What the search for tagged things looks at: things with a lotag, with a hitag, or either.
namespace tag_search {
inline constexpr int32_t low_tags = 1;
inline constexpr int32_t high_tags = 2;
inline constexpr int32_t both = low_tags | high_tags;
}  // namespace tag_search
int32_t nearesttagged(int32_t x, int32_t y, int32_t z, int16_t sector, int16_t angle, taghit* found, int32_t range,
                      int32_t mode);
int32_t raysegmentcross(int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy, int32_t vz, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, int32_t* ix, int32_t* iy, int32_t* iz);
