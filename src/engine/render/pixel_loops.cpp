// The pixel loops and memory helpers. Every run copies the module state it needs into locals first: the
// byte stores of a loop alias everything, so state read through globals would be reloaded per pixel.
#include "engine/render/pixel_loops.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/world/trig.h"

// Draws runs of texels into a frame: columns downwards, spans sideways and sloped runs, either
// plain, skipping the transparent colour, or blended through a table. The setters store sizes,
// palette rows and strides as module state, and the run functions combine that with their
// arguments and with the step and position globals below, so both must be filled in before a run.
// Texture positions are 32-bit fractions of a tile: they wrap by overflow, which repeats the
// texture, and their top bits pick the texel. Some runs also hand back their end positions, as a
// return value or in the same globals that fed them. Plain fills, copies and ramps close the set.
uint32_t loopstep1;
uint32_t loopstep2;
const uint8_t* loopstep3;
int32_t slopestartdepth;
std::array<const uint8_t*, 4> colpixels4;
std::array<const uint8_t*, 4> colshades4;
std::array<uint32_t, 4> colvstep4;
// Read and written by columnrun4 and maskedcolumnrun4: after a run it holds the positions of the
// row below the last one drawn, so a second run further down continues without a seam.
std::array<uint32_t, 4> colvpos4;
int32_t slopeu, slopev;

