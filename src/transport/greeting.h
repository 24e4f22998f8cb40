// The greeting with which each player makes itself known before play: three zero bytes, a mark and the
// player's 16-bit ID, low byte first. Both transports speak it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr uint8_t greeting_mark = 0xF5;
inline constexpr int32_t greeting_bytes = 6;

constexpr std::array<uint8_t, greeting_bytes> greeting(uint16_t id) {
  return {0, 0, 0, greeting_mark, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
}

// The ID a greeting carries.
constexpr uint16_t greeting_id(const uint8_t* message) { return static_cast<uint16_t>(message[4] | message[5] << 8); }

// A player's ID for one start: a random value within `mask`, never 0 and never one of `taken` (the IDs other
// players have announced so far). It comes from the system's random source: a clock read at this point of the
// start says little, since every process gets there after much the same time, and players on separate machines
// or in containers may well have the same process number.
uint16_t draw_player_id(uint16_t mask, std::span<const uint16_t> taken = {});
