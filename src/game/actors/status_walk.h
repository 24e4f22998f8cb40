// The one safe walk over a status list that every mover shares.
#pragma once

#include <cstdint>

#include "engine/world/records.h"

// Handles each sprite of the list in order. The next sprite is read before the current one is handled, since
// handling may free it, reuse its slot or move it to another list; once the saved sprite has left the list in
// the meantime the walk ends there, so it never runs into the free list or another status's list, and never
// hands a free slot to `handle`.
template <typename Handler>
void walk_status_list(int16_t list, Handler&& handle) {
  int16_t sprite = statusspritehead[list];
  while (valid_sprite(sprite) && sprites[sprite].status == list) {
    const int16_t next = statusspritenext[sprite];
    handle(sprite);
    sprite = next;
  }
}
