// The output driver: the mixer's blocks reach the sound device as the audio of SDL_mixer's channel 0, where a
// silent chunk loops for ever and a post-mix effect overwrites it with freshly mixed blocks.
#pragma once

#include <cstdint>

using SDLOUT_Service = const uint8_t* (*)();
// Told the rate and the format flags that the device opened with, before the service is first called.
using SDLOUT_Opened = void (*)(int32_t rate, int32_t format);

int32_t SDLOUT_Startup();
// The device may open with another rate, channel count or sample format than asked; the stream then runs in
// the device's layout when the mixer can write it, and is refused (error 4) when not.
int32_t SDLOUT_StartStream(uint8_t* area, int32_t size, int32_t blocks, int32_t rate, int32_t format,
                           SDLOUT_Service service, SDLOUT_Opened opened);
// The format flags of the mixer's output for a device of this SDL sample format and channel count: mono or
// stereo, 8-bit unsigned or 16-bit signed little-endian; -1 for any other.
int32_t SDLOUT_FormatForDevice(uint16_t device_format, int32_t device_channels);
int32_t SDLOUT_GetRate();
void SDLOUT_StopStream();
void SDLOUT_Teardown();
void SDLOUT_FillStream(int channel, void* stream, int length, void* user);
// The guard of the mixer's voice lists against the audio thread; may be nested on one thread.
int32_t SDLOUT_BeginCritical();
void SDLOUT_EndCritical(int32_t token);
const char* SDLOUT_ErrorText(int32_t code);
// Makes sure that the sound device is closed before the program's static data goes, however the program ends.
// Whoever opens the device calls it first.
void SDLOUT_CloseDeviceAtExit();
// Music's own open of the device, for when the effects output has none: 0, or -1 when the device cannot open.
// An effects stream opened later in another layout replaces it, and the device is then the stream's alone.
int32_t SDLOUT_OpenForMusic();
void SDLOUT_CloseForMusic();
void SDLOUT_SetError(int32_t code);

// Holds the audio thread off for a scope.
class AudioCritical {
 public:
  AudioCritical() : token_(SDLOUT_BeginCritical()) {}
  ~AudioCritical() { SDLOUT_EndCritical(token_); }
  AudioCritical(const AudioCritical&) = delete;
  AudioCritical& operator=(const AudioCritical&) = delete;

 private:
  int32_t token_;
};
