// Alt+Enter outside a game: on the title under its menus, and while the title loop plays its demo. The screen
// changes mode at the next frame shown, once for each press, and shows in its new mode the picture and the
// colours that stood.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/crc.h"
#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "platform/display.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"

namespace {

// What the window shows: a checksum of its pixels, and its colours.
struct WindowPicture {
  uint32_t pixels = 0;
  std::vector<uint32_t> colours;
};

WindowPicture window_picture() {
  WindowPicture seen;
  const SDL_Surface* surface = SDL_GetVideoSurface();
  if (!surface) return seen;
  const auto* rows = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) seen.pixels = crc32update(rows + y * surface->pitch, surface->w, seen.pixels);
  for (int c = 0; surface->format->palette && c < surface->format->palette->ncolors; ++c) {
    const SDL_Color& colour = surface->format->palette->colors[c];
    seen.colours.push_back(static_cast<uint32_t>(colour.r << 16 | colour.g << 8 | colour.b));
  }
  return seen;
}

struct AfterThePresses {
  bool pressed = false;
  int32_t fullscreen_before = -1, fullscreen_after = -1;
  bool shows_fullscreen = false;
  int mode_changes = 0;
  bool picture_whole = false;  // the window shows the frame last presented, not a blank new surface
  bool colours_kept = false;
};

// Runs the program until `ready` holds at a frame shown, presses Alt+Enter `presses` times there, and looks at
// the window at the next frame shown.
AfterThePresses press_when(const std::function<bool()>& ready, int presses, bool with_demo) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  if (with_demo) link_starter_file("demo1.dmo");
  AfterThePresses seen;
  WindowPicture before;
  int changes_before = 0;
  GameRun game("y", 20000);
  game.run({}, [&] {
    if (timerclock > 120 * 120) return true;
    if (!seen.pressed) {
      if (!GameRun::frame_shown() || !ready()) return false;
      seen.pressed = true;
      seen.fullscreen_before = Fullscreen;
      before = window_picture();
      std::fflush(stdout);
      changes_before = count_of(output.text(), "init_new_res_vars");
      for (int i = 0; i < presses; ++i) GameRun::press_alt_enter();
      return false;
    }
    if (!GameRun::frame_shown()) return false;
    seen.fullscreen_after = Fullscreen;
    seen.shows_fullscreen = display_is_fullscreen();
    std::fflush(stdout);
    seen.mode_changes = count_of(output.text(), "init_new_res_vars") - changes_before;
    const WindowPicture after = window_picture();
    seen.picture_whole = after.pixels == frame_area_checksum(0, 0, screenwidth, screenheight);
    seen.colours_kept = after.colours == before.colours;
    return true;
  });
  return seen;
}

bool title_menus_showing() {
  return demomode == demo_mode::none && (local_player().mode & player_mode::menu) && framecounter > 40;
}

bool demo_playing() { return demomode == demo_mode::playing_back && gametickcount > 60; }

}  // namespace

TEST(FullscreenToggle, TakesEffectAtTheNextFrameOnTheTitleAndInItsDemo) {
  const struct {
    const char* screen;
    bool (*ready)();
    bool with_demo;
    int presses;
  } cases[] = {{"title", title_menus_showing, false, 1},
               {"title", title_menus_showing, false, 2},
               {"demo", demo_playing, true, 1},
               {"demo", demo_playing, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + ", presses " + std::to_string(c.presses));
    const AfterThePresses seen = press_when(c.ready, c.presses, c.with_demo);
    ASSERT_TRUE(seen.pressed);
    const bool toggles = c.presses % 2 == 1;
    EXPECT_EQ(seen.fullscreen_after, toggles ? 1 - seen.fullscreen_before : seen.fullscreen_before);
    EXPECT_EQ(seen.shows_fullscreen, seen.fullscreen_after == 1);
    EXPECT_EQ(seen.mode_changes, toggles ? 1 : 0);
    EXPECT_TRUE(seen.picture_whole);
    EXPECT_TRUE(seen.colours_kept);
  }
}
