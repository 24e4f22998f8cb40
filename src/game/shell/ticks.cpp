// The tick pump runs every tick whose inputs are all there; the game tick advances the world by one tick.
#include "game/shell/ticks.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"

#include <cstdio>
#include <cstring>

#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "game/shell/demos.h"
#include "game/shell/exit.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "transport/player_list.h"

namespace {

constexpr int max_save_slot = 9;

bool has_action(int16_t player, uint32_t bits) { return (tickinputs[player].actions & bits) != 0; }

void show_net_save_quote(int16_t requester, const char* others_text, const char* own_text) {
  if (requester == myconnectindex)
    std::snprintf(quotetable[quote::save_message].data(), quote_length, "%s", own_text);
  else
    std::snprintf(quotetable[quote::save_message].data(), quote_length, "%s%s", playernames[requester].data(),
                  others_text);
  showquote(quote::save_message, &local_player(), 1);
}

// A network save or load asked for in the last tick's input. Returns 1 when a game was loaded.
int32_t carry_out_net_save_requests() {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    if (!has_action(p, action::net_save_request)) continue;
    const uint32_t actions = tickinputs[p].actions;
    const bool save = (actions >> 18) & 1;
    const uint8_t slot = (actions >> 19) & 15;
    // A peer's slot reaches 15; there are ten. A demo never writes the user's saved games.
    if (slot > max_save_slot || (save && demomode == demo_mode::playing_back)) continue;
    netsaverequest = {2, static_cast<uint8_t>(save), slot, static_cast<uint8_t>(p)};
    if (save) {
      capture_thumbnail();
      const int32_t written = writesavegame(slot);
      netsaverequest[0] = 0;
      if (written == 0) show_net_save_quote(p, " SAVED A MULTIPLAYER GAME", "MULTIPLAYER GAME SAVED");
      return 0;
    }
    const int32_t loaded = loadsavegame(slot);
    netsaverequest[0] = 0;
    // A network load that failed here has still restarted the ticks with the others.
    if (loaded != 0 && netplayercount > 1) return 1;
    if (loaded != 0) continue;
    show_net_save_quote(p, " LOADED A MULTIPLAYER GAME", "MULTIPLAYER GAME LOADED");
    return 1;
  }
  return 0;
}

void count_down_timers() {
  if (quake_timer > 0) --quake_timer;
  if (tauntcooldown > 0) --tauntcooldown;
  for (int32_t& timer : messagetimers)
    if (timer != 0 && --timer == 0) redrawborder = 1;
  const int32_t gap = messagetargety - messagey;
  if (gap != 0 && gap >= -16 && gap <= 16 && ScreenSize <= 8)
    messagey += gap > 0 ? 1 : -1;
  else
    messagey = messagetargety;
}

void take_tick_inputs() {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) tickinputs[p] = inputring[gametickcount & 255][p];
}

}  // namespace

namespace {

void remove_leaving_players() {
  for (int16_t p = playerlisthead; p != -1;) {
    const int16_t next = playerlistnext[p];
    if (has_action(p, action::leave)) carryoutleave(p);
    p = next;
  }
}

// Every eighth tick, a byte of the world that all machines must agree on.
void write_sync_byte() {
  if (netplayercount < 2 || (gametickcount & 7) != 7) return;
  uint32_t b = static_cast<uint32_t>(randstate) & 255;
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    const playerrec& pl = players[p];
    const uint32_t sum = static_cast<uint32_t>(pl.eyex) + static_cast<uint32_t>(pl.eyey) +
                         static_cast<uint32_t>(pl.eyez) + static_cast<uint32_t>(pl.angle) +
                         static_cast<uint32_t>(pl.horizon);
    b = (b + (sum & 255)) & 255;
  }
  syncbytes[myconnectindex][syncwritecount[myconnectindex] & 255] = static_cast<uint8_t>(b);
  ++syncwritecount[myconnectindex];
}

void run_players() {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    playeractionkeys(p);
    if (pausemode == pause_mode::running) {
      playertick(p);
      playersectoruse(p);
    }
  }
}

}  // namespace

// The movers of everything that is not a player, in their fixed order.
void tick_movers() {
  tick_dormant();
  tick_projectiles();
  tick_teleporters();
  tick_player_sprites();
  tick_fallers();
  tick_effects();
  tick_actors();
  tick_effectors();
  tick_fixtures();
  tickheightanims();
  tick_ambient();
}

bool rungametick() {
  if (carry_out_net_save_requests()) return true;
  viewcamera = -1;
  gameclock += tick_units();
  count_down_timers();
  // The tick count since the level began, from the game clock that a saved game stores; it goes on
  // alternating when the console changes the tick's length.
  tickparity = static_cast<uint8_t>(gameclock / tick_units());
  take_tick_inputs();
  ++gametickcount;
  interp_snapshot();
  remove_leaving_players();
  write_sync_byte();
  if (demomode == demo_mode::recording) recorddemotick();
  if (pausemode == pause_mode::running) {
    tickrandom = static_cast<int16_t>(enginerand());
    tick_player_doubles();
  }
  run_players();
  if (pausemode == pause_mode::running) tick_movers();
  checkprediction();
  if ((tickparity & 1) == 0) {
    tickactivewalls();
    tick_cycling_sectors();
    updatesoundpans();
  }
  return false;
}

bool runpendingticks() {
  if (netplayercount > 1)
    while (predicttick < inputcount[myconnectindex]) predictmovement();
  processnetpackets();
  if (netplayercount < 2) tickslack = 0;
  // The first player of a master and slave game runs only the ticks it has relayed: a leave carried out before
  // its tick went out would never reach the others, who would then read every later packet of it wrongly.
  const bool relaying =
      networkmode == network_mode_master_slave && netplayercount > 1 && myconnectindex == playerlisthead;
  while (inputcount[myconnectindex] - gametickcount > tickslack) {
    if (relaying && mastersendtick <= gametickcount) return false;
    for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
      if (inputcount[p] == gametickcount) return false;
    if (rungametick()) return true;
  }
  return false;
}
