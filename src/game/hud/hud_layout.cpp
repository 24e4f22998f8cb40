// The five HUD elements, each drawn as if the screen had one of its aspect class's render sizes: the chosen
// size, the scale and offsets that anchor it, and the transforms from design to 16.16 design coordinates.
#include "game/hud/hud_layout.h"

#include "base/fixed.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/hud/menu_state.h"
#include "game/hud/messages.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "platform/display.h"
#include "transport/player_list.h"

// Fits the HUD elements to the screen resolution and turns their 320 by 200 design coordinates
// into drawing positions. updatehudlayout picks a render size for each element, then runs the
// layout functions, which store scales, offsets and pixel edges in shared globals. The position
// functions only read those results, so a layout has to run after the resolution, a wanted size or
// a bar setting changes. setviewwindow reads them too, because it takes the bars' pixel heights
// off the view.
std::array<hudlayoutrec, 5> hudlayout{
    {{-1, 65536, 0, 0}, {-1, 65536, 0, 0}, {-1, 65536, 0, 0}, {-1, 65536, 0, 0}, {-1, 65536, 0, 0}}};

int32_t StatusBarWidth = 640, StatusBarHeight = 480, CrosshairWidth = 640, CrosshairHeight = 480, FragBarWidth = 640,
        FragBarHeight = 480, MessagesWidth = 640, MessagesHeight = 480, MenuWidth = 640, MenuHeight = 480;
int32_t statusbarleft, statusbarright, statusbartop;
int32_t fragbarrows, fragbarheight, fragbarleft, fragbarright;

namespace {

constexpr int32_t design_width = 320;
constexpr int32_t design_height = 200;
constexpr int32_t bar_rows = 34;  // the status bar's height in design rows

struct elementkeys {
  int32_t* width;
  int32_t* height;
};
// The order has to match the hud_element numbers, because one index selects both the hudlayout
// record and its keys.
constexpr std::array<elementkeys, 5> element_keys{{{&StatusBarWidth, &StatusBarHeight},
                                                   {&CrosshairWidth, &CrosshairHeight},
                                                   {&FragBarWidth, &FragBarHeight},
                                                   {&MessagesWidth, &MessagesHeight},
                                                   {&MenuWidth, &MenuHeight}}};

// The element's entry of the render-size list; the screen's own size for an index the list does not hold.
rendersizerec element_size(int element) {
  const int32_t index = hudlayout[element].rendersize;
  if (index >= 0 && index < rendersize_count) return rendersize_list[index];
  // An unset index of -1 ends here too, with aspect code 0, so hudaspect adds nothing to the tile
  // flags.
  return {screenwidth, screenheight, 0, nullptr};
}

// Takes the entry's size into the element's keys and computes the scale; returns the size.
rendersizerec take_size(int element) {
  const rendersizerec size = element_size(element);
  *element_keys[element].width = size.width;
  *element_keys[element].height = size.height;
  // A 480-line element on a 960-line screen gets 32768, half size. The scale follows the height
  // alone.
  hudlayout[element].scale = screenheight > 0 ? muldiv(65536, size.height, screenheight) : 65536;
  return size;
}

// Half the unused width in design units: 640 on a 1280 screen leaves 320 pixels a side, and 320 *
// 320 / 1280 gives 80, held as 80 * 65536.
int32_t centred_xoffset(int32_t width) {
  return screenwidth > 0 ? muldiv(design_width * 65536, (screenwidth - width) / 2, screenwidth) : 0;
}
int32_t centred_yoffset(int32_t height) {
  return screenheight > 0 ? muldiv(design_height * 65536, (screenheight - height) / 2, screenheight) : 0;
}

// The first match in list order wins, so for an inexact search the order of rendersize_list
// decides which of several large enough sizes is taken.
int32_t find_size(int32_t width, int32_t height, bool exact) {
  for (int32_t i = 0; i < rendersize_count; ++i) {
    const rendersizerec& entry = rendersize_list[i];
    if (exact ? entry.width == width && entry.height == height : entry.width >= width && entry.height >= height)
      return i;
  }
  return -1;
}

// Scales a design coordinate of an element `extent` pixels wide or high on a screen `screen` pixels.
int32_t scaled(int32_t design, int32_t extent, int32_t screen) {
  // The second test also keeps a zero screen size from becoming the divisor below.
  if (extent == screen || screen <= 0) return design << 16;
  return muldiv(design << 16, extent, screen);
}

// A design coordinate on an element's axis: scaled and then moved by the element's offset, unless the element
// spans the whole screen.
int32_t placed(int32_t design, int32_t extent, int32_t screen, int32_t offset) {
  return extent == screen ? design << 16 : scaled(design, extent, screen) + offset;
}

// Either row previews the bar outside a deathmatch, but only row 2 also forces the second group of
// players, through frag_setup_wide.
bool frag_setup_rows() { return menuscreen == menu_screen::hud_setup && (menucursor == 2 || menucursor == 5); }
bool frag_setup_wide() { return menuscreen == menu_screen::hud_setup && menucursor == 2; }

}  // namespace

