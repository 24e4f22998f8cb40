// The table-driven half of the engine's arithmetic: the random generator, sine and arctangent tables,
// square roots, the approximate reciprocal, vector angles and point rotation.
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/tiles.h"

inline constexpr int32_t angle_mask = 2047;

extern int32_t randstate;
extern std::array<uint16_t, 4096> sqrttable;
extern std::array<uint16_t, 4352> sqrtshifttable;
extern std::array<int32_t, 2048> reciptable;

// randstate = randstate * 27584621 + 1; the new state's top 16 bits. The one random sequence of the world.
int32_t enginerand();

inline int32_t cosine(int32_t angle) { return sinelookup[(angle + 512) & angle_mask]; }
inline int32_t sine(int32_t angle) { return sinelookup[angle & angle_mask]; }

void initsqrttables();
void initreciptable();
uint32_t bitsqrt(uint32_t a);
int32_t sqrtlookup(uint32_t x);
int32_t intsqrt(int32_t x);
int32_t approxrecip(int32_t a);
int32_t vectorangle(int32_t dx, int32_t dy);
// The outputs may alias the inputs.
void turnpoint(int32_t px, int32_t py, int32_t x, int32_t y, int16_t angle, int32_t* outx, int32_t* outy);
