// Screen tiles: the status bar, the weapon, HUD icons, menu pictures and text glyphs. A tile becomes a
// parallelogram on the screen; the parallelogram is clipped, its columns' covered rows found, and each
// covered pixel takes the texel under its lower right corner, through the inverse of the placement.
#include "engine/render/screen_tiles.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/trig.h"

namespace {

constexpr int32_t one = 65536;  // 16.16
constexpr int32_t min_zoom = 16;

struct Rect {
  int32_t x1, y1, x2, y2;  // inclusive pixels
};

struct Aspect {
  int32_t ax;   // 16.16 horizontal stretch of the inverse mapping
  int32_t axi;  // 2^32 / ax
};

Aspect aspect_factor(int16_t flags) {
  if (flags & tile_flag::aspect_1) return {65536, 65536};
  if (flags & tile_flag::aspect_3) return {83886, 51200};
  if (flags & tile_flag::aspect_4) return {58982, 72818};
  return {aspectyx, aspectxy};
}

bool classic_screen() {
  return (screenwidth == 320 && screenheight == 200) || (screenwidth == 640 && screenheight == 400) ||
         (screenwidth == 1280 && screenheight == 1024);
}

}  // namespace

int32_t designbandwidth() { return classic_screen() ? viewwidth : muldiv(320, viewheight, 240); }

