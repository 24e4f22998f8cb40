// The script library: ini-like files of sections and keys.
#pragma once

#include <cstdint>

int32_t SCRIPLIB_LoadFile(const char* path);  // a handle, -1 when unreadable
void SCRIPLIB_ReadNumber(int32_t handle, const char* section, const char* key, int32_t* value);
void SCRIPLIB_Release(int32_t handle);
