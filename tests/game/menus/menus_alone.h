// The menus open on their own, outside a running game, with no key, button or mouse input pending.
#pragma once

#include "engine/engine_hooks.h"
#include "game/menus/menus.h"
#include "game/players/player_record.h"
#include "platform/controls.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

inline void open_menus_alone() {
  kbd_clear_state();
  ControllerType = 0;
  myconnectindex = 0;
  players[0].mode = player_mode::menu;
  menurowadjust = 0;
  menumousebuttons = 0;
  menuuptime = menudowntime = 0;
  timerclock = 1000;
}
