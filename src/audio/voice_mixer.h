// The voice mixer: up to `NumVoices` sounds at once, each a voice that walks its sample data at a pitch
// dependent step and is mixed with a left and a right level into blocks of 256 frames. The output driver
// pulls one block at a time on SDL's audio thread. Operations return 0 or a handle above 0, or -1 (some -2)
// with `TS_LastError` set.
#pragma once

#include <atomic>
#include <cstdint>

// Output format flags of the stream.
inline constexpr int32_t TS_Stereo = 1;
inline constexpr int32_t TS_SixteenBit = 2;

using TS_DoneCallback = void (*)(uint32_t callback_value);
// A demand-fed voice asks its feed routine for more 8-bit data: it fills the data pointer and the length.
using TS_FeedRoutine = void (*)(const uint8_t** data, uint32_t* length);

extern int32_t TS_LastError;
// The error of a mixer whose output driver failed; the driver's own error says why.
inline constexpr int32_t TS_OutputFailed = 6;
// Shown by the console's sound overlay; the audio thread changes them too.
extern std::atomic<int32_t> TS_ActiveSounds, TS_AllocateCalls, TS_DeallocateCalls;
extern int32_t enablecubic;  // console variable: cubic sample fetch

int32_t TS_Startup(int32_t device, int32_t mix_rate, int32_t voices, int32_t channels, int32_t bits);
int32_t TS_Teardown();
void TS_SetDoneCallback(TS_DoneCallback callback);
int32_t TS_SetOutputFormat(int32_t channels, int32_t bits);
int32_t TS_OpenOutput();
void TS_CloseOutput();
const char* TS_ErrorText(int32_t code);
int32_t TS_RejectCard();

// Sound files are played in place; `length` is the number of bytes the caller holds, and nothing past it
// is read.
int32_t TS_StartVoc(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value);
int32_t TS_StartVoc3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value);
int32_t TS_StartLoopedVoc(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value);
int32_t TS_StartWav(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value);
int32_t TS_StartWav3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value);
int32_t TS_StartLoopedWav(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value);
// Raw data is 8-bit unsigned, `length` samples; the loop is given as sample offsets (-1 for none).
int32_t TS_StartRaw(const uint8_t* data, uint32_t length, uint32_t rate, int32_t pitch, int32_t volume, int32_t left,
                    int32_t right, int32_t priority, uint32_t callback_value);
int32_t TS_StartLoopedRaw(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, uint32_t rate,
                          int32_t pitch, int32_t volume, int32_t left, int32_t right, int32_t priority,
                          uint32_t callback_value);
int32_t TS_StartFedVoice(TS_FeedRoutine feed, uint32_t rate, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                         int32_t priority, uint32_t callback_value);

int32_t TS_StopHandle(int32_t handle);
int32_t TS_StopAll();
int32_t TS_StopLooping(int32_t handle);
int32_t TS_SetVoiceLevels(int32_t handle, int32_t volume, int32_t left, int32_t right);
int32_t TS_Position3D(int32_t handle, int32_t angle, int32_t distance);
int32_t TS_SetSampleRate(int32_t handle, uint32_t rate);
int32_t TS_SetPitchOffset(int32_t handle, int32_t pitch);
int32_t TS_HandleActive(int32_t handle);
int32_t TS_ActiveCount();
int32_t TS_CanTakeVoice(int32_t priority);
void TS_SetMasterVolume(int32_t volume);
int32_t TS_QueryVolume();
void TS_SetSwapStereo(int32_t flag);
int32_t TS_QuerySwapStereo();

// Reverb: the integer level (0..16) switches the floating-point reverb off; the floating-point strength
// (0..255) sets both; the delay counts samples at 22050 Hz.
int32_t TS_SetReverbLevel(int32_t level);
void TS_SetFPReverbLevel(int32_t strength);
int32_t TS_SetReverbLength(int32_t delay);
int32_t TS_QueryReverbDelay();
int32_t TS_ReverbDelayLimit();

// 16.16 rate multiplier of a pitch offset in cents (steps of 4 cents).
uint32_t PITCHTAB_Scale(int32_t cents);

// The service routine: mixes the next block and returns it (the output driver copies it to the device).
const uint8_t* TS_MixNextBlock();
int32_t TS_BlockBytes();  // bytes of one block in the current output format
