// Which menu screen is shown and the row under its cursor: set by the menus, read by the HUD and the view,
// which lay themselves out around some screens.
#pragma once

#include <cstdint>

// The menu screens by number. A screen of a saved-game slot is its base plus the slot.
namespace menu_screen {
inline constexpr int32_t main_menu = 0;
inline constexpr int32_t in_game_menu = 50;
inline constexpr int32_t episode = 100;
inline constexpr int32_t skill = 110;
inline constexpr int32_t options = 200;
inline constexpr int32_t load_list = 300;
inline constexpr int32_t save_capture = 350;  // takes the view's picture for the save, then lists the slots
inline constexpr int32_t save_list = 351;
inline constexpr int32_t naming_slot = 360;
inline constexpr int32_t help = 400;
inline constexpr int32_t help_2 = 401;
inline constexpr int32_t quit_over_level = 500;  // asked by a key: a No closes the menus
inline constexpr int32_t quit_from_main = 501;
inline constexpr int32_t quit_from_game = 502;
inline constexpr int32_t quit_to_title = 503;
inline constexpr int32_t net_setup = 600;
inline constexpr int32_t sound_setup = 700;
inline constexpr int32_t mouse_setup = 701;
inline constexpr int32_t game_options = 702;
inline constexpr int32_t keyboard_setup = 703;
inline constexpr int32_t mouse_buttons = 704;
inline constexpr int32_t digital_axes = 705;
inline constexpr int32_t video_setup = 706;
inline constexpr int32_t hud_setup = 707;
inline constexpr int32_t credits = 990;  // one screen per page
inline constexpr int32_t credits_last = 997;
inline constexpr int32_t load_confirm_slot = 1000;
inline constexpr int32_t load_refused = 1010;
inline constexpr int32_t abort_game = 1500;
inline constexpr int32_t overwrite_slot = 2000;
inline constexpr int32_t parental_lock = 10000;
inline constexpr int32_t parental_password = 10001;
inline constexpr int32_t load_last_save = 15000;  // offered when the player dies
inline constexpr int32_t quick_load = 15001;
inline constexpr int32_t no_quick_slot = 25000;
inline constexpr int32_t slot_count = 10;
}  // namespace menu_screen

extern int32_t menuscreen;
extern int32_t menucursor;
