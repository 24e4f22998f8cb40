// The pixel loops and memory helpers: lengths, directions, transparency, the two blend orders.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "engine/render/pixel_loops.h"

namespace {

class PixelLoops : public ::testing::Test {
 protected:
  void SetUp() override {
    std::iota(identity.begin(), identity.end(), 0);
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
  setmaskedcolumnshift(31);
  maskedcolumnrun(1u << 31, identity.data(), 1, 0, column.data(), &target[0]);
  EXPECT_EQ(target[0], 7);
  EXPECT_EQ(target[16], 90);
  setblendcolumnshift(31);
  target[2 * 16 + 2] = 30;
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
  spanrun(3, 0, 0, 0, &target[8]);
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(target[i], i >= 5 && i <= 8 ? 40 : 7) << i;

  target.fill(7);
  setsteppedspan(0, 0, 0, identity.data(), 0);
  steppedspan(3, texture.data(), 0, 0, 0, &target[8]);
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(target[i], i >= 5 && i <= 7 ? 40 : 7) << i;

  target.fill(7);
  setmaskedspanshifts(1, 1);
  loopstep3 = identity.data();
  maskedspan(texture.data(), 0, 0, 0, &target[8]);
  for (int i = 7; i <= 9; ++i) EXPECT_EQ(target[i], i == 8 ? 40 : 7) << i;
}

TEST_F(PixelLoops, SteppedColumnBlendDrawsCountMinusOne) {
  std::array<uint8_t, 8> source = {50, 50, 50, 50, 50, 50, 50, 50};
  setsteppedcolumnblend(identity.data(), 0, 0, 0, 0);
  steppedcolumnblend(0, 1, 0, source.data(), &target[0]);
  EXPECT_EQ(target[0], 7);
  steppedcolumnblend(0, 5, 0, source.data(), &target[0]);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(target[row * 16], row < 4 ? table[7 * 256 + 50] : 7) << row;
}

TEST_F(PixelLoops, BlendPairReturnsBothPositions) {
  const std::array<uint8_t, 4> column = {60, 61, 62, 63};
  setblendcolumnpair(30, identity.data(), identity.data());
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
  fillbytepattern(bytes.data() + 1, 6, 0x44332211u);
  EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0}));
  const std::array<uint8_t, 3> src = {1, 2, 3};
  std::array<uint8_t, 3> dst{};
  copybytesbackward(&src[2], dst.data(), 3);
  EXPECT_EQ(dst, (std::array<uint8_t, 3>{3, 2, 1}));
  std::array<uint8_t, 6> overlap = {1, 2, 3, 4, 5, 6};
  copybytes(overlap.data(), overlap.data() + 1, 4);  // a forward byte copy repeats the first byte
  EXPECT_EQ(overlap, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 6}));
  std::array<int16_t, 3> ramp{};
  fillramp16(ramp.data(), 3, -65536, 98304);
  EXPECT_EQ(ramp, (std::array<int16_t, 3>{-1, 0, 2}));
  std::array<uint32_t, 3> words{};
  filldwords(words.data(), 2, 0xDEADBEEF);
  EXPECT_EQ(words, (std::array<uint32_t, 3>{0xDEADBEEF, 0xDEADBEEF, 0}));
}

}  // namespace
