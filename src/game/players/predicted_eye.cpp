// The own player's foreseen movement.
#include "game/players/predicted_eye.h"

#include "game/players/game_clock.h"

// Moves the foreseen player with a lift and overwrites the last tick's foreseen height to match.
predictionrec predictstate;
int32_t predicttick;
predictionrings predictedeyes;

void carrypredictedeye(int32_t step, int32_t eyez) {
  predictstate.z += step;
  predictstate.velz = 0;
  predictedeyes.z[(gametickcount - 1) & 255] = eyez;
}
