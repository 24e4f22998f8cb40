// The packed-array stream of demos and saved games: LZW-packed chunks of byte deltas between elements.
// Every reader and writer reports failure; a damaged stream never writes outside its array.
#pragma once

#include <cstdint>
#include <cstdio>

// 0 on success, -1 when the stream could not be written whole.
int32_t writepacked(const void* array, int32_t element_size, int32_t count, std::FILE* file);
// 0 on success, -1 for a short or damaged stream (the rest of the array is then zeroed).
int32_t readpacked(void* array, int32_t element_size, int32_t count, std::FILE* file);
int32_t grpreadpacked(void* array, int32_t element_size, int32_t count, int32_t handle);

int32_t lzwpack(const uint8_t* source, int32_t length, uint8_t* destination);
int32_t lzwunpack(const uint8_t* block, int32_t size, uint8_t* destination);
