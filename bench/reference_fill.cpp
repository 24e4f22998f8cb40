// The reference fill: row by row, with its state in locals and unrolled eight times: rolled, its time
// swings by half with the alignment of the code.
#include "reference_fill.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>

namespace {

// The width must stay a multiple of 8, as each pass of the inner loop writes eight pixels: 1920 /
// 8 = 240 passes.
constexpr int width = 1920, height = 1080;

}  // namespace

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The 256 shades cover every value a texel byte can hold, so the lookup needs no range check.
ReferenceScreen::ReferenceScreen() : screen(static_cast<size_t>(width) * height), texture(64 * 64), shade(256) {
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<uint8_t>(i * 7);
  for (size_t i = 0; i < shade.size(); ++i) shade[i] = static_cast<uint8_t>(255 - i);
}

void ReferenceScreen::fill() {
  for (int y = 0; y < height; ++y) {
    uint8_t* dst = screen.data() + static_cast<size_t>(y) * width;
    uint32_t u = static_cast<uint32_t>(y) * 0x01234567u, v = static_cast<uint32_t>(y) * 0x00765432u;
    const uint32_t du = 0x00123456u + static_cast<uint32_t>(y), dv = 0x00654321u;
    const uint8_t* const tex = texture.data();
    const uint8_t* const row = shade.data();
    for (int x = 0; x < width; x += 8) {
// The top six bits of u pick one of 64 rows and those of v one of 64 columns, so the index ends at
// 63 * 64 + 63 = 4095, the last texel; the unsigned sums wrap, which repeats the texture.
#define BRAX_TEXEL(k)                                \
  dst[x + (k)] = row[tex[(u >> 26) << 6 | v >> 26]]; \
  u += du;                                           \
  v += dv;
      BRAX_TEXEL(0) BRAX_TEXEL(1) BRAX_TEXEL(2) BRAX_TEXEL(3) BRAX_TEXEL(4) BRAX_TEXEL(5) BRAX_TEXEL(6) BRAX_TEXEL(7)
#undef BRAX_TEXEL
    }
  }
  // Counts the pixels as used, so that the compiler cannot drop the stores.
  benchmark::DoNotOptimize(screen.data());
  benchmark::ClobberMemory();
}

double reference_fill_seconds() {
  static const double seconds = [] {
    ReferenceScreen reference;
    // One untimed fill first, which keeps the cost of cold caches out of the timed runs.
    reference.fill();
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
      const double start = thread_seconds();
      reference.fill();
      best = std::min(best, thread_seconds() - start);
    }
    return best;
  }();
  return seconds;
}
