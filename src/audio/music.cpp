// Music: songs through the sequencer and the MIDI device, whose frames are rendered into SDL_mixer's output
// after everything else is mixed; music files through SDL_mixer itself.
#include "audio/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "audio/sdl_output.h"
#include "audio/wmidi.h"
#include "os/midi_device.h"

int32_t MUSIC_LastError;

namespace {

Mix_Music* MUSIC_FileMusic = nullptr;
uint8_t* MUSIC_SongData = nullptr;
seqdriverrec MUSIC_DriverTable;
std::array<uint8_t, 128> MUSIC_ProgramMap;
bool opened_audio_here = false;
bool post_mix_installed = false;
int output_rate = 44100;
uint16_t output_format = AUDIO_S16LSB;
int output_channels = 2;

// Adds `frames` frames of the MIDI device into the device buffer from `first` on, whatever its sample layout.
void mix_midi_piece(Uint8* stream, int first, int frames, int sample_bytes) {
  std::array<int16_t, 2 * 1024> stereo{};
  midi_device_mix(stereo.data(), frames, output_rate);
  for (int f = first; f < first + frames; ++f) {
    const int left = stereo[2 * (f - first)], right = stereo[2 * (f - first) + 1];
    for (int c = 0; c < output_channels; ++c) {
      const int value = output_channels == 1 ? (left + right) / 2 : (c == 0 ? left : right);
      const int index = f * output_channels + c;
      if (sample_bytes == 2) {
        auto* samples = reinterpret_cast<int16_t*>(stream);
        samples[index] = static_cast<int16_t>(std::clamp(samples[index] + value, -32768, 32767));
      } else if (output_format == AUDIO_U8) {
        stream[index] = static_cast<Uint8>(std::clamp(stream[index] + (value >> 8), 0, 255));
      } else {
        auto* samples = reinterpret_cast<int8_t*>(stream);
        samples[index] = static_cast<int8_t>(std::clamp(samples[index] + (value >> 8), -128, 127));
      }
    }
  }
}

// The post-mix routine: the device buffer a piece at a time, so that the audio thread allocates nothing.
void mix_midi(void*, Uint8* stream, int bytes) {
  const int sample_bytes = (output_format == AUDIO_U8 || output_format == AUDIO_S8) ? 1 : 2;
  const int frames = bytes / (sample_bytes * output_channels);
  for (int first = 0; first < frames; first += 1024)
    mix_midi_piece(stream, first, std::min(frames - first, 1024), sample_bytes);
}

// Music needs the device even when the effects are off.
void ensure_output() {
  int rate = 0, channels = 0;
  uint16_t format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
    SDLOUT_CloseDeviceAtExit();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0) return;
    opened_audio_here = true;
    Mix_QuerySpec(&rate, &format, &channels);
  }
  output_rate = rate;
  output_format = format;
  output_channels = channels;
  midi_device_set_rate(rate);
  if (!post_mix_installed) {
    Mix_SetPostMix(mix_midi, nullptr);
    post_mix_installed = true;
  }
}

void free_file_music() {
  if (!MUSIC_FileMusic) return;
  Mix_HaltMusic();
  Mix_FreeMusic(MUSIC_FileMusic);
  MUSIC_FileMusic = nullptr;
}

}  // namespace

int32_t MUSIC_Startup(const int32_t* device, int32_t port, const int32_t* max_reverb) {
  for (int i = 0; i < 128; ++i) MUSIC_ProgramMap[i] = static_cast<uint8_t>(i);
  seq_program_map = MUSIC_ProgramMap.data();
  MUSIC_DeviceRef = device;
  MUSIC_ReverbRef = max_reverb;
  ensure_output();
  return MUSIC_FillDriverTable(device ? *device : -1, &MUSIC_DriverTable, port);
}

int32_t MUSIC_FillDriverTable(int32_t, seqdriverrec* table, int32_t) {
  *table = wmidi_driver;
  SEQ_SetDriver(table);
  return 0;
}

int32_t MUSIC_StartFile(const char* path) {
  free_file_music();
  MUSIC_FileMusic = Mix_LoadMUS(path);
  if (!MUSIC_FileMusic) return -1;
  return Mix_PlayMusic(MUSIC_FileMusic, -1);
}

int32_t MUSIC_StartMidi(uint8_t* song, int32_t length, int32_t loop) {
  if (MUSIC_SongData && MUSIC_SongData != song) {
    SEQ_EndSong();  // the song playing still reads its data
    std::free(MUSIC_SongData);
  }
  MUSIC_SongData = song;
  if (SEQ_StartSong(song, length, loop) != 0) {
    MUSIC_LastError = 5;
    return -2;
  }
  return 0;
}

int32_t MUSIC_Stop() {
  if (MUSIC_FileMusic) {
    free_file_music();
    return 0;
  }
  SEQ_EndSong();
  MUSIC_LastError = 0;
  std::free(MUSIC_SongData);
  MUSIC_SongData = nullptr;
  return 0;
}

int32_t MUSIC_Teardown() {
  MUSIC_Stop();
  if (post_mix_installed) {
    Mix_SetPostMix(nullptr, nullptr);
    post_mix_installed = false;
  }
  if (opened_audio_here) {
    Mix_CloseAudio();
    opened_audio_here = false;
  }
  return 0;
}

void MUSIC_Suspend() {
  if (MUSIC_FileMusic && Mix_PlayingMusic())
    Mix_PauseMusic();
  else
    SEQ_Pause();
}

void MUSIC_Resume() {
  if (MUSIC_FileMusic && Mix_PausedMusic())
    Mix_ResumeMusic();
  else if (!SEQ_IsPlaying())
    SEQ_Resume();
}

void MUSIC_SetLevel(int32_t volume) {
  volume = std::clamp(volume, 0, 255);
  SEQ_SetSongLevel(volume);
  Mix_VolumeMusic(volume / 2);
}

void MUSIC_Pump() { SEQ_Service(); }
void MUSIC_AcceptPatchBank(const uint8_t*) {}
int32_t MUSIC_IsPlaying() { return SEQ_IsPlaying(); }
int32_t MUSIC_QueryLevel() { return SEQ_QueryVolume(); }
void MUSIC_SetLoop(int32_t flag) { SEQ_SetLoop(flag); }
bool MUSIC_FilePlaying() { return MUSIC_FileMusic != nullptr; }

const char* MUSIC_ErrorText(int32_t code) {
  if (code == -1 || code == -2) code = MUSIC_LastError;
  switch (code) {
    case 0:
      return "Music ok.";
    case 1:
      return "Pellam Sound System Version WinMM\nMusic by the Brax Tovar 3D developers\nAll rights of this port "
             "reserved by its authors";
    case 2:
    case 3:
      return "Could not detect MPU-401.";
    case 4:
      return "Invalid Music device.";
    case 5:
      return "Error playing MIDI file.";
    case 6:
      return "TaskMan error.";
    case 7:
      return "DPMI Error in MUSIC.";
    default:
      return "Unknown Music error code.";
  }
}
