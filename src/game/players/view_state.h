// Whose view is drawn and what the world asks of it: the viewed player, cameras, the map mode, the quake and
// weapon flash, and the requests to draw the border, status bar and palette again.
#pragma once

#include <cstdint>

#include "base/upward_call.h"

extern int16_t viewedplayer;
extern int16_t viewcamera;    // camera sprite replacing the player's view, -1 none
extern int16_t camerascreen;  // viewing screen that shows a camera
extern uint8_t mapmode;
// The overhead map's ways of showing, in `mapmode`: the map key steps through them in this order.
namespace map_mode {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t over_view = 1;
inline constexpr uint8_t full_screen = 2;
inline constexpr uint8_t count = 3;
}  // namespace map_mode
extern uint8_t mapscroll;  // the overhead map scrolls by the movement keys instead of following the player
extern uint8_t quake_timer;
extern int32_t flashuntil;  // the view keeps a weapon flash's brightness until timerclock reaches it
extern uint8_t redrawborder, redrawstatusbar, palettechanged, capturethumbnail;
extern int32_t cameradist, cameraclock;
extern int32_t consoleopen;  // the in-game console is down over the view; the console opens and shuts it

// The view window worked out again from the view size and the HUD, and the border and status bar drawn again,
// as a weapon picked up asks. The HUD sets the call before the program starts.
extern upward_call<void(), when_unset::fail> refresh_view_window;

// Puts every value above back to its start value.
void reset_view_state();
