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

// A sector's sprite list walked with the records a few places further down already on their way from memory.
// The queries that test every sprite of the sectors they enter would otherwise wait on memory at each sprite
// of a crowded sector, whose records lie scattered over the sprite table.
class SectorSprites {
 public:
  explicit SectorSprites(int16_t sector) : current_(sectorspritehead[sector]), ahead_(current_) {
    for (int i = 0; i < lead && ahead_ >= 0; ++i) step_ahead();
  }
  int16_t current() const { return current_; }
  void next() {
    current_ = sectorspritenext[current_];
    if (ahead_ >= 0) step_ahead();
  }

 private:
  static constexpr int lead = 6;
  void step_ahead() {
    __builtin_prefetch(&sprites[ahead_]);
    ahead_ = sectorspritenext[ahead_];
  }
  int16_t current_;
  int16_t ahead_;
};
