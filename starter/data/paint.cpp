// Painting tools.
#include "starter/data/paint.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "starter/data/fonts.h"

namespace starter {

// Turns integer coordinates into repeatable noise, and noise or brightness into palette indices,
// then draws shapes and text into a Picture the caller owns. Hashed lattice corners feed
// value_noise, and fractal_noise sums its octaves. The text painters test glyph bits and fill a
// block or a pixel for each set one. Nothing is kept between calls, so equal arguments give equal
// results, and the hash multiplies unsigned values because their overflow wraps by definition.
uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

int32_t value_noise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed) {
  const int32_t cells = std::max(1, period / cell);
  const int32_t cx = x / cell, cy = y / cell;
  const int32_t fx = x % cell * 256 / cell, fy = y % cell * 256 / cell;
  // Wrapping the lattice index makes the texture tile: with period 64 and cell 16 there are 4
  // cells, so the right neighbour of cell 3 is cell 0.
  auto corner = [&](int32_t i, int32_t j) {
    return static_cast<int32_t>(hash3(((cx + i) % cells + cells) % cells, ((cy + j) % cells + cells) % cells, seed) &
                                255);
  };
  // Smoothstep weights in 1/256.
  const int32_t sx = fx * fx * (768 - 2 * fx) / 65536, sy = fy * fy * (768 - 2 * fy) / 65536;
  const int32_t top = corner(0, 0) * (256 - sx) + corner(1, 0) * sx;
  const int32_t bottom = corner(0, 1) * (256 - sx) + corner(1, 1) * sx;
  return (top * (256 - sy) + bottom * sy) >> 16;
}

int32_t fractal_noise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed) {
  int32_t sum = 0, weight = 0, amplitude = 256;
  // Each octave halves the cell, weighs 5/9 of the last and takes a new seed. Cell 8 gives weights
  // 256, 142 and 78, and dividing by their sum keeps 0..255. `cell` must be at least 2, or no
  // octave runs and the divisor is 0.
  for (int32_t c = cell; c >= 2; c /= 2, amplitude = amplitude * 5 / 9, ++seed) {
    sum += value_noise(x, y, c, period, seed) * amplitude;
    weight += amplitude;
  }
  return sum / weight;
}

uint8_t ramp_colour(Ramp ramp, int32_t low, int32_t high, int32_t brightness) {
  brightness = std::clamp(brightness, 0, 255);
  // The +1 gives each step an equal share: for steps 4..11, brightness 128 gives 8 and 255 gives
  // 11.
  return colour(ramp, low + (high - low + 1) * brightness / 256);
}

void fill_rect(Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
  for (int32_t y = std::max(0, y0); y < std::min(picture.height, y1); ++y)
    for (int32_t x = std::max(0, x0); x < std::min(picture.width, x1); ++x) picture.at(x, y) = c;
}

void fill_circle(Picture& picture, int32_t cx, int32_t cy, int32_t radius, uint8_t c) {
  for (int32_t y = cy - radius; y <= cy + radius; ++y)
    for (int32_t x = cx - radius; x <= cx + radius; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) picture.put(x, y, c);
}

void draw_line(Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t error = dx + dy;
  for (;;) {
    picture.put(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    // Both tests must see the error from before either update, so that one pass can step
    // diagonally.
    const int32_t e2 = 2 * error;
    if (e2 >= dy) error += dy, x0 += sx;
    if (e2 <= dx) error += dx, y0 += sy;
  }
}

uint8_t lighter(uint8_t c, int32_t steps) {
  if (c == transparent) return c;
  return colour(ramp_of(c), level_of(c) + steps);
}

void bevel(Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t depth) {
  const int32_t steps = depth > 0 ? 2 : -2;
  for (int32_t i = 0; i < std::abs(depth); ++i) {
    for (int32_t x = x0 + i; x < x1 - i; ++x) {
      if (picture.inside(x, y0 + i)) picture.at(x, y0 + i) = lighter(picture.at(x, y0 + i), steps);
      if (picture.inside(x, y1 - 1 - i)) picture.at(x, y1 - 1 - i) = lighter(picture.at(x, y1 - 1 - i), -steps);
    }
    // Starts and ends one pixel inside the rows above, which already stepped the corners;
    // otherwise the corners would change twice.
    for (int32_t y = y0 + i + 1; y < y1 - 1 - i; ++y) {
      if (picture.inside(x0 + i, y)) picture.at(x0 + i, y) = lighter(picture.at(x0 + i, y), steps);
      if (picture.inside(x1 - 1 - i, y)) picture.at(x1 - 1 - i, y) = lighter(picture.at(x1 - 1 - i, y), -steps);
    }
  }
}

void draw_text(Picture& picture, int32_t x, int32_t y, const char* text, uint8_t c, int32_t scale) {
  for (; *text; ++text, x += 6 * scale) {
    // Bit 4 of a row is the leftmost of five columns; the sixth column of the advance is the gap.
    const auto rows = glyph_5x8(static_cast<unsigned char>(*text));
    for (int32_t row = 0; row < 8; ++row)
      for (int32_t column = 0; column < 5; ++column)
        if (rows[row] >> (4 - column) & 1)
          fill_rect(picture, x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale, c);
  }
}

int32_t text_width(const char* text, int32_t scale) {
  const auto n = static_cast<int32_t>(std::strlen(text));
  // The gap after the last character is left out: three characters at scale 2 take 34 pixels, not
  // 36.
  return n == 0 ? 0 : (6 * n - 1) * scale;
}

void draw_small_text(Picture& picture, int32_t x, int32_t y, const char* text, uint8_t c) {
  for (; *text; ++text, x += 4) {
    const auto rows = glyph_3x5(static_cast<unsigned char>(*text));
    for (int32_t row = 0; row < 5; ++row)
      for (int32_t column = 0; column < 3; ++column)
        if (rows[row] >> (2 - column) & 1) picture.put(x + column, y + row, c);
  }
}

}  // namespace starter