namespace {

// Where the origin goes and how large a texel is, in 16.16 screen pixels.
struct Placement {
  int32_t x, y, zoom;
};

// Design-space coordinates scaled to the caller's rectangle (centred in it) or, with whole_screen, to the
// screen. The caller's rectangle is used as given, even where it leaves the screen.
Placement design_placement(int32_t x, int32_t y, int32_t zoom, int16_t flags, const Rect& clip) {
  constexpr int32_t centre_x = 160 * one, centre_y = 100 * one;
  constexpr int16_t aspect_bits = tile_flag::aspect_1 | tile_flag::aspect_2 | tile_flag::aspect_3 | tile_flag::aspect_4;
  int32_t scale;
  if (!(flags & tile_flag::whole_screen)) {
    if (classic_screen()) {
      scale = projscale;
      x = muldiv(x - centre_x, viewwidth, 320) + (clip.x1 + clip.x2 + 2) * 32768;
    } else {
      scale = muldiv(viewheight, aspectyx, 240);
      x = muldiv(x - centre_x, viewheight, 240) + (clip.x1 + clip.x2 + 2) * 32768;
    }
    y = mulshift16(y - centre_y, scale) + (clip.y1 + clip.y2 + 2) * 32768;
  } else {
    scale = muldiv(screenwidth, divshift16(screenheight * 320, screenwidth * 200), 320);
    // Without an aspect bit the picture keeps its 4:3 shape and is centred.
    const bool stretched = (flags & aspect_bits) || classic_screen();
    x = (stretched ? muldiv(x - centre_x, screenwidth, 320) : muldiv(x - centre_x, screenheight, 240)) +
        screenwidth * 32768 + 32768;
    y = mulshift16(y - centre_y, scale) + screenheight * 32768 + 32768;
  }
  return {x, y, mulshift16(zoom, scale)};
}

// The tile's four corners, corner 0 being texel (0, 0): texel (u, v) lies at
// (x0 + xs u - ys v, y0 + yz u + xz v). Products wrap at 32 bits.
quadcorners tile_corners(const Placement& at, int32_t xs, int32_t ys, int32_t xz, int32_t yz, int32_t ox, int32_t oy,
                         int32_t w, int32_t h) {
  quadcorners q{};
  q.count = 4;
  q.y[0] = at.y - (yz * ox + xz * oy);
  q.y[1] = q.y[0] + yz * w;
  q.y[3] = q.y[0] + xz * h;
  q.y[2] = q.y[1] + q.y[3] - q.y[0];
  q.x[0] = at.x - (xs * ox - ys * oy);
  q.x[1] = q.x[0] + xs * w;
  q.x[3] = q.x[0] - ys * h;
  q.x[2] = q.x[1] + q.x[3] - q.x[0];
  return q;
}

bool reaches(const quadcorners& q, const Rect& clip) {
  bool below_top = false, above_bottom = false, right_of_left = false, left_of_right = false;
  for (int i = 0; i < q.count; ++i) {
    below_top |= q.y[i] >= clip.y1 * one;
    above_bottom |= q.y[i] <= clip.y2 * one;
    right_of_left |= q.x[i] >= clip.x1 * one;
    left_of_right |= q.x[i] <= clip.x2 * one;
  }
  return below_top && above_bottom && right_of_left && left_of_right;
}

// One pass of the clip, along the axis `along` (the other coordinate `across` is interpolated). Returns false
// when the output would not fit.
bool clip_pass(const int32_t* along, const int32_t* across, int32_t count, int32_t low, int32_t high,
               int32_t* out_along, int32_t* out_across, int32_t& out_count) {
  out_count = 0;
  const auto emit = [&](int32_t a, int32_t b) {
    if (out_count == quadcorners::capacity) return false;
    out_along[out_count] = a;
    out_across[out_count] = b;
    ++out_count;
    return true;
  };
  for (int32_t i = 0; i < count; ++i) {
    const int32_t j = i + 1 == count ? 0 : i + 1;
    const int32_t ai = along[i], aj = along[j], bi = across[i], bj = across[j];
    if (ai >= low && ai <= high && !emit(ai, bi)) return false;
    const int32_t first = aj >= ai ? low : high, second = aj >= ai ? high : low;
    for (const int32_t bound : {first, second}) {
      // Zero counts as positive.
      const bool side_i = int64_t{bound} - ai >= 0, side_j = int64_t{bound} - aj >= 0;
      if (side_i != side_j && !emit(bound, bi + muldiv(bound - ai, bj - bi, aj - ai))) return false;
    }
  }
  return true;
}

// Rows covered in each column: rows top[c] .. bottom[c] - 1 of the columns first .. end - 1.
struct Coverage {
  int32_t first, end;
  std::array<int32_t, max_screen_width + 1> top;
  std::array<int32_t, max_screen_width + 1> bottom;
};
Coverage coverage;

// Walks the polygon's edges: an edge running right bounds its columns from above, one running left from
// below, each at its row under the column's right edge.
bool cover(const quadcorners& q, const Rect& clip, bool confine_to_view) {
  const auto [min_x, max_x] = std::minmax_element(q.x.begin(), q.x.begin() + q.count);
  coverage.first = std::max(*min_x >> 16, clip.x1);
  coverage.end = std::min(*max_x >> 16, clip.x2 + 1);
  if (coverage.first >= coverage.end) return false;
  for (int32_t c = coverage.first; c < coverage.end; ++c) {
    coverage.top[c] = clip.y2 + 1;
    coverage.bottom[c] = clip.y1;
  }
  for (int32_t i = 0; i < q.count; ++i) {
    const int32_t j = i + 1 == q.count ? 0 : i + 1;
    if (q.x[i] >> 16 == q.x[j] >> 16) continue;
    const bool top_edge = q.x[j] > q.x[i];
    const int32_t l = top_edge ? i : j, r = top_edge ? j : i;
    const int32_t slope = divshift16(q.y[r] - q.y[l], q.x[r] - q.x[l]);
    const int32_t from = std::max(q.x[l] >> 16, coverage.first), to = std::min(q.x[r] >> 16, coverage.end);
    auto& edge = top_edge ? coverage.top : coverage.bottom;
    for (int32_t c = from; c < to; ++c) edge[c] = (q.y[l] + mulshift16((c << 16) + 65535 - q.x[l], slope)) >> 16;
  }
  for (int32_t c = coverage.first; c < coverage.end; ++c) {
    int32_t top = std::max(coverage.top[c], clip.y1), bottom = std::min(coverage.bottom[c], clip.y2 + 1);
    if (confine_to_view) {
      top = std::max<int32_t>(top, coltopstart[c]);
      bottom = std::min<int32_t>(bottom, colbottomstart[c]);
    }
    coverage.top[c] = top;
    coverage.bottom[c] = std::max(bottom, top);
  }
  return true;
}

// The texel coordinates (16.16) of pixel (c, r): u across the tile's columns, v along them.
struct TexelMap {
  int32_t first;       // column at which u0, v0 hold
  int32_t u0, v0;      // at (first, row 0)
  int32_t colu, colv;  // per screen column
  int32_t rowu, rowv;  // per screen row
  int32_t u(int32_t c, int32_t r) const { return u0 + (c - first) * colu + r * rowu; }
  int32_t v(int32_t c, int32_t r) const { return v0 + (c - first) * colv + r * rowv; }
};

enum class Ink { plain, masked, blended };

struct TileDraw {
  const uint8_t* pixels;
  int32_t w, h;
  const uint8_t* shades;  // the shade row
  Ink ink;
  bool reversed;  // translucency with the drawn colour first
  TexelMap map;
};

bool inside(const TileDraw& d, int32_t u, int32_t v) {
  return (u >> 16) >= 0 && (u >> 16) < d.w && (v >> 16) >= 0 && (v >> 16) < d.h;
}

void put_pixel(uint8_t* dst, const TileDraw& d, uint8_t texel) {
  if (d.ink != Ink::plain && texel == transparent_colour) return;
  const uint8_t colour = d.shades[texel];
  if (d.ink != Ink::blended)
    *dst = colour;
  else
    *dst = d.reversed ? blendtable[colour * 256 + *dst] : blendtable[*dst * 256 + colour];
}

// Rounding can put the texel of a pixel at the edge of the coverage just outside the tile. Such pixels, at
// either end of a run, are drawn with the nearest texel of the tile; what is left of the run reads inside.
// The run is n pixels at dst, dst + stride, ..., its texels starting at (u, v) and moving by (du, dv).
struct Run {
  uint8_t* dst;
  int32_t n, u, v;
  int32_t skipped;  // pixels drawn alone at the front
};
Run trim_run(const TileDraw& d, Run run, int32_t stride, int32_t du, int32_t dv) {
  const auto edge_pixel = [&](uint8_t* dst, int32_t u, int32_t v) {
    const int32_t col = std::clamp(u >> 16, 0, d.w - 1), row = std::clamp(v >> 16, 0, d.h - 1);
    put_pixel(dst, d, d.pixels[col * d.h + row]);
  };
  while (run.n > 0 && !inside(d, run.u, run.v)) {
    edge_pixel(run.dst, run.u, run.v);
    run.dst += stride;
    run.u += du;
    run.v += dv;
    --run.n;
    ++run.skipped;
  }
  while (run.n > 0) {
    const int32_t last_u = run.u + (run.n - 1) * du, last_v = run.v + (run.n - 1) * dv;
    if (inside(d, last_u, last_v)) break;
    edge_pixel(run.dst + (run.n - 1) * stride, last_u, last_v);
    --run.n;
  }
  return run;
}

constexpr uint32_t fraction(int32_t value) { return static_cast<uint32_t>(value) << 16; }
const uint8_t* texel_address(const TileDraw& d, int32_t u, int32_t v) { return d.pixels + (u >> 16) * d.h + (v >> 16); }

// Any angle and size, translucent: column by column, a source pointer stepped through the tile.
void draw_translucent_columns(const TileDraw& d) {
  const TexelMap& m = d.map;
  setsteppedcolumnblend(d.shades, (m.rowu >> 16) * d.h, fraction(m.rowu), d.h, m.rowv);
  for (int32_t c = coverage.first; c < coverage.end; ++c) {
    const int32_t top = coverage.top[c];
    const Run run =
        trim_run(d, {framebuffer + rowoffsets[top] + c, coverage.bottom[c] - top, m.u(c, top), m.v(c, top), 0},
                 bytesperrow, m.rowu, m.rowv);
    if (run.n > 0)
      steppedcolumnblend(fraction(run.v), run.n + 1, fraction(run.u), texel_address(d, run.u, run.v), run.dst);
    sample_input();
  }
}

// Upright or upside down, at most 256 texels tall: each screen column is one texel column, its texel rows
// kept in the top 8 bits of the position.
constexpr int upright_shift = 24;

struct UprightColumn {
  uint8_t* dst;
  int32_t top, n;  // rows top .. top + n - 1 read inside the tile
  const uint8_t* texels;
  uint32_t pos;  // at row top
};

UprightColumn upright_column(const TileDraw& d, int32_t c) {
  const int32_t top = coverage.top[c];
  const int32_t u = std::clamp(d.map.u(c, top), 0, d.w * one - 1);
  const Run run = trim_run(d, {framebuffer + rowoffsets[top] + c, coverage.bottom[c] - top, u, d.map.v(c, top), 0},
                           bytesperrow, 0, d.map.rowv);
  return {run.dst, top + run.skipped, run.n, d.pixels + (u >> 16) * d.h, static_cast<uint32_t>(run.v) << 8};
}

void upright_rows(const TileDraw& d, const UprightColumn& column, int32_t from, int32_t to) {
  if (from >= to) return;
  const uint32_t step = static_cast<uint32_t>(d.map.rowv) << 8;
  const uint32_t pos = column.pos + static_cast<uint32_t>(from - column.top) * step;
  uint8_t* dst = column.dst + (from - column.top) * bytesperrow;
  if (d.ink == Ink::plain)
    columnrun(step, d.shades, to - from - 1, pos, column.texels, dst);
  else
    maskedcolumnrun(step, d.shades, to - from - 1, pos, column.texels, dst);
}

// Four adjacent columns: the rows they share in one pass of the four-column loop, the rest one by one.
void draw_upright_group(const TileDraw& d, int32_t c) {
  std::array<UprightColumn, 4> columns;
  int32_t shared_top = 0, shared_bottom = max_screen_height;
  for (int i = 0; i < 4; ++i) {
    columns[i] = upright_column(d, c + i);
    shared_top = std::max(shared_top, columns[i].top);
    shared_bottom = std::min(shared_bottom, columns[i].top + columns[i].n);
  }
  if (shared_top >= shared_bottom) {
    for (const UprightColumn& column : columns) upright_rows(d, column, column.top, column.top + column.n);
    return;
  }
  const uint32_t step = static_cast<uint32_t>(d.map.rowv) << 8;
  for (int i = 0; i < 4; ++i) {
    const UprightColumn& column = columns[i];
    upright_rows(d, column, column.top, shared_top);
    upright_rows(d, column, shared_bottom, column.top + column.n);
    colpixels4[i] = column.texels;
    colshades4[i] = d.shades;
    colvstep4[i] = step;
    colvpos4[i] = column.pos + static_cast<uint32_t>(shared_top - column.top) * step;
  }
  uint8_t* dst = framebuffer + rowoffsets[shared_top] + c;
  if (d.ink == Ink::plain)
    columnrun4(shared_bottom - shared_top, dst);
  else
    maskedcolumnrun4(shared_bottom - shared_top, dst);
}

void draw_upright_columns(const TileDraw& d) {
  setcolumnshift(upright_shift);
  setmaskedcolumnshift(upright_shift);
  for (int32_t c = coverage.first; c < coverage.end;) {
    if ((c & 3) == 0 && c + 4 <= coverage.end) {
      draw_upright_group(d, c);
      c += 4;
      sample_input();
    } else {
      const UprightColumn column = upright_column(d, c);
      upright_rows(d, column, column.top, column.top + column.n);
      ++c;
    }
  }
}

// Rotated or tall: horizontal spans, a source pointer stepped leftwards through the tile.
std::array<int32_t, max_screen_height + 1> span_start;

void draw_span(const TileDraw& d, int32_t row, int32_t left, int32_t right) {
  const TexelMap& m = d.map;
  const Run run =
      trim_run(d, {framebuffer + rowoffsets[row] + right, right - left + 1, m.u(right, row), m.v(right, row), 0}, -1,
               -m.colu, -m.colv);
  if (run.n > 0) {
    const uint8_t* src = texel_address(d, run.u, run.v);
    if (d.ink == Ink::plain)
      steppedspan(run.n, src, 0, fraction(run.u), fraction(run.v), run.dst + 1);
    else
      steppedspanmasked(run.n, src, 0, fraction(run.u) ^ 0x80000000u, fraction(run.v) ^ 0x80000000u, run.dst + 1);
  }
  if ((row & 31) == 0) sample_input();
}

// Rows a .. b - 1 that are not in c .. d - 1 (an empty range being 0, 0).
template <typename Visit>
void rows_outside(int32_t a, int32_t b, int32_t c, int32_t d, Visit visit) {
  for (int32_t r = a; r < std::min(b, c); ++r) visit(r);
  for (int32_t r = std::max(a, d); r < b; ++r) visit(r);
}

void draw_spans(const TileDraw& d) {
  const TexelMap& m = d.map;
  const uint32_t ustep = fraction(m.colu), vstep = fraction(m.colv);
  const int32_t srcstep = (m.colu >> 16) * d.h + (m.colv >> 16);
  if (d.ink == Ink::plain)
    setsteppedspan(ustep, vstep, srcstep, d.shades, d.h);
  else
    setsteppedspanmasked(ustep, vstep, srcstep, d.shades, d.h);
  int32_t prev_top = 0, prev_bottom = 0;
  for (int32_t c = coverage.first; c <= coverage.end; ++c) {
    int32_t top = 0, bottom = 0;
    if (c < coverage.end && coverage.top[c] < coverage.bottom[c]) {
      top = coverage.top[c];
      bottom = coverage.bottom[c];
    }
    rows_outside(prev_top, prev_bottom, top, bottom, [&](int32_t r) { draw_span(d, r, span_start[r], c - 1); });
    rows_outside(top, bottom, prev_top, prev_bottom, [&](int32_t r) { span_start[r] = c; });
    prev_top = top;
    prev_bottom = bottom;
  }
}

// The texel point the position names: the top-left corner, or the centre moved by the tile's offsets.
struct Origin {
  int32_t x, y;
};
Origin tile_origin(int16_t tile, int16_t flags) {
  const int32_t w = tilewidth[tile], h = tileheight[tile];
  Origin o{0, 0};
  if (!(flags & tile_flag::top_left)) {
    o.x = static_cast<int8_t>(tileanim[tile] >> 8) + w / 2;
    o.y = static_cast<int8_t>(tileanim[tile] >> 16) + h / 2;
  }
  if (flags & tile_flag::flip_y) o.y = h - o.y;
  return o;
}

// The inverse of the placement: texel steps per screen column and row, started at the first covered column so
// that each pixel samples the texel under its lower right corner.
TexelMap inverse_mapping(int32_t zoom, int32_t cosang, int32_t sinang, const Aspect& aspect, bool raw,
                         int32_t corner0_x, int32_t corner0_y, int32_t h, bool flipped) {
  const int32_t zi = divshift32(1, zoom);
  TexelMap m{};
  m.rowu = mulshift14(sinang, zi);
  m.rowv = mulshift14(cosang, zi);
  m.colu = mulshift14(cosang, zi);
  m.colv = -mulshift14(sinang, zi);
  if (!raw) {
    m.colu = mulshift16(m.colu, aspect.ax);
    m.colv = mulshift16(m.colv, aspect.ax);
  }
  m.first = coverage.first;
  const int32_t from_x = coverage.first * one + 65535 - corner0_x, from_y = 65535 - corner0_y;
  m.u0 = dotshift16(from_x, m.colu, from_y, m.rowu);
  m.v0 = dotshift16(from_x, m.colv, from_y, m.rowv);
  if (flipped) {
    m.v0 = h * one - 1 - m.v0;
    m.colv = -m.colv;
    m.rowv = -m.rowv;
  }
  return m;
}

void draw_covered(const TileDraw& d, int16_t angle) {
  // Screen tiles go to the screen even while the renderer's columns step through a tile.
  const int32_t renderer_stride = columnstride_bytes();
  setcolumnstride(bytesperrow);
  if (d.ink == Ink::blended) {
    if (d.reversed)
      blendreversed();
    else
      blendnormal();
    draw_translucent_columns(d);
  } else if ((angle & 1023) == 0 && d.h <= 256 && d.map.rowu == 0 && d.map.colv == 0) {
    draw_upright_columns(d);
  } else {
    draw_spans(d);
  }
  setcolumnstride(renderer_stride);
}

void rasterscreentile(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t tile, int8_t shade, uint8_t palette,
                      int16_t flags, const Rect& clip, const Rect& target) {
  const Aspect aspect = aspect_factor(flags);
  const bool raw = (flags & tile_flag::whole_screen) && !(flags & tile_flag::design_space);
  const int32_t w = tilewidth[tile], h = tileheight[tile];
  const Origin origin = tile_origin(tile, flags);
  const int32_t cosang = cosine(angle), sinang = sine(angle);

  Placement at{x, y, zoom};
  if (flags & tile_flag::design_space) at = design_placement(x, y, zoom, flags, clip);
  const int32_t xz = mulshift14(cosang, at.zoom), yz = mulshift14(sinang, at.zoom);
  const int32_t xs = raw ? xz : mulshift16(xz, aspect.axi), ys = raw ? yz : mulshift16(yz, aspect.axi);

  quadcorners q = tile_corners(at, xs, ys, xz, yz, origin.x, origin.y, w, h);
  if (!reaches(q, target)) return;
  const int32_t corner0_x = q.x[0], corner0_y = q.y[0];
  if (clipquad(q, target.x1 * one, target.y1 * one, (target.x2 + 1) * one, (target.y2 + 1) * one) < 3) return;
  if (!cover(q, target, !(flags & tile_flag::whole_screen))) return;

  const uint8_t* shades = palette_shades(palette);
  if (!shades || shadecount < 1) return;
  if (!tilepixels[tile]) fetchtile(tile);
  if (!tilepixels[tile]) return;
  marktileused(tile);

  TileDraw d{};
  d.pixels = tilepixels[tile];
  d.w = w;
  d.h = h;
  d.shades = shades + std::clamp<int32_t>(shade, 0, shadecount - 1) * 256;
  d.ink = (flags & tile_flag::translucent) ? Ink::blended : (flags & tile_flag::opaque) ? Ink::plain : Ink::masked;
  d.reversed = (flags & tile_flag::reverse_translucent) != 0;
  d.map = inverse_mapping(at.zoom, cosang, sinang, aspect, raw, corner0_x, corner0_y, h, flags & tile_flag::flip_y);
  draw_covered(d, angle);
}

}  // namespace