namespace {

// Bytes from one row of the target to the next, shared by the column loops; whoever changes the
// target has to set it again.
int32_t columnstride = 320;
int32_t columnshift;
int32_t maskedshift;
int32_t blendshift;

int32_t pairshift;
const uint8_t* pairrow1;
const uint8_t* pairrow2;

int32_t spanubits, spanvbits;
const uint8_t* spantexture;
// Start of a block of 256-byte palette rows; spanrun adds the offset of the row it wants.
const uint8_t* spanbase;
int32_t maskedubits, maskedvbits;
int32_t blendubits, blendvbits;

const uint8_t* blendtab;
bool reversed;

// Steps of a leftward walk by pointer instead of by index. Each pixel moves the source back by
// srcstep, by one more when the v fraction borrows, and by ucarry more when the u fraction
// borrows.
struct SteppedSpan {
  uint32_t ustep, vstep;
  int32_t srcstep;
  const uint8_t* row;
  int32_t ucarry;
};
SteppedSpan stepped, steppedmasked;

// The downward counterpart, where steps are added. srcstepcarry is the whole move for a pixel
// whose u fraction overflows, not an extra on top of srcstep.
struct SteppedColumn {
  const uint8_t* row;
  uint32_t vfracstep;
  int32_t srcstep, srcstepcarry;
  uint32_t ufracstep;
};
SteppedColumn steppedcolumn;

struct SlopeSpan {
  int32_t ubits, vbits, ushift;
  uint32_t mask;
  const uint8_t* texture;
  int32_t dststep;
  float zstep;
};
SlopeSpan slope;

// The top `bits` bits of a texture position; none at all for 0 bits, so that a tile side of one texel
// repeats that texel instead of reaching into whatever is stored after the tile.
inline uint32_t top_bits(uint32_t position, int32_t bits) {
  // The widening to 64 bits is needed because shifting a 32-bit value by 32, the case of 0 bits,
  // is undefined.
  return static_cast<uint32_t>(uint64_t{position} >> (32 - bits));
}

// Texel index of a span: u selects the column of 2^ubits, v the row of 2^vbits.
inline uint32_t span_index(uint32_t u, uint32_t v, int32_t ubits, int32_t vbits) {
  // With ubits 3 and vbits 2, u = 0xA0000000 gives column 5 and v = 0x40000000 gives row 1, so the
  // index is 5 * 4 + 1 = 21. Texels are stored column after column.
  return (top_bits(u, ubits) << vbits) | top_bits(v, vbits);
}

// A column's texel at a position: its row is the position shifted right by 0 to 32, 32 being the single row
// of a column one texel tall.
inline uint8_t column_texel(const uint8_t* column, uint32_t pos, int32_t shift) {
  // Shift 26 means 64 rows: position 0xC0000000 reads row 48.
  return column[uint64_t{pos} >> shift];
}

// The row shift of the column loops, 0 .. 32.
inline int32_t row_shift(int32_t shift) { return shift == 32 ? 32 : shift & 31; }

// The translucency lookup of a shaded source colour over a destination pixel.
inline uint8_t blend(const uint8_t* table, bool reverse, uint8_t destination, uint8_t source) {
  // The table holds 256 x 256 entries. Reversing swaps which of the two colours picks the row, so
  // one table serves both weightings.
  return reverse ? table[source * 256 + destination] : table[destination * 256 + source];
}

// A plain span leftwards from dst, count pixels (at least one). The texel index takes three shifts, which
// cost the most when their counts are variables: the common tile sizes get a loop of their own with fixed
// counts, the rest the general one.
struct SpanRun {
  const uint8_t* row;
  const uint8_t* texture;
  uint32_t du, dv;
};

template <int32_t ubits, int32_t vbits>
void fixed_span(const SpanRun& s, int32_t count, uint32_t u, uint32_t v, uint8_t* dst) {
  // These bit counts are 3 to 8, so the shifts below stay between 24 and 29 and need no 64-bit
  // widening as top_bits does.
  const uint8_t* const row = s.row;
  const uint8_t* const texture = s.texture;
  const uint32_t du = s.du, dv = s.dv;
  auto pixel = [&](int32_t k) {
    dst[-k] = row[texture[((u >> (32 - ubits)) << vbits) | (v >> (32 - vbits))]];
    u -= du;
    v -= dv;
  };
  // Eight pixels are written at fixed offsets from dst before dst moves once; the tail loop
  // handles the remaining 0 to 7.
  for (; count >= 8; count -= 8, dst -= 8) {
    pixel(0), pixel(1), pixel(2), pixel(3), pixel(4), pixel(5), pixel(6), pixel(7);
  }
  for (int32_t k = 0; k < count; ++k) pixel(k);
}

void general_span(const SpanRun& s, int32_t count, uint32_t u, uint32_t v, uint8_t* dst) {
  const uint8_t* const row = s.row;
  const uint8_t* const texture = s.texture;
  const uint32_t du = s.du, dv = s.dv;
  // The sizes come from module state, not from the run, because the fixed loops carry theirs as
  // template arguments.
  const int32_t ubits = spanubits, vbits = spanvbits;
  for (int32_t i = 0; i < count; ++i) {
    *dst-- = row[texture[span_index(u, v, ubits, vbits)]];
    u -= du;
    v -= dv;
  }
}

using SpanLoop = void (*)(const SpanRun&, int32_t, uint32_t, uint32_t, uint8_t*);
constexpr int32_t fixed_span_min = 3, fixed_span_max = 8;  // tiles of 8 to 256 texels a side
constexpr int32_t fixed_span_sizes = fixed_span_max - fixed_span_min + 1;

template <int32_t... i>
constexpr std::array<SpanLoop, sizeof...(i)> fixed_span_table(std::integer_sequence<int32_t, i...>) {
  // Entry i holds ubits 3 + i / 6 and vbits 3 + i % 6: entry 8 is the loop for 4 and 5 bits.
  // span_loop computes the same index the other way round, so the two must change together.
  return {fixed_span<fixed_span_min + i / fixed_span_sizes, fixed_span_min + i % fixed_span_sizes>...};
}
constexpr auto fixed_spans =
    fixed_span_table(std::make_integer_sequence<int32_t, fixed_span_sizes * fixed_span_sizes>());

SpanLoop span_loop(int32_t ubits, int32_t vbits) {
  if (ubits < fixed_span_min || ubits > fixed_span_max || vbits < fixed_span_min || vbits > fixed_span_max)
    return general_span;
  return fixed_spans[(ubits - fixed_span_min) * fixed_span_sizes + vbits - fixed_span_min];
}
// Chosen once per texture by setspantexture, so a span costs one indirect call and no size tests.
SpanLoop spanloop = general_span;

// Four columns of shaded texels, 2^bits each (see shadedcolumnrun4).
template <int32_t bits>
void shaded_columns(int32_t count, uint8_t* dst, const std::array<const uint8_t*, 4>& shaded,
                    std::array<uint32_t, 4>& pos, const std::array<uint32_t, 4>& step) {
  // The texels in `shaded` have their palette row applied beforehand, so each pixel takes a single
  // lookup.
  constexpr int32_t shift = 32 - bits;
  const int32_t stride = columnstride;
  const uint32_t d0 = step[0], d1 = step[1], d2 = step[2], d3 = step[3];
  uint32_t v0 = pos[0], v1 = pos[1], v2 = pos[2], v3 = pos[3];
  const uint8_t *const s0 = shaded[0], *const s1 = shaded[1], *const s2 = shaded[2], *const s3 = shaded[3];
  // The loop stops only when dst equals end exactly, so count must not be negative; 0 draws
  // nothing.
  for (uint8_t* const end = dst + static_cast<std::ptrdiff_t>(count) * stride; dst != end; dst += stride) {
    dst[0] = s0[v0 >> shift];
    dst[1] = s1[v1 >> shift];
    dst[2] = s2[v2 >> shift];
    dst[3] = s3[v3 >> shift];
    v0 += d0;
    v1 += d1;
    v2 += d2;
    v3 += d3;
  }
  pos = {v0, v1, v2, v3};
}

}  // namespace

