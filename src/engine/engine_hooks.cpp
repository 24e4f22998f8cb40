// The engine's upward calls.
#include "engine/engine_hooks.h"

int32_t timerclock = 0;

namespace {
InputSampler input_sampler = nullptr;
DisplayCalls installed_display{};
}  // namespace

void set_input_sampler(InputSampler sampler) { input_sampler = sampler; }

void sample_input() {
  if (input_sampler) input_sampler();
}

void set_display_calls(const DisplayCalls& calls) { installed_display = calls; }

const DisplayCalls& display_calls() { return installed_display; }
