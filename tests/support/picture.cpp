// Frames as RGB pictures in PNG files, and checksums of what was drawn.
#include "support/picture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/crc.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "starter/builders/png.h"

namespace {

// A copy of one frame with its rows packed tightly, so the width is also the pitch. Empty `pixels`
// means that no frame is kept, and the readers below then turn to the live frame buffer.
struct ShownFrame {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};
ShownFrame shown;

// Scales 0..63 to 0..255, rounding down: 32 gives 129 and 63 gives 255. Without the clamp 64 would
// give 259, which wraps to 3 in a byte.
uint8_t widen(uint8_t six_bit) { return static_cast<uint8_t>((six_bit > 63 ? 63 : six_bit) * 255 / 63); }

}  // namespace

bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
                       std::span<const uint8_t> palette) {
  std::vector<uint8_t> raw;
  // Each row takes one filter byte and three bytes per pixel: 961 bytes for a width of 320.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const uint8_t index = pixels[static_cast<size_t>(y) * pitch + x];
      for (int c = 0; c < 3; ++c) raw.push_back(widen(palette[3 * index + c]));
    }
  }
  const std::vector<uint8_t> file = starter::png_image(width, height, 2, raw);  // 8-bit RGB
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // The close comes first in the test so that it happens even after a short write; its own failure
  // counts too, since buffered data may only reach the disk then.
  return std::fclose(out) == 0 && written;
}

void keep_shown_frame() {
  // With no screen open, the frame kept earlier stays as it is.
  if (!framebuffer || screenwidth <= 0 || screenheight <= 0) return;
  shown.width = screenwidth, shown.height = screenheight;
  shown.pixels.resize(static_cast<size_t>(screenwidth) * static_cast<size_t>(screenheight));
  for (int y = 0; y < screenheight; ++y)
    std::memcpy(shown.pixels.data() + static_cast<size_t>(y) * screenwidth,
                framebuffer + static_cast<size_t>(y) * bytesperrow, static_cast<size_t>(screenwidth));
}

void forget_shown_frame() { shown = {}; }

bool save_frame_png(const std::string& path) {
  if (!shown.pixels.empty())
    return write_indexed_png(path, shown.pixels.data(), shown.width, shown.height, shown.width, basepalette);
  if (!framebuffer) return false;
  return write_indexed_png(path, framebuffer, screenwidth, screenheight, bytesperrow, basepalette);
}

void keep_frame(const std::string& name) {
  if (const char* folder = std::getenv("BRAX_FRAMES")) save_frame_png(std::string(folder) + "/" + name + ".png");
}

uint32_t frame_checksum() {
  uint32_t crc = 0;
  // The checksum runs on from row to row and takes only the visible width, so bytes between the
  // rows' ends and the pitch do not affect it. It is 0 without a frame buffer.
  for (int y = 0; framebuffer && y < screenheight; ++y)
    crc = crc32update(framebuffer + static_cast<size_t>(y) * bytesperrow, static_cast<size_t>(screenwidth), crc);
  return crc;
}

uint32_t frame_area_checksum(int x, int y, int width, int height) {
  // Pixels, size and pitch must all come from the same source, as the kept copy may differ in size
  // and pitch from the current screen.
  const bool kept = !shown.pixels.empty();
  const uint8_t* pixels = kept ? shown.pixels.data() : framebuffer;
  const int frame_width = kept ? shown.width : screenwidth, frame_height = kept ? shown.height : screenheight;
  const int pitch = kept ? shown.width : bytesperrow;
  uint32_t crc = 0;
  // An x of -10 with a width of 30 leaves columns 0 to 19. A box wholly outside the frame gives 0.
  const int left = std::max(x, 0), right = std::min(x + width, frame_width);
  for (int row = std::max(y, 0); pixels && row < std::min(y + height, frame_height) && left < right; ++row)
    crc = crc32update(pixels + static_cast<size_t>(row) * pitch + left, static_cast<size_t>(right - left), crc);
  return crc;
}

namespace {

std::array<uint8_t, 768> shown_palette{};
bool shown_palette_known = false;
void (*display_set_palette_call)(int32_t, int32_t, const uint8_t*) = nullptr;

// Stands in for the display's palette call: it notes the entries and then passes the call on. The
// entries are four bytes each with blue first, and are stored as three with red first; those past
// index 255 are not recorded.
void record_palette(int32_t first, int32_t count, const uint8_t* entries) {
  for (int32_t i = 0; entries && first >= 0 && i < count && first + i < 256; ++i) {
    shown_palette[3 * (first + i)] = entries[4 * i + 2];
    shown_palette[3 * (first + i) + 1] = entries[4 * i + 1];
    shown_palette[3 * (first + i) + 2] = entries[4 * i];
  }
  shown_palette_known = true;
  if (display_set_palette_call) display_set_palette_call(first, count, entries);
}

}  // namespace

void watch_shown_palette() {
  DisplayCalls calls = display_calls();
  // Once installed it must not be installed again: `record_palette` would be saved as the call to
  // pass on to, and would call itself without end.
  if (calls.set_palette == record_palette) return;
  display_set_palette_call = calls.set_palette;
  calls.set_palette = record_palette;
  set_display_calls(calls);
}

bool save_shown_frame_png(const std::string& path) {
  const std::span<const uint8_t> palette =
      shown_palette_known ? std::span<const uint8_t>(shown_palette) : std::span<const uint8_t>(basepalette);
  if (!shown.pixels.empty())
    return write_indexed_png(path, shown.pixels.data(), shown.width, shown.height, shown.width, palette);
  if (!framebuffer) return false;
  return write_indexed_png(path, framebuffer, screenwidth, screenheight, bytesperrow, palette);
}

// Covers the recorded palette alone: before anything is recorded it is the checksum of 768 zero
// bytes, not of the base palette.
uint32_t shown_palette_checksum() { return crc32block(shown_palette.data(), shown_palette.size()); }
