// The HUD's extras: the level-name and frame-rate line, the map-checksum list and the weapon icon.
#pragma once

#include <cstdint>

// x and y are where the next line starts (design units), advanced by step per line drawn; the third
// argument is not used.
void drawhudextras(int32_t* x, int32_t* y, int32_t* unused, int32_t* step);
void drawweaponicon(int32_t weapon, float scale, int32_t x, int32_t y);
void drawlevelandfps(int32_t x, int32_t y, uint8_t palette);
