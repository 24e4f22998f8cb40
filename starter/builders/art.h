// Tiles as the art files hold them, and pictures to paint them in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace starter {

inline constexpr uint8_t transparent = 255;

// A picture of palette indices, row after row while it is painted; `tile_pixels` turns it column-major.
struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;

  Picture() = default;
  Picture(int32_t w, int32_t h, uint8_t fill = transparent) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint8_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * width + x]; }
  uint8_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
  bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void put(int32_t x, int32_t y, uint8_t colour) {
    if (inside(x, y)) at(x, y) = colour;
  }
};

// Animation words: picture count, kind, offsets and speed packed as the tile table holds them.
namespace animation {
inline constexpr int32_t none = 0x00;
inline constexpr int32_t ping_pong = 0x40;
inline constexpr int32_t forward = 0x80;
inline constexpr int32_t backward = 0xC0;
}  // namespace animation
constexpr int32_t animation_word(int32_t count, int32_t kind, int32_t speed, int8_t offx = 0, int8_t offy = 0) {
  return (count & 63) | kind | (int32_t{static_cast<uint8_t>(offx)} << 8) |
         (int32_t{static_cast<uint8_t>(offy)} << 16) | ((speed & 15) << 24);
}

struct Tile {
  Picture picture;
  int32_t anim = 0;
};

using TileSet = std::map<int32_t, Tile>;

// The art files of a tile set: file k covers the tile numbers 256 k .. 256 k + 255, up to the last file
// that holds a tile, so that the numbering has no gap.
std::vector<std::vector<uint8_t>> art_files(const TileSet& tiles);
std::string art_file_name(int32_t file);

// The picture column after column, as a tile's pixels lie in an art file.
std::vector<uint8_t> tile_pixels(const Picture& picture);

}  // namespace starter
