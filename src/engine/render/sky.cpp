// The parallax sky. Its texture column follows the view direction alone and its rows the horizon alone, so
// the sky does not move as the eye walks; columns are drawn by the wall column loop.
#include "engine/render/sky.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/render/planes.h"
#include "engine/render/visible.h"
#include "engine/render/walls.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

// Draws the sky seen through one wall run. drawsky fills the shared surf* values, walks the run's
// walls, writes a texture column and a scale for the columns that need sky, and hands each
// unbroken stretch to draw_stretch, which cuts it by tile and calls wallcolumnloop. horizonrow is
// altered while this goes on and restored as the last step, so an early return in between would
// leave later drawers with the wrong horizon.
int32_t skyyoffset;
uint8_t skytype = sky_mode::scaled;
std::array<int32_t, column_slots> skycolangle, skycolscale;

namespace {

constexpr int max_sky_tile_bits = 8;

struct Stretch {
  const int16_t* top;
  const int16_t* bottom;
  int16_t base;
};

int32_t segment_of(int32_t column, int32_t widthbits) { return (skycolangle[column] >> widthbits) & 255; }

int16_t segment_tile(int16_t base, int32_t segment) { return drawable_tile(base + skytileoffsets[segment]); }

// Draws columns x0 .. x1, cut where the segment's tile changes.
void draw_stretch(const Stretch& s, int32_t x0, int32_t x1) {
  // Width bits come from the base tile and serve every segment: on a 256-wide tile, column value
  // 700 lies in segment 700 >> 8 = 2.
  const int32_t widthbits = tilelog2[s.base] & 15;
  auto draw = [&](int32_t from, int32_t to, int16_t tile) {
    surftile = tile;
    wallcolumnloop(from, to, s.top, s.bottom, skycolscale.data(), skycolangle.data());
  };
  if (segment_of(x0, widthbits) == segment_of(x1, widthbits)) {
    draw(x0, x1, segment_tile(s.base, segment_of(x0, widthbits)));
  } else {
    int32_t start = x0;
    int16_t current = segment_tile(s.base, segment_of(x0, widthbits));
    for (int32_t c = x0 + 1; c <= x1; ++c) {
      const int16_t tile = segment_tile(s.base, segment_of(c, widthbits));
      if (tile == current) continue;
      draw(start, c - 1, current);
      start = c;
      current = tile;
    }
    draw(start, x1, current);
  }
  surftile = s.base;
}

}  // namespace

void drawsky(int32_t, int32_t, int16_t, int32_t which, int32_t run) {
  const int16_t sector = viswallsector[runfirst[run]];
  const int32_t keptrow = horizonrow;
  // Scales the horizon's distance from the middle of the view: with viewheight 200 and skyyscale
  // 32768, row 140 becomes 120.
  if (skyyscale != 65536) horizonrow = mulshift16(horizonrow - (viewheight >> 1), skyyscale) + (viewheight >> 1);

  const Plane plane = plane_of(sector, which);
  surfvis = sector_vis(parallaxvis, sector);
  surfpal = plane.palette;
  surfshade = plane.shading;
  surfpanx = plane.panx;
  surfpany = plane.pany;
  surfflags = 0;
  const int16_t base = animated_tile(drawable_tile(plane.tile), sector);
  surftile = base;
  surfshift = tile_row_shift(base);
  surfzd = static_cast<int32_t>(static_cast<uint32_t>((tileheight[base] >> 1) + skyyoffset) << (surfshift & 31)) +
           (surfpany << 24);
  surfyscale = static_cast<int32_t>(8u << ((surfshift - 19) & 31));
  const int32_t bits = std::clamp<int32_t>(skytilebits, 0, max_sky_tile_bits);
  // Fits the 2048 units of a turn to the segments: a 256-wide tile with skytilebits 2 gives k = 1,
  // so angle 1024 becomes column 512, the start of segment 2. A negative k stretches instead.
  const int32_t k = 11 - (tilelog2[base] & 15) - bits;
  const int32_t m = mulshift16(viewwidthrecip, viewrange);
  const int32_t q = mulshift16(projscaleinv, viewrange);

  const Stretch stretch{which == 0 ? coltop.data() : floorrows.data(), which == 0 ? ceilrows.data() : colbottom.data(),
                        base};
  // First column of the pending stretch, -1 for none. Adjoining walls that need sky share one
  // stretch; a wall with sky on its other side too ends it just before its own left column.
  int32_t open = -1;
  int32_t lastright = 0;
  for (int32_t r = runfirst[run]; r >= 0; r = viswallnext[r]) {
    const wallrec& w = walls[viswallindex[r]];
    const int16_t n = w.othersector;
    const bool continues =
        n >= 0 && valid_sector(n) && !(w.flags & wall_flag::one_way) && (plane_of(n, which).flags & plane_flag::sky);
    lastright = viswallright[r];
    if (!continues) {
      if (open < 0) open = viswallleft[r];
      for (int32_t c = viswallleft[r]; c <= viswallright[r]; ++c) {
        // Linear mode steps evenly: at width 320 and standard range, column 0 gets -256, an eighth
        // of a turn left of centre.
        const int32_t a = skytype == sky_mode::linear ? mulshift((c - halfviewwidth), m, 23) : columnangles[c];
        const int32_t angle = (a + eyeangle) & angle_mask;
        skycolangle[c] = k >= 0 ? angle >> k : angle << -k;
        skycolscale[c] = skytype == sky_mode::scaled ? mulshift14(cosine(columnangles[c]), q) : q;
      }
    } else if (open >= 0) {
      draw_stretch(stretch, open, viswallleft[r] - 1);
      open = -1;
    }
  }
  if (open >= 0) draw_stretch(stretch, open, lastright);
  horizonrow = keptrow;
}
