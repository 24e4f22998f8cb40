// The player list of a game, written by the transport that starts it and read everywhere.
#pragma once

#include <array>
#include <cstdint>

extern int16_t netplayercount;                  // players taking part
extern int16_t myconnectindex;                  // the local player's index
extern int16_t playerlisthead;                  // first player, -1 ends
extern std::array<int16_t, 16> playerlistnext;  // next player after each, -1 ends

// Makes the list of players 0 .. count-1 in order, with `own` as the local player.
void set_player_list(int16_t count, int16_t own);
