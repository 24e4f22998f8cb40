// The 55 game functions to which keys, mouse buttons and axes, and joystick buttons, hats and axes are bound.
#pragma once

#include <array>

inline constexpr int game_function_count = 55;

// Kept in a namespace: as bare names, `open`, `map` or `run` would collide with the system's.
namespace gamefunc {
enum : int {
  move_forward = 0,
  move_backward = 1,
  turn_left = 2,
  turn_right = 3,
  strafe = 4,
  fire = 5,
  open = 6,
  run = 7,
  autorun = 8,
  jump = 9,
  crouch = 10,
  look_up = 11,
  look_down = 12,
  look_left = 13,
  look_right = 14,
  strafe_left = 15,
  strafe_right = 16,
  aim_up = 17,
  aim_down = 18,
  weapon_1 = 19,
  weapon_2 = 20,
  weapon_3 = 21,
  weapon_4 = 22,
  weapon_5 = 23,
  weapon_6 = 24,
  weapon_7 = 25,
  weapon_8 = 26,
  weapon_9 = 27,
  weapon_10 = 28,
  inventory = 29,
  inventory_left = 30,
  inventory_right = 31,
  holo_brax = 32,
  jetpack = 33,
  nightvision = 34,
  medkit = 35,
  turnaround = 36,
  sendmessage = 37,
  map = 38,
  shrink_screen = 39,
  enlarge_screen = 40,
  center_view = 41,
  holster_weapon = 42,
  show_opponents_weapon = 43,
  map_follow_mode = 44,
  see_coop_view = 45,
  mouse_aiming = 46,
  toggle_crosshair = 47,
  steroids = 48,
  quick_kick = 49,
  next_weapon = 50,
  previous_weapon = 51,
  hide_weapon = 52,
  auto_aim = 53,
  console = 54
};
}  // namespace gamefunc

// The configuration file's and the menus' names, in function order.
extern const std::array<const char*, game_function_count> function_names;
