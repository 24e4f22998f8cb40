// Frame presentation, view fills, the engine's own text and the brightness of the palette.
#pragma once

#include <cstdint>

void presentframe();
void fillviewwindow(int32_t colour);
void blittext(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* text, int32_t smallfont,
              int32_t update);
void screenprint(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* text, int32_t smallfont);
void applybrightness(int32_t level, const uint8_t* palette);
void readmouse(int16_t* dx, int16_t* dy, int16_t* buttons);
