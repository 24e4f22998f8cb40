#include "other_client.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

OtherClientGrab::OtherClientGrab() {
  display_ = XOpenDisplay(nullptr);
  if (display_) grab();
}

OtherClientGrab::~OtherClientGrab() {
  let_go();
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
}

void OtherClientGrab::grab() {
  auto* display = static_cast<::Display*>(display_);
  // The root window is always viewable, so the grab needs no window of its own.
  held_ = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                       CurrentTime) == GrabSuccess;
  XSync(display, False);
}

void OtherClientGrab::let_go() {
  if (!held_) return;
  auto* display = static_cast<::Display*>(display_);
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  held_ = false;
}

void OtherClientGrab::take_focus() {
  auto* display = static_cast<::Display*>(display_);
  if (!window_) {
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
    // Without a window manager the window is viewable as soon as the server has mapped it.
    XMapWindow(display, window_);
    XSync(display, False);
  }
  give_focus(window_);
}

void OtherClientGrab::give_focus(unsigned long window) {
  auto* display = static_cast<::Display*>(display_);
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

unsigned long game_window() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.wmwindow;
}
