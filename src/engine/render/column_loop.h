// The textured column walk shared by walls, the sky, masked walls and sprites: per view column a row range,
// a texture column and a scale that gives both the texture step and the shading distance.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/fixed.h"

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"

enum class ColumnKind { plain, masked };

// Where a column's texture starts: its column wrapped to the tile width (negative columns too).
inline const uint8_t* texture_column(const uint8_t* pixels, int32_t column, int32_t width, int32_t height) {
  const int32_t log2w = tilelog2[surftile] & 15, log2h = tilelog2[surftile] >> 4;
  if ((1 << log2w) == width) {
    column &= width - 1;
  } else {
    column %= width;
    if (column < 0) column += width;
  }
  return pixels + ((1 << log2h) == height ? column << log2h : column * height);
}

// One column of the current surface, ready to draw: rows y1 .. y2 - 1.
struct SurfaceColumn {
  int32_t y1, y2;
  const uint8_t* row;
  const uint8_t* texels;
  uint32_t vstep, v;
};

template <ColumnKind kind>
inline uint32_t run_column(const SurfaceColumn& c, int32_t from, int32_t to, uint32_t v, int32_t x) {
  uint8_t* const dst = viewframeorigin + rowoffsets[from] + x;
  if constexpr (kind == ColumnKind::plain)
    return columnrun(c.vstep, c.row, to - from - 1, v, c.texels, dst);
  else
    return maskedcolumnrun(c.vstep, c.row, to - from - 1, v, c.texels, dst);
}

// Four adjacent columns that all draw. The rows they share go row by row through the four-column loop, the
// rest of each column alone; the pixels are those of drawing each column alone.
struct ColumnGroup {
  int32_t x, top, bottom;  // shared rows top .. bottom - 1
  SurfaceColumn c[4];
  std::array<uint32_t, 4> pos;  // positions at the next shared row
  // The four columns' texels through their shade rows, when the shared rows are at least as many as the
  // texels: a lookup per pixel saved for one per texel. A column of the same texels and shade as the one
  // before it (a near wall spreads a texture column over several) takes the same shaded texels.
  bool preshaded;
  std::array<uint32_t, 4> vstep;
  std::array<const uint8_t*, 4> shaded;
  uint8_t shades[4 << shaded_column_bits_max];
};

// The column shaded last, whose shaded texels a neighbour of the same texels and shade row can share.
struct ShadedColumn {
  const uint8_t* texels = nullptr;
  const uint8_t* row = nullptr;
  const uint8_t* shaded = nullptr;
};

// Shades each column's texels once where that pays: `bits` is log2 of the column's texels, 0 where the
// texture does not allow it.
inline void preshade(ColumnGroup& g, int32_t bits, ShadedColumn& last) {
  const int32_t texels = 1 << bits;
  g.preshaded = bits > 0 && g.bottom - g.top >= texels;
  if (!g.preshaded) return;
  for (int k = 0; k < 4; ++k) {
    const SurfaceColumn& c = g.c[k];
    g.vstep[k] = c.vstep;
    if (c.texels != last.texels || c.row != last.row) {
      uint8_t* const out = g.shades + k * texels;
      for (int32_t t = 0; t < texels; ++t) out[t] = c.row[c.texels[t]];
      last = {c.texels, c.row, out};
    }
    g.shaded[k] = last.shaded;
  }
}

// Draws what lies above the shared rows; false when there are none (the group is then drawn whole).
template <ColumnKind kind>
bool begin_group(ColumnGroup& g) {
  const SurfaceColumn* c = g.c;
  g.top = std::max(std::max(c[0].y1, c[1].y1), std::max(c[2].y1, c[3].y1));
  g.bottom = std::min(std::min(c[0].y2, c[1].y2), std::min(c[2].y2, c[3].y2));
  if (g.top >= g.bottom) {
    for (int k = 0; k < 4; ++k) run_column<kind>(c[k], c[k].y1, c[k].y2, c[k].v, g.x + k);
    return false;
  }
  for (int k = 0; k < 4; ++k)
    g.pos[k] = c[k].y1 < g.top ? run_column<kind>(c[k], c[k].y1, g.top, c[k].v, g.x + k) : c[k].v;
  return true;
}

template <ColumnKind kind>
void end_group(const ColumnGroup& g) {
  for (int k = 0; k < 4; ++k)
    if (g.c[k].y2 > g.bottom) run_column<kind>(g.c[k], g.bottom, g.c[k].y2, g.pos[k], g.x + k);
}

