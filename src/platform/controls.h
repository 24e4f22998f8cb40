// The control layer: bindings of keys, mouse and joystick to the game functions, and the analog axes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/game_functions.h"

struct keyassignrec {
  uint8_t key1;
  uint8_t key2;  // key codes, 0 for none
};

struct deviceinputrec {
  int32_t strafe;
  int32_t spare1;
  int32_t forward;
  int32_t turn;
  int32_t look;
  int32_t spare2;
};

extern std::array<keyassignrec, game_function_count> ctl_key_assignments;
extern std::array<int32_t, 7> ctl_mouse_button_fn;
extern std::array<std::array<int32_t, 2>, 2> ctl_axis_direction_fn;
extern int32_t ControllerType;  // 1, 3 mouse; 2, 5, 6 joystick; 7 both; 4 gamepad
extern int32_t AimingFlag;
extern int32_t ctl_joystick_enabled;

void ctl_begin(int32_t controller_type, int32_t time_source, int32_t tick_rate);
void ctl_end();
void ctl_read_devices(deviceinputrec* input);
int32_t ctl_function_active(int32_t function);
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
void ctl_joy_scale_set(int32_t axis, float scale);
void ctl_bindings_reset_stub();
void ctl_function_mode_stub(int32_t function, int32_t flag);
int32_t ctl_joy_axis_used(int32_t axis);
int32_t joy_axis_raw(int32_t axis);
int32_t joy_button_down(int32_t button);
int32_t joy_hat_bits(int32_t hat);
