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
bool post_mix_installed = false;
int synthesizer_rate = 0;  // the rate the MIDI device renders at, as last told from the main thread

// The device as it is open now. The effects output may open it again in another layout or rate at any time,
// so the mixing reads it at each call rather than keeping what it was when music started.
struct device_layout {
  int rate = 0;
  uint16_t format = 0;
  int channels = 0;
};

device_layout current_layout() {
  device_layout layout;
  if (Mix_QuerySpec(&layout.rate, &layout.format, &layout.channels) == 0) return {};
  return layout;
}

// Adds `frames` frames of the MIDI device into the device buffer from frame `first` on.
void mix_midi_piece(Uint8* stream, int first, int frames, const device_layout& layout) {
  std::array<int16_t, 2 * 1024> stereo{};
  midi_device_mix(stereo.data(), frames, layout.rate);
  for (int f = first; f < first + frames; ++f) {
    const int left = stereo[2 * (f - first)], right = stereo[2 * (f - first) + 1];
    for (int c = 0; c < layout.channels; ++c) {
      const int value = layout.channels == 1 ? (left + right) / 2 : (c == 0 ? left : right);
      const int index = f * layout.channels + c;
      if (layout.format == AUDIO_S16SYS) {
        auto* samples = reinterpret_cast<int16_t*>(stream);
        samples[index] = static_cast<int16_t>(std::clamp(samples[index] + value, -32768, 32767));
      } else if (layout.format == AUDIO_U8) {
        stream[index] = static_cast<Uint8>(std::clamp(stream[index] + (value >> 8), 0, 255));
      } else {
        auto* samples = reinterpret_cast<int8_t*>(stream);
        samples[index] = static_cast<int8_t>(std::clamp(samples[index] + (value >> 8), -128, 127));
      }
    }
  }
}

// Keeps the synthesizer at the device's rate. Making it anew allocates, so this runs on the main thread.
void follow_device_rate() {
  const int rate = current_layout().rate;
  if (rate <= 0 || rate == synthesizer_rate) return;
  midi_device_set_rate(rate);
  synthesizer_rate = rate;
}

// Music needs the device even when the effects are off.
void ensure_output() {
  if (SDLOUT_OpenForMusic() != 0) return;
  follow_device_rate();
  if (!post_mix_installed) {
    Mix_SetPostMix(MUSIC_MixMidi, nullptr);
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

// A piece at a time, so that the audio thread allocates nothing; a layout that music cannot write stays silent.
void MUSIC_MixMidi(void*, uint8_t* stream, int bytes) {
  const device_layout layout = current_layout();
  const bool writable = layout.format == AUDIO_S16SYS || layout.format == AUDIO_U8 || layout.format == AUDIO_S8;
  if (!writable || layout.channels < 1 || layout.rate <= 0) return;
  const int sample_bytes = layout.format == AUDIO_S16SYS ? 2 : 1;
  const int frames = bytes / (sample_bytes * layout.channels);
  for (int first = 0; first < frames; first += 1024)
    mix_midi_piece(stream, first, std::min(frames - first, 1024), layout);
}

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
  SDLOUT_CloseForMusic();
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

void MUSIC_Pump() {
  follow_device_rate();
  SEQ_Service();
}
void MUSIC_AcceptPatchBank(const uint8_t*) {}
int32_t MUSIC_IsPlaying() { return SEQ_IsPlaying(); }
int32_t MUSIC_QueryLevel() { return SEQ_QueryVolume(); }
void MUSIC_SetLoop(int32_t flag) { SEQ_SetLoop(flag); }
int32_t MUSIC_SetMidiLevel(int32_t volume) { return SEQ_SetSongLevel(volume); }
void MUSIC_SetChannelLevel(int32_t channel, int32_t trim) { SEQ_SetChannelTrim(channel, trim); }
void MUSIC_DefaultChannelLevels() { SEQ_DefaultChannelLevels(); }
void MUSIC_SetChannelHook(int32_t channel, SEQ_ChannelHook hook) { SEQ_SetChannelHook(channel, hook); }
void MUSIC_SelectContext(int32_t context) { SEQ_SelectContext(context); }
int32_t MUSIC_QueryContext() { return SEQ_QueryContext(); }
songposrec* MUSIC_QueryPosition(songposrec* position) { return SEQ_QueryPosition(position); }
songposrec* MUSIC_QueryLength(songposrec* length) { return SEQ_QueryLength(length); }
void MUSIC_SeekMeasure(int32_t measure, int32_t beat, int32_t tick) { SEQ_SeekMeasure(measure, beat, tick); }
void MUSIC_SeekTick(int32_t tick) { SEQ_SeekTick(tick); }
void MUSIC_SeekTime(int32_t milliseconds) { SEQ_SeekTime(milliseconds); }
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
