// Everything drawn through the holes of the opaque world: the collected sprites, back to front, interleaved
// with the masked walls, each clipped against the walls in front of it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/world/records.h"

// The draw order, one slot per visible sprite; depth has one slot more for a sentinel.
extern std::array<spriterec*, max_view_sprites> spriteorder;
extern std::array<int32_t, max_view_sprites> spritescreenx;  // 1/256 column
extern std::array<int32_t, max_view_sprites + 1> spritedepth;
// A sprite at this depth or nearer stands at the eye: a face sprite there is neither placed nor drawn.
inline constexpr int32_t near_sprite_depth = 1024;
extern std::array<int32_t, max_view_sprites> spritezkey;
// Per view column: the first row a sprite or masked wall may draw and the row after the last.
extern std::array<int16_t, column_slots> spritetop, spritebottom;

void rendermasked();
void rendersprite(int32_t slot);
void drawmaskedwall(int32_t entry);
int32_t spritebeforewall(const spriterec* sprite, int16_t wall);
void maskedcolumns(int32_t left, int32_t right, const int16_t* toprows, const int16_t* bottomrows,
                   const int32_t* scales, const int32_t* texcols);
void blendcolumns(int32_t left, int32_t right);
void blendcolumn(int32_t x);
void blendcolumnpair(int32_t x);

// The view-window limits of view column x, in rows.
inline int32_t window_top(int32_t x) { return coltopstart[viewleft + x] - viewtop; }
inline int32_t window_bottom(int32_t x) { return colbottomstart[viewleft + x] - viewtop; }

// The occlusion records applied to a sprite or masked wall over columns first .. last. `behind` decides
// for one record (it may narrow c1 .. c2). False when a closed record hides every column.
// Face sprites skip further records of a kind once one has covered their whole range.
enum class Occluder { face, other };
template <typename Behind>
bool apply_occlusion(int32_t first, int32_t last, Occluder rule, Behind behind);

// The three kinds of sprite, drawn with the tile as animated; each is true when it drew, false when it left
// the sprite out or found it hidden.
bool drawfloorsprite(int32_t slot, int16_t tile, int32_t xoff, int32_t yoff);
void floorspriterows(int32_t left, int32_t right);
void floorspritespan(int32_t x2, int32_t y);
void flatspanmasked(int32_t x2, int32_t y);
bool drawfacesprite(int32_t slot, int16_t tile, int32_t xoff, int32_t yoff);
bool drawwallsprite(int32_t slot, int16_t tile, int32_t xoff, int32_t yoff);
// The common surface of face and wall-aligned sprites; zb and zt come back.
void set_sprite_surface(const spriterec& sprite, int16_t tile, int32_t yoff, int32_t* zb, int32_t* zt);

#include "engine/render/walls.h"

template <typename Behind>
bool apply_occlusion(int32_t first, int32_t last, Occluder rule, Behind behind) {
  bool upper_done = false, lower_done = false;
  for (int32_t r = occlusioncount - 1; r >= 0; --r) {
    const int32_t w = occlusionrecord[r];
    if (viswallleft[w] > last || viswallright[w] < first) continue;
    const uint8_t kind = occlusionkind[r];
    if (rule == Occluder::face &&
        ((kind == occlusion_kind::upper && upper_done) || (kind == occlusion_kind::lower && lower_done)))
      continue;
    int32_t c1 = viswallleft[w] > first ? viswallleft[w] : first;
    int32_t c2 = viswallright[w] < last ? viswallright[w] : last;
    if (!behind(r, w, c1, c2)) continue;
    if (kind == occlusion_kind::closed) {
      if (c1 > c2) continue;
      if (c1 == first && c2 == last) return false;
      for (int32_t c = c1; c <= c2; ++c) spritebottom[c] = 0;
      continue;
    }
    // The record's saved rows start at its own left column.
    const int16_t* saved = occlusionrows.data() + occlusionstart[r];
    const int32_t left = viswallleft[w];
    if (kind == occlusion_kind::upper) {
      for (int32_t c = c1; c <= c2; ++c)
        if (saved[c - left] > spritetop[c]) spritetop[c] = saved[c - left];
      if (c1 == first && c2 == last) upper_done = true;
    } else {
      for (int32_t c = c1; c <= c2; ++c)
        if (saved[c - left] < spritebottom[c]) spritebottom[c] = saved[c - left];
      if (c1 == first && c2 == last) lower_done = true;
    }
  }
  return true;
}
