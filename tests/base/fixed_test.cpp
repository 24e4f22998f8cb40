// Rounding of the fixed-point helpers: demos and network play depend on each of these results.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "base/fixed.h"

TEST(Fixed, MultiplyShiftFloorsWhileDivisionsTruncate) {
  EXPECT_EQ(mulshift(-3, 1, 1), -2);
  EXPECT_EQ(mulshift16(-1, 1), -1);
  EXPECT_EQ(mulshift1(-7, 1), -4);
  EXPECT_EQ(divshift(-3, 1, 0), -3);
  EXPECT_EQ(divshift16(-1, 65537), 0);
  EXPECT_EQ(muldiv(-7, 1, 2), -3);
}

// Every quotient by a fixed divisor is the one the division gives: the extremes of both factors and of the
// divisor, powers of two and their neighbours, and a sweep of random operands.
TEST(Fixed, FixedDivisorGivesTheDivisionsQuotients) {
  const int32_t factors[] = {0, 1, -1, 2, -2, 3, 46341, -46341, 65535, 1 << 30, INT_MAX, INT_MIN, INT_MIN + 1};
  std::vector<int32_t> divisors = {1, 2, 3, 5, 7, 641, 1000003, INT_MAX, INT_MAX - 1};
  for (int k = 1; k < 31; ++k)
    for (const int32_t near : {-1, 0, 1}) divisors.push_back((1 << k) + near);
  std::mt19937 random(17);
  for (const int32_t d : divisors) {
    const fixed_divisor by(d);
    for (const int32_t a : factors)
      for (const int32_t b : factors) ASSERT_EQ(by.muldiv(a, b), muldiv(a, b, d)) << a << " * " << b << " / " << d;
    for (int i = 0; i < 2000; ++i) {
      const auto a = static_cast<int32_t>(random());
      const auto b = static_cast<int32_t>(random() >> (i % 32));
      ASSERT_EQ(by.muldiv(a, b), muldiv(a, b, d)) << a << " * " << b << " / " << d;
    }
  }
}

TEST(Fixed, DotShiftSumsBeforeShifting) {
  EXPECT_EQ(dotshift(1, 1, 1, 1, 1), 1);
  EXPECT_EQ(dotshift16(65536, 3, -65536, 1), 2);
}

TEST(Fixed, WideIntermediatesAndWrappedResults) {
  EXPECT_EQ(mulshift32(0x40000000, 8), 2);  // the high word of 2^33
  EXPECT_EQ(divshift32(1, 2), INT_MIN);     // 2^31 kept to 32 bits
  EXPECT_EQ(mul64(0x7FFFFFFF, 0x7FFFFFFF), 0x3FFFFFFF00000001LL);
  EXPECT_EQ(muldiv(100000, 100000, 100000), 100000);  // the product exceeds 32 bits
}

TEST(Fixed, ZeroDivisorsAndTheTrappingQuotientGiveZero) {
  EXPECT_EQ(divshift(5, 0, 16), 0);
  EXPECT_EQ(muldiv(5, 7, 0), 0);
  EXPECT_EQ(muldivround(5, 7, 0), 0);
  EXPECT_EQ(divshift(INT_MIN, -1, 32), 0);
  EXPECT_EQ(muldivround(-(1 << 27), 1 << 28, -1), 0);  // the product times 256 is INT64_MIN
}

TEST(Fixed, RoundedMultiplyDivideHalvesUp) {
  EXPECT_EQ(muldivround(7, 10, 4), 18);
  EXPECT_EQ(muldivround(1, 1, 3), 0);
  EXPECT_EQ(muldivround(2, 1, 3), 1);
}

TEST(Fixed, AbsoluteValueAndSign) {
  EXPECT_EQ(intabs(INT_MIN), INT_MIN);
  EXPECT_EQ(intabs(-5), 5);
  EXPECT_EQ(intsign(-5), -1);
  EXPECT_EQ(intsign(0), 0);
  EXPECT_EQ(signof(9), 1);
}
