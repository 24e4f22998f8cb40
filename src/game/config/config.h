// The configuration file "brax3d.cfg": read at start-up, written back at an orderly exit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/players/settings.h"

void CONFIG_ChooseSetupFile();
// Reads only "Fullscreen", before the display starts: from the game folder's file when a folder is given,
// else from the main one.
void CONFIG_ReadFullscreen();
void CONFIG_ReadSetup();
void CONFIG_ReadSlotTitles();
void CONFIG_WriteSetup();
// Forgets the file an earlier run in the process read: its handle is spent once the script library is reset
// (and may by then be another file's), so the next read opens the file anew and nothing is written back
// before it.
void reset_setup_file();
int32_t CONFIG_GameFunctionByName(const char* name);  // 0..54, -1 for none
const char* CONFIG_GameFunctionName(int32_t function);
int32_t CONFIG_AnalogFunctionByName(const char* name);
void CONFIG_ReadKeyBindings();
// A key as the file and the key list name it: its name, or, for a key the keyboard layer gives no name, its
// code in hexadecimal ("0x56"), which no name begins with; "" for none.
std::string CONFIG_KeyText(uint8_t code);

// The adult-content lock's password, kept only as a salted hash; an empty one means none.
bool CONFIG_PasswordSet();
bool CONFIG_PasswordMatches(const char* typed);
void CONFIG_SetPassword(const char* typed);

// A switch setting turned over: non-zero settings count as on, and a toggle leaves 0 or 1 only.
constexpr int32_t flipped(int32_t setting) { return setting != 0 ? 0 : 1; }

extern char setupfilename[512];
extern int32_t setupread;
extern int32_t Executions;