int16_t hudaspect(int element) { return static_cast<int16_t>(element_size(element).aspect); }

bool fragbarwanted() { return (gameplayers > 1 && gametype != game_type::cooperative) || frag_setup_rows(); }

// Settles every element's list index before any layout runs, since the layouts overwrite the
// wanted sizes with the chosen ones.
void updatehudlayout() {
  for (int element = 0; element < 5; ++element) {
    const int32_t width = *element_keys[element].width;
    const int32_t height = *element_keys[element].height;
    int32_t& index = hudlayout[element].rendersize;
    // A size that no longer fits, or resolution control switched off, falls back to the screen's
    // own entry, or -1 if the list has none. Otherwise an index already set is kept, and only -1
    // starts a search by wanted size.
    if (width > screenwidth || height > screenheight || ResolutionControl == 0)
      index = find_size(screenwidth, screenheight, true);
    else if (index == -1)
      index = find_size(width, height, false);
  }
  layoutstatusbar();
  layoutcrosshair();
  layoutfragbar();
  layoutmessages();
  layoutmenu();
}

void layoutstatusbar() {
  const rendersizerec size = take_size(hud_element::status_bar);
  statusbarleft = (screenwidth - size.width) / 2;
  statusbarright = statusbarleft + size.width;
  statusbartop = screenheight - muldivround(bar_rows, size.height, design_height);
  hudlayout[hud_element::status_bar].xoffset =
      screenwidth > 0 ? muldiv(design_width * 65536, statusbarleft, screenwidth) : 0;
  // The whole unused height, not half of it, goes above the element, which keeps design row 200 on
  // the bottom edge of the screen.
  hudlayout[hud_element::status_bar].yoffset =
      screenheight > 0 ? muldiv(design_height * 65536, screenheight - size.height, screenheight) : 0;
}

// Only the size and scale are set; the crosshair's offsets are left as they are.
void layoutcrosshair() { take_size(hud_element::crosshair); }

void layoutfragbar() {
  // "FragBarLayout" reads as on or off.
  if (FragBarLayout != 0) FragBarLayout = 1;
  const int32_t top = highest_listed_player();
  int32_t rows = 0;
  if (ScreenSize > 0 && fragbarwanted()) {
    rows = 8;
    // The highest listed player, not the number of players, decides the rows: a top of 5 needs the
    // second group of four, so rows becomes 16.
    if (top >= 4 || frag_setup_wide()) rows += 8;
    if (top >= 8) rows += 8;
    if (top >= 12) rows += 8;
    // Folding sets two groups side by side: 16 rows become 8, 24 or 32 become 16, and 8 stays.
    if (FragBarLayout) rows = rows > 16 ? 16 : rows == 16 ? 8 : rows;
  }
  fragbarrows = rows;

  const rendersizerec size = take_size(hud_element::frag_bar);
  if (FragBarLayout && 2 * size.width > screenwidth) FragBarLayout = 0;
  const int32_t wide = top >= 4 || frag_setup_wide() ? 1 : 0;
  // The bar is two elements wide only when it is folded and has a second group to put on the
  // right.
  const int32_t width = (FragBarLayout * wide + 1) * size.width;
  fragbarleft = (screenwidth - width) / 2;
  fragbarright = fragbarleft + width;
  fragbarheight = muldivround(rows, size.height, design_height);
  hudlayout[hud_element::frag_bar].xoffset =
      screenwidth > 0 ? muldiv(design_width * 65536, fragbarleft, screenwidth) : 0;
}

void layoutmessages() {
  const rendersizerec size = take_size(hud_element::messages);
  hudlayout[hud_element::messages].xoffset = centred_xoffset(size.width);
  hudlayout[hud_element::messages].yoffset = centred_yoffset(size.height);
}

void layoutmenu() {
  const rendersizerec size = take_size(hud_element::menu);
  hudlayout[hud_element::menu].xoffset = centred_xoffset(size.width);
  hudlayout[hud_element::menu].yoffset = centred_yoffset(size.height);
}

int32_t statusbarxpos(int32_t x) {
  const int32_t s = scaled(x, StatusBarWidth, screenwidth);
  if (StatusBarWidth == screenwidth) return s;
  // At ScreenSize 4 the offset is dropped, so the bar's contents start from the left edge instead
  // of being centred.
  return ScreenSize == 4 ? s : s + hudlayout[hud_element::status_bar].xoffset;
}

