// The control layer: bindings of keys, mouse and joystick to the game functions, and the analog axes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/game_functions.h"

struct keyassignrec {
  uint8_t key1;
  uint8_t key2;  // key codes, 0 for none
};

// The analog result of one device read.
struct deviceinputrec {
  int32_t strafe;
  int32_t spare1;
  int32_t forward;
  int32_t turn;
  int32_t look;
  int32_t spare2;
};

// The roles of a joystick axis; any other value gives the axis none.
namespace joy_axis_role {
inline constexpr int32_t turning = 0;
inline constexpr int32_t strafing = 1;
inline constexpr int32_t looking = 2;
inline constexpr int32_t moving = 5;
}  // namespace joy_axis_role

inline constexpr int mouse_button_count = 7;
inline constexpr int joy_axis_count = 6;
inline constexpr int joy_button_count = 32;
inline constexpr int joy_hat_count = 6;
inline constexpr int joy_hat_direction_count = 8;

// Bindings; -1 is no function.
extern std::array<keyassignrec, game_function_count> ctl_key_assignments;
extern std::array<int32_t, mouse_button_count> ctl_mouse_button_fn;  // left, right, middle, wheel up, down, 6, 7
extern std::array<std::array<int32_t, 2>, 2> ctl_axis_direction_fn;  // [x, y][negative, positive]
extern std::array<int32_t, joy_button_count> ctl_joy_button_fn;
extern std::array<std::array<int32_t, joy_hat_direction_count>, joy_hat_count> ctl_joy_hat_fn;
extern std::array<int32_t, joy_axis_count> ctl_joy_axis_analog;
// Device settings of the configuration that the device read does not use: the joystick's digital axis
// directions ([axis][negative, positive]), its port and rudder, and the mouse's analog axes and scales.
extern std::array<std::array<int32_t, 2>, joy_axis_count> ctl_joy_axis_direction_fn;
extern int32_t ctl_joystick_port;
extern int32_t ctl_rudder_enabled;
extern std::array<int32_t, 2> ctl_mouse_analog_axis;  // analog roles as for the joystick's axes, -1 none
extern std::array<float, 2> ctl_mouse_analog_scale;

// "Controls" settings: which devices count (the mouse, the joystick, or both; for the other types only the
// keys and a joystick's analog axes), whether the mouse's y motion looks instead of moving, and whether the
// joystick is read.
namespace controller {
inline constexpr int32_t mouse = 1;
inline constexpr int32_t joystick = 2;  // the mouse's y motion does nothing
inline constexpr int32_t gamepad = 4;
inline constexpr int32_t axes_joystick = 5;  // read as a joystick, but its buttons and hats do not count
inline constexpr int32_t axes_joystick_2 = 6;
inline constexpr int32_t joystick_and_mouse = 7;
}  // namespace controller
extern int32_t ControllerType;
// Whether the chosen controller reads the mouse, or a joystick (the joystick-and-mouse kind reads both).
inline bool mouse_in_use() {
  return ControllerType == controller::mouse || ControllerType == controller::joystick_and_mouse;
}
inline bool joystick_in_use() {
  return ControllerType == controller::joystick || ControllerType == controller::joystick_and_mouse;
}
extern int32_t AimingFlag;
extern int32_t ctl_joystick_enabled;

// The three arguments are the controller type, a time source and a tick rate, and are not used.
void ctl_begin(int32_t controller_type, int32_t time_source, int32_t tick_rate);
void ctl_end();
void ctl_read_devices(deviceinputrec* input);
int32_t ctl_function_active(int32_t function);
// Consumes a function: its keys must be pressed anew. A held mouse button keeps its function active.
void ctl_function_release(int32_t function);
int32_t ctl_mouse_button_state();
int32_t ctl_mouse_sens_x();
int32_t ctl_mouse_sens_y();
void ctl_mouse_sens_x_set(int32_t value);
void ctl_mouse_sens_y_set(int32_t value);
void ctl_assign_keys(int32_t function, uint8_t key1, uint8_t key2);
void ctl_assign_mouse_button(int32_t function, int32_t button, int32_t clicked);
void ctl_assign_axis_direction(int32_t axis, int32_t function, int32_t direction);
void ctl_assign_joy_axis(int32_t axis, int32_t analog_function);
void ctl_assign_joy_button(int32_t function, int32_t button, int32_t clicked);
void ctl_assign_joy_hat(int32_t function, int32_t hat, int32_t direction_bit);
void ctl_joy_deadzone_set(int32_t axis, int32_t deadzone);
void ctl_joy_scale_set(int32_t axis, float scale);  // 0 is taken as 1
void ctl_assign_joy_axis_direction(int32_t axis, int32_t function, int32_t direction);
void ctl_assign_mouse_analog_axis(int32_t axis, int32_t analog_function);
void ctl_mouse_analog_scale_set(int32_t axis, float scale);  // 0 is taken as 1
int32_t ctl_apply_deadzone(int32_t value, int32_t zone);
// value x scale in single precision, truncated; beyond the 32-bit range it saturates, and NaN gives 0.
int32_t ctl_scale_axis(int32_t value, float scale);
int32_t ctl_joy_axis_used(int32_t axis);

// Where the control layer reads the joystick: SDL's stick (`joy_refresh` and the readers of mouse.h) unless
// another is put in its place, as a test does for a stick that is not there. nullptr fields restore SDL's.
struct joystickreaders {
  int32_t (*refresh)();
  int32_t (*axis)(int32_t axis);
  int32_t (*button)(int32_t button);
  int32_t (*hat)(int32_t hat);
};
void ctl_set_joystick_readers(const joystickreaders& readers);

// Entries that the start-up and the configuration reader call, and that have nothing to do.
using CalibrationPrompt = void (*)();
void ctl_calibrate_stub(const std::array<CalibrationPrompt, 5>& prompts);
void ctl_bindings_reset_stub();
void ctl_function_mode_stub(int32_t function, int32_t flag);
// Told of every key the keyboard layer decodes.
void ctl_key_hook(int32_t code, int32_t pressed);
