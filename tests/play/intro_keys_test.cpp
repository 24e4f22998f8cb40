// The screens before the menus wait for a key: a key pressed for itself skips them, Alt on its way to another
// window (Alt+Tab, whose Tab the window never sees) does not.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/players/player_record.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"

namespace {

void push_key(SDLKey sym, bool down) {
  SDL_Event event{};
  event.type = event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  SDL_PushEvent(&event);
}

// Runs the program from its start until the menus show, pressing `sym` (when not 0) and letting it go every
// half second; gives the clock readings that passed before the menus showed.
int readings_until_the_menus(SDLKey sym) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  constexpr unsigned step_us = 8000;
  GameRun game("y", step_us);
  int readings = 0;
  game.run({}, [&] {
    if (local_player().mode & player_mode::menu) return true;
    ++readings;
    if (sym != SDLK_UNKNOWN && readings % (500000 / step_us) == 0) {
      push_key(sym, true);
      push_key(sym, false);
    }
    return readings > static_cast<int>(120 * 1000000 / step_us);  // two minutes: stuck
  });
  return readings;
}

}  // namespace

TEST(IntroKeys, AltAloneSkipsNoScreenAndAKeyOfItsOwnDoes) {
  const int untouched = readings_until_the_menus(SDLK_UNKNOWN);
  const int with_alt = readings_until_the_menus(SDLK_LALT);
  const int with_space = readings_until_the_menus(SDLK_SPACE);
  EXPECT_GT(untouched, 10 * 1000000 / 8000);  // the logo and the title take their time
  EXPECT_EQ(with_alt, untouched);
  EXPECT_LT(with_space, untouched / 2);
}
