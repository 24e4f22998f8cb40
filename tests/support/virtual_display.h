// A virtual X server of its own for a test: 1920 x 1080 on a display number it picks itself, so that parallel
// tests never meet, and one that does not reset when its last client leaves (SDL connects once to look and
// again to stay).
#pragma once

#include <sys/types.h>
#include <string>

class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& display() const { return display_; }  // ":N", empty when the server did not start
  bool accepts_clients() const;                            // a client gets through within two seconds

  // Runs xdotool with the arguments on this display; true when it succeeded.
  bool xdotool(const std::string& arguments) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Whether the tools for real-window tests are installed.
bool virtual_display_tools_present();
