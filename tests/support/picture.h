// Pictures for eyes: the 8-bit frame buffer (or any indexed image) written as a PNG with its palette.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/screen.h"

// Writes an indexed image of width x height bytes, `pitch` bytes apart, through a 768-byte palette of 6-bit
// components. Returns false when the file cannot be written.
bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
                       std::span<const uint8_t> palette);

// Calls `f` with each pixel of the view window in the frame buffer, which it may change; with none while no
// frame buffer is open.
template <typename F>
void each_view_pixel(F f) {
  if (!framebuffer) return;
  for (int32_t y = std::max(viewtop, 0); y <= std::min(viewbottom, screenheight - 1); ++y)
    for (int32_t x = std::max(viewleft, 0); x <= std::min(viewright, screenwidth - 1); ++x)
      f(framebuffer[y * bytesperrow + x]);
}

// The frame last shown while the program runs under the game driver (the frame buffer itself is often half
// drawn when the driver has its turn), else the current frame buffer; through the base palette.
bool save_frame_png(const std::string& path);
// With BRAX_FRAMES set, the frame `save_frame_png` would save is kept in that folder as `name`.png.
void keep_frame(const std::string& name);

// The game driver keeps a copy of each frame it presents; `keep_shown_frame` records it, `forget_shown_frame`
// goes back to the frame buffer.
void keep_shown_frame();
void forget_shown_frame();

// A checksum of the visible frame (width x height pixels), for guarding a picture once it has been looked at.
uint32_t frame_checksum();
// A checksum of a box of the frame that `save_frame_png` would take, clipped to the frame: whether a part of a
// screen is drawn as before.
uint32_t frame_area_checksum(int x, int y, int width, int height);

// The palette last sent to the display, as 6-bit components, recorded from the moment this is first called
// after the display has started (calling it again is harmless); the base palette until then.
void watch_shown_palette();
// The frame last shown (as `save_frame_png` takes it) through the palette the display shows, when it is being
// watched.
bool save_shown_frame_png(const std::string& path);
uint32_t shown_palette_checksum();
