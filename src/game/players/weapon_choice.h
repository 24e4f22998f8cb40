// Choosing a weapon by its key, by previous and next, and holstering it.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

// Acts on the weapon request among the pressed bits. Returns true when the weapon must come out of (or go
// into) the holster instead.
bool choose_weapon(playerrec& player, int16_t index, uint32_t pressed);
void holster(playerrec& player);

// The favourite weapon order: ten entries in use; the last two are 0 and travel with the rest in demos.
extern std::array<int32_t, 12> weaponorder;