void setcolumnstride(int32_t stride) { columnstride = stride; }
int32_t columnstride_bytes() { return columnstride; }
// The shift is 32 less the log2 of the column's height. Plain, masked, blended and paired columns
// each keep their own, so setting one leaves the others as they were.
void setcolumnshift(int32_t shift) { columnshift = row_shift(shift); }
void setmaskedcolumnshift(int32_t shift) { maskedshift = row_shift(shift); }
void setblendcolumnshift(int32_t shift) { blendshift = row_shift(shift); }

void setblendcolumnpair(int32_t shift, const uint8_t* row1, const uint8_t* row2) {
  pairshift = row_shift(shift);
  pairrow1 = row1;
  pairrow2 = row2;
}

void setspantexture(int32_t ubits, int32_t vbits, const uint8_t* texture) {
  spanubits = ubits;
  spanvbits = vbits;
  spantexture = texture;
  // The loop depends on both sizes, so it is chosen again with every texture; changing the bit
  // counts elsewhere would leave a loop for the old size in place.
  spanloop = span_loop(ubits, vbits);
}
void setspanpalette(const uint8_t* row) { spanbase = row; }

void setmaskedspanshifts(int32_t ubits, int32_t vbits) {
  maskedubits = ubits;
  maskedvbits = vbits;
}
void setblendspanshifts(int32_t ubits, int32_t vbits) {
  blendubits = ubits;
  blendvbits = vbits;
}

void setblendtable(const uint8_t* table) { blendtab = table; }
void blendnormal() { reversed = false; }
// The order stays in force for every later blend until blendnormal is called; setting another
// table does not reset it.
void blendreversed() { reversed = true; }
bool blend_is_reversed() { return reversed; }

void setsteppedspan(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry) {
  stepped = {ustep, vstep, srcstep, row, ucarry};
}
void setsteppedspanmasked(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry) {
  steppedmasked = {ustep, vstep, srcstep, row, ucarry};
}

void setsteppedcolumnblend(const uint8_t* row, int32_t a, uint32_t ustep, int32_t b, int32_t vstep) {
  steppedcolumn.row = row;
  // vstep is 16.16. Its fraction moves to the top of a 32-bit word, so that an overflow of the sum
  // marks one whole texel, and its whole part joins the fixed source step. 0x18000 gives a step of
  // a + 1 and a fraction of 0x80000000, which adds another texel every second pixel. A negative
  // vstep rounds down, and the fraction makes up the difference.
  steppedcolumn.vfracstep = static_cast<uint32_t>(vstep) << 16;
  steppedcolumn.srcstep = a + (vstep >> 16);
  steppedcolumn.srcstepcarry = steppedcolumn.srcstep + b;
  steppedcolumn.ufracstep = ustep;
}