int32_t clipquad(quadcorners& corners, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  quadcorners pass{};
  if (!clip_pass(corners.x.data(), corners.y.data(), corners.count, x1, x2, pass.x.data(), pass.y.data(), pass.count) ||
      pass.count < 3) {
    corners.count = 0;
    return 0;
  }
  if (!clip_pass(pass.y.data(), pass.x.data(), pass.count, y1, y2, corners.y.data(), corners.x.data(), corners.count))
    corners.count = 0;
  return corners.count;
}

void drawscreentile(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t tile, int8_t shade, uint8_t palette,
                    int16_t flags, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2) {
  if (cx1 > cx2 || cy1 > cy2 || zoom <= min_zoom || !framebuffer) return;
  if (!valid_tile(tile)) return;
  int32_t frame = tile;
  if (tileanim[tile] & 0xC0) frame += tileanimoffset(tile, 0);
  if (!valid_tile(frame) || tilewidth[frame] <= 0 || tileheight[frame] <= 0) return;
  const Rect clip{cx1, cy1, cx2, cy2};
  const Rect target{std::max(cx1, 0), std::max(cy1, 0), std::min(cx2, screenwidth - 1),
                    std::min(cy2, screenheight - 1)};
  if (target.x1 > target.x2 || target.y1 > target.y2) return;
  rasterscreentile(x, y, zoom, angle, static_cast<int16_t>(frame), shade, palette, flags, clip, target);
}

void clearscreentiles() {}
