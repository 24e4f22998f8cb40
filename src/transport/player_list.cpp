// The player list.
#include "transport/player_list.h"

int16_t netplayercount = 1;
int16_t myconnectindex = 0;
int16_t playerlisthead = 0;
std::array<int16_t, 16> playerlistnext = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void set_player_list(int16_t count, int16_t own) {
  netplayercount = count;
  myconnectindex = own;
  playerlisthead = count > 0 ? 0 : -1;
  for (int i = 0; i < 16; ++i) playerlistnext[i] = static_cast<int16_t>(i + 1 < count ? i + 1 : -1);
}
