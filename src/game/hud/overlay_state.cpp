// The state of the help pages, the overhead map's keys and the locked-objects list.
#include "game/hud/overlay_state.h"

uint8_t helpscreen;
uint8_t savedmapmode;
int32_t mapscrollx, mapscrolly;
int16_t mapscrollang;
int32_t mapzoomclock;
uint8_t showlockedlist;
uint8_t showpositionreadout;

void reset_overlay_state() {
  helpscreen = help_shown::none;
  savedmapmode = 0;
  mapscrollx = mapscrolly = 0;
  mapscrollang = 0;
  mapzoomclock = 0;
  showlockedlist = 0;
}
