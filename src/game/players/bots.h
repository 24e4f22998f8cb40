// Computer-controlled players: the input of a tick made from the world, as a human's would look.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

extern std::array<int32_t, max_players> bottarget, botgoalx, botgoaly, botgoalz, botgoalsector, botgoalwall,
    botgoalitem, botstuck;

// How much the player wants a pickup of the tile, 0 for not at all.
int32_t botitemwant(int16_t player, int16_t tile);

extern uint8_t playerai;  // the other players of a game on one machine are steered as computer players
