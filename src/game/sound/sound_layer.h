// The game's sound layer: the sound table that the script fills, placed sounds and their instances.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int max_sounds = 450;

struct soundslotrec;  // one sound's cache pointer, hold byte and instances; defined by the sound layer

extern std::array<std::array<char, 14>, max_sounds> sound_files;
extern std::array<int16_t, max_sounds> sound_pitch_start;  // cents
extern std::array<int16_t, max_sounds> sound_pitch_end;    // cents
extern std::array<uint8_t, max_sounds> sound_priority;
extern std::array<uint8_t, max_sounds> sound_kind;    // flag bits; 0x01 looped
extern std::array<int16_t, max_sounds> sound_volume;  // added to the distance
extern std::array<int32_t, max_sounds> sound_bytes;   // file length, from precaching

void opensoundfx();
void closesoundfx();
int32_t soundatlistener(int16_t sound);
void releaseallsounds();
void menuentrysound();
void updatesoundpans();
void onsounddone(int32_t callback_value);  // on the audio thread
