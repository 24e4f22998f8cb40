// Which menu screen is shown and the row under its cursor.
#include "game/hud/menu_state.h"

int32_t menuscreen;
int32_t menucursor;
