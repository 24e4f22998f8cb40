// Mirrors (a view reflected in a wall, flipped into place) and rendering a view into a tile.
#pragma once

#include <cstdint>

// Writes the eye reflected in the wall's line and arms the mirror view. False, writing nothing, for a wall
// of zero length.
bool beginmirror(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int16_t wall, int16_t sector,
                 int32_t* outx, int32_t* outy, int16_t* outangle);
void finishmirror();
// The tile's pixels become the target: its columns are the target's rows. False, changing nothing, for a
// target larger than the row tables, a tile without pixels, or while a tile is the target already.
bool beginrendertotile(int16_t tile, int32_t width, int32_t height);
void endrendertotile();
void transposetile(int16_t tile);

void swapbyte(uint8_t* a, uint8_t* b);
void swapbytepair(uint8_t* a, uint8_t* b, int32_t stride);
void swapint(int32_t* a, int32_t* b);
void swapshort(int16_t* a, int16_t* b);
