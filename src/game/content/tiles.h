// Tile numbers by the role they play in this game. The starter data set paints a picture for each of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tile {

// Whether a tile is one of a list of them.
template <size_t N>
constexpr bool one_of(const int16_t (&tiles)[N], int32_t t) {
  for (const int16_t listed : tiles)
    if (listed == t) return true;
  return false;
}
template <size_t N>
constexpr bool one_of(const std::array<int16_t, N>& tiles, int32_t t) {
  for (const int16_t listed : tiles)
    if (listed == t) return true;
  return false;
}

// Two lists as one, the first's tiles first.
template <size_t A, size_t B>
constexpr std::array<int16_t, A + B> joined(const int16_t (&a)[A], const int16_t (&b)[B]) {
  std::array<int16_t, A + B> both{};
  for (size_t i = 0; i < A; ++i) both[i] = a[i];
  for (size_t i = 0; i < B; ++i) both[A + i] = b[i];
  return both;
}

inline constexpr int16_t fallback = 0;  // drawn for a tile that has no picture
inline constexpr int16_t link_plane = 13;
inline constexpr int16_t mirror = 560;  // also the floor of the room behind a mirror, where no enemy stays
inline constexpr int16_t player = 1405;
inline constexpr int16_t map_figure = 1400;      // the player on the overhead map, then three walking frames
inline constexpr int16_t player_walking = 1420;  // four frames of five views, then the other players' figures
inline constexpr int16_t player_figures_end = 1526;
// A player's body left behind, without a parent, shows the figure's pictures, and from here under water.
inline constexpr int16_t body_under_water = player + 390;

// Parallax skies: a ceiling tile picks a set, whose pieces follow it.
inline constexpr int16_t sky_stars = 78;
inline constexpr int16_t sky_clouds = 79;
inline constexpr int16_t sky_ridges = 80;  // 80..83
inline constexpr int16_t sky_towers = 84;  // 84..88
inline constexpr int16_t sky_dunes = 89;   // 89..93
inline constexpr int16_t sky_dunes_last = 93;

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
inline constexpr int16_t frag_label = 2458;  // drawn over the bar's key label in deathmatch
inline constexpr int16_t frag_bar = 2465;    // one row of four players' names and frags
inline constexpr int16_t crosshair = 2523;
inline constexpr int16_t item_selection = 20;  // marks the chosen item on the status bar
inline constexpr int16_t text_cursor = 2813;   // seven frames of a spinning figure
inline constexpr int16_t backdrop = 1141;      // 128 by 128, repeated behind the console and round the view
inline constexpr int16_t menu_backdrop = 3026;

// The plain mini HUD's signs of health and ammunition, and the frame round the chosen item.
inline constexpr int16_t mini_hud_health = 30;
inline constexpr int16_t mini_hud_ammo = 31;
inline constexpr int16_t mini_hud_item_frame = 33;

// Work tiles: a saved game's picture as its slot shows it, and the view captured for a new save.
inline constexpr int16_t slot_preview = 9213;
inline constexpr int16_t save_thumbnail = 9215;  // 100 by 160, the view turned on its side
// The tilted or low-detail view is drawn into a tile, and a film of kind k plays into 9213 - k.
inline constexpr int16_t low_detail_view = 9214;
inline constexpr int16_t film_frames = 9213;

// Screens and menu pictures.
inline constexpr int16_t logo_screen = 2492;
inline constexpr int16_t title_screen = 2493;
inline constexpr int16_t title_word_1 = 2497;  // the title's words, zoomed in one after another
inline constexpr int16_t title_word_2 = 2498;
inline constexpr int16_t title_word_3 = 2502;
inline constexpr int16_t exit_screen = 2500;
inline constexpr int16_t loading_screen = 3281;
inline constexpr int16_t dark_backdrop = 2456;  // behind the saved-game lists and the closing statistics
inline constexpr int16_t help_page = 3280;
inline constexpr int16_t help_page_2 = 2445;
inline constexpr int16_t credits_page = 2504;  // the first of three pages, turned in order
inline constexpr int16_t thanks_page = 2505;
inline constexpr int16_t story_page = 2506;
inline constexpr int16_t menu_title_bar = 2457;
inline constexpr int16_t menu_logo = 2499;
inline constexpr int16_t menu_logo_badge = 2503;  // beside the logo when the data set has four episodes
inline constexpr int16_t menu_cursor_gap = 2820;  // its width spaces a lone cursor from its entry
inline constexpr int16_t slider_bar = 2489;
inline constexpr int16_t slider_knob = 2490;
inline constexpr int16_t frame_bar = 2494;  // the console's lower edge, and the slot picture's frame with the next two
inline constexpr int16_t frame_bar_short = 2495;
inline constexpr int16_t frame_bar_side = 2496;
inline constexpr int16_t statistics_board = 3240;  // then its four lamp frames; the second episode's from 3245
inline constexpr int16_t ending_scene = 3260;      // the first episode's closing film
// Drawn into that film's two viewports: in the right one two pictures in turn; in the left one a still, four
// frames that follow it, and the last picture, which stays.
inline constexpr int16_t ending_right_port = 3261;
inline constexpr int16_t ending_left_port = 3263;
inline constexpr int16_t ending_left_port_last = 3268;
inline constexpr int16_t ending_still = 3292;    // after the first episode
inline constexpr int16_t ending_still_2 = 3293;  // after the second

