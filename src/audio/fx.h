// The effects front end of the sound library: the one entry through which the game reaches the voice mixer.
// It checks the device type, starts and stops the mixer, keeps its own error code, and forwards every voice
// operation. Results: 0 (`FX_Ok`) or a voice handle above 0; -1 (`FX_Error`) or -2 (`FX_Warning`) on failure.
#pragma once

#include <cstdint>

#include "audio/voice_mixer.h"

inline constexpr int32_t FX_Ok = 0;
inline constexpr int32_t FX_Error = -1;
inline constexpr int32_t FX_Warning = -2;

struct fxdevicerec {
  int32_t max_voices;
  int32_t max_sample_bits;
  int32_t max_channels;
};

// The card settings of the configuration (port, interrupt and the like), accepted and not used here.
struct blastersetuprec {
  int32_t address, type, interrupt, dma8, dma16, midi_port, emulation;
};

extern int32_t FX_LastError;
extern int32_t FX_Ready;
extern int32_t FX_MixRateSetting;
extern int32_t FX_DeviceType;

int32_t FX_Startup(int32_t device, int32_t voices, int32_t channels, int32_t bits, int32_t mix_rate);
int32_t FX_Teardown();
int32_t FX_SetDoneCallback(TS_DoneCallback callback);
int32_t FX_QueryCard(int32_t device, fxdevicerec* device_info);
int32_t FX_CardSettings(const blastersetuprec* settings);
const char* FX_ErrorText(int32_t code);

int32_t FX_StartVoc3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value);
int32_t FX_StartWav3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value);
int32_t FX_StartVoc(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value);
int32_t FX_StartWav(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value);
int32_t FX_StartLoopedVoc(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value);
int32_t FX_StartLoopedWav(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value);
int32_t FX_StartRaw(const uint8_t* data, uint32_t length, uint32_t rate, int32_t pitch, int32_t volume, int32_t left,
                    int32_t right, int32_t priority, uint32_t callback_value);
int32_t FX_StartLoopedRaw(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, uint32_t rate,
                          int32_t pitch, int32_t volume, int32_t left, int32_t right, int32_t priority,
                          uint32_t callback_value);
int32_t FX_StartFedVoice(TS_FeedRoutine feed, uint32_t rate, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                         int32_t priority, uint32_t callback_value);

int32_t FX_Position3D(int32_t handle, int32_t angle, int32_t distance);
int32_t FX_StopHandle(int32_t handle);
int32_t FX_StopAll();
int32_t FX_StopLooping(int32_t handle);
int32_t FX_SetSampleRate(int32_t handle, uint32_t rate);
int32_t FX_SetVoiceLevels(int32_t handle, int32_t volume, int32_t left, int32_t right);
int32_t FX_SetPitchOffset(int32_t handle, int32_t pitch);
void FX_SetMasterVolume(int32_t volume);
void FX_SetSwapStereo(int32_t flag);
int32_t FX_QuerySwapStereo();
int32_t FX_QueryVolume();
int32_t FX_SetReverbLevel(int32_t level);
void FX_SetFPReverbLevel(int32_t strength);
int32_t FX_SetReverbLength(int32_t delay);
int32_t FX_QueryReverbDelay();
int32_t FX_ReverbDelayLimit();
int32_t FX_HandleActive(int32_t handle);
int32_t FX_ActiveCount();
int32_t FX_CanTakeVoice(int32_t priority);

// The mixer's counters of sounds playing and of its buffer allocations, shown by the console's sound overlay.
struct fxcountsrec {
  int32_t active_sounds, allocate_calls, deallocate_calls;
};
fxcountsrec FX_Counts();
void FX_ResetCounts();

// Recording is not available on this platform.
int32_t FX_StartCapture();
void FX_EndCapture();
