// The parental lock ("ADULT MODE"): locking hides the adult pictures of the level's animated walls, opening
// the lock gives them back, and a password, once set, guards the opening.
#include "game/config/config.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/sectors/level_tables.h"
#include "platform/keyboard.h"

namespace {

constexpr int32_t password_length = 19;

void openlock() {
  Out = 0;
  uncover_adult_walls();
}

void askpassword() {
  menuscreen = menu_screen::parental_password;
  chattext[0] = '\0';
  inputlength = 0;
  kbd_pump_and_clear();
}

void passwordentry() {
  drawmenutext(160, 79, "ENTER PASSWORD");
  const int32_t r = textentry(160, 91, chattext, password_length, textentry_stars);
  if (r == 1) {
    if (!CONFIG_PasswordSet() || Out == 0) {
      CONFIG_SetPassword(chattext);
    } else if (CONFIG_PasswordMatches(chattext)) {
      openlock();
    }
    // The line buffer is the chat's too: the typed password does not stay there to be sent.
    chattext[0] = '\0';
    menuscreen = menu_screen::parental_lock;
    kbd_state[key::enter] = kbd_state[key::kpad_enter] = 0;
    kbd_pump_and_clear();
  } else if (r == -1) {
    chattext[0] = '\0';
    menuscreen = menu_screen::parental_lock;
    kbd_state[key::escape] = 0;
  }
}

void drawrows() {
  drawbigfonttext(40, 43, 0, 0, "ADULT MODE");
  drawbigfonttext(240, 43, 0, 0, Out == 1 ? "OFF" : "ON");  // ON while adult content is shown
  drawbigfonttext(40, 59, 0, 0, "ENTER PASSWORD");
}

}  // namespace

bool parentallockscreen() {
  drawmenutitle("ADULT MODE");
  // While the password is typed the keys belong to the text entry: Escape there returns to the lock's rows.
  if (menuscreen == menu_screen::parental_password) {
    drawrows();
    passwordentry();
    return false;
  }
  const int16_t r = menuselect(46, 43, 16, 2);
  if (r == -1) {
    setmenu(menu_screen::game_options);
    menucursor = 6;
    return false;
  }
  if (r == 1) {
    askpassword();
  } else if (r == 0 && Out == 1) {
    if (CONFIG_PasswordSet()) {
      askpassword();
    } else {
      openlock();
    }
  } else if (r == 0) {
    Out = 1;
    cover_adult_walls();
  }
  drawrows();
  return false;
}
