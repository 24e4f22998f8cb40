// Random numbers, square roots, reciprocals and angles, all from integer tables.
#include "engine/world/trig.h"

#include <bit>
#include <cstdlib>

#include "base/fixed.h"

// Supplies the world's random draws, roots, reciprocals and angles in whole numbers. The root and
// reciprocal tables are filled during static initialization, so initializers in other source files
// cannot count on them yet. Each enginerand call advances the shared randstate, so one extra or
// missing call changes all later draws.
int32_t randstate;
std::array<uint16_t, 4096> sqrttable;
std::array<uint16_t, 4352> sqrtshifttable;
std::array<int32_t, 2048> reciptable;

int32_t enginerand() {
  // Unsigned arithmetic makes the wraparound well defined. From state 0 the first two results are
  // 0 and 420.
  randstate = static_cast<int32_t>(static_cast<uint32_t>(randstate) * 27584621u + 1u);
  return static_cast<int32_t>(static_cast<uint32_t>(randstate) >> 16);
}

// Finds the root rounded down, one binary digit a round; the last comparison settles the lowest
// digit. For 9 the final trial is 5 against a remainder of 5, so it becomes 6 and the result is 3.
uint32_t bitsqrt(uint32_t a) {
  uint32_t trial = 1u << 30;
  uint32_t step = 1u << 29;
  for (int i = 0; i < 15 && step != 0; ++i) {
    if (a >= trial) {
      a -= trial;
      trial += 4 * step;
    }
    trial -= step;
    trial >>= 1;
    step >>= 2;
  }
  if (a >= trial) ++trial;
  return trial >> 1;
}

void initsqrttables() {
  // k(i) is the smallest k with i < 4^k; `bound` is 4^k as i walks up.
  uint32_t k = 0;
  uint32_t bound = 1;
  for (uint32_t i = 0; i < 4096; ++i) {
    if (i >= bound) {
      bound *= 4;
      ++k;
    }
    // Takes the root at the middle of each step, i + 1/2, scaled by 2^18; the doubled root of the
    // last entry still fits 16 bits.
    sqrttable[i] = static_cast<uint16_t>(2 * bitsqrt(i * 262144u + 131072u));
    // The low byte is the shift applied to the argument, the high byte the shift applied to the
    // root found.
    sqrtshifttable[i] = static_cast<uint16_t>(((10 - k) << 8) | (2 * k));
    if (i < 256) sqrtshifttable[4096 + i] = static_cast<uint16_t>(((4 - k) << 8) | (2 * k + 12));
  }
}

void initreciptable() {
  for (int32_t i = 0; i < 2048; ++i) reciptable[i] = divshift30(2048, 2048 + i);
}

namespace {

// The square-root and reciprocal tables are worked out before anything runs.
[[maybe_unused]] const bool arithmetic_tables_built = (initsqrttables(), initreciptable(), true);

}  // namespace

// For 10000 the top part is 2, giving shifts of 2 and 9: entry 2500 holds 51204, and 51204 >> 9 is
// 100. Arguments from 2^24 up use the last 256 shift entries, as x >> 12 would pass the table's
// end.
int32_t sqrtlookup(uint32_t x) {
  const uint16_t shifts = x >= (1u << 24) ? sqrtshifttable[4096 + (x >> 24)] : sqrtshifttable[x >> 12];
  x >>= (shifts & 0xFF);
  return sqrttable[x] >> (shifts >> 8);
}

int32_t intsqrt(int32_t x) { return sqrtlookup(static_cast<uint32_t>(x)); }

// Splits the float form into exponent and top 11 fraction bits, looks up the fraction and shifts
// by the exponent. Negative input gives the bitwise complement, one below the plain negative. Zero
// divides nothing: it yields entry 0 shifted by 1.
int32_t approxrecip(int32_t a) {
  const uint32_t f = std::bit_cast<uint32_t>(static_cast<float>(a));
  const uint32_t fraction_top = (f >> 12) & 2047;
  const uint32_t exponent_shift = (((f >> 23) & 0xFF) - 127) & 31;
  const int32_t sign = static_cast<int32_t>(f) >> 31;
  return (reciptable[fraction_top] >> exponent_shift) ^ sign;
}

int32_t vectorangle(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy > 0 ? 512 : 1536;
  if (dy == 0) return dx > 0 ? 0 : 1024;
  if (dx == dy) return dx > 0 ? 256 : 1280;
  if (dx == -dy) return dx > 0 ? 1792 : 768;
  // Dividing by the longer side keeps the table index within 160 of the centre, 640. Widening to
  // 64 bits lets the smallest 32-bit value have an absolute value.
  if (std::llabs(int64_t{dx}) > std::llabs(int64_t{dy})) {
    const int32_t t = atanlookup[640 + muldiv(160, dy, dx)];
    return ((t >> 6) + (dx < 0 ? 1024 : 0)) & angle_mask;
  }
  const int32_t t = atanlookup[640 - muldiv(160, dx, dy)];
  return ((t >> 6) + 512 + (dy < 0 ? 1024 : 0)) & angle_mask;
}

// Rotates the offset from the pivot (px, py); a quarter turn, 512, takes offset (10, 0) to (0,
// 10).
void turnpoint(int32_t px, int32_t py, int32_t x, int32_t y, int16_t angle, int32_t* outx, int32_t* outy) {
  const int32_t dx = x - px;
  const int32_t dy = y - py;
  const int32_t c = cosine(angle);
  const int32_t s = sine(angle);
  const int32_t rx = px + dotshift14(dx, c, -dy, s);
  const int32_t ry = py + dotshift14(dy, c, dx, s);
  *outx = rx;
  *outy = ry;
}
