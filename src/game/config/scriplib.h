// The script library: ini-like files of sections and typed entries, read into a tree, looked up by type,
// changed and written back. Handles 0..4 are given out in order and never reused; -1 is the handle of a
// failed load and every operation ignores it.
#pragma once

#include <cstdint>

int32_t SCRIPLIB_LoadFile(const char* path);  // a handle, -1 when unreadable or five files are loaded
void SCRIPLIB_Release(int32_t handle);
// Frees every tree and gives the five handles out again from 0, as at the start of the process: for the
// program started again in the same process, whose earlier run has spent handles of its own.
void SCRIPLIB_Reset();
// Reads the file again into a handle that holds a tree, in place of that tree; false, with the tree kept,
// when the handle holds none or the file is unreadable. A reader that reads its file more than once keeps
// its one handle so.
bool SCRIPLIB_Reload(int32_t handle, const char* path);
// Writes the tree; false when the file could not be written whole (it is written under a temporary name and
// then renamed, so a failed save leaves the old file).
bool SCRIPLIB_SaveFile(int32_t handle, const char* path);
// Each reader stores only for an entry of its own type; the result says whether the entry exists.
int32_t SCRIPLIB_ReadNumber(int32_t handle, const char* section, const char* key, int32_t* value);
int32_t SCRIPLIB_ReadFloat(int32_t handle, const char* section, const char* key, float* value);
// The string readers copy at most `capacity` - 1 characters and terminate.
void SCRIPLIB_ReadString(int32_t handle, const char* section, const char* key, char* out, int32_t capacity);
void SCRIPLIB_ReadStringPair(int32_t handle, const char* section, const char* key, char* out1, char* out2,
                             int32_t capacity);
int32_t SCRIPLIB_CountEntries(int32_t handle, const char* section);
const char* SCRIPLIB_EntryName(int32_t handle, const char* section, int32_t index);
void SCRIPLIB_WriteNumber(int32_t handle, const char* section, const char* key, int32_t value, int32_t hex,
                          int32_t ignored);
void SCRIPLIB_WriteString(int32_t handle, const char* section, const char* key, const char* text);
void SCRIPLIB_WriteStringPair(int32_t handle, const char* section, const char* key, const char* text1,
                              const char* text2);