// The shared rows of neighbouring groups, a band of rows at a time across all of them: a screen whose row
// length is a multiple of a large power of two would otherwise map a whole column onto a few cache sets.
template <ColumnKind kind>
void run_shared_rows(ColumnGroup* groups, int32_t count, int32_t shaded_bits) {
  constexpr int32_t band = 16;
  if constexpr (kind == ColumnKind::plain) {
    ShadedColumn last;
    for (int32_t i = 0; i < count; ++i) preshade(groups[i], shaded_bits, last);
  }
  int32_t from = groups[0].top, to = groups[0].bottom;
  for (int32_t i = 1; i < count; ++i) {
    from = std::min(from, groups[i].top);
    to = std::max(to, groups[i].bottom);
  }
  for (int32_t y = from; y < to; y += band) {
    for (int32_t i = 0; i < count; ++i) {
      ColumnGroup& g = groups[i];
      const int32_t a = std::max(y, g.top), b = std::min(y + band, g.bottom);
      if (a >= b) continue;
      uint8_t* const dst = viewframeorigin + rowoffsets[a] + g.x;
      if constexpr (kind == ColumnKind::plain) {
        if (g.preshaded) {
          shadedcolumnrun4(b - a, dst, g.shaded, shaded_bits, g.pos, g.vstep);
          continue;
        }
      }
      for (int k = 0; k < 4; ++k) {
        colpixels4[k] = g.c[k].texels;
        colshades4[k] = g.c[k].row;
        colvstep4[k] = g.c[k].vstep;
      }
      colvpos4 = g.pos;
      if constexpr (kind == ColumnKind::plain)
        columnrun4(b - a, dst);
      else
        maskedcolumnrun4(b - a, dst);
      g.pos = colvpos4;
    }
  }
  for (int32_t i = 0; i < count; ++i) end_group<kind>(groups[i]);
}

// Draws view columns left .. right of the current surface. Plain columns are further limited to the open
// range of the view (`coltop`, `colbottom`); masked ones to the view window, with texel 255 left out.
template <ColumnKind kind>
void draw_columns(int32_t left, int32_t right, const int16_t* toprows, const int16_t* bottomrows, const int32_t* scales,
                  const int32_t* texcols) {
  const int16_t tile = surftile;
  const int32_t width = tilewidth[tile], height = tileheight[tile];
  marktileused(tile);
  if (width <= 0 || height <= 0) return;
  if (toprows[left] > viewheight && toprows[right] > viewheight) return;
  if (bottomrows[left] < 0 && bottomrows[right] < 0) return;
  if (!tilepixels[tile]) fetchtile(tile);
  const uint8_t* const pixels = tilepixels[tile];
  if (!pixels) return;
  const uint8_t* const shades = surface_shades(surfpal);
  if constexpr (kind == ColumnKind::plain)
    setcolumnshift(surfshift);
  else
    setmaskedcolumnshift(surfshift);
  // Columns of a texture a power of two tall may be shaded ahead, texel by texel: the index of a position is
  // then its top bits, and the texels lie inside the tile. Not while a tile is the target, which the texture
  // may be.
  const int32_t texel_bits = 32 - (surfshift & 31);
  const int32_t shaded_bits =
      kind == ColumnKind::plain && videokind != 2 && texel_bits <= shaded_column_bits_max && 1 << texel_bits == height
          ? texel_bits
          : 0;

  auto column_at = [&](int32_t x, SurfaceColumn* c) {
    if constexpr (kind == ColumnKind::plain) {
      c->y1 = toprows[x] > coltop[x] ? toprows[x] : coltop[x];
      c->y2 = bottomrows[x] < colbottom[x] ? bottomrows[x] : colbottom[x];
    } else {
      const int32_t top = coltopstart[viewleft + x] - viewtop;
      const int32_t bottom = colbottomstart[viewleft + x] - viewtop;
      c->y1 = toprows[x] > top ? toprows[x] : top;
      c->y2 = bottomrows[x] < bottom ? bottomrows[x] : bottom;
    }
    if (c->y2 <= c->y1) return false;
    c->row = shades + 256 * distanceshade(mulshift16(scales[x], surfvis), surfshade);
    c->texels = texture_column(pixels, texcols[x] + surfpanx, width, height);
    const int32_t vstep = scales[x] * surfyscale;
    c->vstep = static_cast<uint32_t>(vstep);
    c->v = static_cast<uint32_t>(surfzd + vstep * (c->y1 - horizonrow + 1));
    return true;
  };

  constexpr int32_t max_batch = 16;  // groups: 64 columns, one cache line of a row
  ColumnGroup batch[max_batch];
  int32_t batched = 0;
  auto flush = [&] {
    if (batched) run_shared_rows<kind>(batch, batched, shaded_bits);
    batched = 0;
  };
  int32_t x = left;
  while (x <= right) {
    if ((reinterpret_cast<uintptr_t>(viewframeorigin + x) & 3) == 0 && x + 3 <= right) {
      ColumnGroup& g = batch[batched];
      g.x = x;
      int drawn = 0;
      bool draws[4];
      for (int k = 0; k < 4; ++k) drawn += draws[k] = column_at(x + k, &g.c[k]);
      if (drawn == 4) {
        if (begin_group<kind>(g) && ++batched == max_batch) flush();
      } else {
        flush();
        for (int k = 0; k < 4; ++k)
          if (draws[k]) run_column<kind>(g.c[k], g.c[k].y1, g.c[k].y2, g.c[k].v, x + k);
      }
      x += 4;
    } else {
      flush();
      SurfaceColumn c;
      if (column_at(x, &c)) run_column<kind>(c, c.y1, c.y2, c.v, x);
      ++x;
    }
  }
  flush();
  sample_input();
}
