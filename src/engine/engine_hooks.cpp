// The engine's upward calls.
#include "engine/engine_hooks.h"

int32_t timerclock = 0;

namespace {
InputSampler input_sampler = nullptr;
DisplayCalls installed_display{};
SpriteFreedReport sprite_freed_report = nullptr;
}  // namespace

void set_input_sampler(InputSampler sampler) { input_sampler = sampler; }

void sample_input() {
  if (input_sampler) input_sampler();
}

void set_sprite_freed_report(SpriteFreedReport report) { sprite_freed_report = report; }

void report_sprite_freed(int16_t sprite) {
  if (sprite_freed_report) sprite_freed_report(sprite);
}

void set_display_calls(const DisplayCalls& calls) { installed_display = calls; }

const DisplayCalls& display_calls() { return installed_display; }
