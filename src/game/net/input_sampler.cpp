// The sending side of lock step: whenever a tick's worth of clock time has passed, the local input is
// sampled, averaged over the send-fewer ticks and stored in the input ring, then sent to the others, peer to
// peer or through the first player; on one machine the other players of the game get their records here.
// Every 32 ticks the lags are measured and the clock and the tick slack follow them.
#include <algorithm>
#include <cstring>

#include "engine/engine_hooks.h"
#include "game/net/input_fields.h"
#include "game/net/lockstep.h"
#include "game/net/net_game.h"
#include "game/players/bots.h"
#include "game/players/game_clock.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/view/player_view.h"
#include "transport/transport.h"

namespace {

constexpr int32_t backlog_limit = 16;
constexpr int32_t most_ticks_ahead = 200;

// The local input since the last stored tick.
struct inputsumrec {
  int32_t movex, movey, turn, pitch;
  uint32_t actions;
};
inputsumrec inputsum;
std::array<int32_t, max_players> playerminlag;
int32_t worstlag;

bool any_player_far_behind(int32_t own) {
  bool behind = false;
  for_each_other_player([&](int16_t p) { behind |= inputcount[p] < own - most_ticks_ahead; });
  return behind;
}

// Gives the other players of a game on one machine their record of the tick.
void feed_players_of_this_machine() {
  if (gameplayers <= 1) return;
  for_each_other_player([](int16_t p) {
    if (playerai) botmakeinput(p, &inputring[inputcount[p] & 255][p]);
    ++inputcount[p];
  });
}

uint8_t lag_byte(int16_t player) { return static_cast<uint8_t>(std::clamp(playerminlag[player], -128, 127)); }

void forget_lags() { playerminlag.fill(no_lag_seen); }

void measure_lags(int32_t last_tick) {
  for_each_other_player([&](int16_t p) {
    const int32_t ahead = last_tick - inputcount[p];
    playerminlag[p] = std::min(playerminlag[p], ahead);
    worstlag = std::max(worstlag, ahead);
  });
}

// The slack rises by a quarter of the excess, rounded up, and falls by a quarter of the shortfall, rounded down.
// It stays within a ceiling: a peer samples up to 200 ticks beyond this machine's input, and this machine keeps
// its slack of own ticks unexecuted, so a larger slack (after an outage the lag reaches 200) would let the
// peer's input run past the 256 ticks of the ring beyond the game's tick.
void follow_worst_lag() {
  constexpr int32_t max_tick_slack = 48;
  const int32_t excess = worstlag - tickslack;
  worstlag = 0;
  if (excess > 0) tickslack += (excess + 3) >> 2;
  if (excess < 0) tickslack -= (1 - excess) >> 2;
  tickslack = std::min(tickslack, max_tick_slack);
}

// Everybody but the first player moves its clock toward the first player's. Once the first player of the
// level has left, no lag reports come any more and the clocks run as they are.
void correct_clock() {
  const int16_t first = roster.first();
  if (first < 0 || !listed(first)) return;
  int32_t& ahead = playerminlag[first];
  int32_t d = ahead - reportedlag;
  if (d >= 9 || d <= -9)
    d >>= 1;
  else if (d >= 3 || d <= -3)
    d = d > 0 ? 1 : -1;
  else
    d = 0;
  timerclock -= tick_units() * d;
  ahead -= d;
  reportedlag += d;
}

// The own sync bytes not sent before, appended at `at`; returns the position after them.
int32_t append_unsent_sync_bytes(int32_t at) {
  for (; syncsentcount < syncwritecount[myconnectindex]; ++syncsentcount)
    netpacketbuf[at++] = syncbytes[myconnectindex][syncsentcount & 255];
  return at;
}

int32_t append_own_input(int32_t at, int32_t tick) {
  return at + encode_input(inputring[tick & 255][myconnectindex], inputring[(tick - 1) & 255][myconnectindex],
                           netpacketbuf + at);
}

void send_as_peer(int32_t count) {
  const int32_t tick = count - 1;
  int32_t at = 0;
  netpacketbuf[at++] = count == 1 ? packet::first_peer_input : packet::peer_input;
  if (tick % lag_report_ticks == 0) {
    if (myconnectindex == roster.first())
      for_each_roster_player_after_first([&](int16_t p) { netpacketbuf[at++] = lag_byte(p); });
    else
      correct_clock();
    forget_lags();
  }
  at = append_unsent_sync_bytes(append_own_input(at, tick));
  for_each_other_player([&](int16_t p) { net_send(p, netpacketbuf, at); });
}

void send_as_slave(int32_t count) {
  const int32_t tick = count - 1;
  if (tick % lag_report_ticks == 0) {
    correct_clock();
    forget_lags();
  }
  netpacketbuf[0] = packet::slave_input;
  const int32_t at = append_unsent_sync_bytes(append_own_input(1, tick));
  net_send(roster.first(), netpacketbuf, at);
}

bool any_input_missing(bool live_only) {
  bool missing = false;
  for_each_listed_player([&](int16_t p) {
    if (!live_only || playerlive[p]) missing |= inputcount[p] <= mastersendtick;
  });
  return missing;
}

// The first player relays every tick that all live players have sent, or keeps the others waiting.
void relay_as_master() {
  if (any_input_missing(false)) {
    const uint8_t keep_alive = packet::keep_alive;
    for_each_other_player([&](int16_t p) { net_send(p, &keep_alive, 1); });
    return;
  }
  while (!any_input_missing(true)) {
    const int32_t tick = mastersendtick;
    int32_t at = 0;
    netpacketbuf[at++] = packet::master_inputs;
    if (tick % lag_report_ticks == 0) {
      for_each_roster_player_after_first([&](int16_t p) {
        if (playerlive[p]) netpacketbuf[at++] = lag_byte(p);
      });
      forget_lags();
    }
    // The flags bytes of all live players come first, then their fields in the same order.
    uint8_t fields[max_players * max_encoded_input];
    int32_t field_at = 0;
    for_each_roster_player([&](int16_t p) {
      if (!playerlive[p]) return;
      uint8_t encoded[max_encoded_input];
      const int32_t length = encode_input(inputring[tick & 255][p], inputring[(tick - 1) & 255][p], encoded);
      netpacketbuf[at++] = encoded[0];
      std::memcpy(fields + field_at, encoded + 1, length - 1);
      field_at += length - 1;
    });
    std::memcpy(netpacketbuf + at, fields, field_at);
    at = append_unsent_sync_bytes(at + field_at);
    for_each_other_player([&](int16_t p) {
      if (playerlive[p]) net_send(p, netpacketbuf, at);
    });
    for_each_roster_player([&](int16_t p) {
      if (inputring[tick & 255][p].actions & action::leave) playerlive[p] = 0;
    });
    mastersendtick += sendfewerfactor;
  }
}

}  // namespace

