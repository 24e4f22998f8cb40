// The pixel loops and memory helpers: lengths, directions, transparency, the two blend orders.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/render/pixel_loops.h"

namespace {

// Runs the inner drawing loops on small arrays and compares single bytes with the expected run.
// Texture positions are 32-bit fractions of the texture's size: the top bits select the texel and
// overflow wraps around. Setters and shared step variables configure a loop before it is called
// and keep their values afterwards, so SetUp restores the blend table, blend order and stride, and
// each test sets the shifts it needs. The prefilled 7 marks pixels that must stay untouched.
class PixelLoops : public ::testing::Test {
 protected:
  void SetUp() override {
    std::iota(identity.begin(), identity.end(), 0);
    // Weights the row index twice as much as the entry, so the two blend orders give different
    // results: 30 and 90 blend to 50, but 90 and 30 to 70.
    for (int d = 0; d < 256; ++d)
      for (int s = 0; s < 256; ++s) table[d * 256 + s] = static_cast<uint8_t>((2 * d + s) / 3);
    setblendtable(table.data());
    blendnormal();
    target.fill(7);
    setcolumnstride(16);
  }

  std::array<uint8_t, 256> identity{};
  std::array<uint8_t, 65536> table{};
  std::array<uint8_t, 16 * 16> target{};
};

TEST_F(PixelLoops, ColumnRunDrawsCountPlusOnePixels) {
  const std::array<uint8_t, 4> column = {10, 11, 12, 13};
  // A shift of 30 leaves two bits, enough for four texels, and a step of 1 << 30 moves exactly one
  // texel. Count -1 draws nothing and returns the position unchanged, 0 draws one pixel, and 3
  // draws texels 10 to 13.
  setcolumnshift(30);
  EXPECT_EQ(columnrun(1u << 30, identity.data(), -1, 0, column.data(), &target[0]), 0u);
  EXPECT_EQ(target[0], 7);
  EXPECT_EQ(columnrun(1u << 30, identity.data(), 0, 0, column.data(), &target[0]), 1u << 30);
  EXPECT_EQ(target[0], 10);
  EXPECT_EQ(target[16], 7);
  columnrun(1u << 30, identity.data(), 3, 0, column.data(), &target[1]);
  EXPECT_EQ(target[1 + 3 * 16], 13);
  EXPECT_EQ(target[1 + 4 * 16], 7);
}

TEST_F(PixelLoops, MaskedAndTranslucentLoopsLeaveTexel255) {
  const std::array<uint8_t, 2> column = {255, 90};
  // With one index bit, a step of 1 << 31 alternates between the two texels.
  setmaskedcolumnshift(31);
  maskedcolumnrun(1u << 31, identity.data(), 1, 0, column.data(), &target[0]);
  EXPECT_EQ(target[0], 7);
  EXPECT_EQ(target[16], 90);
  setblendcolumnshift(31);
  target[2 * 16 + 2] = 30;
  // Starts on the second texel, 90, and then wraps to the first, the transparent 255.
  blendcolumnrun(1u << 31, identity.data(), 1, 1u << 31, column.data(), &target[2 * 16 + 2]);
  EXPECT_EQ(target[2 * 16 + 2], table[30 * 256 + 90]);
  EXPECT_EQ(target[3 * 16 + 2], 7);  // the second texel is 255
}

TEST_F(PixelLoops, BlendOrderSelectsTheTableIndex) {
  const std::array<uint8_t, 1> column = {90};
  setblendcolumnshift(31);
  target[0] = 30;
  blendreversed();
  blendcolumnrun(0, identity.data(), 0, 0, column.data(), &target[0]);
  EXPECT_EQ(target[0], table[90 * 256 + 30]);
  // The first blend has overwritten the pixel, so the background is put back before the other
  // order is tried.
  target[0] = 30;
  blendnormal();
  blendcolumnrun(0, identity.data(), 0, 0, column.data(), &target[0]);
  EXPECT_EQ(target[0], table[30 * 256 + 90]);
}

TEST_F(PixelLoops, SpanDirectionsAndLengths) {
  std::array<uint8_t, 4> texture = {40, 40, 40, 40};
  setspantexture(1, 1, texture.data());
  setspanpalette(identity.data());
  loopstep1 = loopstep2 = 0;
  // Spans run leftwards from the given address. Count 3 here draws four pixels, 8 down to 5.
  spanrun(3, 0, 0, 0, &target[8]);
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(target[i], i >= 5 && i <= 8 ? 40 : 7) << i;

  target.fill(7);
  setsteppedspan(0, 0, 0, identity.data(), 0);
  // The same count draws only three pixels here, 7 down to 5: the addressed pixel itself is left
  // out.
  steppedspan(3, texture.data(), 0, 0, 0, &target[8]);
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(target[i], i >= 5 && i <= 7 ? 40 : 7) << i;

  target.fill(7);
  setmaskedspanshifts(1, 1);
  // This shared variable holds the shade table's address for the masked span, not a step.
  loopstep3 = identity.data();
  maskedspan(texture.data(), 0, 0, 0, &target[8]);
  for (int i = 7; i <= 9; ++i) EXPECT_EQ(target[i], i == 8 ? 40 : 7) << i;
}

TEST_F(PixelLoops, SteppedColumnBlendDrawsCountMinusOne) {
  std::array<uint8_t, 8> source = {50, 50, 50, 50, 50, 50, 50, 50};
  setsteppedcolumnblend(identity.data(), 0, 0, 0, 0);
  // A count of 1 draws nothing, and 5 draws rows 0 to 3. With a uniform source, only the length
  // can affect the result.
  steppedcolumnblend(0, 1, 0, source.data(), &target[0]);
  EXPECT_EQ(target[0], 7);
  steppedcolumnblend(0, 5, 0, source.data(), &target[0]);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(target[row * 16], row < 4 ? table[7 * 256 + 50] : 7) << row;
}

TEST_F(PixelLoops, BlendPairReturnsBothPositions) {
  const std::array<uint8_t, 4> column = {60, 61, 62, 63};
  setblendcolumnpair(30, identity.data(), identity.data());
  // Goes in as the second column's step and comes out as the first column's position. After two
  // rows the first column has moved 2 << 30 and the second 4 << 30, which wraps to 0. On row 1 the
  // second column is at texel 2, value 62.
  loopstep1 = 2u << 30;
  blendcolumnpairrun(0, 1u << 30, column.data(), column.data(), 0, &target[0], 2);
  EXPECT_EQ(loopstep1, 2u << 30);
  EXPECT_EQ(loopstep2, 4u << 30);
  EXPECT_EQ(target[16 + 1], table[7 * 256 + 62]);
}

TEST_F(PixelLoops, SlopedRunShadesByTheTexelAlone) {
  std::array<uint8_t, 512> texture{};
  texture.fill(33);
  setslopespan(0 + (9 << 8), texture.data(), 16);
  std::array<uint8_t, 256> dark{};
  dark.fill(0);
  // All eight shade rows share this table, in which only entry 33 is not zero. A 99 therefore
  // proves that the texel went through a shade row, whichever row was chosen.
  dark[33] = 99;
  std::array<const uint8_t*, 8> rows{};
  rows.fill(dark.data());
  slopeu = slopev = 0;
  slopestartdepth = 1 << 20;
  slopespanrun(&target[0], 0, &rows[7], 5, 0, 0);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(target[row * 16], row < 5 ? 99 : 7) << row;
}

TEST_F(PixelLoops, MemoryHelpers) {
  std::array<uint8_t, 8> bytes{};
  // The pattern is laid down lowest byte first from an odd offset and is cut off after six bytes;
  // the zeros at both ends must survive.
  fillbytepattern(bytes.data() + 1, 6, 0x44332211u);
  EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0}));
  const std::array<uint8_t, 3> src = {1, 2, 3};
  std::array<uint8_t, 3> dst{};
  // Takes the address of the last source byte and reads downwards while writing upwards.
  copybytesbackward(&src[2], dst.data(), 3);
  EXPECT_EQ(dst, (std::array<uint8_t, 3>{3, 2, 1}));
  std::array<uint8_t, 6> overlap = {1, 2, 3, 4, 5, 6};
  copybytes(overlap.data(), overlap.data() + 1, 4);  // a forward byte copy repeats the first byte
  EXPECT_EQ(overlap, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 6}));
  std::array<int16_t, 3> ramp{};
  // Values are 16.16 fixed point: from -1 in steps of 1.5 come -1, 0.5 and 2, stored without their
  // fraction as -1, 0 and 2.
  fillramp16(ramp.data(), 3, -65536, 98304);
  EXPECT_EQ(ramp, (std::array<int16_t, 3>{-1, 0, 2}));
  std::array<uint32_t, 3> words{};
  filldwords(words.data(), 2, 0xDEADBEEF);
  EXPECT_EQ(words, (std::array<uint32_t, 3>{0xDEADBEEF, 0xDEADBEEF, 0}));
}

