// The one safe walk over a status list that every mover shares.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world/records.h"
#include "engine/world/status_departures.h"

// Handles each sprite of the list once, in the order the list has as the walk begins. Handling one sprite may
// free others, reuse their slots or move them between lists: a sprite that leaves the list before its turn is
// passed over, even when its slot is back on the list by then, and the walk goes on with the rest; a sprite that
// joins the list meanwhile comes first in the next walk, as it stands at the list's head.
template <typename Handler>
void walk_status_list(int16_t list, Handler&& handle) {
  std::array<int16_t, max_sprites> order;  // filled up to count
  int32_t count = 0;
  for (int16_t s = statusspritehead[list]; valid_sprite(s) && sprites[s].status == list && count < max_sprites;
       s = statusspritenext[s])
    order[count++] = s;
  const uint64_t begun = status_departures;
  for (int32_t i = 0; i < count; ++i) {
    const int16_t sprite = order[i];
    if (status_departed_at[sprite] <= begun && sprites[sprite].status == list) handle(sprite);
  }
}
