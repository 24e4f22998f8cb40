// The group-file system: up to four mounted archives and loose files, behind 64 small integer handles.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int max_archives = 4;
inline constexpr int max_open_files = 64;

extern std::array<uint32_t, max_archives> groupcrc;  // CRC-32 of each mounted archive, 0 for an empty slot
extern int32_t groupcount;
extern char gamedir[512];        // the folder of "-game_dir", empty when not given
extern int32_t debugfileaccess;  // console variable: log every data-file open

int32_t grpmount(const char* path);
int32_t grpopen(const char* name, int32_t archivesonly);
int32_t opendatafile(const char* name, int32_t archivesonly);
// The bytes read: count, unless the loose file or the entry ends first (0 at the end).
int32_t grpread(int32_t handle, void* buffer, int32_t count);
int32_t grpread8(int32_t handle, uint8_t* value);
int32_t grpread16(int32_t handle, int16_t* value);
int32_t grpread32(int32_t handle, int32_t* value);
int32_t grpseek(int32_t handle, int32_t offset, int32_t whence);
int32_t grplength(int32_t handle);
void grpclose(int32_t handle);
void grpunmountall();
