// Small per-player operations: the counters of a living tick, the armour's share of fresh damage, instant
// death, the view palette, and the bodies of the script's "wackplayer" and "tossweapon".
#pragma once

#include <cstdint>

#include "game/players/player_record.h"

// Returns 1 while the knuckle crack runs: the tick's weapon handling is then skipped.
int32_t tickplayercounters(playerrec* player);
void applyarmour(playerrec* player);

// The index of a record of `players`.
inline int16_t player_index(const playerrec* player) { return static_cast<int16_t>(player - players.data()); }
// The sector a player's tick reads: outside the map (no-clip) it reads sector 0.
inline int16_t player_read_sector(const playerrec& player) {
  return player.sector >= 0 && player.sector < 1024 ? player.sector : 0;
}
// The action bits that a player's tick acts on: none while the player is entering a typed code.
inline uint32_t tick_actions(int16_t player) {
  return players[player].codephase > code_phase::idle ? 0u : tickinputs[player].actions;
}
// The key card bit of a card slot's or a card's palette (0, 21, 23), 0 for a palette that is no card.
int16_t keycard_bit(int32_t palette);
// Whether the sounds meant for the player's own ears play: the viewed player's, or everybody's in a
// cooperative game.
bool hears_own_sounds(const playerrec* player);
