// The 3D view of the viewed player, camera views into tiles, and locators.
#pragma once

#include <cstdint>

void drawplayerview(int16_t player, int32_t smoothratio);
void rendercameratile(int16_t camera, int16_t tile);
int16_t findlocator(int16_t lotag, int16_t sector);
