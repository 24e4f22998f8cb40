// The frame buffer and the view window: set by the display driver at a mode change and by the view set-up.
#include "engine/render/screen.h"

int32_t screenwidth = 0;
int32_t screenheight = 0;
int32_t bytesperrow = 0;
uint8_t* framebuffer = nullptr;
std::array<int32_t, max_screen_height + 1> rowoffsets{};
uint8_t graphicsmode = 0;

int32_t viewleft = 0;
int32_t viewtop = 0;
int32_t viewright = 0;
int32_t viewbottom = 0;
int32_t framecounter = 0;

int16_t skytilebits = 0;
std::array<int16_t, 256> skytileoffsets{};
int32_t skyyscale = 0x10000;