void sampleandsendinput() {
  checkquickexit();
  if (timerclock < lasttickclock + tick_units() || !levelrunning) return;
  lasttickclock += tick_units();
  processnetpacketsfromsampler();
  if (net_output_backlog() >= backlog_limit || any_player_far_behind(inputcount[myconnectindex])) return;

  gatherlocalinput(myconnectindex);
  inputsum.movex += localinput.movex;
  inputsum.movey += localinput.movey;
  inputsum.turn += localinput.turn;
  inputsum.pitch += localinput.pitch;
  inputsum.actions |= localinput.actions;

  int32_t& own = inputcount[myconnectindex];
  if (own & (sendfewerfactor - 1)) {
    repeat_last_input(myconnectindex, 1);
    return;
  }
  inputrec& stored = inputring[own & 255][myconnectindex];
  stored.movex = static_cast<int16_t>(inputsum.movex / sendfewerfactor);
  stored.movey = static_cast<int16_t>(inputsum.movey / sendfewerfactor);
  stored.turn = static_cast<int8_t>(inputsum.turn / sendfewerfactor);
  stored.pitch = static_cast<int8_t>(inputsum.pitch / sendfewerfactor);
  stored.actions = inputsum.actions;
  inputsum = {};
  const int32_t count = ++own;

  if (netplayercount < 2) {
    feed_players_of_this_machine();
    return;
  }
  measure_lags(count - 1);
  if ((count - 1) % lag_report_ticks == 0) follow_worst_lag();
  if (networkmode == network_mode_peer_to_peer)
    send_as_peer(count);
  else if (myconnectindex != playerlisthead)
    send_as_slave(count);
  else
    relay_as_master();
}

void resetclocks() {
  localinput.turn = localinput.pitch = 0;
  localinput.movex = localinput.movey = 0;
  timerclock = 0;
  cloudtime = 0;
  lasttickclock = 0;
  gameclock = 0;
  levelrunning = 1;
}

void resetinputqueues() {
  forgetinputspastring();
  take_roster();
  playerlive.fill(1);
  syncreadcount = 0;
  syncsentcount = 0;
  syncmismatch = 0;
  syncwritecount.fill(0);
  tickslack = 1;
  worstlag = 0;
  reportedlag = 0;
  mastersendtick = 0;
  playerminlag.fill(0);
  inputsum = {};
  predicttick = 0;
  gametickcount = 0;
  localinput = {};
  tickinputs.fill({});
  for (auto& tick : inputring) tick.fill({});
  inputcount.fill(0);
}
