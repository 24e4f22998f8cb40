// The innermost drawing loops of the renderer and the screen tiles, and the engine's memory fills and copies.
// Each family is a set-up call that stores what stays fixed over many runs and a run call that draws one
// column or span. No loop tests bounds: callers hand over runs that lie inside the target.
#pragma once

#include <array>
#include <cstdint>

// The colour that masked and translucent drawing leaves out.
inline constexpr uint8_t transparent_colour = 255;

// Per-run parameters that the callers set just before a run.
extern uint32_t loopstep1;                        // u step of the spans; the depth step of the sloped runs
extern uint32_t loopstep2;                        // v step of the spans
extern const uint8_t* loopstep3;                  // shade row of the masked and translucent spans
extern int32_t slopestartdepth;                   // depth at the first pixel of a sloped run
extern std::array<const uint8_t*, 4> colpixels4;  // four adjacent columns: texture column
extern std::array<const uint8_t*, 4> colshades4;  // shade row
extern std::array<uint32_t, 4> colvstep4;         // v step
extern std::array<uint32_t, 4> colvpos4;          // v position, advanced in place
extern int32_t slopeu, slopev;                    // sloped plane: u and v per unit of reciprocal depth

void setcolumnstride(int32_t stride);
int32_t columnstride_bytes();
void setcolumnshift(int32_t shift);
void setmaskedcolumnshift(int32_t shift);
void setblendcolumnshift(int32_t shift);
void setblendcolumnpair(int32_t shift, const uint8_t* row1, const uint8_t* row2);
void setspantexture(int32_t ubits, int32_t vbits, const uint8_t* texture);
void setspanpalette(const uint8_t* row);
void setmaskedspanshifts(int32_t ubits, int32_t vbits);
void setblendspanshifts(int32_t ubits, int32_t vbits);
void setblendtable(const uint8_t* table);
void blendnormal();
void blendreversed();
bool blend_is_reversed();
void setsteppedspan(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry);
void setsteppedspanmasked(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry);
void setsteppedcolumnblend(const uint8_t* row, int32_t a, uint32_t ustep, int32_t b, int32_t vstep);
void setslopespan(int32_t bits, const uint8_t* texture, int32_t dststep);

// Column runs, drawn downwards from dst, count + 1 pixels (none when count < 0). They return the position
// after the run.
uint32_t columnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column, uint8_t* dst);
uint32_t columnrun1(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                    uint8_t* dst);
void columnrun4(int32_t count, uint8_t* dst);  // count rows of the four columns dst .. dst + 3
// Four adjacent columns whose texels are shaded already: `shaded` holds the 2^bits shaded texels of each
// column, and a position takes its texel from its top `bits` bits (1 to 8). count rows; the positions
// advance in place. The pixels are those of `columnrun4` with the shift 32 - bits.
inline constexpr int32_t shaded_column_bits_max = 8;
void shadedcolumnrun4(int32_t count, uint8_t* dst, const std::array<const uint8_t*, 4>& shaded, int32_t bits,
                      std::array<uint32_t, 4>& pos, const std::array<uint32_t, 4>& step);
uint32_t maskedcolumnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                         uint8_t* dst);
void maskedcolumnrun4(int32_t count, uint8_t* dst);
uint32_t blendcolumnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                        uint8_t* dst);
// Two adjacent columns over `rows` rows. Leaves the final positions in loopstep1 (first column) and
// loopstep2 (second); the second column's step comes in loopstep1.
void blendcolumnpairrun(uint32_t pos2, uint32_t step1, const uint8_t* column1, const uint8_t* column2, uint32_t pos1,
                        uint8_t* dst, int32_t rows);
void steppedcolumnblend(uint32_t vfrac, int32_t count, uint32_t ufrac, const uint8_t* src, uint8_t* dst);

// Span runs.
void spanrun(int32_t count, int32_t shadeoffset, uint32_t v, uint32_t u, uint8_t* dst);  // leftwards
void maskedspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst);
void blendspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst);
void steppedspan(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac, uint8_t* dst);
void steppedspanmasked(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac,
                       uint8_t* dst);
// A sloped plane's column: count pixels from dst on, one shade row per pixel walked backwards from shaderows.
void slopespanrun(uint8_t* dst, int32_t r0, const uint8_t* const* shaderows, int32_t count, uint32_t u, uint32_t v);

// Memory helpers; a count of 0 or less does nothing.
void filldwords(void* dst, int32_t n, uint32_t value);
void fillbytepattern(void* dst, int32_t n, uint32_t value);
void copydwords(const void* src, void* dst, int32_t n);
void copybytes(const void* src, void* dst, int32_t n);
void copybytesbackward(const void* src, void* dst, int32_t n);  // dst[i] = src[-i]
void fillramp32(int32_t* array, int32_t n, int32_t v, int32_t step);
void fillramp16(int16_t* array, int32_t n, int32_t v, int32_t step);

// Second entries of the plain stepped span, with the same effect.
inline void setsteppedspanentry(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry) {
  setsteppedspan(ustep, vstep, srcstep, row, ucarry);
}
inline void steppedspanentry(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac,
                             uint8_t* dst) {
  steppedspan(count, src, shadeoffset, ufrac, vfrac, dst);
}
