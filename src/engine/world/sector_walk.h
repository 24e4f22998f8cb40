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
