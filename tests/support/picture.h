// Pictures for eyes: the 8-bit frame buffer (or any indexed image) written as a PNG with its palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes an indexed image of width x height bytes, `pitch` bytes apart, through a 768-byte palette of 6-bit
// components. Returns false when the file cannot be written.
bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
                       std::span<const uint8_t> palette);

// The current frame buffer through the base palette.
bool save_frame_png(const std::string& path);

// A checksum of the visible frame (width x height pixels), for guarding a picture once it has been looked at.
uint32_t frame_checksum();
