// The menu system.
#pragma once

#include <cstdint>

#include "game/hud/menu_state.h"

extern int16_t skillvoice;    // the voice line the skill menu started, -1 none
extern int32_t quitdeadline;  // clock time after which a leave not carried out ends the program

// Ends the program, or in a running network game asks the others to let this player leave.
void requestquit();

void setmenu(int32_t screen);
// The menus as at the start of the process: no screen, the remembered rows at the top and no key awaited. For
// the program started again in the same process, whose earlier run left its menus where it left them.
void reset_menus();
void runmenus();
// Draws text in the big font and returns the x after it; x 160 centres it.
int32_t drawbigfonttext(int32_t x, int32_t y, int32_t shade, int32_t palette, const char* text);
