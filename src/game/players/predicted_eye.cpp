// The own player's foreseen movement.
#include "game/players/predicted_eye.h"

predictionrec predictstate;
int32_t predicttick;
