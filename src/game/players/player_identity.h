// What each player's machine told the others of its player: the name, the favourite weapon order and the
// checksum of the map it loaded; and the lines of the score it tells them all.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

extern std::array<std::array<char, 32>, max_players> playernames;
extern std::array<std::array<int32_t, 12>, max_players> playerweaponorder;
extern std::array<int32_t, max_players> playermapcrc;

// Sends a line of the score (a kill, a cell of the results table) with its terminator to every other player of
// a network game. The transports carry it as a command that asks nothing of the peers, so no game packet
// comes of it and the peers keep their scores from their own worlds.
void sendtexttoall(const char* text);
