// The colours of the data set: sixteen ramps of sixteen steps from near black to a highlight, the shade and
// blend tables made from them, the recoloured palettes and the five screen palettes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace starter {

struct Rgb {
  uint8_t r, g, b;  // 0..63
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// Ramp r holds colours 16 r (darkest) to 16 r + 15 (brightest). Colour 255, the top of the fire ramp, is the
// transparent colour of tiles.
enum class Ramp : uint8_t {
  grey,
  cream,
  brick,
  rust,
  sand,
  olive,
  green,
  teal,
  steel,
  blue,
  violet,
  flesh,
  gold,
  red,
  sky,
  fire
};
constexpr uint8_t colour(Ramp ramp, int32_t level) {
  level = level < 0 ? 0 : level > 15 ? 15 : level;
  const int32_t c = static_cast<int32_t>(ramp) * 16 + level;
  return static_cast<uint8_t>(c == 255 ? 254 : c);
}
constexpr Ramp ramp_of(uint8_t c) { return static_cast<Ramp>(c >> 4); }
constexpr int32_t level_of(uint8_t c) { return c & 15; }

inline constexpr int32_t shade_rows = 32;

const Palette& base_palette();
// The nearest colour of the palette, 255 excepted.
uint8_t nearest_colour(const Palette& palette, Rgb rgb);

std::vector<uint8_t> palette_file();
std::vector<uint8_t> lookup_file();

// The shade row of a colour, as "palette.dat" holds it (for pictures drawn in the distance).
uint8_t shaded(uint8_t colour, int32_t row);

}  // namespace starter
