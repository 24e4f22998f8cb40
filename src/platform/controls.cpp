// The control layer: which game functions the keys, mouse and joystick hold active, and the analog values of
// one device read. Each device keeps its own set of active functions.
#include "platform/controls.h"

#include <cmath>
#include <limits>

#include "base/log.h"
#include "engine/render/frame.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

// Turns keyboard, mouse and joystick state into analog values for turning, moving, strafing and
// looking, and into an answer whether a game function is held. ctl_read_devices does the work of
// one read: it pumps events, takes mouse motion and buttons, then the joystick, and updates a bit
// set per kind of input. ctl_function_active joins those sets with the live key table, so new
// mouse or joystick input shows only after the next read. The assignment setters fill the tables
// that lead from buttons, axes and hats to function numbers, with -1 for none. ctl_begin clears
// the sets but keeps the assignments.
std::array<keyassignrec, game_function_count> ctl_key_assignments{};
std::array<int32_t, mouse_button_count> ctl_mouse_button_fn = {-1, -1, -1, -1, -1, -1, -1};
std::array<std::array<int32_t, 2>, 2> ctl_axis_direction_fn = {{{-1, -1}, {-1, -1}}};
// Filled by a lambda because plain value initialization would give zeros, and 0 is a valid
// function number.
std::array<int32_t, joy_button_count> ctl_joy_button_fn = [] {
  std::array<int32_t, joy_button_count> none{};
  none.fill(-1);
  return none;
}();
std::array<std::array<int32_t, joy_hat_direction_count>, joy_hat_count> ctl_joy_hat_fn = [] {
  std::array<std::array<int32_t, joy_hat_direction_count>, joy_hat_count> none{};
  for (auto& hat : none) hat.fill(-1);
  return none;
}();
std::array<int32_t, joy_axis_count> ctl_joy_axis_analog = {-1, -1, -1, -1, -1, -1};
std::array<std::array<int32_t, 2>, joy_axis_count> ctl_joy_axis_direction_fn = [] {
  std::array<std::array<int32_t, 2>, joy_axis_count> none{};
  for (auto& axis : none) axis.fill(-1);
  return none;
}();
int32_t ctl_joystick_port = 0;
int32_t ctl_rudder_enabled = 0;
std::array<int32_t, 2> ctl_mouse_analog_axis = {-1, -1};
std::array<float, 2> ctl_mouse_analog_scale = {1.0f, 1.0f};
int32_t ControllerType = controller::mouse;
int32_t AimingFlag = 0;
int32_t ctl_joystick_enabled = 0;

