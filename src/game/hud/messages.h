// Game text: quotes, message lines, the three game fonts and the layouts that place text.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

// Placement bits of the text flags (bits 12..15); the low byte goes to the screen-tile drawer.
namespace text_place {
inline constexpr int16_t drawer_bits = 0xFF;
// The placement bits that each font reads.
inline constexpr int16_t medium_bits = static_cast<int16_t>(0xF000);
inline constexpr int16_t small_bits = 0x7000;
inline constexpr int16_t shaded_bits = 0x5000;  // the small font with a shade
inline constexpr int16_t bottom = 0x1000;       // medium font: messages, centred, above the status bar
inline constexpr int16_t top = 0x2000;          // medium font: messages, centred, below the frag bar
inline constexpr int16_t centre = 0x4000;
inline constexpr int16_t right = static_cast<int16_t>(0x8000);
inline constexpr int16_t left = static_cast<int16_t>(0xC000);
// Small font.
inline constexpr int16_t status_bar = 0x1000;
inline constexpr int16_t frag_bar = 0x2000;
inline constexpr int16_t messages_centre = 0x4000;
inline constexpr int16_t messages_top_left = 0x6000;
}  // namespace text_place

inline constexpr int message_line_length = 128;
inline constexpr int32_t message_line_ticks = 180;

void addmessageline(const char* text);
// Each returns the design x at which the pen stops.
int32_t drawfonttext(int32_t x, int32_t y, const char* text, int8_t shade, int16_t flags);
int32_t drawfonttextplain(int32_t x, int32_t y, const char* text, int8_t shade, uint8_t palette);
int32_t drawfontnumber(int32_t x, int32_t y, int32_t number, int8_t shade);
int32_t drawfonttextcursor(int32_t x, int32_t y, const char* text, int8_t shade, int32_t cursor);
int32_t drawsmalltext(int32_t x, int32_t y, const char* text, uint8_t palette, int16_t flags);
int32_t drawsmalltextshade(int32_t x, int32_t y, const char* text, int8_t shade, uint8_t palette, int16_t flags);
// The big font, placed by the menu's layout while the menus are open and by the messages' while the game is
// paused; x 160 centres the text.
int32_t drawbigfonttext(int32_t x, int32_t y, int32_t shade, int32_t palette, const char* text);
int32_t menuxpos(int32_t x);
int32_t menuypos(int32_t y);
int32_t messagexpos(int32_t x, char alignment);
int32_t messageypos(int32_t y, char alignment);
void drawmessagelines();

// The four message lines, line 0 the newest, with their timers in game ticks, and the lines' vertical
// place, moving towards its target.
extern std::array<std::array<char, message_line_length>, 4> messagelines;
extern std::array<int32_t, 4> messagetimers;
extern int32_t messagey, messagetargety;
