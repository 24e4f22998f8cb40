// Table-driven CRC-32 and bitwise CRC-16.
#include "base/crc.h"

#include <array>

namespace {

// Computes CRC-32 byte by byte from a table built at compile time and CRC-16 bit by bit, both
// taking the lowest bit first.
constexpr std::array<uint32_t, 256> make_crc32_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i;
    for (int step = 0; step < 8; ++step) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> crc32_table = make_crc32_table();

}  // namespace

void crc32maketable(uint32_t table[256]) {
  for (int i = 0; i < 256; ++i) table[i] = crc32_table[i];
}

uint32_t crc32update(const void* data, size_t length, uint32_t previous) {
  if (length == 0) return previous;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Undoes the final inversion of the previous call, so a buffer can be fed in pieces: passing the
  // result for the first part with the second gives the CRC of both joined. A first call passes 0.
  uint32_t crc = ~previous;
  for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ crc32_table[(crc ^ bytes[i]) & 0xFF];
  return ~crc;
}

uint32_t crc32block(const void* data, size_t length) { return crc32update(data, length, 0); }

uint16_t crc16block(const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Only the low 16 bits of the length count: 65537 covers one byte, and 65536 returns 0.
  const size_t counted = length & 0xFFFF;
  if (counted == 0) return 0;
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < counted; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      const unsigned data_bit = (bytes[i] >> bit) & 1u;
      crc = ((crc & 1u) != data_bit) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
    }
  }
  crc = static_cast<uint16_t>(~crc);
  // Swaps the two bytes, so 0x1234 is returned as 0x3412.
  return static_cast<uint16_t>((crc << 8) | (crc >> 8));
}
