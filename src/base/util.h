// The small utility library of the whole program: memory and file helpers that end through `FatalExit`
// with fixed messages, the command-line switch search, distance approximations, byte order and dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bits of a bit array, the lowest bit of byte 0 first.
inline bool test_bit(const uint8_t* bits, int32_t index) { return (bits[index >> 3] >> (index & 7)) & 1; }
inline void set_bit(uint8_t* bits, int32_t index) { bits[index >> 3] |= static_cast<uint8_t>(1 << (index & 7)); }
inline void clear_bit(uint8_t* bits, int32_t index) { bits[index >> 3] &= static_cast<uint8_t>(~(1 << (index & 7))); }

// The program's arguments, kept at start-up for `FindCommandSwitch` and the transports.
void set_program_arguments(int argc, char** argv);
int program_argument_count();
const char* program_argument(int index);  // nullptr outside 0..count-1

void* SafeMalloc(size_t size);
void* SafeLevelMalloc(size_t size);
void SafeRealloc(void** block, size_t size);
void SafeFree(void* block);

int SafeOpenInput(const char* path);   // read-only; fatal "Error opening %s: %s"
int SafeOpenOutput(const char* path);  // created or truncated
int SafeOpenForAppend(const char* path);
void SafeReadBlock(int handle, void* buffer, int32_t count);  // in pieces of 32768; short read is fatal
void SafeWriteBlock(int handle, const void* buffer, int32_t count);
void SafeWriteText(int handle, const char* text);

// A readable regular file (read access is all a reader needs; a read-only data folder is fine).
int FileAccessible(const char* path);
// Something exists at the path (a screenshot name is taken).
int FileExists(const char* path);
// The hook through which a path goes before it is opened: backslashes become slashes.
void PreparePath(char* path);

// Index 1..argc-1 of the first argument that is "-" and the name (without regard to case), else 0.
uint8_t FindCommandSwitch(const char* name);

// Whether `first` <= value <= `last`.
constexpr bool in_range(int32_t value, int32_t first, int32_t last) { return value >= first && value <= last; }

int32_t ApproxDistance2D(int32_t dx, int32_t dy);
int32_t ApproxDistance3D(int32_t dx, int32_t dy, int32_t dz);

constexpr int32_t LittleEndian32(int32_t value) { return value; }
constexpr int32_t LittleEndian16(int16_t value) { return static_cast<uint16_t>(value); }
void LittleEndian32InPlace(void* value);
void LittleEndian16InPlace(void* value);
void LittleEndian32Array(void* values, int32_t count);
void LittleEndian16Array(void* values, int32_t count);
constexpr int32_t BigEndian32(int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}
constexpr int32_t BigEndian16(int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  return static_cast<uint16_t>((u >> 8) | (u << 8));
}

struct findrec {
  int32_t handle;  // -1 after the end
  std::string folder;
  std::string pattern;
  size_t next;     // index of the next match to report
  char name[256];  // the found name, at most 255 characters
};
int DirFindFirst(const char* pattern, int ignored, findrec* search);  // 0 found, 1 none
int DirFindNext(findrec* search);                                     // 0 found, 1 end

struct daterec {
  uint8_t day;      // 1..31
  uint8_t month;    // 1..12
  int32_t year;     // e.g. 2026
  uint8_t weekday;  // 1..7, Sunday = 1
};
void GetDateParts(daterec* date);  // nullptr only reads the clock

void SetDefaultPath();
extern char defaultpath[16];

void AppendDebugLog(int number, const char* source_path, const char* log_name, const char* text);
