// Drawing one wall run: its sector's ceiling and floor, then each wall, solid or portal; the occlusion
// records and the masked-wall list that the sprite pass reads afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/view.h"

inline constexpr int max_occlusions = 2048;
inline constexpr int occlusion_row_store = 81920;
inline constexpr int max_masked_walls = 2048;

namespace occlusion_kind {
inline constexpr uint8_t closed = 0;  // the wall closed all its columns
inline constexpr uint8_t upper = 1;   // the column tops after the wall
inline constexpr uint8_t lower = 2;   // the column bottoms after the wall
}  // namespace occlusion_kind

// Rows per view column for the run being drawn.
extern std::array<int16_t, column_slots> ceilrows, floorrows, nextceilrows, nextfloorrows;
// Texture scale and column per view column of the record being drawn.
extern std::array<int32_t, column_slots> wallscale, walltexcol;

extern int32_t occlusioncount;  // -1 before the first view
extern std::array<int32_t, max_occlusions> occlusionrecord;
extern std::array<uint8_t, max_occlusions> occlusionkind;
extern std::array<int32_t, max_occlusions> occlusionstart;
extern std::array<int16_t, occlusion_row_store> occlusionrows;
extern int32_t occlusionrowcount;

extern std::array<int16_t, max_masked_walls> maskedwalllist;
extern int16_t maskedwallcount;

void drawwallrun(int32_t run);
void wallcolumns(int32_t record, int16_t wall);
void wallcolumnloop(int32_t left, int32_t right, const int16_t* toprows, const int16_t* bottomrows,
                    const int32_t* scales, const int32_t* texcols);
// Fills the surface from a wall part. `anchor` is the height pinned to texture row 0.
void set_wall_surface(int16_t wall, int16_t tile, int16_t sector, int32_t anchor, bool shift_before_animation,
                      uint8_t repeaty);
void clearwalllists();
