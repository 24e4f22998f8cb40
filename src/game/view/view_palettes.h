// The screen palettes beside the base one, as "lookup.dat" gives them, and the colours of a view palette.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

extern std::array<uint8_t, 768> waterpalette, nightvisionpalette, titlepalette, logopalette, endingpalette;

// The 768 colour bytes (6-bit components) of a view palette.
const uint8_t* view_palette_colours(viewpalette_id palette);
