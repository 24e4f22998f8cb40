// Music selection: songs by base name, from music files or MIDI songs.
#pragma once

#include <cstdint>

extern uint8_t currentmusic;  // index into levelmusicfiles of the music playing

void openmusic();
void closemusic();
void startsong(const char* name);
