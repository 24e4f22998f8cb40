// The player list.
#include "transport/player_list.h"

#include <algorithm>

int16_t netplayercount = 1;
int16_t myconnectindex = 0;
int16_t playerlisthead = 0;
std::array<int16_t, 16> playerlistnext = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void link_players(int16_t count) {
  playerlisthead = count > 0 ? 0 : -1;
  const auto players = static_cast<int16_t>(playerlistnext.size());
  // All 16 entries are written, so no link of an earlier, longer list remains. A count of 3 gives
  // 1, 2, -1 and then -1 throughout.
  for (int16_t i = 0; i < players; ++i) playerlistnext[i] = i + 1 < count ? static_cast<int16_t>(i + 1) : int16_t{-1};
}

void set_player_list(int16_t count, int16_t own) {
  netplayercount = count;
  myconnectindex = own;
  link_players(count);
}

int16_t highest_listed_player() {
  int16_t top = 0;
  // The walk ends at -1 or at an index outside the array, so it never reads past the links.
  for (int16_t i = playerlisthead; i >= 0 && i < static_cast<int16_t>(playerlistnext.size()); i = playerlistnext[i])
    top = std::max(top, i);
  return top;
}
