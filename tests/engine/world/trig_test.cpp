// Random draws, roots, reciprocals, angles and rotations, against figures worked out by hand.
#include <gtest/gtest.h>

#include "engine/world/trig.h"
#include "support/trig_tables.h"

namespace {

// The root, angle, reciprocal and rotation tests read global tables, which are filled here before
// each one. The random draws need only randstate, so they use plain TEST.
class Trig : public ::testing::Test {
 protected:
  void SetUp() override {
    fill_sine_table();
    fill_atan_table();
    initsqrttables();
    initreciptable();
  }
};

}  // namespace

TEST(Random, SequenceFromKnownStates) {
  randstate = 0;
  EXPECT_EQ(enginerand(), 0);
  // The first draw leaves state 1, so the 420 below is what state 1 yields.
  EXPECT_EQ(randstate, 1);
  EXPECT_EQ(enginerand(), 420);
  randstate = 17;
  const int32_t draws[] = {7155, 1326, 25075, 34122};
  for (int32_t expected : draws) EXPECT_EQ(enginerand(), expected);
}

TEST_F(Trig, SquareRootTables) {
  EXPECT_EQ(sqrttable[0], 724);
  EXPECT_EQ(sqrttable[4095], 65530);
  EXPECT_EQ(bitsqrt(0xFFFFFFFFu), 65535u);
  EXPECT_EQ(bitsqrt(17161), 131u);
  struct Case {
    uint32_t x;
    int32_t root;
  };
  // These are table results, not exact roots, and can fall on either side: 17161 is 131 squared
  // yet gives 130, while 1 << 30, whose root is 32768, gives 32774. bitsqrt above returns 131 for
  // the same 17161.
  const Case cases[] = {{0, 0},
                        {2, 1},
                        {3, 1},
                        {4, 2},
                        {65536, 256},
                        {17161, 130},
                        {(1u << 24) - 1, 4095},
                        {1u << 24, 4096},
                        {1u << 30, 32774},
                        {0xFFFFFFFFu, 65530}};
  for (const Case& c : cases) EXPECT_EQ(sqrtlookup(c.x), c.root) << c.x;
  EXPECT_EQ(intsqrt(-1), 65530);  // read as unsigned
}

TEST_F(Trig, ApproximateReciprocal) {
  EXPECT_EQ(reciptable[0], 1 << 30);
  EXPECT_EQ(approxrecip(0), 1 << 29);
  EXPECT_EQ(approxrecip(1), 1 << 30);
  // Results are scaled by 1 << 30, so 1024 gives 2^30 / 2^10 = 2^20. Zero has its own fixed
  // result, and a negative input gives the complement, one below the negated value.
  EXPECT_EQ(approxrecip(1024), 1 << 20);
  EXPECT_EQ(approxrecip(-1), ~(1 << 30));
}

TEST_F(Trig, VectorAngles) {
  EXPECT_EQ(atanlookup[0], -27654);
  EXPECT_EQ(atanlookup[480], -16351);
  EXPECT_EQ(atanlookup[639], -65);
  struct Case {
    int32_t dx, dy, angle;
  };
  // A full turn is 2048 units, so (5, -5) lies 256 short of it at 1792. For (2, 1), atan(1/2) is
  // about 26.57 degrees, or 151 units.
  const Case cases[] = {{1, 0, 0},    {0, 1, 512},   {-1, 0, 1024}, {0, -1, 1536}, {5, 5, 256},
                        {-5, 5, 768}, {5, -5, 1792}, {0, 0, 0},     {2, 1, 151},   {-5, -5, 1280}};
  for (const Case& c : cases) EXPECT_EQ(vectorangle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
  EXPECT_EQ(vectorangle(INT32_MIN, 1), 1025);  // magnitudes compare in 64 bits; entry 640 is 65
}

TEST_F(Trig, TurnPointRotatesAboutThePivotAndMayWriteOverItsInput) {
  int32_t x = 110, y = 50;
  // The offset (10, 0) turns a quarter to (0, 10), giving (100, 60). Outputs share the input
  // variables, so y must not be worked out from an x already overwritten.
  turnpoint(100, 50, x, y, 512, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 60);
  turnpoint(0, 0, 1000, 0, -512, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -1000);
}
