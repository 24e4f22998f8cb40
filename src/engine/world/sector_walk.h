// The list of sectors a query has entered, worked through breadth first in the order they were found.
// Each query keeps its own on the stack, so that no query shares scratch with another or with the drawers.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "engine/world/records.h"

struct SectorWalk {
  std::array<int16_t, max_sectors> order;
  std::bitset<max_sectors> entered;
  int32_t count = 0;

  explicit SectorWalk(int16_t start) { enter(start); }

  // Appends a sector the first time it is met. Sectors are unique, so the list cannot overflow.
  void enter(int16_t sector) {
    if (!valid_sector(sector) || entered[sector]) return;
    entered[sector] = true;
    order[count++] = sector;
  }
  bool contains(int16_t sector) const { return valid_sector(sector) && entered[sector]; }
};

// Starts loading the record two places further down a sector's sprite list. The queries that test every
// sprite of the sectors they enter would otherwise wait on memory at each sprite of a crowded sector.
inline void prefetch_sprite_after_next(int16_t sprite) {
  const int16_t next = sectorspritenext[sprite];
  if (next < 0) return;
  const int16_t after = sectorspritenext[next];
  if (after >= 0) __builtin_prefetch(&sprites[after]);
}
