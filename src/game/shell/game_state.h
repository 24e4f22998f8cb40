// The game-wide state that the shell owns: the running and the next game, clocks and counters, the view's
// requests and toggles, level flow, start spots, and the command line's choices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

// The next game, chosen by menus, command line and packets.
extern int32_t menuvolume, menulevel, menuskill, menugametype, menumonstersoff, menurespawnmonsters, menurespawnitems,
    menurespawninventory, menumarkers, menufriendlyfire, menudemomode;

extern int32_t demomode;  // 0 none, 1 recording, 2 playing back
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

// The program's version, shown at start-up and compared in the network handshake.
inline constexpr int version_major = 19;
inline constexpr int version_minor = 8;

// Clocks and counters. A game tick is tickrate / ticksperframe clock units.
extern int32_t lasttickclock;
extern int32_t gameclock;
extern int32_t gametickcount;
extern uint8_t levelrunning;
extern int32_t tickrate;       // console variable, 120
extern int32_t ticksperframe;  // console variable, 26
extern uint8_t tickparity;     // ticks of the level, from the game clock; bit 0 picks the every-second-tick work
extern int16_t tickrandom;
extern int32_t smoothratio;  // 0..65536: where the frame lies between the last two ticks

inline int32_t tick_units() { return tickrate / ticksperframe; }

// The view and its overlays.
extern int16_t viewedplayer;
extern int16_t viewcamera;    // camera sprite replacing the player's view, -1 none
extern int16_t camerascreen;  // viewing screen that shows a camera
extern int16_t pausemode;     // 0 running
extern uint8_t mapmode;       // 0 no map, 1 over the view, 2 full screen
extern uint8_t mapscroll;     // the overhead map scrolls by the movement keys instead of following the player
extern uint8_t quake_timer;
extern int32_t flashuntil;  // the view keeps a weapon flash's brightness until timerclock reaches it
extern uint8_t redrawborder, redrawstatusbar, palettechanged, capturethumbnail;
extern std::array<std::array<int16_t, 16>, 16> fragmatrix;  // kills by killer row and victim column
extern int32_t cameradist, cameraclock;

// Help pages, the overhead map's keys and the locked-objects list.
extern uint8_t helpscreen;  // 0 none, else the page shown
extern uint8_t savedmapmode;
extern int32_t mapscrollx, mapscrolly;  // the map's own centre while it scrolls freely
extern int16_t mapscrollang;
extern int32_t mapzoomclock;
extern uint8_t showlockedlist;

// Typed-code toggles.
extern uint8_t godmode;
extern uint8_t passwalls;      // players pass through walls
extern uint8_t actorshowmode;  // 0, then cycling 1, 2, 3
extern uint8_t moneymode;
extern uint8_t mapreveal;  // the whole map shown

// Level flow.
extern int16_t enteredlevel;  // level number + 1 of the last level entered, -1 before the first
extern uint8_t episodeended;
extern int16_t returnlevel;  // level to return to after a secret level, 0 none
extern int16_t secretlevel;  // the secret exit's target, 0 the default

struct startspotrec {
  int32_t x, y, z;
  int16_t angle;
  int16_t sector;
};
static_assert(sizeof(startspotrec) == 16, "stored as is in saved games");
extern std::array<startspotrec, 16> startspots;
extern uint8_t startspotcount;

// Shared text buffers.
extern char scratchtext[2048];
extern char chattext[41];
extern int32_t inputlength;  // current length of a text entry

// Command line and data set.
extern uint8_t datasetkind;  // 0..4
extern std::array<uint32_t, 16> programcrc;
extern uint8_t networkmode;  // 0 master/slave, 1 peer-to-peer, 0xFF unset
extern uint8_t sendfewerfactor;
extern uint8_t autoaimoffanswer;  // the host switched auto-aim off: 1 accepted, 2 refused
extern uint8_t lowsoundmode;      // reduced sound and no music in a game of more than one player
extern uint8_t playerai;
extern int32_t totalsplayers;       // players of the game, for the totals at exit
extern std::string scriptfilename;  // the actor script, "GAME.CON" unless /x names another
// The favourite weapon order: ten entries in use; the last two are 0 and travel with the rest in demos.
extern std::array<int32_t, 12> weaponorder;

// Palettes of "lookup.dat", beside the base palette.
extern std::array<uint8_t, 768> waterpalette, nightvisionpalette, titlepalette, logopalette, endingpalette;

// Puts every value above back to its start value (the palettes apart, which start-up reads afresh), so that a
// program started again in the same process begins as the first did.
void reset_game_state();
