// Placement of the HUD elements for the screen resolution, and the view window.
#pragma once

#include <array>
#include <cstdint>

struct hudlayoutrec {
  int32_t rendersize;  // index into rendersize_list, -1 unset
  int32_t scale;       // 16.16
  int32_t xoffset;
  int32_t yoffset;
};

namespace hud_element {
inline constexpr int status_bar = 0;
inline constexpr int crosshair = 1;
inline constexpr int frag_bar = 2;
inline constexpr int messages = 3;
inline constexpr int menu = 4;
}  // namespace hud_element

extern std::array<hudlayoutrec, 5> hudlayout;

// The elements' resolutions (configuration keys) and where the bars stand in pixels.
extern int32_t StatusBarWidth, StatusBarHeight;
extern int32_t statusbartop;                 // first row of the status bar
extern int32_t fragbarheight, fragbarright;  // in pixels

void updatehudlayout();
void layoutstatusbar();
void layoutcrosshair();
void layoutfragbar();
void layoutmessages();
void layoutmenu();
void setviewwindow();
