// The own player's movement foreseen ahead of the ticks run, in master and slave play: the network's
// prediction keeps it, and the view draws the eye from it.
#pragma once

#include <array>
#include <cstdint>

struct predictionrec {
  int32_t x, y, z, prevx, prevy, prevz;
  int32_t velx, vely, velz;
  int16_t angle, prevangle, horizon, prevhorizon, horizonadj, prevhorizonadj;
  int16_t sector;
  int16_t jumptime;
  uint8_t jumplatch, grounded, landdip, recentre;
};
extern predictionrec predictstate;
extern int32_t predicttick;

// The eye foreseen for each tick, by tick number modulo 256: after the real tick the prediction starts again
// from the real player where the two differ.
struct predictionrings {
  std::array<int32_t, 256> x, y, z, horizon;
  std::array<int16_t, 256> angle;
};
extern predictionrings predictedeyes;

// A moving floor lifted the own player by `step` to `eyez`: the prediction moves along, and the tick just run
// counts as foreseen.
void carrypredictedeye(int32_t step, int32_t eyez);
