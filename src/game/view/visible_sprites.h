// The game's pass over the sprites a view collected: lighting, animation frames, rotation, palettes,
// hidden kinds, and the shadows and held weapons it appends.
#pragma once

#include <cstdint>

void preparevisiblesprites(int32_t x, int32_t y, int16_t angle, int32_t smoothratio);
