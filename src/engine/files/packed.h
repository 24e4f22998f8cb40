// The packed-array stream of demos and saved games: LZW-packed chunks of byte deltas between elements.
// Every reader and writer reports failure; a damaged stream never writes outside its array.
#pragma once

#include <cstdint>
#include <cstdio>

// 0 on success, -1 when the stream could not be written whole (the stream is flushed to find out). An
// empty array is written as one element of zeros.
int32_t writepacked(const void* array, int32_t element_size, int32_t count, std::FILE* file);
// 0 on success, -1 for a short or damaged stream, or one of more elements (the elements not read are then
// zeroed). An empty array still reads the one element the writer put in its place.
int32_t readpacked(void* array, int32_t element_size, int32_t count, std::FILE* file);
int32_t grpreadpacked(void* array, int32_t element_size, int32_t count, int32_t handle);

// One chunk of 1..16384 bytes as an LZW block, stored as it is when packing would not make it smaller.
// The destination takes length + 4 bytes; the block's size is returned (0 for a length out of range).
int32_t lzwpack(const uint8_t* source, int32_t length, uint8_t* destination);
// The chunk of a block of `size` bytes into a destination of the chunk's length (at most 16384); returns
// that length, or -1 for a damaged block.
int32_t lzwunpack(const uint8_t* block, int32_t size, uint8_t* destination);
