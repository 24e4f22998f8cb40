// The engine's calls upwards, installed by the game shell and the platform layer at start-up, and the clock
// that the platform layer keeps for it. The engine works without any of them.
#pragma once

#include <cstdint>

#include "base/upward_call.h"

// Called from inside the long drawing and loading loops and after every page flip, so that input keeps its
// rate while a frame is drawn. It may end the program. No engine query calls it.
extern upward_call<void()> sample_input;

// Told of every sprite that `freesprite` has just taken off its lists, before the slot can be handed out
// again, so that the game forgets the slot wherever it remembers sprite indices. Called on the main thread,
// from inside the movers' list walks; it must not change any list.
extern upward_call<void(int16_t sprite)> report_sprite_freed;

// What the engine asks of the display. The platform layer installs it when it starts; an entry left null is
// skipped, so the engine also draws into a plain buffer with no display at all.
struct DisplayCalls {
  void (*present)();  // show the frame buffer and pump the window's events
  void (*set_palette)(int32_t first, int32_t count, const uint8_t* entries);  // 4 bytes each: blue, green, red, 0
  void (*refresh_area)(int32_t x, int32_t y, int32_t width, int32_t height);  // show this rectangle at once
  void (*take_mouse_motion)(int16_t* dx, int16_t* dy);  // motion since the last take, then cleared
  void (*take_mouse_buttons)(int16_t* buttons);
};
void set_display_calls(const DisplayCalls& calls);
const DisplayCalls& display_calls();

// The game clock in 1/120 second units. The platform's game clock advances it; the engine reads it for tile
// animation and cache ageing, and resets it at engine start-up.
extern int32_t timerclock;
