// A virtual X server of its own for a test: 1920 x 1080 unless asked otherwise, on a display number it picks
// itself, so that parallel tests never meet. Unless asked to, it does not start afresh when its last client
// leaves, as a server started by hand does.
#pragma once

#include <sys/types.h>
#include <string>

class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1920, int height = 1080, bool resets_when_empty = false);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& display() const { return display_; }  // ":N", empty when the server did not start
  bool accepts_clients() const;                            // a client gets through within two seconds

  // Runs xdotool with the arguments on this display; true when it succeeded.
  bool xdotool(const std::string& arguments) const;

  // The whole screen of this display as a binary PPM of 8 bits a channel; true when it was written.
  bool screenshot(const std::string& path) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Whether the tools for real-window tests are installed: the X server, xdotool and the screen grabber.
bool virtual_display_tools_present();

// Whether this process is a test run again on a virtual X server by `rerun_on_virtual_display`.
bool on_own_virtual_display();
// Runs the current test again in a child process on a virtual X server of its own of the given size, through
// SDL's X11 video driver, for at most `seconds` (killed a little later when it does not end on being asked);
// the child's failures fail this test, with its output.
void rerun_on_virtual_display(int width, int height, int seconds, bool resets_when_empty = false);