namespace {

// A set of game functions, bit n for function n.
using FunctionSet = uint64_t;

std::array<int32_t, joy_axis_count> ctl_joy_deadzone{};
std::array<float, joy_axis_count> ctl_joy_scale = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// At zero the mouse adds nothing to the analog values, though its motion still drives the
// direction functions.
int32_t mouse_sensitivity_x = 0;
int32_t mouse_sensitivity_y = 0;

FunctionSet ctl_mouse_button_bits = 0;  // set on a button's press, cleared on its release
FunctionSet ctl_axis_bits = 0;          // remade from the mouse motion's signs at every read
FunctionSet ctl_hat_bits = 0;           // set when a hat direction turns on, cleared when it turns off
FunctionSet ctl_joy_button_bits = 0;    // remade from the buttons held at every read

joystickreaders stick = {joy_refresh, joy_axis_raw, joy_button_down, joy_hat_bits};

int16_t ctl_mouse_now = 0;
int16_t ctl_mouse_before = 0;
std::array<int16_t, joy_hat_count> ctl_hats_now{};
std::array<int16_t, joy_hat_count> ctl_hats_before{};
std::array<int32_t, 2> ctl_mouse_delta{};  // x, y: motion gathered since it was last taken

bool is_function(int32_t function) { return function >= 0 && function < game_function_count; }

// An invalid number gives the empty set, so unassigned entries of -1 can be set or cleared without
// a check. The shift requires game_function_count to stay within the 64 bits of the set.
FunctionSet bit_of(int32_t function) { return is_function(function) ? FunctionSet{1} << function : 0; }

// Key 0 is no key: the entry where undecodable bytes land never holds a function.
bool key_down(uint8_t code) { return code != 0 && kbd_state[code & 0x7F]; }

// The dead zone comes before the scale and is therefore in raw units: with a zone of 1000 and a
// scale of 2, a raw 900 gives 0 and a raw 1200 gives 2400.
int32_t scaled_axis(int32_t axis) {
  return ctl_scale_axis(ctl_apply_deadzone(stick.axis(axis), ctl_joy_deadzone[axis]), ctl_joy_scale[axis]);
}

void read_mouse_buttons() {
  for (int button = 0; button < mouse_button_count; ++button) {
    const int32_t function = ctl_mouse_button_fn[button];
    if (function == -1) continue;
    const bool now = ctl_mouse_now & (1 << button);
    const bool before = ctl_mouse_before & (1 << button);
    // Only a change since the last read moves a bit. With buttons going from binary 011 to 001,
    // the function of button 1 is cleared and button 0 is not touched.
    if (now && !before) ctl_mouse_button_bits |= bit_of(function);
    if (!now && before) ctl_mouse_button_bits &= ~bit_of(function);
  }
  ctl_mouse_before = ctl_mouse_now;
}

void read_mouse_directions(int32_t mx, int32_t my) {
  // All four directions are cleared before any is set, so a function shared by two directions is
  // not erased by the idle one, and a read without motion leaves none active.
  for (const auto& axis : ctl_axis_direction_fn)
    for (const int32_t function : axis) ctl_axis_bits &= ~bit_of(function);
  if (mx < 0) ctl_axis_bits |= bit_of(ctl_axis_direction_fn[0][0]);
  if (mx > 0) ctl_axis_bits |= bit_of(ctl_axis_direction_fn[0][1]);
  if (my < 0) ctl_axis_bits |= bit_of(ctl_axis_direction_fn[1][0]);
  if (my > 0) ctl_axis_bits |= bit_of(ctl_axis_direction_fn[1][1]);
}

void read_hats() {
  for (int hat = 0; hat < joy_hat_count; ++hat) {
    ctl_hats_now[hat] = static_cast<int16_t>(stick.hat(hat));
    // The exclusive or keeps just the directions that differ: from binary 0001 to 0011 it gives
    // 0010, so only direction 1 is handled.
    const int changed = ctl_hats_now[hat] ^ ctl_hats_before[hat];
    for (int direction = 0; direction < joy_hat_direction_count; ++direction) {
      if (!(changed & (1 << direction))) continue;
      const FunctionSet bit = bit_of(ctl_joy_hat_fn[hat][direction]);
      if (ctl_hats_now[hat] & (1 << direction))
        ctl_hat_bits |= bit;
      else
        ctl_hat_bits &= ~bit;
    }
  }
  ctl_hats_before = ctl_hats_now;
}

void read_joystick_axes(deviceinputrec& input) {
  for (int axis = 0; axis < joy_axis_count; ++axis) {
    // An axis without a known role leaves through continue, so the pointer is set whenever the sum
    // is reached. Axes with the same role add up, and turning adds to what the mouse has already
    // put there.
    int32_t* field = nullptr;
    switch (ctl_joy_axis_analog[axis]) {
      case joy_axis_role::turning:
        field = &input.turn;
        break;
      case joy_axis_role::strafing:
        field = &input.strafe;
        break;
      case joy_axis_role::looking:
        field = &input.look;
        break;
      case joy_axis_role::moving:
        field = &input.forward;
        break;
      default:
        continue;
    }
    *field += scaled_axis(axis);
  }
}

// A function is held by the joystick while any of its buttons is down.
void read_joystick_buttons() {
  // The held functions are gathered first and set last. If each button cleared its own function in
  // turn, an idle button could erase one that another button still holds.
  FunctionSet held = 0;
  for (int button = 0; button < joy_button_count; ++button)
    if (stick.button(button)) held |= bit_of(ctl_joy_button_fn[button]);
  for (const int32_t function : ctl_joy_button_fn) ctl_joy_button_bits &= ~bit_of(function);
  ctl_joy_button_bits |= held;
}

}  // namespace

