// The fixed tables that feed the lock step, and the fonts and brightness curves beside them.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "base/crc.h"
#include "starter/data/tables.h"

namespace {

struct Tables {
  std::vector<int16_t> sines, arctangents;
  std::vector<uint8_t> font8, fontsmall, brightness;
};

Tables read_tables() {
  const auto bytes = starter::tables_file();
  EXPECT_EQ(bytes.size(), 8448u);
  ByteReader in(bytes);
  Tables t;
  for (int i = 0; i < 2048; ++i) t.sines.push_back(in.s16());
  for (int i = 0; i < 640; ++i) t.arctangents.push_back(in.s16());
  for (auto* part : {&t.font8, &t.fontsmall, &t.brightness})
    for (int i = 0; i < 1024; ++i) part->push_back(in.u8());
  EXPECT_TRUE(in.ok() && in.at_end());
  return t;
}

TEST(Tables, SineQuartersAndSymmetry) {
  const Tables t = read_tables();
  EXPECT_EQ(t.sines[0], 0);
  EXPECT_EQ(t.sines[512], 16384);
  EXPECT_EQ(t.sines[1024], 0);
  EXPECT_EQ(t.sines[1536], -16384);
  EXPECT_EQ(t.sines[256], 11585);  // 16384 / sqrt 2
  for (int a = 1; a < 1024; ++a) ASSERT_EQ(t.sines[a], -t.sines[2048 - a]) << a;
}

TEST(Tables, ArctangentOfTheSlopeBetweenEntries) {
  const Tables t = read_tables();
  EXPECT_EQ(t.arctangents[0], -27654);
  EXPECT_EQ(t.arctangents[480], -16351);  // slope -1, an eighth of a turn short by half an entry
  EXPECT_EQ(t.arctangents[639], -65);
  for (int i = 1; i < 640; ++i) ASSERT_GT(t.arctangents[i], t.arctangents[i - 1]) << i;
}

// Demos and network games depend on these bytes; a change must be deliberate.
TEST(Tables, TrigonometryIsPinned) {
  const auto bytes = starter::tables_file();
  EXPECT_EQ(crc32block(bytes.data(), 5376), 0x17B11E37u);
}

TEST(Tables, FontsFitTheirCells) {
  const Tables t = read_tables();
  // The letter A has ink; a space has none.
  EXPECT_NE(t.font8['A' * 8 + 2], 0);
  EXPECT_NE(t.fontsmall['A' * 8 + 2], 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t.font8[' ' * 8 + i] | t.fontsmall[' ' * 8 + i], 0);
  for (int c = 0; c < 128; ++c)
    for (int row = 0; row < 8; ++row) {
      const uint8_t small = t.fontsmall[c * 8 + row];
      ASSERT_EQ(small & 0x87, 0) << "small font outside bits 6..3 at " << c;
      ASSERT_TRUE(row < 6 || small == 0) << "small font taller than 6 rows at " << c;
    }
}

TEST(Tables, BrightnessLevelsKeepTheEndsAndRise) {
  const Tables t = read_tables();
  for (int in = 0; in < 64; ++in) EXPECT_EQ(t.brightness[in], in);
  for (int level = 1; level < 16; ++level) {
    const uint8_t* row = &t.brightness[level * 64];
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[63], 63);
    EXPECT_GE(row[32], t.brightness[(level - 1) * 64 + 32]);
    for (int in = 1; in < 64; ++in) ASSERT_GE(row[in], row[in - 1]);
  }
  EXPECT_GE(t.brightness[15 * 64 + 32], 32 + 8);
}

}  // namespace
