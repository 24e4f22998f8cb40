// The keys that act on this machine directly: view size, map, toggles, help, save and load, sound and music,
// brightness, screenshots, chat macros and remote taunts.
#pragma once

#include <cstdint>

void handlefunctionkeys();

// Debugging aids that nothing calls: a text printed a character at a time on the console (position and
// shade are not used), one step of the game clock, and a line of seven numbers added to "debug.txt".
void printcharwise(int32_t x, int32_t y, const char* text, int32_t shade);
int32_t timertick();
void appenddebugnumbers(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g);
