// Putting the game-wide state back to its start values.
#pragma once

// Puts every game-wide value back to its start value (the palettes apart, which start-up reads afresh), so
// that a program started again in the same process begins as the first did.
void reset_game_state();
