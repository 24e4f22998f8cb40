// The real program inside a test: `brax_main` with arguments and console answers, under virtual time. A test
// drives it through a function that the program's own clock readings call on the main thread: it may press
// keys, look at the world and the log, and end the run. The program gets no switch for this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GameRunResult {
  int status;  // the process status of the program's exit; -1 when the test ended the run
};

class GameRun {
 public:
  // `console` is what the console prompts read; `step_us` is how far time moves at each clock reading.
  explicit GameRun(std::string console = "y", unsigned step_us = 8000);
  // Whatever the last run left open goes, as the end of its process would take it: a later test finds no mixer
  // running, no archive open, no engine tables or tile cache and no window.
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Runs the program until it exits or `driver` returns true. The driver runs at each clock reading.
  GameRunResult run(const std::vector<std::string>& arguments, std::function<bool()> driver);

  static void press(int key);  // the key goes down, as the window would report it
  // Alt+Enter pressed and let go in the window: the events wait for the program's event pump.
  static void press_alt_enter();
  // The key held down (pressed only when it was up) or let go, as a player holds it.
  static void hold(int key, bool down);
  // The first key bound to a game function, and that key held or let go as `hold` does.
  static uint8_t function_key(int32_t function);
  static void hold_function(int32_t function, bool down) { hold(function_key(function), down); }
  // The turn from the local player's angle to `angle`, -1024..1023.
  static int16_t turn_to(int16_t angle);

  // True at the clock reading that follows a frame's presentation: the frame is whole, the view's smoothing
  // is undone and no tick is half run, so the world is as the ticks left it.
  static bool frame_shown();

  // Where the local player is, as scripts of key presses wait on it: the menu screen open, `in_level` while a
  // level runs with the menus closed, or `elsewhere`.
  static constexpr int32_t in_level = -1, elsewhere = -2;
  static int32_t screen_showing();

 private:
  std::string console_;
  unsigned step_us_;
};

// A key script's wait for the screen that its next key is meant for: a player looks at a screen for a moment
// before pressing a key.
class ScreenWait {
 public:
  // True once `screen` has been showing for `ticks` clock ticks; any other screen starts the wait again.
  bool settled(int32_t screen, int32_t ticks);
  // True while the awaited screen is not showing and the clock has passed `limit`: the script is stuck.
  bool stuck(int32_t limit = 120 * 120) const;
  // True at the first clock reading that finds the awaited screen.
  bool arrived() const { return arrived_; }
  int32_t shown_for() const;
  // The key is pressed: the next screen is awaited afresh.
  void next() { since_ = -1; }

 private:
  int32_t since_ = -1;
  bool showing_ = false, arrived_ = false;
};

// The folder of the starter data set of this build.
std::string starter_folder();
// Makes the starter archive appear in the working folder, so that the program finds it there.
void link_starter_archive();
// The same for another file of the starter folder, such as a loose map.
void link_starter_file(const std::string& name);
