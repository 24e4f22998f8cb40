// What each player's machine told the others of its player.
#include "game/players/player_identity.h"

#include <cstring>

#include "transport/player_list.h"
#include "transport/transport.h"

std::array<std::array<char, 32>, max_players> playernames;
std::array<std::array<int32_t, 12>, max_players> playerweaponorder;
std::array<int32_t, max_players> playermapcrc;

void sendtexttoall(const char* text) {
  constexpr int32_t everybody = -1, text_command = 5;
  // Nothing is sent when there is only one player. The length counts the closing zero, so "ab"
  // goes out as three bytes.
  if (netplayercount > 1) net_send_command(everybody, text, static_cast<int32_t>(std::strlen(text)) + 1, text_command);
}
