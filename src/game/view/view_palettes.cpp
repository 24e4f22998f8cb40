// The screen palettes and the colours of a view palette.
#include "game/view/view_palettes.h"

#include "engine/files/tiles.h"

// Each holds 256 colours of three bytes, and is all zero until it is filled.
std::array<uint8_t, 768> waterpalette, nightvisionpalette, titlepalette, logopalette, endingpalette;

// The pointer leads into the shared array itself, not to a copy. The base palette, and a value
// outside the enumeration, end at basepalette.
const uint8_t* view_palette_colours(viewpalette_id palette) {
  switch (palette) {
    case viewpalette_id::water:
      return waterpalette.data();
    case viewpalette_id::nightvision:
      return nightvisionpalette.data();
    case viewpalette_id::title:
      return titlepalette.data();
    case viewpalette_id::logo:
      return logopalette.data();
    case viewpalette_id::ending:
      return endingpalette.data();
    case viewpalette_id::base:
      break;
  }
  return basepalette.data();
}
