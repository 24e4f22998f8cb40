// The first-person weapon and hand overlays.
#pragma once

#include <cstdint>

void drawweaponview(int16_t player);
void drawscubamask(int16_t player);
