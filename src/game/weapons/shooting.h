// Shots fired from sprites: hit scans, projectiles and lobbed objects, and the aim assistance of players.
#pragma once

#include <cstdint>

// A wall mine goes only on a wall within 290 units of the shooter (compared squared), and no nearer to
// another mine.
inline constexpr int32_t mine_reach_squared = 84100;

// The best target within the half-angle of the shooter's facing, or -1 when aim assistance is not allowed.
int16_t findaimtarget(int16_t shooter, int32_t half_angle, int32_t allow);
// Whether the beam of a mine, from 32 units in front of it and 768 above it along `direction`, ends on a wall,
// whatever sprites stand in it now. In a broken map it may meet nothing.
bool beam_ends(int16_t mine, int32_t direction);
// Bubbles (under water) or smoke spread between two points of a long shot.
void spawnbullettrail(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t count);
