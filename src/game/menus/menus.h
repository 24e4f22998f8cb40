// The menu system.
#pragma once

#include <cstdint>

#include "game/hud/menu_state.h"

extern int16_t skillvoice;    // the voice line the skill menu started, -1 none
extern int32_t quitdeadline;  // clock time after which a leave not carried out ends the program

// Ends the program, or in a running network game asks the others to let this player leave.
void requestquit();

void setmenu(int32_t screen);
// Starts the song of the moment: the level's while a level runs and no demo plays back, else the first menu
// song. The music that plays is the caller's to stop.
void start_current_song();
// The menus as at the start of the process: no screen, the remembered rows at the top and no key awaited. For
// the program started again in the same process, whose earlier run left its menus where it left them.
void reset_menus();
void runmenus();
// Escape over the running view (no map, help page, camera, console, menu or chat line) stops the sounds and
// opens the main menu, or the in-game menu during a game.
void open_menu_on_escape();