void setslopespan(int32_t bits, const uint8_t* texture, int32_t dststep) {
  // The low byte of bits is the log2 width and the next byte the log2 height. 0x0607 gives 7 and
  // 6, a mask of 127 << 6 and a ushift of 19, which brings the top 7 bits of u straight to their
  // place above the 6 row bits.
  slope.ubits = bits & 31;
  slope.vbits = (bits >> 8) & 31;
  slope.mask = ((1u << slope.ubits) - 1) << slope.vbits;
  // For a tile of one texel the count would be 32; masking makes it 0, which does no harm since
  // the mask is 0 as well.
  slope.ushift = (32 - slope.vbits - slope.ubits) & 31;
  slope.texture = texture;
  slope.dststep = dststep;
  // The depth step is taken from loopstep1 here and kept, so loopstep1 must be set before this
  // call and may be reused afterwards.
  slope.zstep = static_cast<float>(static_cast<int32_t>(loopstep1));
}

uint32_t columnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                   uint8_t* dst) {
  const int32_t shift = columnshift;
  const int32_t stride = columnstride;
  // Draws count + 1 pixels: 0 draws one and -1 none. The four-column loops draw exactly count rows
  // instead.
  for (int32_t i = 0; i <= count; ++i) {
    *dst = row[column_texel(column, pos, shift)];
    pos += step;
    dst += stride;
  }
  return pos;
}

uint32_t columnrun1(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                    uint8_t* dst) {
  return columnrun(step, row, count, pos, column, dst);
}

void columnrun4(int32_t count, uint8_t* dst) {
  const int32_t shift = columnshift;
  const int32_t stride = columnstride;
  const uint8_t* const p0 = colpixels4[0];
  const uint8_t* const p1 = colpixels4[1];
  const uint8_t* const p2 = colpixels4[2];
  const uint8_t* const p3 = colpixels4[3];
  const uint8_t* const s0 = colshades4[0];
  const uint8_t* const s1 = colshades4[1];
  const uint8_t* const s2 = colshades4[2];
  const uint8_t* const s3 = colshades4[3];
  const uint32_t d0 = colvstep4[0], d1 = colvstep4[1], d2 = colvstep4[2], d3 = colvstep4[3];
  uint32_t v0 = colvpos4[0], v1 = colvpos4[1], v2 = colvpos4[2], v3 = colvpos4[3];
  for (int32_t i = 0; i < count; ++i) {
    // The first column goes into the low byte, which little-endian memory places leftmost. One
    // store writes all four pixels, and memcpy allows dst to have any alignment.
    const uint32_t word = uint32_t{s0[column_texel(p0, v0, shift)]} | uint32_t{s1[column_texel(p1, v1, shift)]} << 8 |
                          uint32_t{s2[column_texel(p2, v2, shift)]} << 16 |
                          uint32_t{s3[column_texel(p3, v3, shift)]} << 24;
    std::memcpy(dst, &word, 4);
    v0 += d0;
    v1 += d1;
    v2 += d2;
    v3 += d3;
    dst += stride;
  }
  colvpos4 = {v0, v1, v2, v3};
}

void shadedcolumnrun4(int32_t count, uint8_t* dst, const std::array<const uint8_t*, 4>& shaded, int32_t bits,
                      std::array<uint32_t, 4>& pos, const std::array<uint32_t, 4>& step) {
  // The switch turns the bit count into a template argument, making the shift a constant. A count
  // outside 1 to 8 draws nothing and leaves the positions unchanged.
  switch (bits) {
    case 1:
      return shaded_columns<1>(count, dst, shaded, pos, step);
    case 2:
      return shaded_columns<2>(count, dst, shaded, pos, step);
    case 3:
      return shaded_columns<3>(count, dst, shaded, pos, step);
    case 4:
      return shaded_columns<4>(count, dst, shaded, pos, step);
    case 5:
      return shaded_columns<5>(count, dst, shaded, pos, step);
    case 6:
      return shaded_columns<6>(count, dst, shaded, pos, step);
    case 7:
      return shaded_columns<7>(count, dst, shaded, pos, step);
    case 8:
      return shaded_columns<8>(count, dst, shaded, pos, step);
    default:
      return;
  }
}

