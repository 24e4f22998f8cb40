// Real sounds for tests that listen to the game: a fresh folder holds one steady wave file, the sounds
// named here are defined on it, and the mixer runs on its silent device, so that a test can ask how many
// instances of a sound play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/test_folder.h"

// A mono 16-bit wave file of `count` samples, all `value`, at 11025 samples a second.
std::vector<uint8_t> wave_file(size_t count, int16_t value);

class SoundBench {
 public:
  explicit SoundBench(std::initializer_list<int16_t> sounds);
  ~SoundBench();

  SoundBench(const SoundBench&) = delete;
  SoundBench& operator=(const SoundBench&) = delete;

 private:
  TestFolder folder_;
  std::vector<uint8_t> arena_;
  std::vector<int16_t> sounds_;
};
