// SDL_mixer as the output of the voice mixer.
#include "audio/sdl_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/voice_mixer.h"

namespace {

int32_t error_code = 0;
bool open = false;
SDLOUT_Service service = nullptr;
int32_t block_size = 0;
int32_t rate = 0;
const uint8_t* current_block = nullptr;
int32_t carry = 0;      // bytes of the current block still owed
uint8_t silence[4096];  // the looping chunk under the effect; never freed, the device may read it to the end
Mix_Chunk* silent_chunk = nullptr;
bool music_open = false;  // music holds an open of its own

// The audio thread reads the mixers' buffers until the device closes. A program that ends without closing it
// would destroy them under that thread, so the device is closed first: handlers registered now run before the
// destructors of the buffers, which exist already.
void close_device_at_exit() {
  int rate = 0, channels = 0;
  uint16_t format = 0;
  while (Mix_QuerySpec(&rate, &format, &channels) != 0) Mix_CloseAudio();
}

// SDL_mixer joins an open in the sample format and channel count that the device has to the opens there, but
// for any other it closes the device before opening it anew, and the earlier opens are gone.
void forget_replaced_opens(uint16_t format, int channels) {
  int got_rate = 0, got_channels = 0;
  uint16_t got_format = 0;
  if (Mix_QuerySpec(&got_rate, &got_format, &got_channels) != 0 && (got_format != format || got_channels != channels))
    music_open = false;
}

uint16_t sdl_format(int32_t format) { return (format & TS_SixteenBit) ? AUDIO_S16LSB : AUDIO_U8; }

int32_t frame_bytes(int32_t format) { return ((format & TS_SixteenBit) ? 2 : 1) * ((format & TS_Stereo) ? 2 : 1); }

// The layout the device opened in, when the mixer can write it; -1 when not (error 4 set, the device closed).
int32_t device_format() {
  int got_rate = 0, got_channels = 0;
  uint16_t got_format = 0;
  const int32_t format =
      Mix_QuerySpec(&got_rate, &got_format, &got_channels) == 0 ? -1 : SDLOUT_FormatForDevice(got_format, got_channels);
  if (format < 0) {
    Mix_CloseAudio();
    error_code = 4;
    return -1;
  }
  rate = got_rate;
  return format;
}

}  // namespace

void SDLOUT_SetError(int32_t code) { error_code = code; }

void SDLOUT_CloseDeviceAtExit() {
  static bool registered = false;
  if (!registered) std::atexit(close_device_at_exit);
  registered = true;
}

int32_t SDLOUT_Startup() {
  error_code = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) < 0) {
    error_code = 1;
    return -1;
  }
  return 0;
}

int32_t SDLOUT_FormatForDevice(uint16_t device_format, int32_t device_channels) {
  if (device_channels != 1 && device_channels != 2) return -1;
  const int32_t channels = device_channels == 2 ? TS_Stereo : 0;
  if (device_format == AUDIO_S16LSB) return channels | TS_SixteenBit;
  return device_format == AUDIO_U8 ? channels : -1;
}

int32_t SDLOUT_StartStream(uint8_t* area, int32_t size, int32_t blocks, int32_t wanted_rate, int32_t format,
                           SDLOUT_Service routine, SDLOUT_Opened opened) {
  if (open) {
    error_code = 2;
    return -1;
  }
  (void)area;
  service = routine;
  rate = wanted_rate;
  carry = 0;
  current_block = nullptr;
  const int32_t frames_per_block = size / blocks / frame_bytes(format);
  int32_t device_frames = rate * 5 / 100;
  device_frames = (device_frames + frames_per_block - 1) / frames_per_block * frames_per_block;
  SDLOUT_CloseDeviceAtExit();
  const int channels = (format & TS_Stereo) ? 2 : 1;
  forget_replaced_opens(sdl_format(format), channels);
  if (Mix_OpenAudio(rate, sdl_format(format), channels, device_frames) < 0) {
    error_code = 3;
    return -1;
  }
  const int32_t device = device_format();
  if (device < 0) return -1;
  block_size = frames_per_block * frame_bytes(device);
  opened(rate, device);
  Mix_RegisterEffect(0, SDLOUT_FillStream, nullptr, nullptr);
  silent_chunk = Mix_QuickLoad_RAW(silence, sizeof silence);
  Mix_PlayChannelTimed(0, silent_chunk, -1, -1);
  open = true;
  return 0;
}

int32_t SDLOUT_OpenForMusic() {
  int got_rate = 0, got_channels = 0;
  uint16_t got_format = 0;
  if (Mix_QuerySpec(&got_rate, &got_format, &got_channels) != 0) return 0;  // the effects' device serves
  SDLOUT_CloseDeviceAtExit();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0) return -1;
  music_open = true;
  return 0;
}

void SDLOUT_CloseForMusic() {
  if (music_open) Mix_CloseAudio();
  music_open = false;
}

int32_t SDLOUT_GetRate() { return rate; }

void SDLOUT_StopStream() {
  if (open) Mix_HaltChannel(0);
  if (silent_chunk) {
    Mix_FreeChunk(silent_chunk);
    silent_chunk = nullptr;
  }
  if (open) Mix_CloseAudio();
  open = false;
}

void SDLOUT_Teardown() { SDLOUT_StopStream(); }

void SDLOUT_FillStream(int, void* stream, int length, void*) {
  auto* out = static_cast<uint8_t*>(stream);
  if (carry > 0 && current_block) {
    const int32_t part = std::min<int32_t>(length, carry);
    std::memcpy(out, current_block + (block_size - carry), static_cast<size_t>(part));
    carry -= part;
    length -= part;
    out += part;
  }
  while (length > 0) {
    current_block = service();
    const int32_t part = std::min<int32_t>(length, block_size);
    std::memcpy(out, current_block, static_cast<size_t>(part));
    carry = block_size - part;
    length -= part;
    out += part;
  }
}

int32_t SDLOUT_BeginCritical() {
  SDL_LockAudio();
  return 0;
}

void SDLOUT_EndCritical(int32_t) { SDL_UnlockAudio(); }

const char* SDLOUT_ErrorText(int32_t code) {
  if (code == -1 || code == -2) code = error_code;
  switch (code) {
    case 0:
      return "SDL Driver ok.";
    case 1:
      return "SDL Audio initialization failed.";
    case 2:
      return "SDL Mixer already initialized.";
    case 3:
      return "SDL Mixer initialization failed.";
    case 4:
      return "SDL Mixer opened the sound device in a layout that the mixer cannot feed.";
    default:
      return "Unknown SDL Driver error.";
  }
}
