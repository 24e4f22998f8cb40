// The one way the drawers reach a palette's shade table: a palette number that has none shows palette 0.
#include "engine/files/tiles.h"

const uint8_t* palette_shades(int32_t palette) {
  if (palette >= 0 && palette < static_cast<int32_t>(shadetables.size()) && shadetables[palette])
    return shadetables[palette];
  return shadetables[0];
}
