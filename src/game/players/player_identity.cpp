// What each player's machine told the others of its player.
#include "game/players/player_identity.h"

std::array<std::array<char, 32>, max_players> playernames;
std::array<std::array<int32_t, 12>, max_players> playerweaponorder;
std::array<int32_t, max_players> playermapcrc;
