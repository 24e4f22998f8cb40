/*
 * Packs one tick's input as its difference from the tick before, and unpacks it again. The decoder
 * overwrites just the announced fields, so its record must already hold the values of the tick
 * before. Both directions walk the fields in the same order, low byte first; a change to one side
 * needs the same change in the other and in the byte count.
 */
#include "game/net/input_fields.h"

#include <bit>

int32_t input_field_bytes(uint8_t flags) {
  // Each flag counts one byte, and the two movement fields one more: flags 0x05, movex and turn,
  // give 2 + 1 = 3.
  return std::popcount(flags) + (flags & input_field::movex ? 1 : 0) + (flags & input_field::movey ? 1 : 0);
}

int32_t encode_input(const inputrec& now, const inputrec& before, uint8_t* out) {
  uint8_t flags = 0;
  int32_t at = 1;
  auto put = [&](uint8_t byte) { out[at++] = byte; };
  if (now.movex != before.movex) {
    flags |= input_field::movex;
    put(static_cast<uint8_t>(now.movex));
    put(static_cast<uint8_t>(now.movex >> 8));
  }
  if (now.movey != before.movey) {
    flags |= input_field::movey;
    put(static_cast<uint8_t>(now.movey));
    put(static_cast<uint8_t>(now.movey >> 8));
  }
  if (now.turn != before.turn) {
    flags |= input_field::turn;
    put(static_cast<uint8_t>(now.turn));
  }
  for (int byte = 0; byte < 4; ++byte) {
    const auto part = static_cast<uint8_t>(now.actions >> (8 * byte));
    if (part == static_cast<uint8_t>(before.actions >> (8 * byte))) continue;
    flags |= static_cast<uint8_t>(input_field::actions0 << byte);
    put(part);
  }
  if (now.pitch != before.pitch) {
    flags |= input_field::pitch;
    put(static_cast<uint8_t>(now.pitch));
  }
  out[0] = flags;
  return at;
}

int32_t decode_input(uint8_t flags, const uint8_t* packet, int32_t at, int32_t length, inputrec& record) {
  auto take = [&]() -> uint8_t {
    const uint8_t byte = at < length ? packet[at] : 0;
    ++at;
    return byte;
  };
  auto take16 = [&]() {
    const uint8_t low = take();
    return static_cast<int16_t>(low | take() << 8);
  };
  if (flags & input_field::movex) record.movex = take16();
  if (flags & input_field::movey) record.movey = take16();
  if (flags & input_field::turn) record.turn = static_cast<int8_t>(take());
  for (int byte = 0; byte < 4; ++byte) {
    if (!(flags & (input_field::actions0 << byte))) continue;
    // Only this byte of the actions is replaced; the other three keep their values from the tick
    // before.
    const uint32_t mask = 0xFFu << (8 * byte);
    record.actions = (record.actions & ~mask) | static_cast<uint32_t>(take()) << (8 * byte);
  }
  if (flags & input_field::pitch) record.pitch = static_cast<int8_t>(take());
  return at;
}
