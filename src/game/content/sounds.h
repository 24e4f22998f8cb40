// Sound numbers by the role they play in this game; the actor script's sound table gives each a file.
#pragma once

#include <cstdint>

namespace sound {

inline constexpr int16_t kick_swing = 0;
inline constexpr int16_t ricochet = 1;  // now and then, where a bullet strikes
inline constexpr int16_t click = 2;     // a menu setting changed; also a projectile striking a player
inline constexpr int16_t pistol_fire = 3;
inline constexpr int16_t pistol_reload = 4;
inline constexpr int16_t pistol_cock = 5;  // the end of a reload, and a pistol picked up
inline constexpr int16_t nailer_fire = 6;
inline constexpr int16_t rocket_fire = 7;
inline constexpr int16_t ball_knock = 8;  // one ball striking another
inline constexpr int16_t explosion = 9;
inline constexpr int16_t arc_lance_fire = 10;
inline constexpr int16_t twin_howler_fire = arc_lance_fire;  // the one sound starts both
inline constexpr int16_t shard_cannon_fire = 11;
inline constexpr int16_t shard_spread_fire = 388;
inline constexpr int16_t blast = 14;  // a bomb or charge going off; also the exit button's bang
inline constexpr int16_t wall_mine_set = 15;
inline constexpr int16_t big_explosion = 17;
inline constexpr int16_t scald = 21;  // also a shock from a machine, a spark and a lightning strike
inline constexpr int16_t force_field_zap = 35;
inline constexpr int16_t crane_grab = 38;  // and its release of a carried player
inline constexpr int16_t thruster_start = 49;
inline constexpr int16_t thruster_loop = 50;
inline constexpr int16_t thruster_stop = 51;
inline constexpr int16_t body_thud = 69;  // a body dashed on the floor, crushed or torn apart
inline constexpr int16_t decoy = 70;      // also a teleport and an item coming back
inline constexpr int16_t scattergun_fire = 109;
inline constexpr int16_t landing = 158;
inline constexpr int16_t scattergun_pump = 169;
inline constexpr int16_t player_hurt = 200;
inline constexpr int16_t player_dies = 207;
inline constexpr int16_t night_goggles = 213;
inline constexpr int16_t use_item = 216;
inline constexpr int16_t adrenal_rush = 217;
inline constexpr int16_t pickup_chime = 219;  // also when most weapons are chosen, and last of the menu sounds
inline constexpr int16_t health_restored = 229;
inline constexpr int16_t message_beep = 243;
inline constexpr int16_t machine_hum = 308;  // always looped
inline constexpr int16_t wind_loop = 284;    // looped, for ambient emitters
inline constexpr int16_t far_drips = 300;    // full volume: the one-shots of an ambient emitter
inline constexpr int16_t crack_quip = 33;    // or crack_quip_2, at the knuckle crack
inline constexpr int16_t adrenal_heartbeat = 39;
inline constexpr int16_t splash = 40;
inline constexpr int16_t hard_landing = 42;
inline constexpr int16_t creaky_step = 43;
inline constexpr int16_t underwater = 48;  // also the dive into deep water
inline constexpr int16_t relief = 28;
inline constexpr int16_t drink = 36;
inline constexpr int16_t relief_done = 79;
inline constexpr int16_t crack_quip_2 = 208;
inline constexpr int16_t grunt = 209;  // or player_dies, at a wall that nothing opens
inline constexpr int16_t pain = 211;   // the player burnt, shocked, splatted, stung by a wall, or low on health
inline constexpr int16_t monitor_on = 212;
inline constexpr int16_t knuckle_crack = 215;
inline constexpr int16_t relief_sigh = 218;
inline constexpr int16_t fall_scream = 245;
// What the movers play.
inline constexpr int16_t bomb_bounce = 13;
inline constexpr int16_t tripwire_crossed = 16;
inline constexpr int16_t breaking = 18;
inline constexpr int16_t glass_shatter = 19;
inline constexpr int16_t smash = 20;         // a canister, a screen, glass or furniture struck to pieces
inline constexpr int16_t small_splash = 22;  // of a splash sprite in water
inline constexpr int16_t surfacing = 25;
inline constexpr int16_t creature_bite = 34;
inline constexpr int16_t subway = 75;  // a subway sector without a sound of its own
inline constexpr int16_t quake_rumble = 81;
inline constexpr int16_t drip = 92;
inline constexpr int16_t gun_hum = 125;
inline constexpr int16_t gun_fire = 127;
inline constexpr int16_t gun_hit = 128;
inline constexpr int16_t creature_dies = 149;
inline constexpr int16_t spit_flight = 160;
inline constexpr int16_t creature_chirp = 163;
inline constexpr int16_t bomb_pickup = 210;
inline constexpr int16_t wreck_falling = 232;
inline constexpr int16_t shard_splash = 246;
inline constexpr int16_t critter_squeak = 247;
inline constexpr int16_t creature_frozen = 303;
inline constexpr int16_t thunder_far = 351;
inline constexpr int16_t thunder_near = 352;
// Long sounds of the first level, read ahead there whatever their length.
inline constexpr int16_t opening_blast = 99;
inline constexpr int16_t opening_roar = 189;
inline constexpr int16_t opening_growl = 233;
// An enemy's cry as it wakes to the sight of a player; the large enemies' are heard everywhere, and those of
// smaller variants cry in another voice.
inline constexpr int16_t trooper_sighting = 111;
inline constexpr int16_t swimmer_sighting = 141;
inline constexpr int16_t drone_sighting = 131;
inline constexpr int16_t floater_sighting = 136;
inline constexpr int16_t flying_gun_sighting = 126;
inline constexpr int16_t gun_pilot_sighting = 121;
inline constexpr int16_t crawler_sighting = 117;
inline constexpr int16_t clinging_creature_sighting = 26;
inline constexpr int16_t free_climber_sighting = 146;
inline constexpr int16_t large_walker_sighting = 97;
inline constexpr int16_t deep_swimmer_sighting = 294;
inline constexpr int16_t deep_swimmer_variant_sighting = 102;
inline constexpr int16_t twin_gunner_sighting = 284;
inline constexpr int16_t twin_gunner_variant_sighting = 151;
inline constexpr int16_t brute_sighting = 371;
inline constexpr int16_t brute_variant_sighting = 342;  // played before the other
// Spoken when a skill is chosen, in the order of the skills; short, never looped.
inline constexpr int16_t skill_voices[4] = {227, 195, 107, 226};

// What the machinery plays.
inline constexpr int16_t elevator_start = 71;
inline constexpr int16_t elevator_stop = 73;
inline constexpr int16_t switch_click = 76;
inline constexpr int16_t combination_dial = 272;  // the click of the large combination switch
inline constexpr int16_t combination_right = 83;

// What the screens, menus and the shell play.
inline constexpr int16_t menu_step = 0;    // a question answered, a key binding moved
inline constexpr int16_t menu_back = 243;  // a menu or a question left
inline constexpr int16_t menu_blip = 156;  // heard only among the menu entries' sounds
inline constexpr int16_t view_resized = 158;
inline constexpr int16_t game_begins = 213;
inline constexpr int16_t leave_game = 21;
inline constexpr int16_t last_opponent_left = 177;
inline constexpr int16_t tally = 14;               // a row of a level's totals shown
inline constexpr int16_t tally_heading = 244;      // the enemies' row of the totals
inline constexpr int16_t totals_over_music = 249;  // the totals screens start it while music plays
inline constexpr int16_t ending_flash = 56;
inline constexpr int16_t ending_chime = 230;
inline constexpr int16_t closing_film = 288;  // before the last films of an episode
// The voice lines after the third episode's title film, 289..293, each waited for in turn.
inline constexpr int16_t third_episode_voice_first = 289;
inline constexpr int16_t third_episode_voice_last = 293;
// The films' sounds, in the order each film starts them.
inline constexpr int16_t second_episode_end_film[9] = {91, 295, 296, 158, 297, 298, 299, 300, 301};
inline constexpr int16_t third_episode_end_film[7] = {308, 38, 158, 69, 30, 29, 14};
inline constexpr int16_t logo_film[2] = {244, 14};
inline constexpr int16_t fourth_episode_opening_film[4] = {363, 365, 364, 366};
inline constexpr int16_t fourth_episode_opening_film_2[3] = {392, 21, 367};  // the second twice
inline constexpr int16_t fourth_episode_opening_film_3 = 368;
inline constexpr int16_t fourth_episode_end_film[2] = {48, 384};
inline constexpr int16_t fourth_episode_end_film_2[3] = {48, 384, 385};
inline constexpr int16_t fourth_episode_end_film_3[4] = {370, 384, 48, 393};
// One of them, after the pump of the scattergun, closes a level's totals.
inline constexpr int16_t closing_laughs[4] = {195, 196, 197, 199};

}  // namespace sound
