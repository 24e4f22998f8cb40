// What a frame of the 3D view costs, against `reference_fill`: a plain loop that fills one 1920 x 1080
// screen with a shaded texture, the cost of one textured screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/group_files.h"
#include "engine/files/map_file.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

namespace {

// One textured screen, row by row, with its state in locals and unrolled eight times: rolled, its time
// swings by half with the alignment of the code.
void reference_fill(benchmark::State& state) {
  constexpr int width = 1920, height = 1080;
  std::vector<uint8_t> screen(static_cast<size_t>(width) * height);
  std::vector<uint8_t> texture(64 * 64);
  std::vector<uint8_t> shade(256);
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<uint8_t>(i * 7);
  for (size_t i = 0; i < shade.size(); ++i) shade[i] = static_cast<uint8_t>(255 - i);
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      uint8_t* dst = screen.data() + static_cast<size_t>(y) * width;
      uint32_t u = static_cast<uint32_t>(y) * 0x01234567u, v = static_cast<uint32_t>(y) * 0x00765432u;
      const uint32_t du = 0x00123456u + static_cast<uint32_t>(y), dv = 0x00654321u;
      const uint8_t* const tex = texture.data();
      const uint8_t* const row = shade.data();
      for (int x = 0; x < width; x += 8) {
#define BRAX_TEXEL(k)                              \
  dst[x + k] = row[tex[(u >> 26) << 6 | v >> 26]]; \
  u += du;                                         \
  v += dv;
        BRAX_TEXEL(0) BRAX_TEXEL(1) BRAX_TEXEL(2) BRAX_TEXEL(3) BRAX_TEXEL(4) BRAX_TEXEL(5) BRAX_TEXEL(6) BRAX_TEXEL(7)
#undef BRAX_TEXEL
      }
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(reference_fill)->Unit(benchmark::kMillisecond);

struct Eye {
  int32_t x, y, z;
  int16_t angle, sector;
};

// A fixed walk through the first starter level: turning and stepping forward where the floor goes on.
std::vector<Eye> walk;
std::vector<uint8_t> screen;

bool load_level() {
  static bool loaded = false, ok = false;
  if (loaded) return ok;
  loaded = true;
  const std::string archive = std::string(BRAX_STARTER_FOLDER) + "/brax3d.grp";
  if (grpmount(archive.c_str()) < 0) return false;
  enginestartup();
  if (loadartfiles("tiles000.art", "") != 0) return false;
  Eye eye{};
  if (loadmapfile("E1L1.MAP", &eye.x, &eye.y, &eye.z, &eye.angle, &eye.sector) != 0) return false;
  setblendtable(blendtable);
  for (int step = 0; step < 64; ++step) {
    walk.push_back(eye);
    eye.angle = static_cast<int16_t>((eye.angle + (step % 16 < 8 ? 48 : -40)) & angle_mask);
    const int32_t x = eye.x + (cosine(eye.angle) >> 5), y = eye.y + (sine(eye.angle) >> 5);
    int16_t sector = eye.sector;
    findsector(x, y, &sector);
    if (sector >= 0) {
      eye.x = x;
      eye.y = y;
      eye.sector = sector;
    }
  }
  ok = true;
  return ok;
}

void set_screen(int32_t width, int32_t height) {
  screen.assign(static_cast<size_t>(width) * height, 0);
  screenwidth = width;
  screenheight = height;
  bytesperrow = width;
  framebuffer = screen.data();
  for (int32_t i = 0; i <= height; ++i) rowoffsets[i] = i * width;
  resetviewtables();
  setcolumnstride(width);
  setviewport(0, 0, width - 1, height - 1);
}

void frame(benchmark::State& state) {
  if (!load_level()) {
    state.SkipWithError("the starter data set did not load");
    return;
  }
  set_screen(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  size_t next = 0;
  for (auto _ : state) {
    const Eye& eye = walk[next];
    next = (next + 1) % walk.size();
    renderview(eye.x, eye.y, eye.z, eye.angle, 100, eye.sector);
    rendermasked();
    benchmark::DoNotOptimize(screen.data());
  }
  state.counters["per_pixel_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0) * state.range(1)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void frame_1920x1080(benchmark::State& state) { frame(state); }
void frame_2048x1536(benchmark::State& state) { frame(state); }
void frame_2560x1600(benchmark::State& state) { frame(state); }
BENCHMARK(frame_1920x1080)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(frame_2048x1536)->Args({2048, 1536})->Unit(benchmark::kMillisecond);
BENCHMARK(frame_2560x1600)->Args({2560, 1600})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