// Round the view: its frame in a small view, and a camera's corners, edges and recording light.
inline constexpr int16_t view_frame_side = 3250;
inline constexpr int16_t view_frame_corner = 3251;
inline constexpr int16_t camera_corner = 2482;
inline constexpr int16_t camera_edge = 2483;
inline constexpr int16_t camera_light = 2484;

// The status bar's item icons and key sign.
inline constexpr int16_t field_surgeon_icon = 2460;
inline constexpr int16_t night_goggles_icon = 2461;
inline constexpr int16_t mag_boots_icon = 2463;
inline constexpr int16_t thruster_pack_icon = 2467;
inline constexpr int16_t rebreather_icon = 2468;
inline constexpr int16_t adrenal_shot_icon = 2469;
inline constexpr int16_t decoy_puppet_icon = 2470;
inline constexpr int16_t key_sign = 2471;  // recoloured for each card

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
inline constexpr int16_t pool_bed = 6012;       // tiles under water, lit by the ripples
inline constexpr int16_t warning_lamp = 6030;   // four pictures, back and forth
inline constexpr int16_t fan = 6043;            // four pictures, 6043 down to 6040: a backward run
inline constexpr int16_t tall_pillar = 6050;    // 64 by 512
inline constexpr int16_t rug = 6060;            // a floor sprite 48 wide
inline constexpr int16_t hanging_chain = 6061;  // drawn 8 pixels to the left and 16 up of its place

// Props that only stand about. The solid ones stop movement but not shots, and keep only their flips and
// alignment; the passable ones stop neither; a coloured team prop is left out of a game of one player, and
// every other is drawn uncoloured.
inline constexpr int16_t solid_props[15] = {255, 285, 387, 391,  514,  609,  830, 913,
                                            914, 915, 988, 1024, 1059, 1124, 1174};
inline constexpr int16_t passable_props[2] = {568, 577};
inline constexpr int16_t team_props[3] = {4900, 4909, 4912};
inline constexpr int16_t anchored_prop = 1020;    // remembers where it was placed
inline constexpr int16_t small_prop = 2380;       // a fixture drawn at a quarter of the size
inline constexpr int16_t coloured_prop = 977;     // takes its palette by the common rule, nothing more
inline constexpr int16_t shadowless_prop = 4427;  // casts no shadow

// What a player meets on its way.
inline constexpr int16_t night_ceiling = 200;  // 200..202 light the view green; floor 200 burns now and then
inline constexpr int16_t night_ceiling_last = 202;
inline constexpr int16_t creaky_floor = 342;                    // and 343
inline constexpr int16_t footprints[4] = {550, 672, 673, 674};  // chosen at random
inline constexpr int16_t bubble = 661;
inline constexpr int16_t shock_floor = 859;
inline constexpr int16_t slime_floor = 1082;
inline constexpr int16_t wading_marker = 1420;  // the player's double in shallow water; a hit on it goes to the player
// A hit's spatter of blood, a torn body's pieces, and what a landed body piece becomes.
inline constexpr int16_t gibs = 2286;
// Pieces of a torn body, each the first of the frames it tumbles through: the player's, a trooper's and a
// crawler's, loaded with their owner, and those that any body leaves.
inline constexpr int16_t player_pieces[3] = {1520, 1528, 1536};
inline constexpr int16_t trooper_pieces[3] = {1768, 1772, 1776};
inline constexpr int16_t trooper_pieces_end = 1779;
inline constexpr int16_t crawler_pieces[3] = {2201, 2205, 2209};
inline constexpr int16_t crawler_pieces_end = 2212;
inline constexpr int16_t body_pieces[5] = {2245, 2250, 2255, 2260, 2265};
inline constexpr int16_t small_body_piece = body_pieces[1];  // thrown at a quarter of the size
constexpr bool is_body_piece(int32_t t) {
  return one_of(player_pieces, t) || one_of(trooper_pieces, t) || one_of(crawler_pieces, t) || one_of(body_pieces, t) ||
         t == gibs;
}
inline constexpr int16_t acid_plane = 4240;

