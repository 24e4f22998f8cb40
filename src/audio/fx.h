// The effects front end of the sound library: voices of VOC, WAV and raw sounds, placed by angle and
// distance. Operations return 0 (FX_Ok) or -1 (FX_Error), or a voice handle above 0.
#pragma once

#include <cstdint>

inline constexpr int32_t FX_Ok = 0;
inline constexpr int32_t FX_Error = -1;

int32_t FX_StopAll();
void FX_SetFPReverbLevel(int32_t level);
int32_t FX_StartVoc3D(const uint8_t* data, int32_t pitch, int32_t angle, int32_t distance, int32_t priority,
                      uint32_t callback_value);
int32_t FX_StartWav3D(const uint8_t* data, int32_t pitch, int32_t angle, int32_t distance, int32_t priority,
                      uint32_t callback_value);
