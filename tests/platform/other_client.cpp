#include "other_client.h"

#include <X11/Xlib.h>

OtherClientGrab::OtherClientGrab() {
  ::Display* display = XOpenDisplay(nullptr);
  display_ = display;
  if (!display) return;
  // The root window is always viewable, so the grab needs no window of its own.
  held_ = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                       CurrentTime) == GrabSuccess;
  XSync(display, False);
}

OtherClientGrab::~OtherClientGrab() {
  let_go();
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
}

void OtherClientGrab::let_go() {
  if (!held_) return;
  auto* display = static_cast<::Display*>(display_);
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  held_ = false;
}

void OtherClientGrab::move_focus_to_root() {
  auto* display = static_cast<::Display*>(display_);
  XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}