// What the player's weapons fire. A shot's tile is also the weapon tile of the hit it makes, and most of them
// are pictures of the weapon in the player's hands as well.
inline constexpr int16_t kick_shot = 2521;
inline constexpr int16_t bullet = 2595;
inline constexpr int16_t pellet = 2613;
inline constexpr int16_t nail = 2536;
inline constexpr int16_t shard_cannon_shot = 2556;  // flies as a shard burst
inline constexpr int16_t wall_mine_shot = 2563;     // laid as a wall mine on the wall it reaches
inline constexpr int16_t shard_spread_shot = 2448;

// Switches. A card slot takes a key card; a two-state switch is a pair of tiles, off then on, and so is a
// combination switch; a four-way switch steps round its four tiles.
inline constexpr int16_t card_slot = 130;
inline constexpr int16_t card_slot_2 = 170;
inline constexpr int16_t light_switch = 132;
inline constexpr int16_t sprite_only_switch = 140;  // a pair that flips only as a sprite
inline constexpr int16_t four_way_switch = 146;     // 146..149
inline constexpr int16_t four_way_switch_last = 149;
inline constexpr int16_t lever = 164;
inline constexpr int16_t big_combination_switch = 1142;  // turned by a large dial
inline constexpr int16_t switch_pairs[13] = {132, 134, 136, 138, 140, 164, 168, 712, 860, 862, 864, 1111, 1122};
inline constexpr int16_t combination_switches[3] = {162, 166, big_combination_switch};
inline constexpr int16_t dead_switch = 1155;  // a pair set up and carried as a switch, that nothing flips
// The second picture of each switch; one placed showing it marks the light switches of its channel at the start.
inline constexpr int16_t switches_on[13] = {133, 135, 137, 139, 141, 163, 165, 713, 861, 863, 865, 1112, 1123};
inline constexpr int16_t bullet_switches[8] = {162, 163, 164, 165, 168, 169, 1111, 1112};  // a bullet works them
// Door walls switch their own channel.
inline constexpr int16_t door_walls[22] = {150, 151, 152, 153, 154, 155,  156,  157,  158,  159,  395,
                                           447, 448, 449, 717, 781, 1102, 1144, 1169, 1178, 1179, 4391};
inline constexpr int16_t door_panel = 151;

// Screens on walls: static in three pictures, the screens that break into static now and then, and those
// that the parental lock covers or turns to static for good.
inline constexpr int16_t screen_static = 268;  // 268..270
inline constexpr int16_t screen_static_last = 270;
inline constexpr int16_t flickering_screens[16] = {263, 264, 265,  266,  267,  271,  272,  273,
                                                   274, 275, 4120, 4123, 4125, 4127, 4128, 4129};
inline constexpr int16_t locked_poster = 1280;  // covered by the next while the parental lock is on
inline constexpr int16_t locked_poster_cover = 1293;
inline constexpr int16_t locked_screen = 1289;
inline constexpr int16_t locked_screen_2 = 1298;
// Targets that keep a respawn channel: set-up moves their hitag into `vely`, and destroying one, or the
// script's "respawnhitag", sets off that channel. The silent one is set up alike but sets nothing off.
inline constexpr int16_t channel_targets[13] = {603,  753,  1294, 1312, 1317, 1321, 1323,
                                                1325, 1334, 1336, 1395, 3450, 4864};
inline constexpr int16_t channel_marker = channel_targets[0];        // drawn as a marker; a blast passes it by
inline constexpr int16_t tough_channel_target = channel_targets[2];  // set up with twice its strength
inline constexpr int16_t silent_channel_target = 4866;
inline constexpr int16_t solid_target = 1324;  // blocks like the channel targets, without a channel
// Sprites that the parental lock hides.
inline constexpr int16_t locked_sprites[60] = {568,  577,  603,  693,  753,  768,  769,  774,  779,  869,  963,  964,
                                               965,  1280, 1289, 1294, 1298, 1306, 1312, 1317, 1321, 1323, 1324, 1325,
                                               1334, 1335, 1336, 1347, 1358, 1359, 1395, 2254, 2300, 2301, 2302, 2303,
                                               2304, 2305, 2307, 2308, 2309, 3450, 4427, 4470, 4498, 4545, 4557, 4560,
                                               4561, 4562, 4591, 4592, 4864, 4866, 4871, 4872, 4874, 4946, 4947, 4957};

// What a shot breaks: lamps (each breaks into the next tile), screens, grilles and glass.
inline constexpr int16_t lamps[6] = {120, 122, 124, 701, 703, 705};
inline constexpr int16_t broken_screen = 357;  // 357..359, chosen at random
inline constexpr int16_t broken_screen_last = 359;
inline constexpr int16_t grille = 407;  // a grille sprite or a wall's masked grille
inline constexpr int16_t shot_grille = 411;
inline constexpr int16_t floor_grille = 412;  // a floor under a grille, opened when the grille is shot
inline constexpr int16_t open_floor_grille = 416;
inline constexpr int16_t window_glass = 503;  // cracks into 504, then breaks away
inline constexpr int16_t cracked_glass = 504;
inline constexpr int16_t stained_glass = 510;  // breaks at once into coloured shards
// Screens that neither flicker nor hide under the parental lock, but break like the others.
inline constexpr int16_t steady_screens[2] = {806, 3370};
inline constexpr int16_t broken_mirror = 70;

