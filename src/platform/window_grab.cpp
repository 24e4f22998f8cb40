// The window system's side of the input grab. SDL's own grab on X waits, for as long as it takes, until no
// other client holds the pointer: a second game on the same screen would never get past opening its window.
// The pointer is taken here first, with a short try, and SDL's grab follows only when that worked.
#include <SDL_syswm.h>

#include "platform/sdl_state.h"

namespace {

constexpr int pointer_grab_tries = 5;
constexpr Uint32 pointer_grab_pause_ms = 20;

}  // namespace

bool window_grab_free() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Other window systems, and the headless driver, grab at once or not at all.
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return true;
  ::Display* display = info.info.x11.display;
  const ::Window window = info.info.x11.window;
  for (int attempt = 0; attempt < pointer_grab_tries; ++attempt) {
    if (attempt > 0) SDL_Delay(pointer_grab_pause_ms);
    info.info.x11.lock_func();
    // The same grab as SDL's, so that its own grab then replaces this one at once.
    const int result = XGrabPointer(display, window, True, 0, GrabModeAsync, GrabModeAsync, window, None, CurrentTime);
    info.info.x11.unlock_func();
    if (result == GrabSuccess) return true;
  }
  return false;
}
