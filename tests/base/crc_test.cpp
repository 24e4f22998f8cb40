// Check values of the two checksums, and the rules of continuing and of the 16-bit length.
#include <gtest/gtest.h>

#include <vector>

#include "base/crc.h"

// The vectors pin down which CRC variants demos and files get. Empty input gives 0 from both, so 0
// is also the value to start a continued checksum from.
TEST(Crc, CheckValues) {
  EXPECT_EQ(crc32block("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32block("abc", 3), 0x352441C2u);
  EXPECT_EQ(crc16block("123456789", 9), 0x6E90);
  EXPECT_EQ(crc16block("abc", 3), 0x259E);
  EXPECT_EQ(crc32block("", 0), 0u);
  EXPECT_EQ(crc16block("", 0), 0);
}

// The value returned for the first 10 bytes seeds the remaining 33, and a piece of length zero
// hands its seed back unchanged.
TEST(Crc, Crc32ContinuesAcrossPieces) {
  const char* text = "The quick brown fox jumps over the lazy dog";
  const uint32_t first = crc32update(text, 10, 0);
  EXPECT_EQ(crc32update(text + 10, 33, first), crc32block(text, 43));
  EXPECT_EQ(crc32update(text, 0, 1234), 1234u);
}

// 65539 & 0xFFFF is 3, so only "abc" is summed; 65536 wraps to 0 and counts as empty.
TEST(Crc, Crc16CountsOnlyTheLow16BitsOfTheLength) {
  std::vector<uint8_t> bytes(65536 + 3, 0x5A);
  bytes[0] = 'a';
  bytes[1] = 'b';
  bytes[2] = 'c';
  EXPECT_EQ(crc16block(bytes.data(), bytes.size()), 0x259E);
  EXPECT_EQ(crc16block(bytes.data(), 65536), 0);
}

TEST(Crc, TableMatchesThePolynomial) {
  uint32_t table[256];
  crc32maketable(table);
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[1], 0x77073096u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);
}