int32_t statusbarypos(int32_t y) {
  return placed(y, StatusBarHeight, screenheight, hudlayout[hud_element::status_bar].yoffset);
}

int32_t fragbarxpos(int32_t x) {
  return placed(x, FragBarWidth, screenwidth, hudlayout[hud_element::frag_bar].xoffset);
}

int32_t fragbarypos(int32_t y) { return scaled(y, FragBarHeight, screenheight); }

int32_t menuxpos(int32_t x) { return placed(x, MenuWidth, screenwidth, hudlayout[hud_element::menu].xoffset); }
int32_t menuypos(int32_t y) { return placed(y, MenuHeight, screenheight, hudlayout[hud_element::menu].yoffset); }

// The stored offset is one side's margin, so 'R' adds it twice. With 640 on 1280, x 320 scales to
// 160 and 2 * 80 brings it back to the right edge at 320.
int32_t messagexpos(int32_t x, char alignment) {
  const int32_t s = scaled(x, MessagesWidth, screenwidth);
  if (MessagesWidth == screenwidth) return s;
  const int32_t offset = hudlayout[hud_element::messages].xoffset;
  switch (alignment) {
    case 'L':
      return s;
    case 'R':
      return s + 2 * offset;
    default:
      return s + offset;
  }
}

int32_t messageypos(int32_t y, char alignment) {
  const int32_t s = scaled(y, MessagesHeight, screenheight);
  switch (alignment) {
    case 'T':
      return fragbarypos(fragbarrows) + s;
    case 'B': {
      // The distance up from the design bottom is scaled, then taken off the bar's top at 166, or
      // off 200 when ScreenSize is 0. At full size y 189 gives 11, so the text lands at 155.
      const int32_t d = scaled(design_height - y, MessagesHeight, screenheight);
      if (ExtScreenSize != 0 && ScreenSize == 4) return 166 * 65536 - d;
      return statusbarypos(ScreenSize > 0 ? 166 : 200) - d;
    }
    default:
      return MessagesHeight == screenheight ? s : s + hudlayout[hud_element::messages].yoffset;
  }
}

namespace {

bool viewwindowrequested = false;
// The world asks for the view window through this call.
[[maybe_unused]] const bool view_window_call_set = (refresh_view_window.set(setviewwindow), true);

}  // namespace

void requestviewwindow() { viewwindowrequested = true; }

void carryoutviewwindowrequest() {
  if (!viewwindowrequested) return;
  // Cleared before the call, so several requests between two frames cost one setviewwindow.
  viewwindowrequested = false;
  setviewwindow();
}

// Needs fragbarheight, fragbarright and statusbartop from an earlier layout. Above 8, each
// ScreenSize step shrinks the view on all four sides.
void setviewwindow() {
  if (ScreenSize < 0) ScreenSize = 0;
  if (ScreenSize > 63) ScreenSize = 64;
  if (ScreenSize == 0) clearscreentiles();
  const int32_t s = ScreenSize > 8 ? ScreenSize - 8 : 0;
  // At ScreenSize 24 on a 640-wide screen s is 16, so 64 columns go from each side.
  const int32_t x1 = muldiv(s, screenwidth, 160);
  const int32_t x2 = screenwidth - x1;

  int32_t y1 = 0;
  // A bar takes rows from the view only if it has a background or reaches the screen edge;
  // otherwise the view runs on behind it.
  if ((ScreenSize == 8 || ScreenSize == 4) && (HUDBackground || fragbarright == screenwidth))
    y1 = fragbarheight;
  else if (ScreenSize > 8)
    y1 = muldiv(s, screenheight, 200) + fragbarheight;

  int32_t y2 = screenheight;
  if (ScreenSize == 8 && (HUDBackground || StatusBarWidth == screenwidth))
    y2 = statusbartop;
  else if (ScreenSize > 8)
    y2 = statusbartop - muldiv(s, screenheight, 200);

  // The viewport's last column and row are inclusive, hence the 1 taken off.
  setviewport(x1, y1, x2 - 1, y2 - 1);
  redrawborder = redrawstatusbar = 1;
}

void installhudhooks() {
  // The hooks keep pointers into hudlayout, so the array has to stay at a fixed address, and their
  // order has to follow the element numbers.
  set_hud_hooks({{&hudlayout[0].rendersize, &hudlayout[1].rendersize, &hudlayout[2].rendersize,
                  &hudlayout[3].rendersize, &hudlayout[4].rendersize},
                 updatehudlayout,
                 setviewwindow});
}