// Things on the map that a hit breaks, by how they break; each list keeps the order the game checks it in.
struct tile_change {
  int16_t from, to;
};
inline constexpr int16_t money_box = 1157;                        // breaks open in a shower of money
inline constexpr int16_t large_glass_object = 765;                // breaks into a heap of shards
inline constexpr int16_t coloured_glass_objects[2] = {753, 869};  // break into coloured shards, loudly
// Things that a hit shatters: the props stand in the way, the others are set up by kinds of their own.
inline constexpr int16_t shattering_props[24] = {
    716,  large_glass_object, 768,  769,  774,  779,  792,  954,  955,  956,  957, 1012, 1013,
    1014, money_box,          1158, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1166};
// The blocking debris, the broken fountain and the coloured glass.
inline constexpr int16_t shattering_others[4] = {551, 567, coloured_glass_objects[0], coloured_glass_objects[1]};
inline constexpr auto shattering_objects = joined(shattering_props, shattering_others);
inline constexpr int16_t many_sided_prop = 680;  // drawn from five sides
inline constexpr int16_t bursting_objects[10] = {669, 678, many_sided_prop, 685, 686, 689, 694, 695, 697, 4444};
inline constexpr int16_t cracking_prop = 595;  // a standing prop that cracks into the next
inline constexpr tile_change cracking_objects[5] = {
    {342, 341}, {343, 341}, {cracking_prop, cracking_prop + 1}, {1113, 1114}, {4099, 4100}};
// What each hanging object becomes when a hit makes it let go of what it holds.
inline constexpr tile_change hanging_objects[6] = {{616, 633},  {618, 700},  {619, 617},
                                                   {994, 1005}, {995, 1260}, {996, 997}};
inline constexpr int16_t toppling_objects[4] = {516, 517, 602, 607};  // a bullet does not topple them
inline constexpr int16_t tipping_objects[2] = {556, 557};             // knocked flat into the next
inline constexpr int16_t tipped_object = 559;
inline constexpr int16_t broken_fountain = 567;
inline constexpr int16_t relief_fixture = 569;  // breaks into its broken picture
inline constexpr int16_t relief_fixture_broken = 615;
inline constexpr int16_t relief_fixture_2 = 571;
inline constexpr int16_t relief_fixture_2_broken = 573;
inline constexpr int16_t furniture = 908;  // an explosive hit sets it burning
inline constexpr int16_t furniture_2 = 910;
inline constexpr int16_t wooden_crate = 951;  // falls to the floor beneath it
inline constexpr int16_t stool = 978;
inline constexpr int16_t burnable_objects[4] = {furniture, furniture_2, wooden_crate, stool};
// Fixtures that a hit breaks, and the scripted fixtures of their own kinds.
inline constexpr int16_t freight_crate = 1232;  // a hit breaks it
inline constexpr int16_t breakable_fixtures[4] = {freight_crate, 4580, 4581, 4582};
inline constexpr int16_t scripted_charge = 1238;  // three pictures; it strikes like a charge
inline constexpr int16_t flame_fixture = 1227;  // 1227..1229: its flames are drawn murky, its pools in the base colours
inline constexpr int16_t twin_fixture = 904;    // the four pictures of its other form, 1026.., load with it
inline constexpr int16_t twin_fixture_other = 1026;
inline constexpr int16_t weak_fixture = 1062;  // wakes without strength; two pictures
inline constexpr int16_t plain_waking_fixture = 1240;
inline constexpr int16_t restless_fixture = 1390;  // once awake, it never falls asleep again
inline constexpr int16_t hidden_fixture = 662;     // invisible
// The scripted fixtures that wake with their own strength.
inline constexpr int16_t waking_fixtures[8] = {twin_fixture,         twin_fixture_other, flame_fixture,
                                               flame_fixture + 1,    flame_fixture + 2,  scripted_charge,
                                               plain_waking_fixture, restless_fixture};
