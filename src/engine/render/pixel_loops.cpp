// The innermost drawing loops and their set-up state.
#include "engine/render/pixel_loops.h"

uint32_t loopstep1 = 0;
uint32_t loopstep2 = 0;
const uint8_t* loopstep3 = nullptr;
std::array<const uint8_t*, 4> colpixels4{};
std::array<const uint8_t*, 4> colshades4{};
std::array<uint32_t, 4> colvstep4{};
std::array<uint32_t, 4> colvpos4{};

namespace {

constexpr uint8_t transparent = 255;

const uint8_t* blend_table = nullptr;
bool blend_reversed = false;

int32_t column_stride = 0;
uint32_t column_shift = 0;
uint32_t masked_column_shift = 0;

struct SteppedColumn {
  const uint8_t* row;
  uint32_t vfracstep;
  int32_t srcstep;
  int32_t srcstepcarry;
  uint32_t ufracstep;
};
SteppedColumn stepped_column{};

struct SpanBits {
  uint32_t ushift;  // 32 - ubits, modulo 32
  uint32_t vshift;
  uint32_t vbits;
};
constexpr SpanBits span_bits(int32_t ubits, int32_t vbits) {
  return {static_cast<uint32_t>(32 - ubits) & 31, static_cast<uint32_t>(32 - vbits) & 31,
          static_cast<uint32_t>(vbits) & 31};
}
constexpr uint32_t span_index(const SpanBits& bits, uint32_t u, uint32_t v) {
  return ((u >> bits.ushift) << bits.vbits) | (v >> bits.vshift);
}

SpanBits plain_span{};
const uint8_t* plain_span_texture = nullptr;
const uint8_t* plain_span_shades = nullptr;
SpanBits masked_span{};
SpanBits blend_span{};

struct SteppedSpan {
  uint32_t ustep;
  uint32_t vstep;
  int32_t srcstep;
  const uint8_t* row;
  int32_t ucarry;
};
SteppedSpan stepped_span{};
SteppedSpan stepped_span_masked{};

inline void blend(uint8_t* pixel, uint8_t colour) {
  *pixel = blend_reversed ? blend_table[colour * 256 + *pixel] : blend_table[*pixel * 256 + colour];
}

}  // namespace

void setblendtable(const uint8_t* table) { blend_table = table; }
void blendnormal() { blend_reversed = false; }
void blendreversed() { blend_reversed = true; }

void setcolumnstride(int32_t stride) { column_stride = stride; }
void setcolumnshift(int32_t shift) { column_shift = static_cast<uint32_t>(shift) & 31; }
void setmaskedcolumnshift(int32_t shift) { masked_column_shift = static_cast<uint32_t>(shift) & 31; }

uint32_t columnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                   uint8_t* dst) {
  for (; count >= 0; --count, dst += column_stride, pos += step) *dst = row[column[pos >> column_shift]];
  return pos;
}

uint32_t maskedcolumnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                         uint8_t* dst) {
  for (; count >= 0; --count, dst += column_stride, pos += step) {
    const uint8_t texel = column[pos >> masked_column_shift];
    if (texel != transparent) *dst = row[texel];
  }
  return pos;
}

void columnrun4(int32_t count, uint8_t* dst) {
  for (; count > 0; --count, dst += column_stride) {
    for (int i = 0; i < 4; ++i) {
      dst[i] = colshades4[i][colpixels4[i][colvpos4[i] >> column_shift]];
      colvpos4[i] += colvstep4[i];
    }
  }
}

void maskedcolumnrun4(int32_t count, uint8_t* dst) {
  for (; count > 0; --count, dst += column_stride) {
    for (int i = 0; i < 4; ++i) {
      const uint8_t texel = colpixels4[i][colvpos4[i] >> masked_column_shift];
      if (texel != transparent) dst[i] = colshades4[i][texel];
      colvpos4[i] += colvstep4[i];
    }
  }
}

void setsteppedcolumnblend(const uint8_t* row, int32_t a, uint32_t ustep, int32_t b, int32_t vstep) {
  stepped_column.row = row;
  stepped_column.vfracstep = static_cast<uint32_t>(vstep) << 16;
  stepped_column.srcstep = a + (vstep >> 16);
  stepped_column.srcstepcarry = stepped_column.srcstep + b;
  stepped_column.ufracstep = ustep;
}

