// The quote a player is shown: it stays up for a while, and a kill message is not covered by another quote
// while it is up.
#pragma once

#include <cstdint>

#include "game/content/quotes.h"
#include "game/players/player_record.h"

inline constexpr int16_t quote_ticks = 100;

constexpr bool is_kill_quote(int32_t quote) {
  return quote == quote::kill_messages || quote == quote::kill_messages + 1;
}

// Puts the quote up for the player; with messages off only a forced quote is shown.
void showquote(int32_t quote, playerrec* player, int32_t force);
