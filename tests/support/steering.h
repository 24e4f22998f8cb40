// Steering by the turning keys, for the drivers that play the game by keys: which key to hold at a tick to
// turn the local player toward an angle.
#pragma once

#include <cstdint>

struct Steering {
  bool left = false, right = false;  // the turning keys to hold at this tick
  bool facing = false;               // the angle is within aim
};

// Turning speeds up while a key is held: turns wider than `hold_beyond` hold the key, nearer ones tap it every
// `tap_every` ticks, so as not to turn past the angle.
Steering steer(int16_t angle, int32_t hold_beyond, int32_t tap_every);
