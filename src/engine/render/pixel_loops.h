// The innermost drawing loops. Each family is a set-up call that stores what stays the same over many runs and
// a run call that draws one column or span. No loop tests bounds: callers hand over only runs inside the
// target. Texture positions are unsigned fixed point whose top bits select the texel; shift counts are taken
// modulo 32. Masked and translucent loops never draw texel 255.
#pragma once

#include <array>
#include <cstdint>

// Parameters the callers set just before the runs that read them.
extern uint32_t loopstep1;                        // u step per pixel of the spans
extern uint32_t loopstep2;                        // v step per pixel of the spans
extern const uint8_t* loopstep3;                  // shade row of the masked and translucent spans
extern std::array<const uint8_t*, 4> colpixels4;  // four adjacent columns: texture column,
extern std::array<const uint8_t*, 4> colshades4;  // shade row,
extern std::array<uint32_t, 4> colvstep4;         // step and position along the column
extern std::array<uint32_t, 4> colvpos4;

// Translucency: the table is indexed by two colours, destination first in the normal order and the shaded
// source first in the reversed one. The order holds for every translucent loop until it is set again.
void setblendtable(const uint8_t* table);
void blendnormal();
void blendreversed();

// Columns, drawn downwards `columnstride` bytes apart; count + 1 pixels, none when count < 0. Each returns the
// position after the run.
void setcolumnstride(int32_t stride);
void setcolumnshift(int32_t shift);
void setmaskedcolumnshift(int32_t shift);
uint32_t columnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column, uint8_t* dst);
uint32_t maskedcolumnrun(uint32_t step, const uint8_t* row, int32_t count, uint32_t pos, const uint8_t* column,
                         uint8_t* dst);
// Four adjacent columns dst .. dst + 3 for count rows (at least 1), through the col*4 parameters, whose
// positions advance in place.
void columnrun4(int32_t count, uint8_t* dst);
void maskedcolumnrun4(int32_t count, uint8_t* dst);

// A translucent column that walks a source pointer through a column-major tile: per pixel the pointer moves
// by srcstep, by one column (b bytes) more when the u fraction carries, and by one texel more when the v
// fraction carries. `a` holds the whole columns of the u step, in bytes. Draws count - 1 pixels.
void setsteppedcolumnblend(const uint8_t* row, int32_t a, uint32_t ustep, int32_t b, int32_t vstep);
void steppedcolumnblend(uint32_t vfrac, int32_t count, uint32_t ufrac, const uint8_t* src, uint8_t* dst);

// Spans, the texel index formed from two coordinates: ((u >> (32 - ubits)) << vbits) | (v >> (32 - vbits)).
void setspantexture(int32_t ubits, int32_t vbits, const uint8_t* texture);
void setspanpalette(const uint8_t* shades);
// Leftwards from dst for count + 1 pixels, through shades[(shadeoffset & ~255) + texel], u and v falling by
// loopstep1 and loopstep2.
void spanrun(int32_t count, int32_t shadeoffset, uint32_t v, uint32_t u, uint8_t* dst);
void setmaskedspanshifts(int32_t ubits, int32_t vbits);
void setblendspanshifts(int32_t ubits, int32_t vbits);
// Rightwards from dst for (count16 >> 16) + 1 pixels through the row loopstep3, u and v rising by loopstep1
// and loopstep2; all three are taken at the call.
void maskedspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst);
void blendspan(const uint8_t* texture, uint32_t u, uint32_t count16, uint32_t v, uint8_t* dst);

// A span that walks a source pointer, leftwards from dst - 1 for count pixels: per pixel the pointer falls by
// srcstep, by one more when the v fraction borrows, and by ucarry more when the u fraction borrows. The
// masked form compares its fractions as signed numbers, which equals the plain test on fractions offset by
// 2^31.
void setsteppedspan(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry);
void steppedspan(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac, uint8_t* dst);
void setsteppedspanmasked(uint32_t ustep, uint32_t vstep, int32_t srcstep, const uint8_t* row, int32_t ucarry);
void steppedspanmasked(int32_t count, const uint8_t* src, int32_t shadeoffset, uint32_t ufrac, uint32_t vfrac,
                       uint8_t* dst);
