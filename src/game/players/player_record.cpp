// The player records and the inputs of the current tick.
#include "game/players/player_record.h"

std::array<playerrec, max_players> players;
std::array<inputrec, max_players> tickinputs;
