// The loops after start-up: the outer loop of title, demos and games, and the frame loop.
#pragma once

[[noreturn]] void runoutermostloop();

#include <cstdint>

// Everything drawn over the 3D view, in its fixed order: the HUD's pictures and text, with the chat line, the
// console and the menus taking their keys and drawing at their place among them, and the pause text.
void drawoverlays(int32_t smoothratio);

// The frame's place between two ticks (0..65536) from the clock units since the last tick.
int32_t clamp_smoothratio(int32_t units);
