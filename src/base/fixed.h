// The fixed-point arithmetic of the whole program. Every product is formed in 64 bits from sign-extended
// 32-bit operands, shifts of 64-bit values are arithmetic, divisions truncate toward zero, and results keep
// their low 32 bits. Demos and network play depend on each of these roundings, so none may change.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

constexpr int64_t mul64(int32_t a, int32_t b) { return int64_t{a} * b; }

// Rounds toward minus infinity: mulshift(-1, 1, 16) is -1.
constexpr int32_t mulshift(int32_t a, int32_t b, int n) { return static_cast<int32_t>((int64_t{a} * b) >> n); }

// The numerator is a shifted left in 64 bits. Truncates toward zero. A zero divisor, and the one quotient
// that traps (INT64_MIN / -1), give 0 instead of stopping the program.
constexpr int32_t divshift(int32_t a, int32_t b, int n) {
  if (b == 0) return 0;
  const int64_t numerator = static_cast<int64_t>(static_cast<uint64_t>(int64_t{a}) << n);
  if (numerator == std::numeric_limits<int64_t>::min() && b == -1) return 0;
  return static_cast<int32_t>(numerator / b);
}

// Both products and their sum in 64 bits, then one arithmetic shift of the sum.
constexpr int32_t dotshift(int32_t a, int32_t b, int32_t c, int32_t d, int n) {
  return static_cast<int32_t>(
      static_cast<int64_t>(static_cast<uint64_t>(int64_t{a} * b) + static_cast<uint64_t>(int64_t{c} * d)) >> n);
}

// Truncates toward zero; a zero divisor gives 0.
constexpr int32_t muldiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  return static_cast<int32_t>(int64_t{a} * b / c);
}

// `muldiv`(a, b, d) for one positive divisor d and any a and b, with a multiply and a shift in place of the
// division, for the queries that divide many products by the same length. The multiplier is d's reciprocal
// rounded up, scaled so that every product magnitude below 2^63 gives the exact truncated quotient.
class fixed_divisor {
 public:
  explicit constexpr fixed_divisor(int32_t d)
      : shift_(63 + std::bit_width(static_cast<uint32_t>(d) - 1)),
        magic_(static_cast<uint64_t>(((wide{1} << shift_) + static_cast<uint32_t>(d) - 1) / static_cast<uint32_t>(d))) {
  }
  constexpr int32_t muldiv(int32_t a, int32_t b) const {
    const int64_t product = int64_t{a} * b;  // its magnitude is at most 2^62
    const uint64_t magnitude = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    const auto quotient = static_cast<uint64_t>((wide{magnitude} * magic_) >> shift_);
    return static_cast<int32_t>(product < 0 ? 0 - quotient : quotient);
  }

 private:
  __extension__ using wide = unsigned __int128;
  int shift_;
  uint64_t magic_;
};

// a * b / c plus bit 7 of (a * b * 256) / c: for non-negative quotients, rounded to nearest, halves up.
// A zero divisor, and the one quotient that traps (INT64_MIN / -1), give 0.
constexpr int32_t muldivround(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  const int64_t product = int64_t{a} * b;
  const int64_t scaled = static_cast<int64_t>(static_cast<uint64_t>(product) << 8);
  if (scaled == std::numeric_limits<int64_t>::min() && c == -1) return 0;
  return static_cast<int32_t>(product / c + ((scaled / c) & 0x80 ? 1 : 0));
}

