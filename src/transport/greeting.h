// The greeting with which each player makes itself known before play: three zero bytes, a mark and the
// player's 16-bit ID, low byte first. Both transports speak it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint8_t greeting_mark = 0xF5;
inline constexpr int32_t greeting_bytes = 6;

constexpr std::array<uint8_t, greeting_bytes> greeting(uint16_t id) {
  return {0, 0, 0, greeting_mark, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
}

// The ID a greeting carries.
constexpr uint16_t greeting_id(const uint8_t* message) { return static_cast<uint16_t>(message[4] | message[5] << 8); }
