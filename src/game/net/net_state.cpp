// The state of network play.
#include <algorithm>

#include "game/net/lockstep.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "transport/transport.h"

// Defines the shared input, sync and handshake tables that packet handling fills, fixes the player
// order for a level, and searches the input ring for leaves still to be run.
std::array<uint32_t, 16> programcrc;
uint32_t ownfilecrc;
char chatline[80];
// Matches neither scheme, so input packets are refused until a mode is set.
uint8_t networkmode = network_mode_unset;
uint8_t sendfewerfactor = 1;

std::array<std::array<inputrec, max_players>, input_ring_ticks> inputring;
std::array<int32_t, max_players> inputcount;
int32_t tickslack = 1;
inputrec localinput;

std::array<std::array<uint8_t, 256>, max_players> syncbytes;
std::array<int32_t, max_players> syncwritecount;
int32_t syncreadcount;
int32_t syncsentcount;
int32_t syncmismatch;

std::array<std::array<uint8_t, 10>, max_players> playerversion;
std::array<int32_t, max_players> playerready;
std::array<uint8_t, max_players> playerlive;
uint8_t tauntcooldown;
uint8_t quickexitdone;
uint8_t netpacketbuf[576];

tickroster roster;

void take_roster() {
  // The count doubles as the write index; entries beyond it go stale but are not read.
  roster.count = 0;
  for_each_listed_player([](int16_t p) {
    if (roster.count < max_players) roster.players[roster.count++] = p;
  });
}

bool leaveonitsway(int16_t player) {
  if (!valid_player(player)) return false;
  if (leavepastring(player)) return true;
  int32_t until = inputcount[player];
  if (networkmode == network_mode_master_slave) {
    // Before the first level there is no roster, and nothing has been relayed.
    const int16_t first = roster.first();
    if (first < 0) return false;
    // The first player's count advances with each relayed tick. With the player's count at 108 and
    // 104 relayed, a leave at tick 106 does not count yet.
    until = std::min(until, myconnectindex == first ? mastersendtick : inputcount[first]);
  }
  // Ticks already run are skipped; tick 300 sits in slot 44.
  for (int32_t tick = gametickcount; tick < until; ++tick)
    if (inputring[tick & 255][player].actions & action::leave) return true;
  return false;
}

void send_to_others(const void* data, int32_t length) {
  for_each_other_player([&](int16_t p) { net_send(p, data, length); });
}