inline constexpr int16_t wooden_object = 911;  // an explosive hit splinters it; touching it hurts
inline constexpr int16_t wooden_object_wreck = 939;
inline constexpr int16_t glass_cabinet = 969;  // cracks into the next, which then breaks open
inline constexpr int16_t cracked_glass_cabinet = 1003;
inline constexpr int16_t smoking_objects[5] = {971, 972, 973, 974, 975};  // vanish in smoke
inline constexpr int16_t smoking_ornament = smoking_objects[3];           // the one of them that does not block
inline constexpr int16_t metal_prop = 979;
inline constexpr int16_t metal_objects[2] = {metal_prop, 4465};  // burst into metal scrap
inline constexpr int16_t bursting_fixture = 981;                 // bursts into the next
inline constexpr int16_t burst_fixture = 950;
inline constexpr int16_t glass_object = 1025;
inline constexpr int16_t crates[5] = {1352, 1353, 1354, 1355, 4943};  // each but the plain one plays its sound
inline constexpr int16_t plain_crate = 1353;
inline constexpr int16_t glass_globe = 1358;  // cracks into the next, which goes off in sparks
inline constexpr int16_t cracked_globe = 1359;
// Wall pictures that a hit breaks, and what each becomes; the first two crack as they go.
inline constexpr tile_change breaking_walls[19] = {{1212, 1214}, {1215, 1217}, {4134, 4135}, {4136, 4137}, {4138, 4139},
                                                   {4140, 4141}, {4142, 4143}, {293, 363},   {4130, 363},  {4131, 363},
                                                   {4132, 363},  {4133, 363},  {297, 362},   {299, 4147},  {301, 360},
                                                   {305, 361},   {306, 4145},  {307, 4144},  {4181, 4203}};
inline constexpr int16_t breakable_screens[4] = {293, 297, 301, 305};  // they flicker until broken
inline constexpr int16_t shocking_fixture = 1069;                      // using it gives a shock
inline constexpr int16_t money_wall = 867;                             // pays out money as it breaks into the next
inline constexpr int16_t broken_money_wall = 888;

// Weapons lying about to be picked up; the bomb's is the thrown bomb's tile.
inline constexpr int16_t pistol_pickup = 21;
inline constexpr int16_t nailer_pickup = 22;
inline constexpr int16_t howler_pickup = 23;
inline constexpr int16_t arc_lance_pickup = 24;
inline constexpr int16_t shard_cannon_pickup = 25;
inline constexpr int16_t wall_mine_pickup = 27;
inline constexpr int16_t scattergun_pickup = 28;
inline constexpr int16_t twin_howler_pickup = 29;
inline constexpr int16_t shard_spread_model = 32;  // the second form in another player's hands, and its icon
// Ammunition and items lying about.
inline constexpr int16_t arc_cells = 37;
inline constexpr int16_t scatter_shells = 40;
inline constexpr int16_t nailer_belt = 41;
inline constexpr int16_t twin_rockets = 42;
inline constexpr int16_t howler_rockets = 44;
inline constexpr int16_t shatter_box = 45;
inline constexpr int16_t shard_pack = 46;
inline constexpr int16_t bomb_crate = 47;
inline constexpr int16_t pellet_box = 49;
inline constexpr int16_t medpatch = 51;
inline constexpr int16_t medkit = 52;
inline constexpr int16_t field_surgeon = 53;
inline constexpr int16_t plate_vest = 54;
inline constexpr int16_t adrenal_shot = 55;
inline constexpr int16_t rebreather = 56;
inline constexpr int16_t thruster_pack = 57;
inline constexpr int16_t night_goggles = 59;
inline constexpr int16_t access_card = 60;  // only in cooperative games and games of one player
inline constexpr int16_t mag_boots = 61;
inline constexpr int16_t decoy_puppet = 1348;

