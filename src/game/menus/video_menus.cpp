// The display set-up screens: the screen resolution, window or full screen, detail, view size, brightness and
// the frame counter; and the resolution each HUD element is drawn at, with the bars' background and the frag
// bar's arrangement. The mode change and the layouts are the display driver's and the HUD's; these screens
// choose and call.
#include <array>
#include <cstdio>

#include "engine/engine_hooks.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/content/sounds.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/players/player_record.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "game/view/view_palettes.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Lets the player browse display modes and HUD sizes, and calls the display and layout routines
// when a choice is made. This index is the table row shown on the resolution line; moving it
// changes nothing on the screen until the row is chosen while a change is pending. entervideosetup
// must run first, as it sets the index to the current mode and clears the mark. In both screens
// menuselect's result is split the same way: a row from 0 up is carried out, -1 goes back, and -2
// or lower names the marked row, whose hints also handle Left and Right.
int32_t menumodeindex;

namespace {

constexpr int32_t size_x = 190;
constexpr int32_t hint_y = 155, warning_y = 147, hud_hint_y = 158;

// On the video screen `menuaux` says that the shown resolution was changed and not applied yet.
int32_t& pending = menuaux;

void drawvalue(int32_t x, int32_t row, const char* value, uint8_t palette = normal) {
  drawbigfonttext(x, option_row_y(row), 0, palette, value);
}

void drawsize(int32_t row, int32_t width, int32_t height, uint8_t palette) {
  // Two 32-bit numbers take at most 11 characters apiece, so with the separator and the closing
  // zero the text needs 26 at most.
  char text[32];
  std::snprintf(text, sizeof text, "%d x %d", width, height);
  drawvalue(size_x, row, text, palette);
}

// The last row of the screen-mode table with the current screen's size, 0 when none.
int32_t currentmodeindex() {
  // The search does not stop at a match, so a size listed twice gives its later row. The result
  // can always index the table, but 0 may also mean that the size is not listed.
  int32_t found = 0;
  for (int32_t i = 0; i < screen_mode_count; ++i)
    if (screenmode_table[i].width == screenwidth && screenmode_table[i].height == screenheight) found = i;
  return found;
}

bool iscurrent(const screenmoderec& mode) { return mode.width == screenwidth && mode.height == screenheight; }

// Forgets a browsed resolution and shows the one in use again.
void droppending() {
  pending = 0;
  menumodeindex = currentmodeindex();
}

bool takeeither(uint8_t a, uint8_t b) {
  if (!kbd_state[a] && !kbd_state[b]) return false;
  // Both keys are cleared, so one press gives one step and is not seen again by later code in the
  // frame.
  kbd_state[a] = kbd_state[b] = 0;
  return true;
}

// Left and Right on the resolution row move through the table; the hints warn about the shown entry.
void resolutionhints() {
  if (takeeither(key::left, key::kpad4)) {
    // The index stops at both ends of the table and does not wrap, which keeps the lookup below in
    // range.
    if (menumodeindex > 0) --menumodeindex;
    pending = 1;
    soundatlistener(sound::click);
  } else if (takeeither(key::right, key::kpad6)) {
    if (menumodeindex < screen_mode_count - 1) ++menumodeindex;
    pending = 1;
    soundatlistener(sound::click);
  }
  const screenmoderec& mode = screenmode_table[menumodeindex];
  drawmenutext(160, hint_y, mode.label);
  // These heights bring the aspect warning, but only for an available mode: being unavailable is
  // tested first and hides it.
  const bool odd_aspect = mode.height == 200 || mode.height == 400 || mode.height == 1024;
  const char* warning = nullptr;
  if (display_is_fullscreen()) {
    if (!mode.available)
      warning = "RESOLUTION UNSUPPORTED BY THE HARDWARE";
    else if (odd_aspect)
      warning = "PICTURE ASPECT ONLY RIGHT ON 4/3 MONITOR";
  } else {
    if (!mode.available)
      warning = "RES MUST BE SMALLER THAN DESKTOP RES";
    else if (odd_aspect)
      warning = "WRONG PICTURE ASPECT WITH WINDOWED MODE";
  }
  // The warning blinks by changing its shade, 32 clock units dark and 32 normal.
  if (warning)
    drawfonttext(160, warning_y, warning, static_cast<int8_t>(timerclock % 64 > 31 ? 16 : 0),
                 tile_flag::on_screen_top_left);
}

void videohints(int32_t row) {
  switch (row) {
    case 0:
      resolutionhints();
      break;
    case 1:
      // Rows 1 and 6 are the neighbours of the resolution row when the cursor goes round the list,
      // so leaving that row without choosing drops the browsed entry here.
      droppending();
      drawmenutext(160, hint_y, "*** SHORTCUT: ALT-ENTER ***");
      break;
    case 5:
      drawmenutext(160, hint_y, "*** SHORTCUT: TYPE QZSPDO ***");
      break;
    case 6:
      droppending();
      if (screenheight == 200) drawmenutext(160, hint_y, "N/A WHEN SCREEN RESOLUTION IS 320x200");
      break;
    default:
      break;
  }
}

// The reversed view-size slider: at the mini-HUD size a step first switches the extended HUD on or off.
void screensizeslider(bool active) {
  // The slider moves a copy, so a step can be refused. From size 4 with the extended HUD off, a
  // step to 0 only turns it on and ScreenSize stays 4; the next such step reaches 0. In the other
  // direction the first step turns it off and the second gives 8.
  auto size = static_cast<int16_t>(ScreenSize);
  menuslider(247, option_row_y(3), &size, -4, active, 0, 0);
  if (ScreenSize == 4) {
    if (size == 0) {
      if (ExtScreenSize == 0)
        ExtScreenSize = 1;
      else
        ScreenSize = 0;
    } else if (size == 8) {
      if (ExtScreenSize == 1)
        ExtScreenSize = 0;
      else
        ScreenSize = 8;
    }
  } else {
    ScreenSize = size;
  }
  // Done on every frame, whether or not the size changed.
  layoutfragbar();
}

void brightnessslider(bool active) {
  auto gamma = static_cast<int16_t>(ScreenGamma);
  menuslider(247, option_row_y(4), &gamma, 8, active, 0, 0);
  ScreenGamma = gamma;
  // Only the marked slider applies the brightness. Four units of ScreenGamma make one level, so a
  // step of 8 is two levels. The player's present view palette is passed along, so that its tint
  // is kept.
  if (active) applybrightness(ScreenGamma >> 2, view_palette_colours(local_player().viewpalette));
}

// Carries out a chosen row; true when the video mode was set again, so that this frame draws no more.
bool choosevideorow(int32_t row) {
  switch (row) {
    case 0: {
      const screenmoderec& mode = screenmode_table[menumodeindex];
      // An unavailable mode, or the one already in use, does nothing and leaves the pending mark
      // as it was.
      if (!mode.available || iscurrent(mode)) return false;
      const bool apply = pending != 0;
      pending = 0;
      if (!apply) return false;
      display_enter_mode(0, mode.width, mode.height);
      // The view window depends on the screen's size and must be set up again after the mode
      // change.
      setviewwindow();
      return true;
    }
    case 1:
      // The driver shuts its video down and starts it again; nothing may draw in between.
      display_flip_fullscreen();
      // When this row is next marked, its hint clears this again through droppending, which also
      // finds the table row for the size now in use.
      pending = 1;
      return true;
    case 2:
      Detail = 1 - Detail;
      return false;
    case 5:
      // Only the lowest bit is flipped and others are kept, so 2 becomes 3 and then 2 again. The
      // row's ON or OFF looks at the same bit.
      ShowFPS ^= 1;
      setviewwindow();
      return false;
    case 6:
      // At a height of 200 the HUD screen stays closed; the row is grey and its hint says why.
      if (screenheight > 200) setmenu(menu_screen::hud_setup);
      return false;
    default:
      return false;
  }
}

void drawvideorows() {
  const screenmoderec& mode = screenmode_table[menumodeindex];
  drawoptionrow(0, "RESOLUTION");
  // A browsed mode that is not in use yet turns grey for half of every 64 clock units, to show
  // that it still has to be chosen.
  const bool blinking = pending != 0 && !iscurrent(mode) && timerclock % 64 >= 32;
  drawsize(0, mode.width, mode.height, greyif(!mode.available || blinking));
  drawoptionrow(1, "FULLSCREEN");
  drawvalue(option_value_x, 1, onoff(display_is_fullscreen()));
  drawoptionrow(2, "DETAIL");
  drawvalue(option_value_x, 2, Detail ? "HIGH" : "LOW");
  drawoptionrow(3, "SCREEN SIZE");
  drawoptionrow(4, "BRIGHTNESS");
  drawoptionrow(5, "SHOW FPS");
  drawvalue(option_value_x, 5, onoff((ShowFPS & 1) != 0));
  drawoptionrow(6, "HUD/MENU SETUP", nullptr, greyif(screenheight == 200));
}

// The five HUD elements in the order of the set-up rows 3 to 7, with their layout routines.
struct hudelement {
  int element;
  void (*layout)();
};
// The place in this table is the menu row less 3, and drawhudrows has its labels in the same
// order. linked_order holds places in this table, so a new or moved entry affects all of these.
constexpr std::array<hudelement, 5> element_rows{{{hud_element::status_bar, layoutstatusbar},
                                                  {hud_element::crosshair, layoutcrosshair},
                                                  {hud_element::frag_bar, layoutfragbar},
                                                  {hud_element::messages, layoutmessages},
                                                  {hud_element::menu, layoutmenu}}};
// Linked sizes change in this order.
constexpr std::array<int, 5> linked_order{4, 3, 2, 1, 0};

rendersizerec elementsize(int element) {
  const int32_t index = hudlayout[element].rendersize;
  // An index outside the list stands for the screen's own size and has no label, so callers must
  // test the label before drawing it.
  if (index >= 0 && index < rendersize_count) return rendersize_list[index];
  return {screenwidth, screenheight, 0, nullptr};
}

// One element one size down or up; the size goes up only while it is smaller than the screen.
void stepelement(const hudelement& row, bool down, bool up) {
  int32_t& index = hudlayout[row.element].rendersize;
  bool changed = false;
  // An index below 0 passes neither this test nor the one for going up, so such an element keeps
  // its size.
  if (down && index > 0) {
    --index;
    changed = true;
  }
  // Read after a possible step down, so the test below judges the size the element has now. Being
  // smaller than the screen in one direction is enough to go up.
  const rendersizerec size = elementsize(row.element);
  if (up && index >= 0 && index + 1 < rendersize_count && (size.width < screenwidth || size.height < screenheight)) {
    ++index;
    changed = true;
  }
  // The layout is worked out again only for a real change, not for a key pressed at either end of
  // the list.
  if (changed) row.layout();
}

// The row must be 3 to 7, since row - 3 indexes element_rows; hudhints handles the rows before
// that itself.
void elementhints(int32_t row) {
  if (ResolutionControl == 0) {
    drawmenutext(160, hud_hint_y, "HUD/MENU RES CONTROLLED BY SCREEN RES");
    return;
  }
  // The keys are only looked at here, because with linked sizes five elements answer to the same
  // press. They are cleared once, after the last element has moved.
  const bool down = kbd_state[key::left] || kbd_state[key::kpad4];
  const bool up = kbd_state[key::right] || kbd_state[key::kpad6];
  int shown = element_rows[row - 3].element;
  if (ResolutionControl == 1) {
    // The elements step one by one from their own sizes, so sizes that differed before linking can
    // stay different. The label shown is the status bar's.
    for (int e : linked_order) stepelement(element_rows[e], down, up);
    shown = hud_element::status_bar;
  } else {
    stepelement(element_rows[row - 3], down, up);
  }
  if (down || up) {
    kbd_state[key::left] = kbd_state[key::kpad4] = kbd_state[key::right] = kbd_state[key::kpad6] = 0;
    soundatlistener(sound::click);
  }
  const char* label = elementsize(shown).label;
  if (label) drawmenutext(160, hud_hint_y, label);
}

bool barsnarrower() { return StatusBarWidth < screenwidth || fragbarright < screenwidth; }
// Two frag bars must fit next to each other: a bar 320 wide needs a screen of at least 640.
bool fragbarsfit() { return screenwidth >= 2 * FragBarWidth; }

void hudhints(int32_t row) {
  // The frag bar is laid out again on each frame while one of these rows is marked, before any
  // hint is drawn.
  if ((row >= 1 && row <= 6) || (row == 7 && ResolutionControl == 1)) layoutfragbar();
  static constexpr std::array<const char*, 3> control_hints{"ALL HUD/MENU RES STUCK TO SCREEN RES",
                                                            "ONE COMMON HUD/MENU RES CHOICE ALLOWED",
                                                            "DIFFERENT HUD/MENU RES CHOICE ALLOWED"};
  switch (row) {
    case 0:
      // The remainder keeps the index within the three texts for any value that is not negative.
      drawmenutext(160, hud_hint_y, control_hints[ResolutionControl % 3]);
      break;
    case 1:
      if (!barsnarrower())
        drawmenutext(160, hud_hint_y, "OPTION N/A WHEN MAXIMUM S&F BARS WIDTH");
      else if (HUDBackground)
        drawmenutext(160, hud_hint_y, "GREEN BACKGROUND WITH REDUCED S/F BAR");
      else
        drawmenutext(160, hud_hint_y, "BETTER VISIBILITY WITH REDUCED S/F BAR");
      break;
    case 2:
      if (!fragbarsfit())
        drawmenutext(160, hud_hint_y, "FBAR WIDTH MUST BE AT LEAST HALF SCREEN");
      else
        drawmenutext(160, hud_hint_y,
                     FragBarLayout ? "ALTERNATE SIDE-BY-SIDE FBARS LAYOUT" : "ORIGINAL TOP-TO-BOTTOM FBARS LAYOUT");
      break;
    default:
      elementhints(row);
      break;
  }
}

void choosehudrow(int32_t row) {
  switch (row) {
    case 0:
      ResolutionControl = (ResolutionControl + 1) % 3;
      // Going back to 0 hands the sizes to the screen resolution, so the whole HUD layout is made
      // anew. The other two settings change nothing until an element is stepped.
      if (ResolutionControl == 0) updatehudlayout();
      break;
    case 1:
      // With bars as wide as the screen there is no background beside them to choose, so the row
      // is refused, as its grey colour shows.
      if (barsnarrower()) HUDBackground = !HUDBackground;
      break;
    case 2:
      if (fragbarsfit()) {
        FragBarLayout = !FragBarLayout;
        layoutfragbar();
      }
      break;
    default:
      break;
  }
}

void drawhudrows() {
  static constexpr std::array<const char*, 3> controls{"SCREEN RES", "LINKED", "INDIVIDUAL"};
  static constexpr std::array<const char*, 5> element_labels{"STATUSBAR", "CROSSHAIR", "FRAGBAR", "MESSAGES", "MENU"};
  drawoptionrow(0, "RES CONTROL");
  drawvalue(size_x, 0, controls[ResolutionControl % 3]);
  const uint8_t background = greyif(!barsnarrower());
  drawoptionrow(1, "BACKGROUND", nullptr, background);
  drawvalue(size_x, 1, HUDBackground ? "ENABLED" : "DISABLED", background);
  const uint8_t layout = greyif(!fragbarsfit());
  drawoptionrow(2, "FBAR LAYOUT", nullptr, layout);
  drawvalue(size_x, 2, FragBarLayout ? "SIDE BY SIDE" : "ORIGINAL", layout);
  // While the screen resolution controls the sizes these rows cannot be changed, but they still
  // show the size in use.
  const uint8_t elements = greyif(ResolutionControl == 0);
  for (int32_t i = 0; i < 5; ++i) {
    drawoptionrow(3 + i, element_labels[i], nullptr, elements);
    const rendersizerec size = elementsize(element_rows[i].element);
    drawsize(3 + i, size.width, size.height, elements);
  }
}

}  // namespace