uint32_t maskedcolumnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                         uint8_t* dst) {
  const int32_t shift = maskedshift;
  const int32_t stride = columnstride;
  for (int32_t i = 0; i <= count; ++i) {
    const uint8_t texel = column_texel(column, pos, shift);
    // The test is on the raw texel, before shading, and the position advances over skipped pixels
    // too.
    if (texel != transparent_colour) *dst = row[texel];
    pos += step;
    dst += stride;
  }
  return pos;
}

void maskedcolumnrun4(int32_t count, uint8_t* dst) {
  const int32_t shift = maskedshift;
  const int32_t stride = columnstride;
  const std::array<const uint8_t*, 4> pixels = colpixels4, shades = colshades4;
  const std::array<uint32_t, 4> step = colvstep4;
  std::array<uint32_t, 4> pos = colvpos4;
  for (int32_t i = 0; i < count; ++i) {
    for (int k = 0; k < 4; ++k) {
      const uint8_t texel = column_texel(pixels[k], pos[k], shift);
      // Each pixel is stored by itself, since a word store as in columnrun4 would overwrite the
      // background under transparent texels.
      if (texel != transparent_colour) dst[k] = shades[k][texel];
      pos[k] += step[k];
    }
    dst += stride;
  }
  colvpos4 = pos;
}

uint32_t blendcolumnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                        uint8_t* dst) {
  const int32_t shift = blendshift;
  const int32_t stride = columnstride;
  const uint8_t* const table = blendtab;
  const bool reverse = reversed;
  for (int32_t i = 0; i <= count; ++i) {
    const uint8_t texel = column_texel(column, pos, shift);
    // The texel is shaded first and then blended with what the target already holds, so drawing
    // the same run twice changes the picture again.
    if (texel != transparent_colour) *dst = blend(table, reverse, *dst, row[texel]);
    pos += step;
    dst += stride;
  }
  return pos;
}

void blendcolumnpairrun(uint32_t pos2, uint32_t step1, const uint8_t* column1, const uint8_t* column2, uint32_t pos1,
                        uint8_t* dst, int32_t rows) {
  const int32_t shift = pairshift;
  const int32_t stride = columnstride;
  const uint8_t* const table = blendtab;
  const bool reverse = reversed;
  // The second column's step arrives in loopstep1, which the end of this function overwrites with
  // the first column's end position. A caller must set it again before the next pair.
  const uint32_t step2 = loopstep1;
  for (int32_t i = 0; i < rows; ++i) {
    const uint8_t t1 = column_texel(column1, pos1, shift);
    const uint8_t t2 = column_texel(column2, pos2, shift);
    pos1 += step1;
    pos2 += step2;
    if (t1 != transparent_colour) dst[0] = blend(table, reverse, dst[0], pairrow1[t1]);
    if (t2 != transparent_colour) dst[1] = blend(table, reverse, dst[1], pairrow2[t2]);
    dst += stride;
  }
  loopstep1 = pos1;
  loopstep2 = pos2;
}

void steppedcolumnblend(uint32_t vfrac, int32_t count, uint32_t ufrac, const uint8_t* src, uint8_t* dst) {
  const SteppedColumn c = steppedcolumn;
  const uint8_t* const table = blendtab;
  const bool reverse = reversed;
  const int32_t stride = columnstride;
  // Counting starts at 1, so count - 1 pixels are drawn.
  for (int32_t i = 1; i < count; ++i) {
    int32_t inc = c.srcstep;
    const uint32_t u = ufrac + c.ufracstep;
    // An unsigned sum smaller than what it started from has overflowed: 0xC0000000 + 0x80000000
    // gives 0x40000000, so this pixel takes the longer carry step.
    if (u < ufrac) inc = c.srcstepcarry;
    ufrac = u;
    const uint8_t texel = *src;
    const uint32_t v = vfrac + c.vfracstep;
    if (v < vfrac) src += 1;
    vfrac = v;
    src += inc;
    if (texel != transparent_colour) *dst = blend(table, reverse, *dst, c.row[texel]);
    dst += stride;
  }
}

