// Another client of the test's X server, for what one program's window does to another's: it holds the
// pointer grab from the moment it is made, when it can, until it lets go or ends, and can take the focus.
#pragma once

class OtherClientGrab {
 public:
  OtherClientGrab();
  ~OtherClientGrab();
  OtherClientGrab(const OtherClientGrab&) = delete;
  OtherClientGrab& operator=(const OtherClientGrab&) = delete;

  bool held() const { return held_; }
  void grab();  // takes the grab again
  void let_go();
  // Moves the keyboard focus to a small window of the client's own, or to the given window.
  void take_focus();
  void give_focus(unsigned long window);

 private:
  void* display_ = nullptr;  // the client's own connection, kept apart from SDL's
  unsigned long window_ = 0;
  bool held_ = false;
};

// The window that SDL opened for this program, as the window system knows it; 0 without one.
unsigned long game_window();
