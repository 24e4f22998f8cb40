// The constant tables of the display driver: the sizes the game offers and the HUD's render sizes.
#pragma once

#include <span>

#include "platform/display.h"

inline constexpr int32_t aspect_8_5 = 256;  // also 16/10
inline constexpr int32_t aspect_4_3 = 512;
inline constexpr int32_t aspect_5_4 = 1024;
inline constexpr int32_t aspect_16_9 = 2048;

// The screen-mode table as built in, every available flag 0.
extern const std::array<screenmoderec, screen_mode_count> screen_modes;

// The render sizes of an aspect class: 17, 18, 8 or 16 entries; none for another value.
std::span<const rendersizerec> render_sizes_of_class(int32_t aspect);

// The row of the screen-mode table with this size, -1 for none.
int find_screen_mode(int32_t width, int32_t height);