void spanrun(int32_t count, int32_t shadeoffset, uint32_t v, uint32_t u, uint8_t* dst) {
  if (count < 0) return;
  // dst, u and v belong to the rightmost pixel, and count + 1 pixels are drawn leftwards from
  // there. The offset is rounded down to a whole palette row: 700 becomes 512, the start of row 2.
  spanloop({spanbase + (shadeoffset & ~255), spantexture, loopstep1, loopstep2}, count + 1, u, v, dst);
}

void maskedspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst) {
  const uint8_t* const row = loopstep3;
  const uint32_t du = loopstep1;
  const uint32_t dv = loopstep2;
  const int32_t ubits = maskedubits, vbits = maskedvbits;
  // The count sits in the high 16 bits and is one less than the pixels drawn: 0x00050000 draws
  // six, and 0 still draws one. Unlike spanrun, this walks rightwards from dst, adding the steps.
  const uint32_t n = (count16 >> 16) + 1;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t texel = texture[span_index(u, v, ubits, vbits)];
    if (texel != transparent_colour) *dst = row[texel];
    ++dst;
    u += du;
    v += dv;
  }
}

void blendspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst) {
  const uint8_t* const row = loopstep3;
  const uint8_t* const table = blendtab;
  const bool reverse = reversed;
  const uint32_t du = loopstep1;
  const uint32_t dv = loopstep2;
  const int32_t ubits = blendubits, vbits = blendvbits;
  const uint32_t n = (count16 >> 16) + 1;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t texel = texture[span_index(u, v, ubits, vbits)];
    // Works as maskedspan does, but with its own size bits, so setblendspanshifts must have been
    // called for this texture.
    if (texel != transparent_colour) *dst = blend(table, reverse, *dst, row[texel]);
    ++dst;
    u += du;
    v += dv;
  }
}

void steppedspan(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac, uint8_t* dst) {
  const SteppedSpan s = stepped;
  const uint8_t* const row = s.row + (shadeoffset & ~255);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t texel = *src;
    const uint32_t u = ufrac - s.ustep;
    // A difference larger than what it was taken from has borrowed: 0x10000000 - 0x20000000 gives
    // 0xF0000000. The texel was read before the source moves, so src names the first pixel's
    // texel, while dst starts one past it.
    const bool uborrow = u > ufrac;
    ufrac = u;
    const uint32_t v = vfrac - s.vstep;
    src -= s.srcstep;
    if (v > vfrac) src -= 1;
    vfrac = v;
    *--dst = row[texel];
    if (uborrow) src -= s.ucarry;
  }
}

void steppedspanmasked(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac,
                       uint8_t* dst) {
  const SteppedSpan s = steppedmasked;
  const uint8_t* const row = s.row + (shadeoffset & ~255);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t texel = *src;
    const uint32_t u = ufrac - s.ustep;
    // Compared as signed numbers, the extra step falls where the fraction passes below 0x80000000,
    // half a unit away from where steppedspan takes it.
    const bool uborrow = static_cast<int32_t>(u) > static_cast<int32_t>(ufrac);
    ufrac = u;
    const uint32_t v = vfrac - s.vstep;
    src -= s.srcstep;
    if (static_cast<int32_t>(v) > static_cast<int32_t>(vfrac)) src -= 1;
    vfrac = v;
    --dst;
    if (texel != transparent_colour) *dst = row[texel];
    if (uborrow) src -= s.ucarry;
  }
}

