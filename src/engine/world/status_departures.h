// Departures from the status lists, counted: a sprite freed or moved to another list takes the next count as
// its slot's stamp, and resetting the lists stamps every slot. A walk over a list passes over the sprites that
// left it after the walk began.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world/records.h"

extern uint64_t status_departures;
extern std::array<uint64_t, max_sprites> status_departed_at;
