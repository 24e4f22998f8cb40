// The engine's upward calls.
#include "engine/engine_hooks.h"

namespace {
InputSampler input_sampler = nullptr;
}

void set_input_sampler(InputSampler sampler) { input_sampler = sampler; }

void sample_input() {
  if (input_sampler) input_sampler();
}
