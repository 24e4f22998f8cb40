// Putting a player where a test or a benchmark wants to look from. The previous eye, angle and horizon go with
// the new ones, so that a frame drawn between ticks shows the player there and not on the way from elsewhere.
#pragma once

#include <cstdint>

#include "game/players/player_record.h"

void place_eye(playerrec& player, int32_t x, int32_t y, int32_t z, int16_t angle, int16_t sector,
               int32_t horizon = 100);

// Stands the player on the floor at (x, y): the eye `above_floor` over it, the player's sprite on it, and the
// view palette of the sector found there. False, with nothing changed, when (x, y) is in no sector.
bool stand_on_floor(playerrec& player, int32_t x, int32_t y, int32_t above_floor, int16_t angle, int32_t horizon);
