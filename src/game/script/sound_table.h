// The sound table that the actor script fills: each sound's file, pitch range, priority, kind and volume.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int max_sounds = 450;
constexpr bool valid_sound(int32_t sound) { return sound >= 0 && sound < max_sounds; }
inline constexpr int max_sound_instances = 4;

// Flag bits of `sound_kind`.
namespace sound_flag {
inline constexpr uint8_t looped = 0x01;
inline constexpr uint8_t scripted = 0x02;
inline constexpr uint8_t speech = 0x04;
inline constexpr uint8_t adult = 0x08;
inline constexpr uint8_t full_volume = 0x10;
inline constexpr uint8_t unplaced = 0x80;
}  // namespace sound_flag

// The sound table, filled by "definesound".
extern std::array<std::array<char, 14>, max_sounds> sound_files;
extern std::array<int16_t, max_sounds> sound_pitch_start;  // cents
extern std::array<int16_t, max_sounds> sound_pitch_end;    // cents
extern std::array<uint8_t, max_sounds> sound_priority;
extern std::array<uint8_t, max_sounds> sound_kind;
extern std::array<int16_t, max_sounds> sound_volume;  // added to the distance
extern std::array<int32_t, max_sounds> sound_bytes;   // file length, from loading or precaching
