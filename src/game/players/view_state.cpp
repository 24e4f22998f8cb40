// The view's state, with its start values.
#include "game/players/view_state.h"

int16_t viewedplayer;
// Both start at -1 because 0 is a valid sprite index.
int16_t viewcamera = -1;
int16_t camerascreen = -1;
uint8_t mapmode;
uint8_t mapscroll;
uint8_t quake_timer;
int32_t flashuntil;
uint8_t redrawborder, redrawstatusbar, palettechanged, capturethumbnail;
int32_t cameradist, cameraclock;
int32_t consoleopen;

// Constant initialization means no later static initializer can overwrite a call the HUD has
// already set.
constinit upward_call<void(), when_unset::fail> refresh_view_window{"refresh_view_window"};

// Leaves consoleopen and the refresh_view_window call as they are.
void reset_view_state() {
  viewedplayer = 0;
  viewcamera = camerascreen = -1;
  mapmode = mapscroll = quake_timer = 0;
  flashuntil = 0;
  redrawborder = redrawstatusbar = palettechanged = capturethumbnail = 0;
  cameradist = cameraclock = 0;
}
