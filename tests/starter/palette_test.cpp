// The palette's shading and blending, and the recoloured and screen palettes.
#include <gtest/gtest.h>

#include <set>

#include "starter/data/palette.h"

namespace {

using starter::Rgb;

int brightness(const std::vector<uint8_t>& file, int c) {
  return file[c * 3] * 3 + file[c * 3 + 1] * 4 + file[c * 3 + 2] * 2;
}

TEST(Palette, FileLayout) {
  const auto file = starter::palette_file();
  ASSERT_EQ(file.size(), 74498u);  // 768 + 2 + 32 rows + the blend table
  EXPECT_EQ(file[768] | file[769] << 8, 32);
  for (int i = 0; i < 768; ++i) ASSERT_LE(file[i], 63);
  EXPECT_GT(brightness(file, 31), brightness(file, 16) + 200);  // the engine writes its text in colour 31
}

TEST(Palette, ShadeRowsDarkenToNearBlack) {
  const auto file = starter::palette_file();
  const uint8_t* shades = &file[770];
  for (int c = 0; c < 255; ++c) {
    EXPECT_EQ(shades[c], c) << "row 0 is full brightness";
    for (int row = 1; row < 32; ++row)
      ASSERT_LE(brightness(file, shades[row * 256 + c]), brightness(file, shades[(row - 1) * 256 + c])) << c;
    EXPECT_LE(brightness(file, shades[31 * 256 + c]), 40) << c;
  }
  // Mid-grey really darkens by the middle row.
  EXPECT_LT(brightness(file, shades[16 * 256 + 11]), brightness(file, 11) * 2 / 3);
  EXPECT_EQ(shades[20 * 256 + 255], 255);
}

TEST(Palette, BlendTableIsTwoThirdsTheFirstColour) {
  const auto file = starter::palette_file();
  const uint8_t* blend = &file[770 + 32 * 256];
  const int white = 15, black = 0;
  for (int c = 0; c < 255; ++c) ASSERT_EQ(blend[c * 256 + c], c);
  EXPECT_GT(brightness(file, blend[white * 256 + black]), brightness(file, blend[black * 256 + white]));
}

TEST(Lookup, RemapsAndScreenPalettes) {
  const auto file = starter::lookup_file();
  const int count = file[0];
  ASSERT_EQ(file.size(), 3841u + 257u * count);
  std::set<int> palettes;
  for (int i = 0; i < count; ++i) palettes.insert(file[1 + 257 * i]);
  for (const int needed : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23})
    EXPECT_TRUE(palettes.count(needed)) << needed;
  // Each remap visibly recolours the cream ramp, and keeps the transparent colour.
  for (int i = 0; i < count; ++i) {
    const uint8_t* remap = &file[2 + 257 * i];
    EXPECT_EQ(remap[255], 255);
    EXPECT_NE(remap[24], 24) << "palette " << int(file[1 + 257 * i]);
  }
  // The five screen palettes differ from each other and from the base palette.
  const auto base = starter::base_palette();
  std::set<std::vector<uint8_t>> seen;
  for (int k = 0; k < 5; ++k) {
    std::vector<uint8_t> screen(file.begin() + 1 + 257 * count + 768 * k,
                                file.begin() + 1 + 257 * count + 768 * (k + 1));
    EXPECT_NE((Rgb{screen[3 * 40], screen[3 * 40 + 1], screen[3 * 40 + 2]}), base[40]) << k;
    seen.insert(screen);
  }
  EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