// A row of pseudo-random bytes, different for each seed.
std::vector<uint8_t> noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    // Uses the top byte because the low bits of such a generator repeat after short periods. The
    // same seed gives the same bytes, so a failure can be reproduced.
    b = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

// Columns shaded ahead give the pixels of the four-column loop for every texel count, the positions
// wrapping and the four columns on texels, shades and steps of their own.
TEST_F(PixelLoops, PreshadedColumnsDrawWhatTheFourColumnLoopDraws) {
  constexpr int32_t rows = 37, stride = 8;
  setcolumnstride(stride);
  for (int32_t bits = 1; bits <= shaded_column_bits_max; ++bits) {
    const int32_t texels = 1 << bits;
    const std::vector<uint8_t> texture = noise(4 * texels, bits), shades = noise(4 * 256, 100 + bits);
    // The first column wraps on its first step, and the third one's step of 0xFF000001 acts as a
    // move backwards.
    const std::array<uint32_t, 4> start = {0xFFFF0000u, 12345u, 0x80000000u, 0x7FFFFFFFu};
    const std::array<uint32_t, 4> step = {0x01000000u, 0x00300007u, 0xFF000001u, 0x10000000u};
    std::array<const uint8_t*, 4> shaded{};
    std::vector<uint8_t> table(4 * texels);
    for (int k = 0; k < 4; ++k) {
      // Applies each column's shades to its texels in advance, so the second loop needs a single
      // lookup per pixel. This local table hides the fixture's blend table.
      for (int32_t t = 0; t < texels; ++t) table[k * texels + t] = shades[k * 256 + texture[k * texels + t]];
      shaded[k] = table.data() + k * texels;
      colpixels4[k] = texture.data() + k * texels;
      colshades4[k] = shades.data() + k * 256;
    }
    // The columns are drawn at offsets 2 to 5 of each eight-byte row, so comparing whole buffers
    // also catches writes beside them.
    std::vector<uint8_t> expected(rows * stride, 7), drawn(rows * stride, 7);
    setcolumnshift(32 - bits);
    colvstep4 = step;
    // The four-column loop advances these shared positions in place, so they must be loaded again
    // for each size and can be compared with pos afterwards.
    colvpos4 = start;
    columnrun4(rows, expected.data() + 2);
    std::array<uint32_t, 4> pos = start;
    shadedcolumnrun4(rows, drawn.data() + 2, shaded, bits, pos, step);
    EXPECT_EQ(drawn, expected) << bits << " bits";
    EXPECT_EQ(pos, colvpos4) << bits << " bits";
  }
}

