// The frame of the 3D renderer: the view window, the projection, the per-view tables, the eye of the view
// being drawn, the current surface that every drawer fills for the pixel loops, and `renderview`.
// Rows are relative to viewtop and columns to viewleft unless a name says otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/tiles.h"
#include "engine/render/screen.h"

// Per-column arrays carry slack past the widest screen: some drawers touch a few columns beyond the last.
inline constexpr int column_slots = max_screen_width + 4;
inline constexpr int row_table_size = 4 * max_screen_height;

// The view window (viewleft .. viewbottom are in screen.h).
extern int32_t viewwidth;  // -1 before the first setviewport
extern int32_t viewheight;
extern int32_t halfviewwidth;
extern int32_t viewwidthrecip;                                            // (1 << 32) / viewwidth
extern int32_t viewleftfine, viewtopfine, viewrightfine, viewbottomfine;  // edges in 1/4096 pixel
extern int32_t viewoffset;                                                // byte offset of the window's corner
extern uint8_t* viewframeorigin;

// Per screen column, absolute rows: the open range a view may draw; a closed column has 1 above 0.
extern std::array<int16_t, column_slots> coltopstart;
extern std::array<int16_t, column_slots> colbottomstart;
// Per view column, rows: the first row still to draw and the row after the last.
extern std::array<int16_t, column_slots> coltop;
extern std::array<int16_t, column_slots> colbottom;
extern int32_t opencolumns;

// The projection.
extern int32_t viewrange;  // 16.16; 65536 is the standard field of view
extern int32_t viewrangerecip;
extern int32_t aspectyx;  // 16.16, vertical over horizontal
extern int32_t aspectxy;
extern int32_t projscale;
extern int32_t projscaleinv;

// The view tables.
extern std::array<int32_t, row_table_size> rowrecip;
extern std::array<int32_t, row_table_size> rowdepth;
extern int32_t rowtablecentre;
extern std::array<int16_t, column_slots> columnangles;
extern int32_t builtaspectxy, builtviewwidth, builtviewrange;

// Settings of the game.
extern int32_t viewvis;   // shading distance of walls, floors and sprites
extern int32_t skyvis;    // and of the parallax sky
extern uint8_t markseen;  // record what is drawn for the overhead map
extern uint8_t showhidden;

// The eye and the per-view factors of the view being drawn.
extern int32_t eyex, eyey, eyez;
extern int16_t eyeangle;
extern int16_t eyesector;
extern int32_t horizonrow;
extern int32_t eyecos, eyesin, eyecosrange, eyesinrange;
extern int32_t topedgeslope, bottomedgeslope;
extern int32_t wallvis, parallaxvis, spritevis, flatvis;
extern uint8_t clipatceiling, clipatfloor;
extern uint8_t mirrorpending;
extern int32_t mirrorleft, mirrortop, mirrorright, mirrorbottom;

// The current surface.
extern int32_t surfflags;
extern int16_t surftile;
extern int16_t surfshift;
extern int32_t surfshade;
extern int32_t surfpal;
extern int32_t surfpanx, surfpany;
extern int32_t surfyscale;
extern int32_t surfzd;
extern const uint8_t* surfpixels;
extern int32_t surfvis;

void setprojection(int32_t range, int32_t aspect);
void prepareviewtables();
// A mode change: the row tables belong to the screen height and are made anew by the next view.
void resetviewtables();
void renderview(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int16_t sector);
int32_t distanceshade(int32_t distance, int32_t shade);

// Helpers the drawers share.
// The shade table of a palette number, palette 0's for one without a table.
const uint8_t* surface_shades(int32_t palette);
// A tile number as drawn: outside the tile range it is tile 0.
inline int16_t drawable_tile(int32_t tile) { return tile >= 0 && tile < max_tiles ? static_cast<int16_t>(tile) : 0; }
// The sector's shading factor applied to a base one.
int32_t sector_vis(int32_t base, int16_t sector);
// 32 minus the rounded-up log2 of the tile's height: the row shift of 32-bit column positions, 32 (every
// position on row 0) for a tile one texel tall.
int16_t tile_row_shift(int16_t tile);
// The coordinate bits the span loops take for a tile: across (u) and along its columns (v). They are the
// exponents of its sides, except that a side of one texel takes none and so repeats its one texel.
struct SpanBits {
  int32_t u, v;
};
SpanBits tile_span_bits(int16_t tile);
// The tile after its animation offset, checked again.
int16_t animated_tile(int16_t tile, int32_t object);
// Closes view column x when it is still open.
void closecolumn(int32_t x);
