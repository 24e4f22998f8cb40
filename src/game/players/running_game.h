// The game being played: its kind, players, episode, level and skill and rule switches, the next game that
// menus, command line, packets and exits choose, the version of play, the level flow and the start spots.
#pragma once

#include <array>
#include <cstdint>

#include "base/upward_call.h"

// The running game, filled by `beginlevel` from the next-game values.
extern int32_t gameplayers;  // players including computer ones; 1 in single player
extern int32_t gametype;     // 0 deathmatch with respawning items, 1 cooperative, 2 deathmatch without
// The kinds of game, in `gametype` and `menugametype`.
namespace game_type {
inline constexpr int32_t deathmatch = 0;  // items come back
inline constexpr int32_t cooperative = 1;
inline constexpr int32_t deathmatch_no_spawn = 2;
}  // namespace game_type
extern int32_t curvolume, curlevel, curskill;
extern int32_t respawnmonsters, respawnitems, respawninventory, markers, friendlyfire, monstersoff;
extern uint8_t autoaimoffanswer;  // the host switched auto-aim off: 1 accepted, 2 refused
extern int32_t totalsplayers;     // players of the game, for the totals at exit

// The next game, chosen by menus, command line and packets.
extern int32_t menuvolume, menulevel, menuskill, menugametype, menumonstersoff, menurespawnmonsters, menurespawnitems,
    menurespawninventory, menumarkers, menufriendlyfire, menudemomode;
extern char usermapname[128];                 // the user map named on the command line, played as level 8 of episode 1
inline constexpr int32_t user_map_level = 7;  // that level's number, counted from 0
// Skills run from 0 to 4. The skill list of a new game offers 1 to 4, under the titles 0 to 3; skill 0 is
// reached by the typed code and the command line alone. Rules that harden with the skill start at these:
namespace skill {
inline constexpr int32_t lowest = 0;
inline constexpr int32_t halting_walk = 2;    // enemies on level ground stride once in four ticks, four times as far
inline constexpr int32_t wide_cover = 3;      // an enemy seeking cover tries its directions at random spacing
inline constexpr int32_t stinging_shots = 3;  // enemies' shots hurt a player half as much again
inline constexpr int32_t respawning = 4;      // killed monsters come back, so no count of those left is kept
inline constexpr int32_t highest = respawning;
inline constexpr int32_t listed = 4;  // the skills a menu lists
}  // namespace skill

extern int32_t demomode;
namespace demo_mode {
inline constexpr int32_t none = 0;
inline constexpr int32_t recording = 1;
inline constexpr int32_t playing_back = 2;
}  // namespace demo_mode
// One player and no demo playing back: the game that a menu or a help page pauses.
inline bool pausable_game() { return gameplayers < 2 && demomode != demo_mode::playing_back; }
// Ends the demo being recorded, as the player's death alone or the level's end button do; the shell sets its
// recorder's end before the program starts.
extern upward_call<void(), when_unset::fail> end_demo_recording;
extern uint8_t playversion;
inline constexpr uint8_t own_version = 119;  // the version byte of this program's demos, saved games and settings
extern const std::array<int32_t, 7> demoversiontable;  // this program's version, then the older releases'
// The version bytes of the older releases' demos and saved games, oldest first: three of the 1.3 data sets'
// releases and three of the later ones'. The first two of each set keep older ways of play.
inline constexpr uint8_t v13_versions[3] = {27, 28, 29};
inline constexpr uint8_t later_versions[3] = {116, 117, 118};
constexpr bool has_older_ways(int32_t version) {
  return version == v13_versions[0] || version == v13_versions[1] || version == later_versions[0] ||
         version == later_versions[1];
}
// The game running is one of theirs (a demo or a saved game of such a version).
inline bool old_version_game() { return has_older_ways(playversion); }

// The program's version, shown at start-up and compared in the network handshake.
inline constexpr int version_major = 19;
inline constexpr int version_minor = 8;

// Level flow.
// The level table's entry of a volume and level, -1 outside the 44 entries.
int32_t level_slot(int32_t volume, int32_t level);
// The pause: running, paused with the pause text shown, or paused with none.
namespace pause_mode {
inline constexpr int16_t running = 0;
inline constexpr int16_t shown = 1;
inline constexpr int16_t silent = 2;
}  // namespace pause_mode
extern int16_t pausemode;
extern int16_t enteredlevel;  // level number + 1 of the last level entered, -1 before the first
extern uint8_t episodeended;
extern int16_t returnlevel;  // level to return to after a secret level, 0 none
extern int16_t secretlevel;  // the secret exit's target, 0 the default
// Kills by killer row and victim column.
extern std::array<std::array<int16_t, 16>, 16> fragmatrix;
extern int16_t lastsaveslot;  // the slot last saved to or loaded from, -1 none; a new game forgets it

struct startspotrec {
  int32_t x, y, z;
  int16_t angle;
  int16_t sector;
};
static_assert(sizeof(startspotrec) == 16, "stored as is in saved games");
extern std::array<startspotrec, 16> startspots;
extern uint8_t startspotcount;

// Puts every value above back to its start value.
void reset_running_game();
