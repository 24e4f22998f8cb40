// Tile numbers by the role they play in this game. The starter data set paints a picture for each of them.
#pragma once

#include <cstdint>

namespace tile {

inline constexpr int16_t fallback = 0;  // drawn for a tile that has no picture
inline constexpr int16_t link_plane = 13;
inline constexpr int16_t mirror = 560;
inline constexpr int16_t player = 1405;

// Parallax skies: a ceiling tile picks a set, whose pieces follow it.
inline constexpr int16_t sky_stars = 78;
inline constexpr int16_t sky_clouds = 79;
inline constexpr int16_t sky_ridges = 80;  // 80..83
inline constexpr int16_t sky_towers = 84;  // 84..88
inline constexpr int16_t sky_dunes = 89;   // 89..93

// The medium font: one tile per character code 33..126, numbered from this base plus the code.
inline constexpr int16_t medium_font_base = 2789;
// The small font: 3 by 5 capitals, base plus the upper-cased code.
inline constexpr int16_t small_font_base = 3039;
// The big font of menus and titles.
inline constexpr int16_t big_font_minus = 2929;
inline constexpr int16_t big_font_digits = 2930;   // '0'..'9'
inline constexpr int16_t big_font_letters = 2940;  // 'A'..'Z'
inline constexpr int16_t big_font_period = 3002;   // then , ! ? ; : / %
inline constexpr int16_t big_font_apostrophe = 3022;
inline constexpr int16_t bar_digits = 2472;    // 0..9 of the status bar
inline constexpr int16_t small_digits = 3010;  // 0..9, then the separator and the slash
inline constexpr int16_t small_separator = 3020;
inline constexpr int16_t small_slash = 3021;

inline constexpr int16_t status_bar = 2462;

// Surfaces with no role of their own, for the level designer.
inline constexpr int16_t brick_wall = 6000;
inline constexpr int16_t panel_wall = 6001;
inline constexpr int16_t rock_wall = 6002;
inline constexpr int16_t metal_plate = 6003;
inline constexpr int16_t concrete = 6004;
inline constexpr int16_t floor_tiles = 6005;
inline constexpr int16_t grass = 6006;
inline constexpr int16_t water = 6020;  // four pictures, 6020..6023
inline constexpr int16_t planks = 6008;
inline constexpr int16_t grate = 6009;  // masked: see-through holes
inline constexpr int16_t ceiling_lamps = 6010;
inline constexpr int16_t hazard_stripes = 6011;
inline constexpr int16_t warning_lamp = 6030;   // four pictures, back and forth
inline constexpr int16_t fan = 6043;            // four pictures, 6043 down to 6040: a backward run
inline constexpr int16_t tall_pillar = 6050;    // 64 by 512
inline constexpr int16_t rug = 6060;            // a floor sprite 48 wide
inline constexpr int16_t hanging_chain = 6061;  // drawn 8 pixels to the left and 16 up of its place

// What a player meets on its way.
inline constexpr int16_t night_ceiling = 200;  // 200..202 light the view green; floor 200 burns now and then
inline constexpr int16_t creaky_floor = 342;   // and 343
inline constexpr int16_t footprints[4] = {550, 672, 673, 674};  // chosen at random
inline constexpr int16_t bubble = 661;
inline constexpr int16_t shock_floor = 859;
inline constexpr int16_t slime_floor = 1082;
inline constexpr int16_t blood_burst = 1226;
inline constexpr int16_t wading_marker = 1420;
inline constexpr int16_t debris = 1890;
inline constexpr int16_t gibs = 2286;
inline constexpr int16_t foot_shot = 2521;  // the kick's attack
inline constexpr int16_t acid_plane = 4240;

}  // namespace tile
