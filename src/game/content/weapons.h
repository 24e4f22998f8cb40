// Weapon numbers by the weapon each one is. A player's `weapon`, `ammo` and `hasweapon` are indexed by them,
// and so are the actor script's "addweapon" and "addammo"; the number keys choose them one higher (key 0 the
// arc lance).
#pragma once

#include <cstdint>

namespace weapon {

inline constexpr int16_t kick = 0;  // always held, needs no ammunition
inline constexpr int16_t pistol = 1;
inline constexpr int16_t scattergun = 2;
inline constexpr int16_t nailer = 3;
inline constexpr int16_t howler = 4;
inline constexpr int16_t bomb = 5;  // thrown; once one lies about, its key takes the detonator
inline constexpr int16_t shard_cannon = 6;
inline constexpr int16_t twin_howler = 7;
inline constexpr int16_t wall_mine = 8;
inline constexpr int16_t arc_lance = 9;
inline constexpr int16_t detonator = 10;     // sets off the holder's thrown bombs; counts the bombs' ammunition
inline constexpr int16_t shard_spread = 11;  // the shard cannon's second form, on the same key

inline constexpr int16_t count = 12;

// What every player starts with: the kick, the pistol with these rounds, and the detonator's slot.
inline constexpr int16_t starting_pistol_rounds = 48;

constexpr bool valid(int32_t w) { return w >= 0 && w < count; }

// A favourite weapon order lists number keys, not weapon numbers: each weapon's digit is its key.
constexpr int32_t order_digit(int16_t w) { return w == arc_lance ? 0 : w + 1; }
constexpr int16_t from_order_digit(int32_t digit) { return static_cast<int16_t>(digit == 0 ? arc_lance : digit - 1); }

}  // namespace weapon