void ctl_begin(int32_t, int32_t, int32_t) {
  joy_open();
  // With the earlier state at zero, a hat already pushed counts as newly pushed at the first read.
  ctl_hats_now.fill(0);
  ctl_hats_before.fill(0);
  ctl_mouse_button_bits = 0;
  ctl_axis_bits = 0;
  ctl_hat_bits = 0;
  ctl_joy_button_bits = 0;
}

void ctl_end() { joy_close(); }

void ctl_read_devices(deviceinputrec* input) {
  deviceinputrec result{};
  events_pump();

  int16_t dx = 0, dy = 0, buttons = 0;
  readmouse(&dx, &dy, &buttons);
  ctl_mouse_now = buttons;
  ctl_mouse_delta[0] += dx;
  ctl_mouse_delta[1] += dy;
  // The binding holds a copy, so the gathered motion can be zeroed on the next line without losing
  // mx and my, and no motion is counted twice.
  const auto [mx, my] = ctl_mouse_delta;
  ctl_mouse_delta = {};

  result.turn = mx * mouse_sensitivity_x;
  // Vertical mouse motion counts only outside joystick mode, and AimingFlag sends it to looking
  // instead of moving. A motion of 3 at sensitivity 4 gives 24. Horizontal motion turns in either
  // mode.
  if (ControllerType != controller::joystick) {
    if (AimingFlag == 0)
      result.forward = my * mouse_sensitivity_y * 2;
    else
      result.look = my * mouse_sensitivity_y * 2;
  }
  read_mouse_buttons();
  read_mouse_directions(mx, my);

  if (ctl_joystick_enabled && stick.refresh()) {
    read_hats();
    read_joystick_axes(result);
    read_joystick_buttons();
  }
  // A null input is allowed: the function sets are still updated and the mouse motion is still
  // used up.
  if (input) *input = result;
}

int32_t ctl_function_active(int32_t function) {
  if (!is_function(function)) return 0;
  const keyassignrec keys = ctl_key_assignments[function];
  if (key_down(keys.key1) || key_down(keys.key2)) return 1;
  const FunctionSet bit = bit_of(function);
  // The mouse and joystick sets count only while their device is in use; keys count regardless.
  if (mouse_in_use() && ((ctl_mouse_button_bits | ctl_axis_bits) & bit)) return 1;
  if (joystick_in_use() && ((ctl_joy_button_bits | ctl_hat_bits) & bit)) return 1;
  return 0;
}

void ctl_function_release(int32_t function) {
  if (!is_function(function)) return;
  const keyassignrec keys = ctl_key_assignments[function];
  // This clears the key itself, so other functions assigned to the same key become inactive too. A
  // missing key is 0 and clears entry 0, which needs no check.
  kbd_state[keys.key1 & 0x7F] = 0;
  kbd_state[keys.key2 & 0x7F] = 0;
  const FunctionSet bit = bit_of(function);
  // A joystick button still held sets its bit again at the next read, while a hat must first leave
  // the direction and return, because hats act on changes.
  ctl_joy_button_bits &= ~bit;
  ctl_hat_bits &= ~bit;
  ctl_axis_bits &= ~bit;
}

int32_t ctl_mouse_button_state() { return ctl_mouse_now; }
int32_t ctl_mouse_sens_x() { return mouse_sensitivity_x; }
int32_t ctl_mouse_sens_y() { return mouse_sensitivity_y; }
void ctl_mouse_sens_x_set(int32_t value) { mouse_sensitivity_x = value; }
void ctl_mouse_sens_y_set(int32_t value) { mouse_sensitivity_y = value; }

void ctl_assign_keys(int32_t function, uint8_t key1, uint8_t key2) {
  if (!is_function(function)) return;
  // Only the escape key is dropped and the other is kept: escape with key 30 is stored as 0 and
  // 30.
  if (key1 == key::escape || key2 == key::escape) {
    CONSOLE_Log("Discarding ESCAPE key for function : %s\n", function_names[function]);
    if (key1 == key::escape) key1 = 0;
    if (key2 == key::escape) key2 = 0;
  }
  ctl_key_assignments[function] = {key1, key2};
}

