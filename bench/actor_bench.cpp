// What one game tick of the movers costs with sixteen players and a crowd of awake enemies in the first
// starter level, against `reference_fill`.
#include <benchmark/benchmark.h>

#include "starter_data.h"
#include "support/crowd.h"

namespace {

void tick_crowd(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  int32_t tick = 0;
  for (auto _ : state) {
    if (tick++ % ticks_per_fight == 0) {
      state.PauseTiming();
      const bool fits = mount_starter_data() && set_up_crowd(count);
      state.ResumeTiming();
      if (!fits) {
        state.SkipWithError("the crowd did not fit into the starter level");
        return;
      }
    }
    tick_the_crowd();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(tick_crowd)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
