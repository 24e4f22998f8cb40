// The palettes of "lookup.dat": remapped sprite palettes and the five screen palettes beside the base one.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

// Reads "lookup.dat" once at start-up; a missing file ends the program.
void genspriteremaps();

// The 768 colour bytes (6-bit components) of a view palette.
const uint8_t* view_palette_colours(viewpalette_id palette);

// Palettes of "lookup.dat", beside the base palette.
extern std::array<uint8_t, 768> waterpalette, nightvisionpalette, titlepalette, logopalette, endingpalette;
