// Quote numbers by the message they carry in this game; the actor script gives each its text.
#pragma once

#include <cstdint>

namespace quote {

inline constexpr int16_t map_as_seen = 1;  // the overhead map shows only what the player has seen
inline constexpr int16_t machine_off = 2;
inline constexpr int16_t locked = 4;
inline constexpr int16_t stocked_up = 5;
inline constexpr int16_t turret_sinking = 7;
inline constexpr int16_t unlocked = 8;  // also a ceiling collapse that frees a turning sector
inline constexpr int16_t secret_found = 9;
inline constexpr int16_t squashed = 10;
inline constexpr int16_t adrenal_rush = 12;
inline constexpr int16_t machine_on = 15;
inline constexpr int16_t invulnerable = 17;
inline constexpr int16_t vulnerable = 18;
inline constexpr int16_t crosshair_on = 20;  // then off
inline constexpr int16_t no_codes_at_hardest = 22;
inline constexpr int16_t messages_on = 23;  // then off
inline constexpr int16_t music_name = 26;   // written by the game
inline constexpr int16_t brightness_low = 29;
inline constexpr int16_t got_night_goggles = 37;
inline constexpr int16_t mouse_aiming_off = 44;  // then on
inline constexpr int16_t decoy_out = 47;
inline constexpr int16_t decoy_back = 48;
inline constexpr int16_t no_decoy = 49;
inline constexpr int16_t thruster_dry = 50;
inline constexpr int16_t thruster_on = 52;  // then off
inline constexpr int16_t card_needed = 70;  // the blue, red and yellow card in turn
inline constexpr int16_t weapon_stowed = 73;
inline constexpr int16_t weapon_drawn = 74;
inline constexpr int16_t boots_take_heat = 75;
inline constexpr int16_t rebreather_on = 76;
inline constexpr int16_t walls_passable = 79;
inline constexpr int16_t quick_kick = 80;
inline constexpr int16_t weapons_shown = 81;  // then hidden
inline constexpr int16_t map_following = 83;  // then free
inline constexpr int16_t walking = 85;        // then always running
inline constexpr int16_t brightness_high = 91;
inline constexpr int16_t sound_on = 99;
inline constexpr int16_t locks_released = 100;
inline constexpr int16_t timed_exit = 102;
inline constexpr int16_t game_line = 103;  // written by the game: screenshots, aiming, level notes
inline constexpr int16_t music_off = 105;
inline constexpr int16_t night_goggles_on = 106;  // then off
inline constexpr int16_t first_person = 109;      // then over the shoulder
inline constexpr int16_t map_revealed = 111;
inline constexpr int16_t walls_solid = 112;    // then walking through walls
inline constexpr int16_t sound_missing = 113;  // written by the game
inline constexpr int16_t wrong_save_version = 114;
inline constexpr int16_t kill_messages = 115;  // 115 and 116, written by the game
inline constexpr int16_t dead_cannot_save = 118;
inline constexpr int16_t all_weapons = 119;
inline constexpr int16_t restocked = 120;
inline constexpr int16_t all_cards = 121;
inline constexpr int16_t save_message = 122;  // written by the game: a save made, refused or asked for
inline constexpr int16_t wrong_player_count = 124;

}  // namespace quote
