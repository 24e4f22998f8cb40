// Pictures as PNG files, to look at what was painted.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "starter/builders/art.h"

namespace starter {

// An 8-bit indexed PNG of the picture; `palette` holds 256 colours of 6-bit components. Colour 255 is shown
// as it stands in the palette.
std::vector<uint8_t> png_file(const Picture& picture, const std::array<uint8_t, 768>& palette);

}  // namespace starter
