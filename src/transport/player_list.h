// The player list of a game, written by the transport that starts it and read everywhere.
#pragma once

#include <array>
#include <cstdint>

extern int16_t netplayercount;                  // players taking part
extern int16_t myconnectindex;                  // the local player's index
extern int16_t playerlisthead;                  // first player, -1 ends
extern std::array<int16_t, 16> playerlistnext;  // next player after each, -1 ends

// Links players 0 .. count-1 into the list in order.
void link_players(int16_t count);
// The highest index in the list; 0 for an empty list.
int16_t highest_listed_player();
// Makes the list of the `count` players of a game, with `own` as the local player.
void set_player_list(int16_t count, int16_t own);
