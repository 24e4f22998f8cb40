// Steps of lock-step play shared by the sender and the receiver of input packets.
#pragma once

#include <array>
#include <cstdint>

#include "game/net/net_game.h"
#include "transport/player_list.h"

// Applies `visit` to every player of the list, in list order.
template <typename Visit>
void for_each_listed_player(Visit visit) {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) visit(p);
}

// The same, passing over the own player.
template <typename Visit>
void for_each_other_player(Visit visit) {
  for_each_listed_player([&](int16_t p) {
    if (p != myconnectindex) visit(p);
  });
}

// The players of the list when the level's ticks started counting, in list order. Lag bytes and master
// packets are laid out by it for the whole level: a player leaves the list at a game tick that each machine
// runs at its own moment, so the list of the moment a packet is built and of the moment it is read could
// differ by the leaver, and every byte after it would be read one place off.
struct tickroster {
  std::array<int16_t, max_players> players{};
  int32_t count = 0;

  int16_t first() const { return count > 0 ? players[0] : -1; }
};
extern tickroster roster;

void take_roster();  // from the player list as it stands

// Applies `visit` to every player of the roster after the first, in order.
template <typename Visit>
void for_each_roster_player_after_first(Visit visit) {
  for (int32_t i = 1; i < roster.count; ++i) visit(roster.players[i]);
}

template <typename Visit>
void for_each_roster_player(Visit visit) {
  for (int32_t i = 0; i < roster.count; ++i) visit(roster.players[i]);
}

inline bool listed(int16_t player) {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
    if (p == player) return true;
  return false;
}

inline void append_sync_byte(int16_t player, uint8_t byte) {
  syncbytes[player][syncwritecount[player] & 255] = byte;
  ++syncwritecount[player];
}

// The player's record of the tick before becomes that of the next `ticks` ticks.
inline void repeat_last_input(int16_t player, int32_t ticks) {
  for (int32_t i = 0; i < ticks; ++i) {
    int32_t& count = inputcount[player];
    inputring[count & 255][player] = inputring[(count - 1) & 255][player];
    ++count;
  }
}

inline constexpr int32_t lag_report_ticks = 32;  // lag bytes and clock corrections come once per this many
inline constexpr int32_t no_lag_seen = 0x7FFFFFFF;
