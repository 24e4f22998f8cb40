// Frame presentation, view fills, the engine's own text and the brightness of the palette.
#pragma once

#include <cstdint>

extern int32_t brightnesslevel;  // 0..15, row of the brightness table
extern uint8_t mouseactive;      // set by the platform once it holds the mouse; readmouse gives zeros until then

void presentframe();
void fillviewwindow(int32_t colour);
// Text in the fonts of the tables file, from the top-left of the first cell. A background below 0 (as a 16-bit
// value) leaves the cells' clear pixels as they are. Pixels off the screen are not drawn.
void blittext(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* text, int32_t smallfont,
              int32_t update);
void screenprint(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* text, int32_t smallfont);
void applybrightness(int32_t level, const uint8_t* palette);
void readmouse(int16_t* dx, int16_t* dy, int16_t* buttons);
