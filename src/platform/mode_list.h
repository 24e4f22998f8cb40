// The valid-mode list: the sizes the hardware (or the user) offers, kept only where they are rows of the
// screen-mode table, with the user's ceiling applied, without duplicates, smallest first.
#pragma once

#include <cstdint>
#include <span>

struct modesize {
  int32_t width;
  int32_t height;
};

inline constexpr int max_valid_modes = 256;

void mode_list_clear();
std::span<const modesize> mode_list();
// Adds the size when it is a row of the table (once per such row), logged under the label; a full list
// takes no more.
void mode_list_add(const char* label, int32_t width, int32_t height);
// Adds every row of the table that a screen mode of this size can show, each once: a smaller mode is shown
// centred in the larger one, so a screen that offers only its own odd size still shows the table's sizes.
void mode_list_add_within(const char* label, int32_t width, int32_t height);
// Applies the ceiling of QUARN_MAXSCREENRES (2560x1600 without it), drops duplicates and sorts.
void mode_list_tidy();
bool mode_list_has(int32_t width, int32_t height);

// Remakes `screenmode_table` with its available flags. Full screen: a row is available when the list has its
// size. Windowed: when it is strictly smaller than the desktop both ways; every row when the desktop's size
// is unknown (0), and the smallest alone when none is smaller.
void mark_available_modes(bool fullscreen, int32_t desktop_width, int32_t desktop_height);
