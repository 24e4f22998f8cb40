// The state of the help pages, of the overhead map's own keys and of the locked-objects list.
#pragma once

#include <cstdint>

extern uint8_t helpscreen;  // 0 none, else the page shown
extern uint8_t savedmapmode;
extern int32_t mapscrollx, mapscrolly;  // the map's own centre while it scrolls freely
extern int16_t mapscrollang;
extern int32_t mapzoomclock;
extern uint8_t showlockedlist;
extern uint8_t showpositionreadout;  // the viewed player's position and state over the view

// Puts every value above back to its start value.
void reset_overlay_state();