// The most negative value comes back unchanged.
constexpr int32_t intabs(int32_t a) { return a >= 0 ? a : static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

constexpr int32_t intsign(int32_t a) { return a < 0 ? -1 : (a > 0 ? 1 : 0); }

constexpr int32_t signof(int32_t a) { return intsign(a); }

constexpr int32_t mulshift1(int32_t a, int32_t b) { return mulshift(a, b, 1); }
constexpr int32_t mulshift2(int32_t a, int32_t b) { return mulshift(a, b, 2); }
constexpr int32_t mulshift4(int32_t a, int32_t b) { return mulshift(a, b, 4); }
constexpr int32_t mulshift5(int32_t a, int32_t b) { return mulshift(a, b, 5); }
constexpr int32_t mulshift6(int32_t a, int32_t b) { return mulshift(a, b, 6); }
constexpr int32_t mulshift8(int32_t a, int32_t b) { return mulshift(a, b, 8); }
constexpr int32_t mulshift9(int32_t a, int32_t b) { return mulshift(a, b, 9); }
constexpr int32_t mulshift10(int32_t a, int32_t b) { return mulshift(a, b, 10); }
constexpr int32_t mulshift11(int32_t a, int32_t b) { return mulshift(a, b, 11); }
constexpr int32_t mulshift12(int32_t a, int32_t b) { return mulshift(a, b, 12); }
constexpr int32_t mulshift13(int32_t a, int32_t b) { return mulshift(a, b, 13); }
constexpr int32_t mulshift14(int32_t a, int32_t b) { return mulshift(a, b, 14); }
constexpr int32_t mulshift15(int32_t a, int32_t b) { return mulshift(a, b, 15); }
constexpr int32_t mulshift16(int32_t a, int32_t b) { return mulshift(a, b, 16); }
constexpr int32_t mulshift17(int32_t a, int32_t b) { return mulshift(a, b, 17); }
constexpr int32_t mulshift18(int32_t a, int32_t b) { return mulshift(a, b, 18); }
constexpr int32_t mulshift19(int32_t a, int32_t b) { return mulshift(a, b, 19); }
constexpr int32_t mulshift20(int32_t a, int32_t b) { return mulshift(a, b, 20); }
constexpr int32_t mulshift21(int32_t a, int32_t b) { return mulshift(a, b, 21); }
constexpr int32_t mulshift23(int32_t a, int32_t b) { return mulshift(a, b, 23); }
constexpr int32_t mulshift24(int32_t a, int32_t b) { return mulshift(a, b, 24); }
constexpr int32_t mulshift27(int32_t a, int32_t b) { return mulshift(a, b, 27); }
constexpr int32_t mulshift28(int32_t a, int32_t b) { return mulshift(a, b, 28); }
constexpr int32_t mulshift30(int32_t a, int32_t b) { return mulshift(a, b, 30); }
constexpr int32_t mulshift31(int32_t a, int32_t b) { return mulshift(a, b, 31); }
constexpr int32_t mulshift32(int32_t a, int32_t b) { return mulshift(a, b, 32); }

constexpr int32_t divshift12(int32_t a, int32_t b) { return divshift(a, b, 12); }
constexpr int32_t divshift14(int32_t a, int32_t b) { return divshift(a, b, 14); }
constexpr int32_t divshift15(int32_t a, int32_t b) { return divshift(a, b, 15); }
constexpr int32_t divshift16(int32_t a, int32_t b) { return divshift(a, b, 16); }
constexpr int32_t divshift18(int32_t a, int32_t b) { return divshift(a, b, 18); }
constexpr int32_t divshift19(int32_t a, int32_t b) { return divshift(a, b, 19); }
constexpr int32_t divshift20(int32_t a, int32_t b) { return divshift(a, b, 20); }
constexpr int32_t divshift22(int32_t a, int32_t b) { return divshift(a, b, 22); }
constexpr int32_t divshift24(int32_t a, int32_t b) { return divshift(a, b, 24); }
constexpr int32_t divshift26(int32_t a, int32_t b) { return divshift(a, b, 26); }
constexpr int32_t divshift28(int32_t a, int32_t b) { return divshift(a, b, 28); }
constexpr int32_t divshift30(int32_t a, int32_t b) { return divshift(a, b, 30); }
constexpr int32_t divshift32(int32_t a, int32_t b) { return divshift(a, b, 32); }

constexpr int32_t dotshift2(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 2); }
constexpr int32_t dotshift3(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 3); }
constexpr int32_t dotshift6(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 6); }
constexpr int32_t dotshift8(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 8); }
constexpr int32_t dotshift9(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 9); }
constexpr int32_t dotshift10(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 10); }
constexpr int32_t dotshift12(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 12); }
constexpr int32_t dotshift14(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 14); }
constexpr int32_t dotshift15(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 15); }
constexpr int32_t dotshift16(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 16); }
constexpr int32_t dotshift17(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 17); }
constexpr int32_t dotshift24(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 24); }
constexpr int32_t dotshift25(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 25); }
constexpr int32_t dotshift28(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 28); }
constexpr int32_t dotshift32(int32_t a, int32_t b, int32_t c, int32_t d) { return dotshift(a, b, c, d, 32); }
