// The voice mixer's cost: one second of 32 voices with reverb at 44100 Hz stereo, mixed block by block as
// the audio thread would, also as a multiple of the reference fill.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "audio/voice_mixer.h"
#include "reference_fill.h"

namespace {

// A 16-bit mono WAV file of a rising and falling tone, long enough to play for the whole second.
std::vector<uint8_t> tone(int32_t seconds, int32_t rate) {
  const int32_t samples = seconds * rate;
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                              'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   1,   0};
  const auto put32 = [&out](uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
  };
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate * 2));
  out.insert(out.end(), {2, 0, 16, 0, 'd', 'a', 't', 'a'});
  put32(static_cast<uint32_t>(samples * 2));
  for (int32_t i = 0; i < samples; ++i) {
    const auto value = static_cast<int16_t>(((i * 37) % 2000 - 1000) * 12);
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
  }
  return out;
}

void mix_second(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (FX_Startup(8, 32, 2, 16, 44100) != FX_Ok) {
    state.SkipWithError("no sound output");
    return;
  }
  FX_SetFPReverbLevel(128);
  const std::vector<uint8_t> sound = tone(4, 22050);
  const int32_t critical = SDLOUT_BeginCritical();
  double mixing = 0;  // processor seconds
  for (auto _ : state) {
    state.PauseTiming();
    FX_StopAll();
    for (int32_t v = 0; v < 32; ++v)
      FX_StartWav(sound.data(), static_cast<uint32_t>(sound.size()), v * 37 - 600, 255, 200 + v, 255 - v, 1, 0);
    state.ResumeTiming();
    const double start = thread_seconds();
    for (int32_t block = 0; block < 44100 / 256 + 1; ++block) benchmark::DoNotOptimize(TS_MixNextBlock());
    mixing += thread_seconds() - start;
  }
  SDLOUT_EndCritical(critical);
  FX_Teardown();
  // The processor time of one mixed second as a multiple of one reference fill's.
  state.counters["x_reference_fill"] = mixing / static_cast<double>(state.iterations()) / reference_fill_seconds();
}
BENCHMARK(mix_second)->Unit(benchmark::kMillisecond);

}  // namespace
