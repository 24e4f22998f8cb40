// Pictures as PNG files, to look at what was painted.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "starter/builders/art.h"

namespace starter {

// A PNG of 8-bit samples, stored without compression. `rows` holds every row as a filter byte of 0 and its
// samples; `colour_type` is 2 for red, green and blue samples, or 3 for palette indices, with `palette` then
// holding the colours as 8-bit red, green and blue.
std::vector<uint8_t> png_image(int32_t width, int32_t height, uint8_t colour_type, const std::vector<uint8_t>& rows,
                               const std::vector<uint8_t>& palette = {});

// An 8-bit indexed PNG of the picture; `palette` holds 256 colours of 6-bit components. Colour 255 is shown
// as it stands in the palette.
std::vector<uint8_t> png_file(const Picture& picture, const std::array<uint8_t, 768>& palette);

}  // namespace starter
