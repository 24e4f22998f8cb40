// The remote-taunt file: a lump archive whose lumps 1..10 are short sounds that players send each other.
// Lumps are loaded into the cache on demand; a voice that plays one holds its lock byte.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int max_taunt_lumps = 11;  // lump 0 and the ten taunts

extern int32_t numlumps;
extern std::array<uint8_t, max_taunt_lumps> rtslumplock;
extern int32_t rtsready;

void RTS_Startup(const char* filename);
void RTS_LoadFile(const char* filename);
int32_t RTS_SoundCount();
// The data of taunt n (lump n + 1), loaded and locked; null for an empty lump, one past the lock table, or one
// whose lock counts no further users.
uint8_t* RTS_GetSound(int32_t taunt);
int32_t RTS_SoundLength(int32_t taunt);
const char* RTS_GetSoundName(int32_t taunt);
// Starts taunt `number` (from 1), heard everywhere at full level; its voice reports the negated number when it
// ends. Returns false when the file holds no sound there.
bool play_taunt(int32_t number);
void RTS_ReadLump(int32_t lump, void* buffer);
