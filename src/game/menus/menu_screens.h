// What the menu screens share: the selector, the slider, the drawing conventions and the menu state.
#pragma once

#include <cstdint>

#include "platform/controls.h"

extern int16_t menuprevcursor;
extern int16_t menumainrow, menuingamerow, menuslotrow;
extern int32_t previewplayers, previewvolume, previewlevel, previewskill;  // the header of the slot last read
extern int16_t menurowadjust;
extern int16_t menushade;
extern int16_t menumousebuttons;
extern deviceinputrec menudeviceinput;
extern int32_t menumousey;
extern int32_t menuuptime, menudowntime, menuupdelay, menudowndelay;
// The binding screens' edited key column or step direction; the video screen's unapplied resolution.
extern int32_t menuaux;
extern int32_t menuwaitkey;    // the keyboard screen waits for a key for this row + 1, 0 idle
extern int32_t menumodeindex;  // the screen-mode table entry the video screen shows

namespace menu_button {
inline constexpr int16_t choose = 0x01;
inline constexpr int16_t back = 0x02;
inline constexpr int16_t wheel_up = 0x08;
inline constexpr int16_t wheel_down = 0x10;
}  // namespace menu_button

// The row chosen, -1 for backing out, else -2 - the highlighted row.
int16_t menuselect(int32_t x, int32_t y, int32_t step, int32_t count);
int16_t menuselectscaled(int32_t x, int32_t y, int32_t step, int32_t count, int32_t scale);
// A slider over 0..64; a step with bit 15 set runs the other way.
void menuslider(int32_t x, int32_t y, int16_t* value, int32_t step, int32_t active, int32_t shade, int32_t palette);

void drawmenutile(int32_t x, int32_t y, int16_t tile, int8_t shade, uint8_t palette);
void drawmenupicture(int16_t tile);  // a full 320 x 200 picture
void drawmenutitle(const char* title, int32_t bar_y = 19, int32_t text_y = 24);
void drawmenutext(int32_t x, int32_t y, const char* text);  // the medium font, x 160 centred

// The palettes of menu text: as it stands, and greyed for what cannot be chosen now.
inline constexpr uint8_t normal = 0, greyed = 1;
uint8_t greyif(bool condition);

// The answers to a question: Y, Enter, Space or the choosing button; N or the backing-out button.
bool answers_yes();
bool answers_no();

// The option lists of the setup screens: each row a label at the left and its value (if any) at the right,
// in the big font.
inline constexpr int32_t option_label_x = 40, option_value_x = 240;
int32_t option_row_y(int32_t row);
void drawoptionrow(int32_t row, const char* label, const char* value = nullptr, uint8_t palette = normal);
const char* onoff(bool on);

bool inlevel();          // a level runs under the menus
bool notmaster();        // only the first player may start or load a network game
bool fourepisodeset();   // the data set has four episodes
void closemenus();       // clears the menu bit
void resumeclock();      // time spent in the menus is not game time
void backtomainmenus();  // screen 50 over a level, else screen 0

// Brings the next game's values received from others into the set-up screen's ranges.
void clampnetsetup();

// The screens; each returns true when `runmenus` is to return at once.
bool mainmenuscreen();
bool ingamemenuscreen();
bool episodescreen();
bool skillscreen();
bool abortgamescreen();
bool netsetupscreen();
bool helpscreen_page();
bool creditsscreen();
bool quitscreen();
bool quittotitlescreen();
bool capturescreen();
bool slotlistscreen();
bool namingscreen();
bool loadconfirmscreen();
bool loadrefusedscreen();
bool overwritescreen();
bool lastgamescreen();
bool noquickslotscreen();
bool keyboardsetupscreen();
bool mousebuttonsscreen();
bool digitalaxesscreen();
bool videosetupscreen();
bool hudsetupscreen();
bool optionsscreen();
bool soundscreen();
bool mousescreen();
bool gameoptionsscreen();
bool parentallockscreen();

// Opens the video screen on the current resolution, with no change waiting.
void entervideosetup();
