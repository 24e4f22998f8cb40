// Another client of the test's X server, for what one program's window does to another's: it holds the
// pointer grab from the moment it is made until it lets go or ends.
#pragma once

class OtherClientGrab {
 public:
  OtherClientGrab();
  ~OtherClientGrab();
  OtherClientGrab(const OtherClientGrab&) = delete;
  OtherClientGrab& operator=(const OtherClientGrab&) = delete;

  bool held() const { return held_; }
  void let_go();
  // Sets the keyboard focus to the screen's root: the window under the pointer loses it and gains it again.
  void move_focus_to_root();

 private:
  void* display_ = nullptr;  // the client's own connection, kept apart from SDL's
  bool held_ = false;
};
