// A started display driver on SDL's headless video driver, and the ways tests feed it window events and read
// what it logged.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/log.h"
#include "platform/events.h"
#include "support/scoped_call.h"

// The lines the program logged through the console log since the fixture began.
class LoggedLines {
 public:
  LoggedLines();
  bool contains(const std::string& part) const;
  const std::vector<std::string>& lines() const;

 private:
  ScopedCall<decltype(log_sink)> keeping_;
};

// Starts the driver with these arguments and opens a mode (windowed unless `fullscreen`).
void start_display(int32_t width, int32_t height, bool fullscreen = false,
                   std::vector<std::string> arguments = {"brax3d"});

void push_key(SDLKey sym, bool down, int mod = KMOD_NONE);
void press_key(SDLKey sym, int mod = KMOD_NONE);  // down and up
void push_mouse_button(uint8_t button, bool down);

std::string read_file(const std::string& path);

// Pumps the window's events until the condition holds, for at most three seconds of real time.
template <typename Condition>
bool pump_until(Condition&& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    events_pump();
    if (condition()) return true;
    SDL_Delay(1);
  }
  return false;
}

// The driver's environment variables (and SDL's choice of video driver) as they were when the scope began, put
// back when it ends: what one test sets is not the next one's start.
class KeptEnvironment {
 public:
  KeptEnvironment();
  ~KeptEnvironment();
  KeptEnvironment(const KeptEnvironment&) = delete;
  KeptEnvironment& operator=(const KeptEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Stands in for the window system's input grab while it lives: a screen whose pointer another program may hold,
// and a count of the driver's tries at the grab.
class StandInGrab {
 public:
  StandInGrab();
  ~StandInGrab();
  StandInGrab(const StandInGrab&) = delete;
  StandInGrab& operator=(const StandInGrab&) = delete;

  static bool held_elsewhere;  // the other program holds the pointer: neither the grab nor a full screen is had
  static bool grabbed;         // the window holds the grab
  static int takes;            // calls to take the grab
};