// The only way in that sets up the browsing state. The pending mark lives in menuaux, which may
// hold something else until it is cleared here. Returning from the HUD screen goes through setmenu
// instead and does not reset the index.
void entervideosetup() {
  pending = 0;
  menumodeindex = currentmodeindex();
  setmenu(menu_screen::video_setup);
}

bool videosetupscreen() {
  drawmenutitle("VIDEO SETUP");
  // Rows 3 and 4 are the sliders for view size and brightness.
  menurowadjust = menucursor == 3 || menucursor == 4 ? 1 : 0;
  const int16_t r = menuselect(46, 43, 16, 7);
  if (r == -1) {
    setmenu(menu_screen::options);
    menucursor = 4;
    return false;
  }
  // After a mode change the frame ends at once with true, since nothing more may be drawn in it.
  if (r >= 0 && choosevideorow(r)) return true;
  // Row 6 may just have opened the HUD screen, and this screen's sliders and rows must not be
  // drawn over it.
  if (menuscreen != menu_screen::video_setup) return false;
  // The marked row is coded as a negative number: -2 is row 0 and -8 is row 6. Because -1 means
  // back, the rows start at -2.
  if (r <= -2) videohints(-r - 2);
  screensizeslider(r == 3);
  brightnessslider(r == 4);
  drawvideorows();
  return false;
}

bool hudsetupscreen() {
  drawmenutitle("HUD/MENU SETUP");
  menurowadjust = 0;
  const int16_t r = menuselect(46, 43, 16, 8);
  if (r == -1) {
    layoutfragbar();
    // The cursor returns to row 6, the one that opened this screen.
    setmenu(menu_screen::video_setup);
    menucursor = 6;
    return false;
  }
  if (r >= 0) choosehudrow(r);
  if (r <= -2) hudhints(-r - 2);
  drawhudrows();
  return false;
}
