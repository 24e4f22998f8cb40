// Putting the game-wide state back to its start values, module by module.
#include "game/shell/game_state.h"

#include "game/hud/line_editor.h"
#include "game/hud/overlay_state.h"
#include "game/net/net_game.h"
#include "game/players/bots.h"
#include "game/players/game_clock.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/players/weapon_choice.h"
#include "game/script/data_set_kind.h"
#include "game/shell/command_line.h"
#include "game/sound/sound_layer.h"
#include "transport/udp.h"

// Runs the reset functions of the modules that have one, then assigns the remaining globals here
// directly, from the typed text to the network mode and the weapon order.
void reset_game_state() {
  reset_running_game();
  reset_game_clock();
  reset_view_state();
  reset_overlay_state();
  reset_typed_toggles();

  // Clearing the first character empties both texts; whatever follows it stays in the buffers.
  scratchtext[0] = chattext[0] = '\0';
  inputlength = 0;

  datasetkind = 0;
  programcrc = {};
  networkmode = network_mode_unset;
  sendfewerfactor = 1;
  stunmode = lowsoundmode = playerai = 0;
  scriptfilename = start_script;
  weaponorder = {};
}
