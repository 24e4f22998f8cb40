// The line editor: a line of text typed into a buffer, drawn with its cursor, for chat lines, saved-game
// titles and the password.
#pragma once

#include <cstdint>

extern char chattext[41];       // the line typed for chat, a title or the password
extern int32_t inputlength;     // current length of a text entry
extern char scratchtext[2048];  // a line of text being put together

// Modes of the text entry besides a shade.
inline constexpr int32_t textentry_stars = 998;   // one '*' a character, at the menu's layout
inline constexpr int32_t textentry_hidden = 999;  // not drawn

// Takes the keys typed since the last call into the buffer, up to `maximum` characters, and draws it at (x, y)
// in the mode's shade, or as the mode above says. 1 when Enter ended the line, -1 for Escape, else 0.
int32_t textentry(int32_t x, int32_t y, char* buffer, int32_t maximum, int32_t mode);
