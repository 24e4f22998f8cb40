// Tables that give every tile its handler, written as runs of tiles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/files/tiles.h"

// `value` for the tiles `first_tile` to `last_tile`, both included.
template <typename Value>
struct TileRun {
  int16_t first_tile, last_tile;
  Value value;
};

// The table by tile number: `fallback` everywhere, then each run's value over its tiles, later runs over earlier.
template <typename Value, size_t N>
constexpr std::array<Value, max_tiles> tile_table(const TileRun<Value> (&runs)[N], Value fallback = {}) {
  std::array<Value, max_tiles> table{};
  for (Value& entry : table) entry = fallback;
  for (const TileRun<Value>& run : runs)
    for (int32_t tile = run.first_tile; tile <= run.last_tile; ++tile) table[tile] = run.value;
  return table;
}
