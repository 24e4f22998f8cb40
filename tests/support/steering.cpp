// Steering by the turning keys.
#include "support/steering.h"

#include <cstdlib>

#include "game/players/game_clock.h"
#include "support/game_run.h"

// Picks the key from the sign of the remaining turn: with hold_beyond 100 and tap_every 4, -20
// taps left on ticks 4 and 8, already facing.
Steering steer(int16_t angle, int32_t hold_beyond, int32_t tap_every) {
  const int32_t turn = GameRun::turn_to(angle);
  const bool turning = std::abs(turn) > hold_beyond || (std::abs(turn) > 12 && gametickcount % tap_every == 0);
  return {turning && turn < 0, turning && turn > 0, std::abs(turn) <= 24};
}
