// Cut-scenes and palette fades.
#pragma once

#include <cstdint>

// Fades the view palette towards the colour: step 0 is the palette itself, 63 nearly the colour.
void fadepalette(uint8_t red, uint8_t green, uint8_t blue, uint8_t step);
void playcutscene(const char* name, uint8_t kind);
