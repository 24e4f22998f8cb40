// The sound table that the actor script fills.
#include "game/script/sound_table.h"

std::array<std::array<char, 14>, max_sounds> sound_files;
std::array<int16_t, max_sounds> sound_pitch_start;
std::array<int16_t, max_sounds> sound_pitch_end;
std::array<uint8_t, max_sounds> sound_priority;
std::array<uint8_t, max_sounds> sound_kind;
std::array<int16_t, max_sounds> sound_volume;
std::array<int32_t, max_sounds> sound_bytes;