// Behaviour built into the movers: the actors, projectiles, effects and fixtures that no script drives.
inline constexpr int16_t thrown_bomb = 26;   // a player's: it waits while its thrower holds the button
inline constexpr int16_t exit_button = 142;  // 142..145: pressed, it ends the level, in step with the punch
inline constexpr int16_t light_shaft = 160;
// A force field's masked wall, then 663..665 its bright pictures; a ceiling collapse clears the plain one.
inline constexpr int16_t force_field = 230;
inline constexpr int16_t force_field_bright = 663;
inline constexpr int16_t force_field_dim = 664;
inline constexpr int16_t force_field_last = 665;
inline constexpr int16_t force_field_spark = 1671;  // where a touch or a shot meets a force field
inline constexpr int16_t viewing_screen = 499;
inline constexpr int16_t viewing_screen_2 = 502;
inline constexpr int16_t screen_noise = 351;      // a viewing screen as its camera comes on, and a lost view
inline constexpr int16_t explosive_object = 546;  // 546..549, set off on their channel by explosive hits
inline constexpr int16_t fountain = 563;          // 563..566: still, then 564 and 565 in turn while running
inline constexpr int16_t machine = 578;           // the exploding machine; a bobbing ceiling moves while one stands
inline constexpr int16_t spent_machine = 579;
inline constexpr int16_t machine_part = 580;  // hidden once its machine has finished
inline constexpr int16_t camera = 621;        // 621..625 are set up as 621
inline constexpr int16_t camera_last = 625;
inline constexpr int16_t camera_screen = 554;   // set up as a camera, but keeps its tile and its list
inline constexpr int16_t shaded_flicker = 634;  // 634..637: a light that darkens and lights its sector
inline constexpr int16_t drip = 660;
inline constexpr int16_t ball = 901;
inline constexpr int16_t striped_ball = 902;
inline constexpr int16_t ball_pocket = 903;
inline constexpr int16_t canister = 916;
inline constexpr int16_t bullet_hole = 952;
inline constexpr int16_t stuck_bomb = 940;    // a contact bomb that stays where it was laid
inline constexpr int16_t blood_source = 990;  // burns; a pool of its hit grows larger and leaves longer footprints
inline constexpr int16_t glass_shard = 1031;  // 1031..1033
inline constexpr int16_t charge = 1079;
inline constexpr int16_t machine_2 = 1088;
inline constexpr int16_t machine_part_2 = 1092;
inline constexpr int16_t spent_machine_2 = 1096;
inline constexpr int16_t crane_chain = 1221;
inline constexpr int16_t crane = 1222;  // the claw open; 1223 moving, 1224 closed, 1225 the last of its frames
inline constexpr int16_t crane_moving = 1223;
inline constexpr int16_t crane_closed = 1224;
inline constexpr int16_t crane_last = 1225;
constexpr bool is_crane(int32_t t) { return t >= crane && t <= crane_last; }
inline constexpr int16_t blood_pool = 1226;
inline constexpr int16_t money = 1233;  // the landed form of each floating sheet is the next tile
inline constexpr int16_t landed_money = money + 1;
inline constexpr int16_t timed_charge = 1247;  // steps 1247 -> 1248 -> 1249 before it goes off
inline constexpr int16_t timed_charge_last = 1249;
inline constexpr int16_t released_hidden = 1250;  // fallers that vanish once their channel releases them
inline constexpr int16_t released_hidden_2 = 1255;
inline constexpr int16_t teleport_flash = 1261;
inline constexpr int16_t critter = 1267;
inline constexpr int16_t spit = 1360;  // a projectile that stops and fades where it hits
inline constexpr int16_t splash = 1380;
inline constexpr int16_t reactor = 1518;
inline constexpr int16_t torso = player_pieces[0];  // each of the player's pieces tumbles in eight frames
inline constexpr int16_t heavy = 1550;              // always moves at its full pace
inline constexpr int16_t tracer = 1625;             // leaves trail pieces of its own tile
inline constexpr int16_t falling_wreck = 1346;
inline constexpr int16_t sparkle = 1630;      // an arc bolt shattering, a thing reappearing or respawning
inline constexpr int16_t goo = 1636;          // splats the view of the player it hits
inline constexpr int16_t arc_bolt = 1641;     // bounces; a kill by it leaves the victim its own killer
inline constexpr int16_t shard_burst = 1646;  // shrinks rather than hurts; reaches no walls
inline constexpr int16_t chain = 1647;
inline constexpr int16_t rolling_bomb = 1650;  // a contact bomb that rolls and bounces
inline constexpr int16_t shard_splash = 1656;
inline constexpr int16_t blast = 1670;  // the weapon tile of a plain explosion's hit
// A trooper may be placed in one of several poses from its block of pictures (1680..1751); each wakes as a
// trooper. Only the plain one keeps out of shallow water while on its feet.
inline constexpr int16_t trooper = 1680;
inline constexpr int16_t trooper_turned = 1681;   // waiting, seen from its side
inline constexpr int16_t trooper_on_post = 1682;  // keeps to its sector
inline constexpr int16_t trooper_crouching = 1715;
inline constexpr int16_t trooper_standing = 1725;
inline constexpr int16_t trooper_crouch_walk = 1741;  // a map may place the first, second or fourth of its frames
inline constexpr int16_t trooper_pictures_end = 1752;
inline constexpr int16_t chain_end = 1860;  // 1861 while the chain swings out
inline constexpr int16_t explosion = 1890;
inline constexpr int16_t flying_gun = 1960;     // its `parent` is the locator it flies to
inline constexpr int16_t steady_target = 1975;  // a hit neither turns it nor knocks it back
inline constexpr int16_t gun_pilot = 2000;      // what a shot-down flying gun leaves
// Both keep to their sectors; the first wakes without a sound and is not loaded ahead with the pilot.
inline constexpr int16_t silent_gun_pilot_on_post = 2001;
inline constexpr int16_t gun_pilot_on_post = 2045;
inline constexpr int16_t crawler = 2120;  // stays out of water, clips wider
inline constexpr int16_t crawler_on_post = 2121;
// Further poses from the crawler's block of pictures that a map may place: they wake with its sound and load
// its pictures, but go into water.
inline constexpr int16_t crawler_poses[3] = {crawler + 30, crawler + 40, crawler + 45};
inline constexpr int16_t small_explosion_ring = 2219;
inline constexpr int16_t flame_column = 2300;
inline constexpr int16_t falling_wreck_2 = 2491;
inline constexpr int16_t flame_column_tall = 2309;
inline constexpr int16_t smoke = 2329;
inline constexpr int16_t smoke_puff = 2296;  // 2296..2299, shot out by bursting things; they rise
inline constexpr int16_t fire = 2270;  // 2270 and 2271 kept to the floor unless they burn furniture; so too fire_2
inline constexpr int16_t fire_2 = 2310;
inline constexpr int16_t fire_frames = 14;          // the pictures of either fire, from its first tile
inline constexpr int16_t spray = 921;               // 921..924: a small burst of spray, of water or of a broken thing
inline constexpr int16_t clinging_creature = 2370;  // 2370..2377
inline constexpr int16_t clinging_creature_last = 2377;
constexpr bool is_clinging_creature(int32_t t) { return t >= clinging_creature && t <= clinging_creature_last; }
inline constexpr int16_t scrap = 2390;  // 2390..2419: shards of glass, then bent metal, then splinters of wood
inline constexpr int16_t metal_scrap = 2400;
inline constexpr int16_t wood_scrap = 2408;
inline constexpr int16_t carried_scrap = metal_scrap;  // spawns the tile in its `vely` where it lands; a blimp's scrap
inline constexpr int16_t pistol_casing = 2533;         // 2534 tumbling
inline constexpr int16_t pellet_casing = 2535;
inline constexpr int16_t wall_mine = 2566;  // laid, it goes off when its beam is crossed
inline constexpr int16_t tripwire_beam = 2567;
inline constexpr int16_t burst = 2590;
// The 128 pieces of a burst's shell share its tile; a hit on one pushes the burst.
inline constexpr int16_t burst_child = burst;
// The pending 1-point hit of a hard landing, or of a crushed recoloured sprite, is struck as by a bullet.
inline constexpr int16_t landing_hit = bullet;
inline constexpr int16_t rocket = 2605;  // reaches walls only when drawn larger than 10
// The large enemies, drawn at twice the size unless recoloured; those on posts keep to their sectors. A hit
// knocks none of the others back, and their cries on waking are heard everywhere.
inline constexpr int16_t large_walker = 2630;  // stays out of water
inline constexpr int16_t large_walker_on_post = 2631;
inline constexpr int16_t deep_swimmer = 2710;  // keeps to deep water unless recoloured
inline constexpr int16_t twin_gunner = 2760;   // fires from one of two guns high on its body
inline constexpr int16_t brute = 4740;
inline constexpr int16_t brute_on_post = 4741;
inline constexpr int16_t respawn_marker = 3190;  // then 3200 and 3210 as the time runs out
inline constexpr int16_t respawn_marker_half = 3200;
inline constexpr int16_t respawn_marker_late = 3210;
inline constexpr int16_t trail_copy = 4095;  // a fading copy of its source
inline constexpr int16_t trail_copy_2 = 3999;
inline constexpr int16_t shootable_switch = 4359;
inline constexpr int16_t shootable_switch_2 = 4361;
inline constexpr int16_t tagged_actor = 762;       // a built-in mover that keeps its hitag in `vely`
inline constexpr int16_t plain_actor = 4893;       // a built-in mover with nothing to set up
inline constexpr int16_t shootable_target = 4502;  // set up as the shootable switches are
inline constexpr int16_t flat_fixture = 4397;      // a wall or floor sprite that keeps its set-up whatever its tags
inline constexpr int16_t slime_pool = 4389;        // does not burn
inline constexpr int16_t mail = 4410;
inline constexpr int16_t landed_mail = mail + 1;
inline constexpr int16_t creature_food = 4610;  // the clinging creature eats it, as it eats troopers and crawlers
inline constexpr int16_t paper = 4460;
inline constexpr int16_t landed_paper = paper + 1;
inline constexpr int16_t flicker = 4525;  // 4525..4528
inline constexpr int16_t lightning_bolt = 4890;
inline constexpr int16_t glowing_fixture = 2333;  // drawn at full brightness, run by the script
inline constexpr int16_t drifter = 1272;          // drifts and sinks slowly until something stops it
inline constexpr int16_t blood_spurt = 1620;      // thrown up from a wound in the colours of the gore
inline constexpr int16_t stain_source = 2200;     // a tiny scripted effect; a pool it makes is a stain
inline constexpr int16_t teleport_flare = 2612;
inline constexpr int16_t blocking_debris = 551;  // also breaks like the shattering objects
// Lights whose shade blinks by the tick, each at the pace of its `lotag`; they block as well.
inline constexpr int16_t blinking_light = 925;     // and 926
inline constexpr int16_t blinking_light_2 = 1007;  // 1007..1009
inline constexpr int16_t blinking_light_3 = 1046;
// A wall picture whose next two are loaded with it.
inline constexpr int16_t three_picture_wall = 336;

