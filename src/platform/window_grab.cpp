// The window system's side of the input grab. SDL's own grab on X waits, for as long as it takes, until no
// other client holds the pointer, and so does its full screen, which takes the pointer too: a second game on the
// same screen would never get past opening its window. The pointer is tried here first, a few times a moment
// apart, and SDL is asked only when that worked.
#include <SDL_syswm.h>

#include "platform/sdl_state.h"

namespace {

constexpr Uint32 pointer_grab_pause_ms = 20;
constexpr int screen_grab_tries = 5;

// SDL's connection to X; false where SDL does not run on X, whose grab then never waits.
bool x11_info(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
}

// Grabs the pointer for the window, kept inside `confine_to`; whether it holds it.
bool try_pointer_grab(const SDL_SysWMinfo& info, ::Window window, ::Window confine_to, int tries) {
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) SDL_Delay(pointer_grab_pause_ms);
    info.info.x11.lock_func();
    const int result = XGrabPointer(info.info.x11.display, window, True, 0, GrabModeAsync, GrabModeAsync, confine_to,
                                    None, CurrentTime);
    info.info.x11.unlock_func();
    if (result == GrabSuccess) return true;
  }
  return false;
}

bool window_grab_held() { return SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON; }

bool take_window_grab(int tries) {
  SDL_SysWMinfo info;
  // The same grab as SDL's, so that its own grab then replaces this one at once.
  if (x11_info(info) && !try_pointer_grab(info, info.info.x11.window, info.info.x11.window, tries)) return false;
  SDL_WM_GrabInput(SDL_GRAB_ON);
  return window_grab_held();
}

void release_window_grab() { SDL_WM_GrabInput(SDL_GRAB_OFF); }

bool screen_pointer_free() {
  SDL_SysWMinfo info;
  if (!x11_info(info)) return true;
  ::Display* display = info.info.x11.display;
  if (!try_pointer_grab(info, DefaultRootWindow(display), None, screen_grab_tries)) return false;
  info.info.x11.lock_func();
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  info.info.x11.unlock_func();
  return true;
}

}  // namespace

const InputGrabCalls window_system_grab{take_window_grab, release_window_grab, window_grab_held, screen_pointer_free};
InputGrabCalls input_grab_calls = window_system_grab;
