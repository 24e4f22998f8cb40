// The engine's upward calls.
#include "engine/engine_hooks.h"

// Holds the engine clock, its upward slots and one display table, whose entries are null until
// `set_display_calls` replaces them all.
int32_t timerclock = 0;

constinit upward_call<void()> sample_input;
constinit upward_call<void(int16_t)> report_sprite_freed;

namespace {
DisplayCalls installed_display{};
}  // namespace

void set_display_calls(const DisplayCalls& calls) { installed_display = calls; }

const DisplayCalls& display_calls() { return installed_display; }
