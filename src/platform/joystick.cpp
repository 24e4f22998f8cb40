// The joystick, polled: choosing and opening a stick, and reading its axes, buttons and hats.
#include <cstdlib>
#include <cstring>

#include "platform/driver_log.h"
#include "platform/mouse.h"

namespace {

// Opens one joystick through SDL and answers polled questions about it. joy_open picks a stick and
// keeps it in joy_handle, which the other entry points test first: while it is null they return at
// once without touching a device. The readings give the state SDL stored last, so joy_refresh
// belongs before each round of them.
SDL_Joystick* joy_handle = nullptr;

// The stick named by QUARN_SDLJOYSTICK (the last one of that name), else the first.
int choose_stick(const char* wanted, int count) {
  // Stick 0 stands when nothing matches. With sticks Pad, Wheel, Pad and "Pad" wanted, chosen ends
  // as 2; the comparison is case-sensitive.
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_JoystickName(i);
    driver_log("Stick #%d: [%s]", i, name ? name : "");
    if (wanted && name && std::strcmp(wanted, name) == 0) chosen = i;
  }
  driver_log("Using Stick #%d.", chosen);
  if (!wanted && count > 1) driver_log("Set QUARN_SDLJOYSTICK to one of the above names to change.");
  return chosen;
}

}  // namespace

void joy_open() {
  const char* wanted = std::getenv("QUARN_SDLJOYSTICK");
  // The close comes before the test for "none", so a repeated call with that setting leaves no
  // stick open, and any other repeated call counts the devices anew.
  if (joy_handle) {
    driver_log("Joystick appears to be already initialized.");
    driver_log("...deinitializing for stick redetection...");
    joy_close();
  }
  if (wanted && std::strcmp(wanted, "none") == 0) {
    driver_log("Skipping joystick detection/initialization at user request");
    return;
  }
  driver_log("Initializing SDL joystick subsystem...");
  driver_log(" (export environment variable QUARN_SDLJOYSTICK=none to skip)");
  // SDL_INIT_NOPARACHUTE keeps SDL from installing its own handlers for fatal signals.
  if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE) != 0) {
    driver_log("SDL_Init(SDL_INIT_JOYSTICK) failed: [%s].", SDL_GetError());
    return;
  }
  const int count = SDL_NumJoysticks();
  driver_log("SDL sees %d joystick%s.", count, count == 1 ? "" : "s");
  if (count <= 0) return;
  const int stick = choose_stick(wanted, count);
  joy_handle = SDL_JoystickOpen(stick);
  if (!joy_handle) {
    driver_log("Joystick #%d failed to init: %s", stick, SDL_GetError());
    return;
  }
  driver_log("Joystick initialized. %d axes, %d buttons, %d hats, %d balls.", SDL_JoystickNumAxes(joy_handle),
             SDL_JoystickNumButtons(joy_handle), SDL_JoystickNumHats(joy_handle), SDL_JoystickNumBalls(joy_handle));
  SDL_JoystickEventState(SDL_QUERY);
}

void joy_close() {
  if (!joy_handle) return;
  driver_log("Closing joystick device...");
  SDL_JoystickClose(joy_handle);
  driver_log("Joystick device closed. Deinitializing SDL subsystem...");
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  driver_log("SDL joystick subsystem deinitialized.");
  joy_handle = nullptr;
}

int32_t joy_refresh() {
  if (!joy_handle) return 0;
  SDL_JoystickUpdate();
  return 1;
}

int32_t joy_axis_raw(int32_t axis) {
  // An axis the stick lacks reads 0, the same as a centred one; real values run from -32768 to
  // 32767.
  if (!joy_handle || axis < 0 || axis >= SDL_JoystickNumAxes(joy_handle)) return 0;
  return SDL_JoystickGetAxis(joy_handle, axis);
}

int32_t joy_button_down(int32_t button) {
  if (!joy_handle || button < 0 || button >= SDL_JoystickNumButtons(joy_handle)) return 0;
  return SDL_JoystickGetButton(joy_handle, button) ? 1 : 0;
}

int32_t joy_hat_bits(int32_t hat) {
  // -1 tells "no stick" apart from 0, which means a centred hat or one the stick lacks. Directions
  // are bits, so up (1) with right (2) reads 3.
  if (!joy_handle) return -1;
  if (hat < 0 || hat >= SDL_JoystickNumHats(joy_handle)) return 0;
  return SDL_JoystickGetHat(joy_handle, hat) & 0xFF;
}
