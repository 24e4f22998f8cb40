// The quote a player is shown.
#include "game/players/player_quotes.h"

#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"

// Filters a quote by range, by the Messages setting unless forced, and by a kill message still up,
// then restarts its time and asks for a redraw if the quote is new.
void showquote(int32_t quote, playerrec* player, int32_t force) {
  if (quote < 0 || quote >= max_quotes) return;
  if (Messages != 1 && force == 0) return;
  if (player->quotetime > 0 && is_kill_quote(player->quotenum) && !is_kill_quote(quote)) return;
  player->quotetime = quote_ticks;
  // The time is already restarted, so a repeated quote stays up longer without a redraw.
  if (quote == player->quotenum && quote != quote::music_name) return;
  player->quotenum = static_cast<int16_t>(quote);
  redrawborder = redrawstatusbar = 1;
}
