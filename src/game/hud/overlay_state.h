// The state of the help pages, of the overhead map's own keys and of the locked-objects list.
#pragma once

#include <cstdint>

extern uint8_t helpscreen;  // the help page shown over the level
namespace help_shown {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t first_page = 1;
inline constexpr uint8_t last_page = 2;
}  // namespace help_shown
extern uint8_t savedmapmode;
extern int32_t mapscrollx, mapscrolly;  // the map's own centre while it scrolls freely
extern int16_t mapscrollang;
extern int32_t mapzoomclock;
extern uint8_t showlockedlist;
extern uint8_t showpositionreadout;  // the viewed player's position and state over the view

// Puts every value above back to its start value.
void reset_overlay_state();
