// The meeting of every machine of a network game, and a player's leave carried out.
#include <array>
#include <cstdio>

#include "base/log.h"
#include "engine/world/records.h"
#include "game/content/sounds.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/net/net_game.h"
#include "game/players/player_identity.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/program_end.h"
#include "game/script/sound_requests.h"
#include "platform/events.h"
#include "transport/player_list.h"
#include "transport/transport.h"

namespace {

// Takes the player out of the list: true when it stood first, the master of a master-and-slaves game.
bool unlink_player(int16_t p) {
  int16_t before = -1;
  for (int16_t q = playerlisthead; q != -1 && q != p; q = playerlistnext[q]) before = q;
  if (before == -1)
    playerlisthead = playerlistnext[p];
  else
    playerlistnext[before] = playerlistnext[p];
  return before == -1;
}

void clear_away_body(int16_t p) {
  // Before the first level there is no body.
  if (!sprite_in_use(players[p].sprite)) return;
  killplayernow(&players[p]);
  freesprite(players[p].sprite);
}

// The leaves of the players of the list that `leaves` picks, carried out in list order.
template <typename Leaves>
void carryout_listed_players(Leaves leaves) {
  std::array<int16_t, max_players> leavers{};
  int32_t count = 0;
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
    if (leaves(p)) leavers[count++] = p;
  for (int32_t i = 0; i < count; ++i) carryoutleave(leavers[i]);
}

// Whether the meeting waits no longer for the player: it has sent as many ready messages as this machine, or it
// is let go.
bool has_met(int16_t p, bool leavers_go) {
  if (leavers_go && leaveonitsway(p)) return true;
  if (p != myconnectindex && net_peer_gone(p)) return true;
  return static_cast<uint32_t>(playerready[p]) >= static_cast<uint32_t>(playerready[myconnectindex]);
}

bool everybody_met(bool leavers_go) {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
    if (!has_met(p, leavers_go)) return false;
  return true;
}

// Sends the ready message and takes packets until every player of the list has sent as many. With
// `leavers_go`, a player whose leave is on its way is not waited for, and the own leave ends the program. A
// player the transport has given up on (it crashed, or its last packets never came) is waited for by nobody:
// each machine that meets without it lets it go here, so that they all go on with the same players. One whose
// leave is on its way goes with that leave, at the tick where the machines that met it carry it out too.
void meet_everybody(bool leavers_go) {
  CONSOLE_Log("waitforeverybody()\n");
  const uint8_t ready = packet::ready;
  send_to_others(&ready, 1);
  ++playerready[myconnectindex];
  for (;;) {
    events_pump_idle();
    processnetpackets();
    if (leavers_go && leaveonitsway(myconnectindex)) carryoutleave(myconnectindex);
    if (everybody_met(leavers_go)) break;
  }
  carryout_listed_players([](int16_t p) { return p != myconnectindex && net_peer_gone(p) && !leaveonitsway(p); });
}

}  // namespace

void carryoutleave(int16_t p) {
  end_demo_recording();
  if (p == myconnectindex) endprogram(" ");
  if (viewedplayer == p) viewedplayer = playerlistnext[p] != -1 ? playerlistnext[p] : playerlisthead;
  const bool was_first = unlink_player(p);
  --netplayercount;
  --gameplayers;

  layoutfragbar();
  if (netplayercount < 2) soundatlistener(sound::last_opponent_left);
  redrawborder = redrawstatusbar = 1;
  setviewwindow();

  char text[64];
  std::snprintf(text, sizeof text, "%s is history!", playernames[p].data());
  clear_away_body(p);
  addmessageline(text);
  if (was_first && networkmode == network_mode_master_slave)
    endprogram(
        " \nThe 'MASTER/First player' just quit the game.  All\nplayers are returned from the game. This only "
        "happens in 5-8\nplayer mode as a different network scheme is used.");
}

void reset_ready_counts() { playerready.fill(0); }

void waitforeverybody() {
  if (netplayercount > 1) meet_everybody(false);
}

void waitforeverybodyatnewgame() {
  if (netplayercount < 2) return;
  endlevelinputs();
  if (leaveonitsway(myconnectindex)) carryoutleave(myconnectindex);
  meet_everybody(true);
  carryout_listed_players(leaveonitsway);
}
