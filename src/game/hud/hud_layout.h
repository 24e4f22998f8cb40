// Placement of the HUD elements for the screen resolution, and the view window.
#pragma once

#include <array>
#include <cstdint>

struct hudlayoutrec {
  int32_t rendersize;  // index into rendersize_list, -1 unset
  int32_t scale;       // 16.16
  int32_t xoffset;     // 16.16 design units
  int32_t yoffset;     // 16.16 design units
};

namespace hud_element {
inline constexpr int status_bar = 0;
inline constexpr int crosshair = 1;
inline constexpr int frag_bar = 2;
inline constexpr int messages = 3;
inline constexpr int menu = 4;
}  // namespace hud_element

extern std::array<hudlayoutrec, 5> hudlayout;

// The elements' wanted resolutions (configuration keys, 640 x 480 unless the configuration says otherwise);
// each layout writes its chosen size back.
extern int32_t StatusBarWidth, StatusBarHeight, CrosshairWidth, CrosshairHeight, FragBarWidth, FragBarHeight,
    MessagesWidth, MessagesHeight, MenuWidth, MenuHeight;

// Where the bars stand in pixels.
extern int32_t statusbarleft, statusbarright;
extern int32_t statusbartop;                              // first row of the status bar
extern int32_t fragbarrows;                               // design rows of the frag bar
extern int32_t fragbarheight, fragbarleft, fragbarright;  // in pixels

void updatehudlayout();
void layoutstatusbar();
void layoutcrosshair();
void layoutfragbar();
void layoutmessages();
void layoutmenu();
void setviewwindow();
// The keys read with the input (Auto_Aim, Hide_Weapon) may be read while a frame is being drawn, even into a
// tile: they ask for the view window, which the frame loop sets again before the next frame.
void requestviewwindow();
void carryoutviewwindowrequest();
// Gives the display driver the HUD's side of a mode change.
void installhudhooks();

// The aspect code of an element, added to the screen-tile flags.
int16_t hudaspect(int element);
// 1 when the frag bar is wanted: a deathmatch, or the set-up screen's rows that preview it.
bool fragbarwanted();

// Design coordinate to 16.16 design coordinate, by element.
int32_t statusbarxpos(int32_t x);
int32_t statusbarypos(int32_t y);
int32_t fragbarxpos(int32_t x);
int32_t fragbarypos(int32_t y);
