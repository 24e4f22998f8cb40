// The yardstick of the benchmarks: one 1920 x 1080 screen filled with a shaded texture, the cost of one
// textured screen. Benchmarks report their cost as a multiple of it.
#pragma once

#include <cstdint>
#include <vector>

struct ReferenceScreen {
  ReferenceScreen();
  void fill();  // one textured screen
  std::vector<uint8_t> screen, texture, shade;
};

// The processor time this thread has taken so far.
double thread_seconds();
// The processor time of one fill, the best of a few, measured once per run.
double reference_fill_seconds();
