// Distances between sprites and players, by which movers find their target.
#include "base/fixed.h"
#include "base/util.h"
#include "engine/world/records.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

// Starts the searches so that any real distance is smaller. It is also the distance handed back
// when no living player was found.
constexpr int32_t no_distance = 0x7FFFFFFF;
// Eye height over the feet that `nearestplayer` takes off the vertical distance.
constexpr int32_t eye_over_feet = 7168;

// For a player's sprite, aux holds the health.
bool alive(const playerrec& p) { return sprites[p.sprite].aux > 0; }

// Adds up the differences along the axes instead of taking the straight line, from the player's
// previous eye position. Heights are 16 times finer than x and y, hence the shift by 4: a height
// difference of 1600 counts as 100.
int32_t distance_to_sprite(const playerrec& p, const spriterec& s) {
  return intabs(p.preveyex - s.x) + intabs(p.preveyey - s.y) + (intabs(p.preveyez - s.z + eye_over_feet) >> 4);
}

}  // namespace

int32_t spritedist3d(const spriterec* a, const spriterec* b) {
  return ApproxDistance3D(a->x - b->x, a->y - b->y, (a->z - b->z) >> 4);
}

// The added 1 keeps the result above zero for two sprites at the same place.
int32_t spritedist2d(const spriterec* a, const spriterec* b) { return ApproxDistance2D(a->x - b->x, a->y - b->y) + 1; }

int16_t nearestplayer(int16_t sprite, int32_t* distance) {
  const spriterec& s = sprites[sprite];
  // With a single player there is nothing to choose, so that player is returned even when dead.
  if (gameplayers < 2) {
    *distance = distance_to_sprite(local_player(), s);
    return myconnectindex;
  }
  // When all players are dead the answer is player 0 with no_distance, so a caller cannot tell
  // from the index alone.
  int16_t nearest = 0;
  int32_t best = no_distance;
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    if (!alive(players[p])) continue;
    const int32_t d = distance_to_sprite(players[p], s);
    // On equal distances the player earlier in the list stays the nearest.
    if (d < best) {
      best = d;
      nearest = p;
    }
  }
  *distance = best;
  return nearest;
}

// Returns the player itself, with no_distance, when no other living player exists. The others
// count with their previous eye position, this player with the current one.
int16_t nearestotherplayer(int16_t player, int32_t* distance) {
  const playerrec& self = players[player];
  int16_t nearest = player;
  int32_t best = no_distance;
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    const playerrec& other = players[p];
    if (p == player || !alive(other)) continue;
    const int32_t d = intabs(other.preveyex - self.eyex) + intabs(other.preveyey - self.eyey) +
                      (intabs(other.preveyez - self.eyez) >> 4);
    if (d < best) {
      best = d;
      nearest = p;
    }
  }
  *distance = best;
  return nearest;
}

// Gives the first match in list order, dead players included, or -1 when the sector holds none.
int16_t playerinsector(int16_t sector) {
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    if (sprites[players[p].sprite].sector == sector) return p;
  }
  return -1;
}

// Returns the first locator with this lotag, or -1. A sector of -1 searches the whole level.
int16_t findlocator(int16_t lotag, int16_t sector) {
  for (int16_t i = statusspritehead[status::locators]; i >= 0; i = statusspritenext[i]) {
    const spriterec& s = sprites[i];
    if (s.lotag == lotag && (sector == -1 || s.sector == sector)) return i;
  }
  return -1;
}