// Enemies with movement of their own, and the scripts' other built-in cases.
inline constexpr int16_t drone = 1880;    // steers straight at its goal, keeps under ceilings
inline constexpr int16_t floater = 1920;  // hovers between floor and ceiling
inline constexpr int16_t floater_on_post = 1921;
inline constexpr int16_t swimmer = 1820;  // stays on the water's surface
inline constexpr int16_t swimmer_on_post = 1821;
inline constexpr int16_t free_mover = 2360;    // no height limits, no pace
inline constexpr int16_t free_climber = 2420;  // no height limits
inline constexpr int16_t blimp = 3400;         // its scrap lands as the pictures it carries
inline constexpr int16_t lurker = 675;         // an enemy that sleeps where it lies until seen
inline constexpr int16_t double_health = 100;  // a pickup whose health may rise to twice the full

// The player's hands and weapons as the player sees them, drawn over the view; several are shots as well.
inline constexpr int16_t kicking_leg = kick_shot;    // the leg kicking up into the view
inline constexpr int16_t kicking_leg_raised = 2522;  // at the top of its swing
inline constexpr int16_t pistol_held = 2524;         // 2525 firing, 2526 kicking up
inline constexpr int16_t pistol_lowered = 2528;      // the reload: lowered and turned, then its grip open
inline constexpr int16_t pistol_open = 2529;
inline constexpr int16_t pistol_feed = 2530;     // a fresh feed in the other hand
inline constexpr int16_t reloading_hand = 2532;  // slapping it home
inline constexpr int16_t scattergun_held = pellet;
inline constexpr int16_t scattergun_flash = 2615;
inline constexpr int16_t scattergun_kick = 2616;
inline constexpr int16_t scattergun_pump = 2617;  // 2617..2619: the pump worked back and forward
inline constexpr int16_t nailer_body = nail;
inline constexpr int16_t nailer_barrels = 2537;                  // 2537..2540, a step further round each frame
inline constexpr int16_t nailer_flash = 2541;                    // and 2542
inline constexpr int16_t howler_held = 2544;                     // then firing, smoking, and loaded again as it settles
inline constexpr int16_t bomb_held = 2573;                       // then drawn back to throw, and the empty hand after
inline constexpr int16_t shard_cannon_held = shard_cannon_shot;  // 2557 firing
inline constexpr int16_t shard_spread_held = 2554;               // its second form, 2555 firing
inline constexpr int16_t shard_cannon_glow = 2558;               // the emitter at rest
inline constexpr int16_t shard_cannon_flare = 2559;              // 2559..2562 while it fires
inline constexpr int16_t twin_howler_held = 2510;                // 2511 firing; mirrored for the left hand
inline constexpr int16_t wall_mine_held = wall_mine;
inline constexpr int16_t wall_mine_hand =
    wall_mine_shot;  // 2563..2565: holding, pressing on, drawing back; the card's too
