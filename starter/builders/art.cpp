// Writes art files.
#include "starter/builders/art.h"

#include <cstdio>

#include "base/bytes.h"

namespace starter {

// Cuts a tile set into files of 256 numbers, each a header, three tables (widths, heights,
// animation words) and then the pixels. `art_files` walks the number range once for each part, so
// that all parts keep the same tile order, and `tile_pixels` supplies the bytes.
inline constexpr int32_t tiles_per_file = 256;

std::vector<uint8_t> tile_pixels(const Picture& picture) {
  std::vector<uint8_t> columns;
  columns.reserve(picture.pixels.size());
  for (int32_t x = 0; x < picture.width; ++x)
    for (int32_t y = 0; y < picture.height; ++y) columns.push_back(picture.at(x, y));
  return columns;
}

std::string art_file_name(int32_t file) {
  char name[16];
  std::snprintf(name, sizeof name, "tiles%03d.art", file);
  return name;
}

std::vector<std::vector<uint8_t>> art_files(const TileSet& tiles) {
  std::vector<std::vector<uint8_t>> files;
  if (tiles.empty()) return files;
  // The highest number decides: with tile 300 as the last, 300 / 256 + 1 = 2 files. Tile numbers
  // must not be negative.
  const int32_t file_count = tiles.rbegin()->first / tiles_per_file + 1;
  for (int32_t k = 0; k < file_count; ++k) {
    const int32_t first = k * tiles_per_file, last = first + tiles_per_file - 1;
    ByteWriter out;
    out.s32(1);
    out.s32(static_cast<int32_t>(std::distance(tiles.lower_bound(first), tiles.upper_bound(last))));
    out.s32(first);
    out.s32(last);
    // Visits the numbers without a tile too, as nullptr, so that a table's index stays the tile
    // number less `first`.
    auto field = [&](auto value_of) {
      for (int32_t t = first; t <= last; ++t) {
        const auto found = tiles.find(t);
        value_of(found == tiles.end() ? nullptr : &found->second);
      }
    };
    field([&](const Tile* tile) { out.s16(static_cast<int16_t>(tile ? tile->picture.width : 0)); });
    field([&](const Tile* tile) { out.s16(static_cast<int16_t>(tile ? tile->picture.height : 0)); });
    field([&](const Tile* tile) { out.s32(tile ? tile->anim : 0); });
    field([&](const Tile* tile) {
      if (!tile) return;
      const auto columns = tile_pixels(tile->picture);
      out.bytes(columns.data(), columns.size());
    });
    files.push_back(std::move(out.data()));
  }
  return files;
}

}  // namespace starter
