// One player's input of one tick on the wire: a flags byte, then only the fields that changed since the
// player's tick before, in flag order. Every input packet carries its records this way.
#pragma once

#include <cstdint>

#include "game/players/player_record.h"

namespace input_field {
inline constexpr uint8_t movex = 0x01;  // 2 bytes
inline constexpr uint8_t movey = 0x02;  // 2 bytes
inline constexpr uint8_t turn = 0x04;
inline constexpr uint8_t actions0 = 0x08;  // actions bits 0-7; 0x10, 0x20, 0x40 the next bytes
inline constexpr uint8_t pitch = 0x80;
}  // namespace input_field

// The most bytes one encoded record takes: the flags byte and every field.
inline constexpr int32_t max_encoded_input = 11;

// Bytes of the fields that `flags` announces (not counting the flags byte itself).
int32_t input_field_bytes(uint8_t flags);

// Writes the flags byte and the fields of `now` that differ from `before`; returns the bytes written.
int32_t encode_input(const inputrec& now, const inputrec& before, uint8_t* out);

// Overwrites the fields that `flags` announces with those at `packet[at]`; returns the position after them.
// Bytes at or past `length` read as 0, and the position returned may then pass `length`.
int32_t decode_input(uint8_t flags, const uint8_t* packet, int32_t at, int32_t length, inputrec& record);
