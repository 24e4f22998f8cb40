// What each player's machine told the others of its player: the name, the favourite weapon order and the
// checksum of the map it loaded.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

extern std::array<std::array<char, 32>, max_players> playernames;
extern std::array<std::array<int32_t, 12>, max_players> playerweaponorder;
extern std::array<int32_t, max_players> playermapcrc;
