// The palettes of "lookup.dat": remapped sprite palettes and the five screen palettes beside the base one.
#pragma once

#include "game/view/view_palettes.h"

// Reads "lookup.dat" once at start-up; a missing file ends the program.
void genspriteremaps();
