// The remote-taunt file.
#pragma once

#include <array>
#include <cstdint>

extern int32_t numlumps;
extern std::array<uint8_t, 11> rtslumplock;

void RTS_Startup(const char* filename);
int32_t RTS_SoundCount();
uint8_t* RTS_GetSound(int32_t taunt);
