// Music selection: the MIDI devices at start-up, and songs by name from music files or MIDI songs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

extern uint8_t currentmusic;  // index into levelmusicfiles of the music playing
extern std::array<std::string, 10> mididevicenames;
extern int32_t mididevicecount;

// No music plays: there is no music device, or the game runs with little sound and has other players.
bool music_blocked();

void openmusic();
void closemusic();
// Callers stop the music playing before.
void startsong(const char* name);
