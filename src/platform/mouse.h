// The mouse and the joystick: motion and buttons gathered from the window events until the engine takes
// them, the input grab, and a polled joystick for the control layer.
#pragma once

#include <cstdint>

namespace mouse_bit {
inline constexpr int16_t left = 1 << 0;
inline constexpr int16_t right = 1 << 1;
inline constexpr int16_t middle = 1 << 2;
inline constexpr int16_t wheel_up = 1 << 3;
inline constexpr int16_t wheel_down = 1 << 4;
}  // namespace mouse_bit

// Motion since the last take, times 4; either pointer may be null.
void mouse_take_motion(int16_t* dx, int16_t* dy);
// The button bits; the wheel's bits are cleared by the take, so each wheel step is seen once.
void mouse_take_buttons(int16_t* buttons);
// Grabs the input into the window, forgets what was gathered and queued, and sets the engine's `mouseactive`;
// 0 without a window. While another window holds the grab, the event pump tries again now and then for as long
// as the window has the input focus and the player has not let the grab go with the toggle.
int32_t mouse_grab();
// Whether the window holds the input grab; the toggle releases it and shows the cursor, or grabs the input and
// hides the cursor. Neither does anything without a window.
bool mouse_grabbed();
void mouse_toggle_grab();

void joy_open();
void joy_close();
int32_t joy_refresh();  // 1 when a joystick is open (its state is then fresh)
int32_t joy_axis_raw(int32_t axis);
int32_t joy_button_down(int32_t button);
int32_t joy_hat_bits(int32_t hat);  // -1 without a joystick