void steppedcolumnblend(uint32_t vfrac, int32_t count, uint32_t ufrac, const uint8_t* src, uint8_t* dst) {
  const SteppedColumn& s = stepped_column;
  for (; count > 1; --count, dst += column_stride) {
    const uint32_t old_ufrac = ufrac;
    ufrac += s.ufracstep;
    const int32_t inc = ufrac < old_ufrac ? s.srcstepcarry : s.srcstep;
    const uint8_t texel = *src;
    const uint32_t old_vfrac = vfrac;
    vfrac += s.vfracstep;
    if (vfrac < old_vfrac) src += 1;
    src += inc;
    if (texel != transparent) blend(dst, s.row[texel]);
  }
}

void setspantexture(int32_t ubits, int32_t vbits, const uint8_t* texture) {
  plain_span = span_bits(ubits, vbits);
  plain_span_texture = texture;
}
void setspanpalette(const uint8_t* shades) { plain_span_shades = shades; }

void spanrun(int32_t count, int32_t shadeoffset, uint32_t v, uint32_t u, uint8_t* dst) {
  const uint8_t* shades = plain_span_shades + (shadeoffset & ~255);
  for (; count >= 0; --count, --dst, u -= loopstep1, v -= loopstep2)
    *dst = shades[plain_span_texture[span_index(plain_span, u, v)]];
}

void setmaskedspanshifts(int32_t ubits, int32_t vbits) { masked_span = span_bits(ubits, vbits); }
void setblendspanshifts(int32_t ubits, int32_t vbits) { blend_span = span_bits(ubits, vbits); }

void maskedspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst) {
  const uint8_t* row = loopstep3;
  const uint32_t ustep = loopstep1;
  const uint32_t vstep = loopstep2;
  for (uint32_t n = (count16 >> 16) + 1; n > 0; --n, ++dst, u += ustep, v += vstep) {
    const uint8_t texel = texture[span_index(masked_span, u, v)];
    if (texel != transparent) *dst = row[texel];
  }
}

void blendspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst) {
  const uint8_t* row = loopstep3;
  const uint32_t ustep = loopstep1;
  const uint32_t vstep = loopstep2;
  for (uint32_t n = (count16 >> 16) + 1; n > 0; --n, ++dst, u += ustep, v += vstep) {
    const uint8_t texel = texture[span_index(blend_span, u, v)];
    if (texel != transparent) blend(dst, row[texel]);
  }
}

void setsteppedspan(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry) {
  stepped_span = {ustep, vstep, srcstep, row, ucarry};
}

void steppedspan(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac, uint8_t* dst) {
  const SteppedSpan& s = stepped_span;
  const uint8_t* shades = s.row + (shadeoffset & ~255);
  for (; count > 0; --count) {
    const uint8_t texel = *src;
    const uint32_t old_ufrac = ufrac;
    ufrac -= s.ustep;
    const bool ufrac_borrowed = ufrac > old_ufrac;
    const uint32_t old_vfrac = vfrac;
    vfrac -= s.vstep;
    src -= s.srcstep;
    if (vfrac > old_vfrac) src -= 1;
    *--dst = shades[texel];
    if (ufrac_borrowed) src -= s.ucarry;
  }
}

void setsteppedspanmasked(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry) {
  stepped_span_masked = {ustep, vstep, srcstep, row, ucarry};
}

void steppedspanmasked(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac,
                       uint8_t* dst) {
  const SteppedSpan& s = stepped_span_masked;
  const uint8_t* shades = s.row + (shadeoffset & ~255);
  for (; count > 0; --count) {
    const uint8_t texel = *src;
    const int32_t old_ufrac = static_cast<int32_t>(ufrac);
    ufrac -= s.ustep;
    const bool ufrac_borrowed = static_cast<int32_t>(ufrac) > old_ufrac;
    const int32_t old_vfrac = static_cast<int32_t>(vfrac);
    vfrac -= s.vstep;
    src -= s.srcstep;
    if (static_cast<int32_t>(vfrac) > old_vfrac) src -= 1;
    --dst;
    if (texel != transparent) *dst = shades[texel];
    if (ufrac_borrowed) src -= s.ucarry;
  }
}