void slopespanrun(uint8_t* dst, int32_t r0, const uint8_t* const* shaderows, int32_t count, uint32_t u, uint32_t v) {
  const SlopeSpan s = slope;
  const uint32_t su = static_cast<uint32_t>(slopeu);
  const uint32_t sv = static_cast<uint32_t>(slopev);
  // Perspective is exact only at every eighth pixel. r0 is the reciprocal at the start of the run,
  // and z is already the depth at the end of the first block.
  float z = static_cast<float>(slopestartdepth) + s.zstep;
  uint32_t uu = u + su * 8u * static_cast<uint32_t>(r0);
  uint32_t vv = v + sv * 8u * static_cast<uint32_t>(r0);
  uint32_t previous = static_cast<uint32_t>(r0);
  while (count > 0) {
    const uint32_t bits = std::bit_cast<uint32_t>(z);
    // The reciprocal is read from the float's own bits: the top 11 mantissa bits index the table
    // and the exponent sets the shift. z = 1024 shifts by 7 and z = 2048 by 8, which halves the
    // result.
    const int32_t shift = static_cast<int32_t>(((bits >> 23) & 255) - 2) & 31;
    uint32_t r = static_cast<uint32_t>(reciptable[(bits >> 12) & 2047]) >> shift;
    if (bits & 0x80000000u) r = ~r;
    // Eight steps of su * (r - previous) add up to su * 8 * (r - previous), so each block ends
    // exactly on u + su * 8 * r, and rounding does not build up along the run.
    const uint32_t du = su * (r - previous);
    const uint32_t dv = sv * (r - previous);
    previous = r;
    z = z + s.zstep;
    const int32_t n = count < 8 ? count : 8;
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t texel = s.texture[((uu >> s.ushift) & s.mask) + top_bits(vv, s.vbits)];
      *dst = (*shaderows)[texel];
      // There is one palette row pointer per pixel, read from the given one towards lower
      // addresses.
      --shaderows;
      dst += s.dststep;
      uu += du;
      vv += dv;
    }
    count -= 8;
  }
}

void filldwords(void* dst, int32_t n, uint32_t value) {
  auto* out = static_cast<uint8_t*>(dst);
  // n counts 4-byte words, not bytes, and dst needs no alignment.
  for (int32_t i = 0; i < n; ++i) std::memcpy(out + 4 * i, &value, 4);
}

void fillbytepattern(void* dst, int32_t n, uint32_t value) {
  auto* out = static_cast<uint8_t*>(dst);
  // n counts bytes, and the pattern starts with the low byte: 0x44332211 over six bytes writes 11
  // 22 33 44 11 22.
  for (int32_t k = 0; k < n; ++k) out[k] = static_cast<uint8_t>(value >> (8 * (k & 3)));
}

void copydwords(const void* src, void* dst, int32_t n) {
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  for (int32_t i = 0; i < n; ++i) {
    uint32_t word;
    std::memcpy(&word, in + 4 * i, 4);
    std::memcpy(out + 4 * i, &word, 4);
  }
}

void copybytes(const void* src, void* dst, int32_t n) {
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  // Bytes go one at a time in ascending order. With overlapping ranges this is right when dst lies
  // below src; with dst one above src, the first byte is repeated throughout.
  for (int32_t i = 0; i < n; ++i) out[i] = in[i];
}

void copybytesbackward(const void* src, void* dst, int32_t n) {
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  // src points to the last byte of the source and is read downwards while dst is filled upwards,
  // so 1 2 3 arrives as 3 2 1.
  for (int32_t i = 0; i < n; ++i) out[i] = *(in - i);
}

void fillramp32(int32_t* array, int32_t n, int32_t v, int32_t step) {
  for (int32_t i = 0; i < n; ++i) {
    // v is 16.16 and each element takes its whole part, rounded down: from 0x8000 in steps of
    // 0x18000 come 0, 2, 3. The step is also added after the last element, so v + n * step must
    // still fit in 32 bits.
    array[i] = v >> 16;
    v += step;
  }
}

void fillramp16(int16_t* array, int32_t n, int32_t v, int32_t step) {
  for (int32_t i = 0; i < n; ++i) {
    // The whole part of a 16.16 value fits 16 bits, so this narrowing loses nothing.
    array[i] = static_cast<int16_t>(v >> 16);
    v += step;
  }
}