inline constexpr int16_t arc_lance_held = 2548;
inline constexpr int16_t arc_lance_firing = 2550;
inline constexpr int16_t arc_lance_arc = 2551;      // 2551..2553: the arc leaping between its prongs
inline constexpr int16_t detonator_held = 2570;     // then the thumb on the push, and pushed
inline constexpr int16_t fist = 1640;               // the punch, and the small hands of a shrunken player
inline constexpr int16_t cracking_knuckles = 2324;  // 2324..2327
inline constexpr int16_t tipping_hat = 2576;        // and 2577
inline constexpr int16_t card_hand = 2568;          // a key card held up to its slot
inline constexpr int16_t visor_splat = 1637;        // goo on the visor
inline constexpr int16_t scuba_mask = 2581;         // one half, mirrored for the other

// Fixtures that sleep until seen, and those that the actor script drives.
inline constexpr int16_t sleeping_fixtures[14] = {
    twin_fixture,          twin_fixture_other,    flame_fixture,         flame_fixture + 1, flame_fixture + 2,
    scripted_charge,       plain_waking_fixture,  restless_fixture,      weak_fixture,      breakable_fixtures[0],
    breakable_fixtures[1], breakable_fixtures[2], breakable_fixtures[3], wall_mine};
inline constexpr int16_t scripted_fixtures[14] = {
    hidden_fixture,    twin_fixture,      spray,           twin_fixture_other,   weak_fixture,    flame_fixture,
    flame_fixture + 1, flame_fixture + 2, scripted_charge, plain_waking_fixture, released_hidden, released_hidden_2,
    restless_fixture,  glowing_fixture};

}  // namespace tile
