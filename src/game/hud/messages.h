// Game text: quotes, message lines, the two game fonts, text entry and the layouts that place text.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

void showquote(int32_t quote, playerrec* player, int32_t force);
void addmessageline(const char* text);
int32_t drawfonttext(int32_t x, int32_t y, const char* text, int8_t shade, int16_t flags);
int32_t drawsmalltext(int32_t x, int32_t y, const char* text, uint8_t palette, int16_t flags);
int32_t textentry(int32_t x, int32_t y, char* buffer, int32_t maximum, int32_t mode);
int32_t menuxpos(int32_t x);
int32_t menuypos(int32_t y);
int32_t messagexpos(int32_t x, char alignment);
int32_t messageypos(int32_t y, char alignment);
void drawmessagelines();

// The four message lines' timers and the lines' vertical place, moving towards its target.
extern std::array<int32_t, 4> messagetimers;
extern int32_t messagey, messagetargety;
