// The game-wide state, with its start values.
#include "game/shell/game_state.h"

#include "game/shell/demo_header.h"
#include "transport/udp.h"

namespace {

constexpr int32_t start_tickrate = 120, start_ticksperframe = 26;
constexpr uint8_t network_mode_unset = 0xFF;
constexpr const char* start_script = "GAME.CON";

}  // namespace

int32_t gameplayers = 1;
int32_t gametype;
int32_t curvolume, curlevel, curskill;
int32_t respawnmonsters, respawnitems, respawninventory, markers, friendlyfire, monstersoff;

int32_t menuvolume, menulevel, menuskill, menugametype, menumonstersoff, menurespawnmonsters, menurespawnitems,
    menurespawninventory, menumarkers, menufriendlyfire, menudemomode;

int32_t demomode;
uint8_t playversion;
const std::array<int32_t, 7> demoversiontable = {own_version,      v13_versions[0],   v13_versions[1],
                                                 v13_versions[2],  later_versions[0], later_versions[1],
                                                 later_versions[2]};

int32_t lasttickclock;
int32_t gameclock;
int32_t gametickcount;
uint8_t levelrunning;
int32_t tickrate = start_tickrate;
int32_t ticksperframe = start_ticksperframe;
uint8_t tickparity;
int16_t tickrandom;
int32_t smoothratio;

int16_t viewedplayer;
int16_t viewcamera = -1;
int16_t camerascreen = -1;
int16_t pausemode;
uint8_t mapmode;
uint8_t mapscroll;
uint8_t quake_timer;
int32_t flashuntil;
uint8_t redrawborder, redrawstatusbar, palettechanged, capturethumbnail;
std::array<std::array<int16_t, 16>, 16> fragmatrix;
int32_t cameradist, cameraclock;

uint8_t helpscreen;
uint8_t savedmapmode;
int32_t mapscrollx, mapscrolly;
int16_t mapscrollang;
int32_t mapzoomclock;
uint8_t showlockedlist;

uint8_t godmode;
uint8_t passwalls;
uint8_t actorshowmode;
uint8_t moneymode;
uint8_t mapreveal;

int16_t enteredlevel = -1;
uint8_t episodeended;
int16_t returnlevel;
int16_t secretlevel;

std::array<startspotrec, 16> startspots;
uint8_t startspotcount;

char scratchtext[2048];
char chattext[41];
int32_t inputlength;

uint8_t datasetkind;
std::array<uint32_t, 16> programcrc;
uint8_t networkmode = network_mode_unset;
uint8_t sendfewerfactor = 1;
uint8_t autoaimoffanswer;
uint8_t lowsoundmode;
uint8_t playerai;
int32_t totalsplayers;
std::string scriptfilename = start_script;
std::array<int32_t, 12> weaponorder;

std::array<uint8_t, 768> waterpalette, nightvisionpalette, titlepalette, logopalette, endingpalette;

void reset_game_state() {
  gameplayers = 1;
  gametype = curvolume = curlevel = curskill = 0;
  respawnmonsters = respawnitems = respawninventory = markers = friendlyfire = monstersoff = 0;
  menuvolume = menulevel = menuskill = menugametype = menumonstersoff = menurespawnmonsters = menurespawnitems = 0;
  menurespawninventory = menumarkers = menufriendlyfire = menudemomode = 0;
  demomode = 0;
  playversion = 0;

  lasttickclock = gameclock = gametickcount = 0;
  levelrunning = 0;
  tickrate = start_tickrate;
  ticksperframe = start_ticksperframe;
  tickparity = 0;
  tickrandom = 0;
  smoothratio = 0;

  viewedplayer = 0;
  viewcamera = camerascreen = -1;
  pausemode = 0;
  mapmode = mapscroll = quake_timer = 0;
  flashuntil = 0;
  redrawborder = redrawstatusbar = palettechanged = capturethumbnail = 0;
  fragmatrix = {};
  cameradist = cameraclock = 0;

  helpscreen = savedmapmode = 0;
  mapscrollx = mapscrolly = 0;
  mapscrollang = 0;
  mapzoomclock = 0;
  showlockedlist = 0;
  godmode = passwalls = actorshowmode = moneymode = mapreveal = 0;

  enteredlevel = -1;
  episodeended = 0;
  returnlevel = secretlevel = 0;
  startspots = {};
  startspotcount = 0;

  scratchtext[0] = chattext[0] = '\0';
  inputlength = 0;

  datasetkind = 0;
  programcrc = {};
  networkmode = network_mode_unset;
  sendfewerfactor = 1;
  stunmode = autoaimoffanswer = lowsoundmode = playerai = 0;
  totalsplayers = 0;
  scriptfilename = start_script;
  weaponorder = {};
}