void ctl_assign_mouse_button(int32_t function, int32_t button, int32_t clicked) {
  if (button < 0 || button >= mouse_button_count || clicked) return;
  // The function number is stored unchecked; bit_of turns one out of range into the empty set.
  ctl_mouse_button_fn[button] = function;
}

// Axis 0 is horizontal and 1 vertical; direction 0 stands for negative motion and 1 for positive.
void ctl_assign_axis_direction(int32_t axis, int32_t function, int32_t direction) {
  if (axis < 0 || axis > 1 || direction < 0 || direction > 1) return;
  ctl_axis_direction_fn[axis][direction] = function;
}

void ctl_assign_joy_axis(int32_t axis, int32_t analog_function) {
  if (axis < 0 || axis >= joy_axis_count) return;
  ctl_joy_axis_analog[axis] = analog_function;
}

void ctl_assign_joy_button(int32_t function, int32_t button, int32_t clicked) {
  if (button < 0 || button >= joy_button_count || clicked) return;
  ctl_joy_button_fn[button] = function;
}

// The direction is a bit number, not a mask: direction 2 answers to the value 4 in the hat's bits.
void ctl_assign_joy_hat(int32_t function, int32_t hat, int32_t direction_bit) {
  if (hat < 0 || hat >= joy_hat_count || direction_bit < 0 || direction_bit >= joy_hat_direction_count) return;
  ctl_joy_hat_fn[hat][direction_bit] = function;
}

void ctl_joy_deadzone_set(int32_t axis, int32_t deadzone) {
  if (axis < 0 || axis >= joy_axis_count) return;
  ctl_joy_deadzone[axis] = deadzone;
}

void ctl_joy_scale_set(int32_t axis, float scale) {
  if (axis < 0 || axis >= joy_axis_count) return;
  // A scale of zero would silence the axis, so it is taken as 1.
  ctl_joy_scale[axis] = scale == 0.0f ? 1.0f : scale;
}

void ctl_assign_joy_axis_direction(int32_t axis, int32_t function, int32_t direction) {
  if (axis < 0 || axis >= joy_axis_count || direction < 0 || direction > 1) return;
  ctl_joy_axis_direction_fn[axis][direction] = function;
}

void ctl_assign_mouse_analog_axis(int32_t axis, int32_t analog_function) {
  if (axis < 0 || axis > 1) return;
  ctl_mouse_analog_axis[axis] = analog_function;
}

void ctl_mouse_analog_scale_set(int32_t axis, float scale) {
  if (axis < 0 || axis > 1) return;
  ctl_mouse_analog_scale[axis] = scale == 0.0f ? 1.0f : scale;
}

// Both bounds are exclusive and values outside are not shifted: with a zone of 100, 99 becomes 0
// and 100 stays 100. A zone of zero or less changes nothing.
int32_t ctl_apply_deadzone(int32_t value, int32_t zone) { return -zone < value && value < zone ? 0 : value; }

int32_t ctl_scale_axis(int32_t value, float scale) {
  const float scaled = static_cast<float>(value) * scale;
  if (std::isnan(scaled)) return 0;
  // The limits are tested before the cast, since converting a float outside the integer's range is
  // undefined. The largest int32_t has no exact float, so the test uses the next power of two.
  if (scaled >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (scaled <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

int32_t ctl_joy_axis_used(int32_t axis) {
  if (axis < 0 || axis >= joy_axis_count) return 0;
  // Gives the same value a read would add for this axis, but does not call refresh first.
  return scaled_axis(axis);
}

void ctl_set_joystick_readers(const joystickreaders& readers) {
  // Each missing reader falls back to the real joystick on its own, so a record of null pointers
  // restores all four.
  stick.refresh = readers.refresh ? readers.refresh : joy_refresh;
  stick.axis = readers.axis ? readers.axis : joy_axis_raw;
  stick.button = readers.button ? readers.button : joy_button_down;
  stick.hat = readers.hat ? readers.hat : joy_hat_bits;
}

void ctl_calibrate_stub(const std::array<CalibrationPrompt, 5>&) {}
void ctl_bindings_reset_stub() {}
void ctl_function_mode_stub(int32_t, int32_t) {}
void ctl_key_hook(int32_t, int32_t) {}
