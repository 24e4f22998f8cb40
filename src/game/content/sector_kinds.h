// The kinds of sector: a sector's lotag names what it does when operated or entered.
#pragma once

#include <cstdint>

// Sector kinds by the low bits of an operable sector's lotag.
namespace sector_kind {
inline constexpr int16_t sliding_walls = 9;         // the walls on its centre lines slide apart
inline constexpr int16_t elevator = 15;             // calls or sends its transport elevators
inline constexpr int16_t floor_lift = 16;           // goes down to the nearest floor below, else up
inline constexpr int16_t floor_lift_2 = 17;         // the same
inline constexpr int16_t lift_with_ceiling = 18;    // carries its ceiling; goes up first, else down
inline constexpr int16_t lift_with_ceiling_2 = 19;  // the same
inline constexpr int16_t ceiling_door = 20;
inline constexpr int16_t floor_door = 21;
inline constexpr int16_t split_door = 22;
inline constexpr int16_t swinging_doors = 23;  // swings its swinging-door effectors
inline constexpr int16_t inert = 24;
inline constexpr int16_t sliding_sectors = 25;  // sends its sliding-sector effectors
inline constexpr int16_t combined_door = 26;    // a split door and sliding walls at once
inline constexpr int16_t wall_pair_door = 27;   // opened and closed by its sliding wall pair
inline constexpr int16_t dropping_floors = 28;  // starts the dropping planes of its channel
inline constexpr int16_t prong_door = 29;       // its ceiling moves, and following ceilings of its hitag with it
inline constexpr int16_t rotating_door = 30;    // turns the rotating sector that its hitag names
inline constexpr int16_t two_way_train = 31;    // sends the two-way train that its hitag names
// Kinds from here up are machines; below it, water and plain rooms.
inline constexpr int16_t first_operable = sliding_walls;
// The kind as most tests read it.
inline constexpr int16_t low_byte = 0xFF;

// Kinds that no switch operates: the raw lotag of the sector.
inline constexpr int16_t plain = 0;          // an ordinary room; its teleporters are pads or links
inline constexpr int16_t shallow_water = 1;  // a water surface, the room above the water
inline constexpr int16_t under_water = 2;
inline constexpr int16_t deep_water = 3;   // where the deep swimmer keeps unless recoloured
inline constexpr int16_t secret = 32767;   // counted at the level's start, found when first entered
inline constexpr int16_t level_end = -1;   // entering it ends the level
inline constexpr int16_t timed_exit = -2;  // entering it starts the countdown to the level's end
// A water surface or the room under one.
constexpr bool is_water(int16_t kind) { return kind == shallow_water || kind == under_water; }
// Entering one plays the sound of its lotag minus the first once.
inline constexpr int16_t first_sound = 10000;
inline constexpr int16_t last_sound = 16382;

inline constexpr int16_t kind_mask = 0x3FFF;
inline constexpr int16_t locked = 0x4000;
inline constexpr int16_t open = static_cast<int16_t>(0x8000);  // or the direction a lift last took
}  // namespace sector_kind
