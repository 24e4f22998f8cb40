// Leaving the game from the quit confirmation or at another player's goodbye.
#include "engine/engine_hooks.h"
#include "game/content/sounds.h"
#include "game/menus/menus.h"
#include "game/net/local_input.h"
#include "game/players/player_record.h"
#include "game/script/program_end.h"
#include "game/sound/sound_layer.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"

int32_t quitdeadline;

namespace {
constexpr int32_t leave_wait = 120;  // clock units the others have to carry out the leave
}  // namespace

void requestquit() {
  kbd_clear_state();
  if (quitrequested == 0 && netplayercount > 1) {
    // In a running level the leave travels as an input bit and the game tick carries it out.
    if (local_player().mode & player_mode::in_game) {
      quitrequested = 1;
      quitdeadline = timerclock + leave_wait;
      soundatlistener(sound::leave_game);
    } else {
      net_send_goodbye();
      endprogram(" ");
    }
  } else if (netplayercount < 2) {
    endprogram(" ");
  }
  if (quitrequested == 1 && quitdeadline < timerclock) endprogram("Timed out.");
}
