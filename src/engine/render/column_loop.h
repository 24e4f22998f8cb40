// The textured column walk shared by walls, the sky, masked walls and sprites: per view column a row range,
// a texture column and a scale that gives both the texture step and the shading distance.
#pragma once

#include <cstdint>

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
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

  for (int32_t x = left; x <= right; ++x) {
    int32_t y1, y2;
    if constexpr (kind == ColumnKind::plain) {
      y1 = toprows[x] > coltop[x] ? toprows[x] : coltop[x];
      y2 = bottomrows[x] < colbottom[x] ? bottomrows[x] : colbottom[x];
    } else {
      const int32_t top = coltopstart[viewleft + x] - viewtop;
      const int32_t bottom = colbottomstart[viewleft + x] - viewtop;
      y1 = toprows[x] > top ? toprows[x] : top;
      y2 = bottomrows[x] < bottom ? bottomrows[x] : bottom;
    }
    if (y2 <= y1) continue;
    const uint8_t* const row = shades + 256 * distanceshade(mulshift16(scales[x], surfvis), surfshade);
    const uint8_t* const column = texture_column(pixels, texcols[x] + surfpanx, width, height);
    const int32_t vstep = scales[x] * surfyscale;
    const int32_t v = surfzd + vstep * (y1 - horizonrow + 1);
    uint8_t* const dst = viewframeorigin + rowoffsets[y1] + x;
    if constexpr (kind == ColumnKind::plain)
      columnrun(vstep, row, y2 - y1 - 1, v, column, dst);
    else
      maskedcolumnrun(vstep, row, y2 - y1 - 1, v, column, dst);
  }
  sample_input();
}
