// The first-person weapon and hand overlays.
#pragma once

#include <cstdint>

void drawweaponview(int16_t player);
void drawscubamask(int16_t player);
// One tick of the player's weapon: starting and advancing its firing sequence.
void tickweapon(int16_t player);
