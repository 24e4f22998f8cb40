// Real sounds for tests that listen to the game.
#include "support/sound_bench.h"

#include <cstdio>

#include "engine/files/cache.h"
#include "game/config/config.h"
#include "game/sound/sound_layer.h"

std::vector<uint8_t> wave_file(size_t count, int16_t value) {
  std::vector<uint8_t> out = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                              't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x11, 0x2B, 0,   0,
                              0x22, 0x56, 0,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
  const auto bytes = static_cast<uint32_t>(count * 2);
  // The length of the samples in bytes, lowest byte first: 20000 samples make 40000 bytes, written
  // as 40 9C 00 00 in hexadecimal.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bytes >> shift));
  for (size_t i = 0; i < count; ++i) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
  }
  return out;
}

SoundBench::SoundBench(std::initializer_list<int16_t> sounds) : sounds_(sounds) {
  arena_.assign(1 << 20, 0);
  setupcache(arena_.data(), static_cast<int32_t>(arena_.size()));
  folder_.write("steady.wav", wave_file(20000, 16384));
  for (const int16_t sound : sounds_) {
    // All the listed sounds share one file and the same settings, so what a test hears does not
    // depend on which of them is played.
    std::snprintf(sound_files[sound].data(), sound_files[sound].size(), "steady.wav");
    sound_kind[sound] = 0;
    sound_priority[sound] = 10;
    sound_pitch_start[sound] = sound_pitch_end[sound] = 0;
    sound_volume[sound] = 0;
  }
  FXDevice = 8;
  NumVoices = 8;
  MixRate = 11025;
  SoundToggle = 1;
  opensoundfx();
}

SoundBench::~SoundBench() {
  closesoundfx();
  // The slots and instances are emptied after the sound layer has closed. Of the tables filled for
  // the listed sounds only the file names are cleared; kind, priority, pitch and volume keep the
  // bench's values.
  soundslot = {};
  soundinst = {};
  for (const int16_t sound : sounds_) sound_files[sound] = {};
}
