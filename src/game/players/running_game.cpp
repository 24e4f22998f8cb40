// The game being played, with its start values.
#include "game/players/running_game.h"

// Holds the running game and the choices for the next one as plain globals, with a reset to their
// start values and the index into the level table.
int32_t gameplayers = 1;
int32_t gametype;
int32_t curvolume, curlevel, curskill;
int32_t respawnmonsters, respawnitems, respawninventory, markers, friendlyfire, monstersoff;
uint8_t autoaimoffanswer;
int32_t totalsplayers;

int32_t menuvolume, menulevel, menuskill, menugametype, menumonstersoff, menurespawnmonsters, menurespawnitems,
    menurespawninventory, menumarkers, menufriendlyfire, menudemomode;
char usermapname[128]{};

int32_t demomode;
uint8_t playversion;
const std::array<int32_t, 7> demoversiontable = {own_version,      v13_versions[0],   v13_versions[1],
                                                 v13_versions[2],  later_versions[0], later_versions[1],
                                                 later_versions[2]};

int16_t pausemode;
int16_t enteredlevel = -1;
uint8_t episodeended;
int16_t returnlevel;
int16_t secretlevel;
std::array<std::array<int16_t, 16>, 16> fragmatrix;
int16_t lastsaveslot = -1;

std::array<startspotrec, 16> startspots;
uint8_t startspotcount;

// After a reset pausable_game() holds, with one player and no demo, and old_version_game() does
// not, since a playversion of 0 matches no older release.
void reset_running_game() {
  gameplayers = 1;
  gametype = curvolume = curlevel = curskill = 0;
  respawnmonsters = respawnitems = respawninventory = markers = friendlyfire = monstersoff = 0;
  autoaimoffanswer = 0;
  totalsplayers = 0;
  menuvolume = menulevel = menuskill = menugametype = menumonstersoff = menurespawnmonsters = menurespawnitems = 0;
  menurespawninventory = menumarkers = menufriendlyfire = menudemomode = 0;
  demomode = demo_mode::none;
  playversion = 0;

  pausemode = pause_mode::running;
  enteredlevel = -1;
  episodeended = 0;
  returnlevel = secretlevel = 0;
  fragmatrix = {};
  startspots = {};
  startspotcount = 0;
}

constinit upward_call<void(), when_unset::fail> end_demo_recording{"end_demo_recording"};

// Each volume takes 11 entries: volume 2, level 3 is entry 25, and volume 3, level 10 is the last,
// 43. Without the range check, level 11 of volume 0 would land on level 0 of volume 1.
int32_t level_slot(int32_t volume, int32_t level) {
  if (volume < 0 || volume > 3 || level < 0 || level > 10) return -1;
  return volume * 11 + level;
}