// Spans of the sizes with loops of their own and of the others draw texel by texel what the index formula
// says, over lengths around the loops' groups of eight.
TEST_F(PixelLoops, SpansOfEverySizeFollowTheIndex) {
  // Large enough for the biggest size below, 10 + 8 = 18 index bits.
  const std::vector<uint8_t> texture = noise(1 << 18, 5), shades = noise(4 * 256, 6);
  const std::pair<int32_t, int32_t> sizes[] = {{3, 3}, {6, 6}, {7, 7}, {8, 5}, {4, 8}, {2, 2}, {9, 6}, {6, 9}, {10, 8}};
  for (const auto& [ubits, vbits] : sizes) {
    for (const int32_t count : {0, 6, 7, 8, 16, 21}) {
      std::vector<uint8_t> line(40, 7);
      setspantexture(ubits, vbits, texture.data());
      setspanpalette(shades.data());
      loopstep1 = 0x01234567u;
      loopstep2 = 0xFEDCBA98u;
      const uint32_t u0 = 0x89ABCDEFu, v0 = 0x13579BDFu;
      // The shade row comes from the bits above the low byte: 0x255 selects row 2, and the 0x55
      // must have no effect. Note that v is passed before u.
      spanrun(count, 2 << 8 | 0x55, v0, u0, &line[30]);
      uint32_t u = u0, v = v0;
      for (int32_t i = 0; i <= count; ++i) {
        // The top bits of u choose the column and those of v the texel in it. For 3 by 3 bits, the
        // first pixel has u = 4 and v = 0, so its index is 4 * 8 + 0 = 32.
        const uint32_t index = ((u >> (32 - ubits)) << vbits) | (v >> (32 - vbits));
        ASSERT_EQ(line[30 - i], shades[2 * 256 + texture[index]]) << ubits << "x" << vbits << ", pixel " << i;
        u -= loopstep1;
        v -= loopstep2;
      }
      // The pixels just past either end must keep their fill.
      EXPECT_EQ(line[30 - count - 1], 7);
      EXPECT_EQ(line[31], 7);
    }
  }
}

}  // namespace
