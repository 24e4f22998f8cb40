// The own player's movement foreseen ahead of the ticks run, in master and slave play: the network's
// prediction keeps it, and the view draws the eye from it.
#pragma once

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
