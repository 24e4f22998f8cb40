// The engine's fixed tables.
#include "starter/data/tables.h"

#include <cmath>
#include <numbers>

#include "base/bytes.h"
#include "starter/data/fonts.h"

namespace starter {
namespace {

// Sine of angle a (2048 to a turn) times 16384.
void write_sines(ByteWriter& out) {
  for (int32_t a = 0; a < 2048; ++a)
    out.s16(static_cast<int16_t>(std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * a / 2048))));
}

// Entry i is the angle of the slope (i - 639.5) / 160, in units of pi / 65536; the engine mirrors it into
// the upper half of its table.
void write_arctangents(ByteWriter& out) {
  for (int32_t i = 0; i < 640; ++i)
    out.s16(static_cast<int16_t>(std::lround(std::atan((i - 639.5) / 160.0) * 65536.0 / std::numbers::pi)));
}

// The 8 by 8 font: the five columns sit at bits 6..2, one pixel in from the left.
void write_font_8x8(ByteWriter& out) {
  for (int32_t c = 0; c < 128; ++c)
    for (const uint8_t row : glyph_5x8(c)) out.u8(static_cast<uint8_t>(row << 2));
}

// The small font: the three columns sit at bits 6..4 of the four-pixel cell, on rows 0..4.
void write_font_small(ByteWriter& out) {
  for (int32_t c = 0; c < 128; ++c) {
    const auto rows = glyph_3x5(c);
    for (int32_t y = 0; y < 8; ++y) out.u8(static_cast<uint8_t>(y < 5 ? rows[y] << 4 : 0));
  }
}

// Level k lifts the middle intensities and keeps black and full intensity; level 0 changes nothing.
void write_brightness(ByteWriter& out) {
  for (int32_t level = 0; level < 16; ++level)
    for (int32_t in = 0; in < 64; ++in) out.u8(static_cast<uint8_t>(in + in * (63 - in) * level / (63 * 24)));
}

}  // namespace

std::vector<uint8_t> tables_file() {
  ByteWriter out;
  write_sines(out);
  write_arctangents(out);
  write_font_8x8(out);
  write_font_small(out);
  write_brightness(out);
  return std::move(out.data());
}

}  // namespace starter
