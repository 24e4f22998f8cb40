// The kinds of sector: a sector's lotag names what it does when operated or entered.
#pragma once

#include <cstdint>

// Sector kinds by the low bits of an operable sector's lotag.
namespace sector_kind {
inline constexpr int16_t sliding_walls = 9;
inline constexpr int16_t elevator = 15;
inline constexpr int16_t floor_lift_down = 16;
inline constexpr int16_t floor_lift_up = 17;
inline constexpr int16_t ceiling_lift_down = 18;
inline constexpr int16_t ceiling_lift_up = 19;
inline constexpr int16_t ceiling_door = 20;
inline constexpr int16_t floor_door = 21;
inline constexpr int16_t split_door = 22;
inline constexpr int16_t swinging_doors = 23;
inline constexpr int16_t inert = 24;
inline constexpr int16_t sliding_sectors = 25;
inline constexpr int16_t combined_door = 26;
inline constexpr int16_t effector_door = 27;
inline constexpr int16_t dropping_floors = 28;
inline constexpr int16_t prong_door = 29;
inline constexpr int16_t rotating_door = 30;
inline constexpr int16_t two_way_train = 31;

// Kinds that no switch operates: the raw lotag of the sector.
inline constexpr int16_t shallow_water = 1;
inline constexpr int16_t under_water = 2;
inline constexpr int16_t secret = 32767;  // counted at the level's start, found when first entered

inline constexpr int16_t kind_mask = 0x3FFF;
inline constexpr int16_t locked = 0x4000;
inline constexpr int16_t open = static_cast<int16_t>(0x8000);  // or the direction a lift last took
}  // namespace sector_kind
