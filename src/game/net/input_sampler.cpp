// The sending side of lock step: whenever a tick's worth of clock time has passed, the local input is
// sampled, averaged over the send-fewer ticks and stored in the input ring; on one machine the other players
// of the game get their records here too. Also the packet service's local duties and the start of a game's
// handshake on one machine.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "game/config/config.h"
#include "game/net/net_game.h"
#include "game/players/player_tick.h"
#include "game/shell/exit.h"
#include "game/shell/game_state.h"
#include "game/shell/startup.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"

namespace {

constexpr int32_t backlog_limit = 16;
constexpr int32_t most_ticks_ahead = 200;
constexpr int version_major = 19;
constexpr int version_minor = 8;

// The local input since the last stored tick.
struct inputsumrec {
  int32_t movex, movey, turn, pitch;
  uint32_t actions;
};
inputsumrec inputsum;
std::array<int32_t, max_players> playerminlag;
int32_t worstlag;

bool any_player_far_behind(int32_t own) {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
    if (p != myconnectindex && inputcount[p] < own - most_ticks_ahead) return true;
  return false;
}

void quick_exit_keys() {
  if (quickexitdone == 0 && kbd_state[key::lctrl] && kbd_state[key::lalt] && kbd_state[key::del]) {
    quickexitdone = 1;
    exitprogram("Quick Exit.");
  }
}

// Gives the other players of a game on one machine their record of the tick.
void feed_players_of_this_machine() {
  if (gameplayers <= 1) return;
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    if (p == myconnectindex) continue;
    if (playerai) botmakeinput(p, &inputring[inputcount[p] & 255][p]);
    ++inputcount[p];
  }
}

}  // namespace

void sampleandsendinput() {
  quick_exit_keys();
  const int32_t units = tickrate / ticksperframe;
  if (timerclock < lasttickclock + units || !levelrunning) return;
  lasttickclock += units;
  processnetpackets();
  if (net_output_backlog() >= backlog_limit || any_player_far_behind(inputcount[myconnectindex])) return;

  gatherlocalinput(myconnectindex);
  inputsum.movex += localinput.movex;
  inputsum.movey += localinput.movey;
  inputsum.turn += localinput.turn;
  inputsum.pitch += localinput.pitch;
  inputsum.actions |= localinput.actions;

  int32_t& own = inputcount[myconnectindex];
  if (own & (sendfewerfactor - 1)) {
    inputring[own & 255][myconnectindex] = inputring[(own - 1) & 255][myconnectindex];
    ++own;
    return;
  }
  inputrec& stored = inputring[own & 255][myconnectindex];
  stored.movex = static_cast<int16_t>(inputsum.movex / sendfewerfactor);
  stored.movey = static_cast<int16_t>(inputsum.movey / sendfewerfactor);
  stored.turn = static_cast<int8_t>(inputsum.turn / sendfewerfactor);
  stored.pitch = static_cast<int8_t>(inputsum.pitch / sendfewerfactor);
  stored.actions = inputsum.actions;
  inputsum = {};
  ++own;

  if (netplayercount < 2) feed_players_of_this_machine();
  // In a network game the record goes out to the others here; that exchange belongs to the network game.
}

void processnetpackets() {
  MUSIC_Pump();
  clock_advance();
  quick_exit_keys();
}

void exchangeplayerinfo() {
  char name[11]{};
  for (int i = 0; i < 10 && PlayerName[i] != '\0'; ++i)
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(PlayerName[i])));
  std::memcpy(playernames[myconnectindex].data(), name, sizeof name);
  playerversion[myconnectindex] = {1, 2, version_major, version_minor};
  programcrc[myconnectindex] = ownfilecrc;
  if (netplayercount < 2 && autoaimoffanswer == 2) {
    autoaimoffanswer = 0;
    AutoAim = 2;
  }
}

void resetinputqueues() {
  syncreadcount = 0;
  syncsentcount = 0;
  syncmismatch = 0;
  syncwritecount.fill(0);
  tickslack = 1;
  worstlag = 0;
  playerminlag.fill(0);
  inputsum = {};
  predicttick = 0;
  gametickcount = 0;
  localinput = {};
  tickinputs.fill({});
  for (auto& tick : inputring) tick.fill({});
  inputcount.fill(0);
}
