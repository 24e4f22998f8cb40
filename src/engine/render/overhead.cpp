// The textured overhead map: every seen sector's floor as a polygon seen from straight above, turned and
// scaled about a centre point, with the floor-aligned sprites lying in it; and the clipped 2D line the game
// draws its line map with. Everything goes into the frame buffer inside the view window.
#include "engine/render/overhead.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

std::array<polygonpoint, max_polygon_points> polygonpoints;

namespace {

constexpr int32_t fine_one = 4096;  // a pixel in fine coordinates

// The view window in fine coordinates, for the polygons.
struct FineWindow {
  int32_t left, top, right, bottom;  // inclusive
};
FineWindow fine_window() {
  return {viewleft * fine_one, viewtop * fine_one, (viewright + 1) * fine_one - 1, (viewbottom + 1) * fine_one - 1};
}

uint8_t point_code(const FineWindow& w, int32_t x, int32_t y) {
  return outcode(x - w.left, w.right - x, y - w.top, w.bottom - y);
}

constexpr uint8_t no_side_all_outside = 0xF0;

// ---- Clipping -------------------------------------------------------------------------------------------

std::array<polygonpoint, max_polygon_points> clip_store;

// Signed distance beyond one side of the window: negative inside.
using SideDistance = int32_t (*)(const FineWindow&, const polygonpoint&);
constexpr SideDistance beyond_left = [](const FineWindow& w, const polygonpoint& p) { return w.left - p.x; };
constexpr SideDistance beyond_top = [](const FineWindow& w, const polygonpoint& p) { return w.top - p.y; };
constexpr SideDistance beyond_right = [](const FineWindow& w, const polygonpoint& p) { return p.x - (w.right + 1); };
constexpr SideDistance beyond_bottom = [](const FineWindow& w, const polygonpoint& p) { return p.y - (w.bottom + 1); };

int32_t manhattan(const polygonpoint& a, const polygonpoint& b) { return intabs(a.x - b.x) + intabs(a.y - b.y); }

// Where a cut leaves pieces of one loop, the loop's exits are joined to the entries of the right pieces:
// each pair of exits trades its next points when that makes the two joins shorter.
void reconnect(std::array<polygonpoint, max_polygon_points>& out, const int32_t* exits, int32_t exit_count) {
  for (int32_t i = 1; i < exit_count; ++i)
    for (int32_t j = 0; j < i; ++j) {
      polygonpoint& a = out[exits[i]];
      polygonpoint& b = out[exits[j]];
      if (manhattan(a, out[b.next]) + manhattan(b, out[a.next]) < manhattan(a, out[a.next]) + manhattan(b, out[b.next]))
        std::swap(a.next, b.next);
    }
}

// Cuts the n points of `in` against one side into `out`. Returns the points left (0 when fewer than 3), or
// -1 when the result does not fit.
int32_t cut(const std::array<polygonpoint, max_polygon_points>& in, int32_t n,
            std::array<polygonpoint, max_polygon_points>& out, const FineWindow& w, SideDistance beyond) {
  static std::array<bool, max_polygon_points> visited;
  static std::array<int32_t, max_polygon_points> exits;
  std::fill_n(visited.begin(), n, false);
  int32_t count = 0, exit_count = 0;
  const auto add = [&](int32_t x, int32_t y) {
    if (count == max_polygon_points) return false;
    out[count] = {x, y, count + 1};
    ++count;
    return true;
  };
  for (int32_t start = 0; start < n; ++start) {
    if (visited[start]) continue;
    const int32_t loop_start = count, loop_exits = exit_count;
    for (int32_t p = start; !visited[p]; p = in[p].next) {
      visited[p] = true;
      const polygonpoint& a = in[p];
      const polygonpoint& b = in[a.next];
      const int32_t da = beyond(w, a), db = beyond(w, b);
      if (da < 0 && !add(a.x, a.y)) return -1;
      if ((da < 0) != (db < 0)) {
        if (!add(a.x + muldiv(b.x - a.x, da, da - db), a.y + muldiv(b.y - a.y, da, da - db))) return -1;
        if (da < 0) exits[exit_count++] = count - 1;
      }
    }
    if (count - loop_start >= 3) {
      out[count - 1].next = loop_start;
    } else {
      count = loop_start;
      exit_count = loop_exits;
    }
  }
  if (count < 3) return 0;
  reconnect(out, exits.data(), exit_count);
  return count;
}

// ---- Filling ----------------------------------------------------------------------------------------------

enum class FillKind { floor, masked_sprite, translucent_sprite };

// What one polygon is filled with: the texture coordinates at the screen centre's row and column (U, V), their
// steps per row (Ru, Rv) and, in loopstep1 and loopstep2, per pixel.
struct Fill {
  uint32_t u, v, ru, rv;
  FillKind kind;
};

constexpr int max_row_spans = 21;
struct RowSpans {
  uint8_t starts, ends;
  std::array<int16_t, max_row_spans> start;
  std::array<int16_t, max_row_spans> end;
};
std::array<RowSpans, max_screen_height> row_spans;

void add_span_edge(int32_t row, int32_t x, bool is_end) {
  if (row < 0 || row >= screenheight) return;
  RowSpans& spans = row_spans[row];
  uint8_t& count = is_end ? spans.ends : spans.starts;
  if (count == max_row_spans) return;
  (is_end ? spans.end : spans.start)[count++] = static_cast<int16_t>(x >> 12);
}

// Every edge adds, to each row it crosses, a span end (going down) or start (going up), at its x where the
// row's last fine line crosses it.
void collect_spans(int32_t n) {
  for (int32_t a = n - 1; a >= 0; --a) {
    const polygonpoint& pa = polygonpoints[a];
    const polygonpoint& pb = polygonpoints[pa.next];
    const int32_t ra = pa.y >> 12, rb = pb.y >> 12;
    if (ra == rb) continue;
    const int32_t k = divshift12(pb.x - pa.x, pb.y - pa.y);
    const bool down = ra < rb;
    const polygonpoint& upper = down ? pa : pb;
    const int32_t first = std::min(ra, rb), last = std::max(ra, rb);
    int32_t x = upper.x + mulshift12(first * fine_one + 4095 - upper.y, k);
    for (int32_t row = first; row < last; ++row, x += k) add_span_edge(row, x, down);
  }
}

int16_t take_smallest(std::array<int16_t, max_row_spans>& values, uint8_t& count) {
  const auto smallest = std::min_element(values.begin(), values.begin() + count);
  const int16_t value = *smallest;
  *smallest = values[--count];
  return value;
}

void fill_span(const Fill& fill, int32_t row, int32_t l, int32_t e, uint32_t u_row, uint32_t v_row) {
  const int32_t half_width = screenwidth >> 1;
  l = std::max(l, viewleft);
  e = std::min(e, viewright + 1);
  if (l > e - 1) return;
  const auto texel_u = [&](int32_t x) { return static_cast<uint32_t>(x + 1 - half_width) * loopstep1 + u_row; };
  const auto texel_v = [&](int32_t x) { return static_cast<uint32_t>(x + 1 - half_width) * loopstep2 - v_row; };
  uint8_t* line = framebuffer + rowoffsets[row];
  switch (fill.kind) {
    case FillKind::floor:
      spanrun(e - 1 - l, surfshade * 256, texel_v(e - 1), texel_u(e - 1), line + e - 1);
      break;
    case FillKind::masked_sprite:
      maskedspan(surfpixels, texel_u(l), static_cast<uint32_t>(e - 1 - l) << 16, texel_v(l), line + l);
      break;
    case FillKind::translucent_sprite:
      blendspan(surfpixels, texel_u(l), static_cast<uint32_t>(e - 1 - l) << 16, texel_v(l), line + l);
      break;
  }
}

void fillpolygon(int32_t n, Fill fill) {
  int32_t first_row = polygonpoints[0].y >> 12, last_row = first_row;
  for (int32_t i = 1; i < n; ++i) {
    first_row = std::min(first_row, polygonpoints[i].y >> 12);
    last_row = std::max(last_row, polygonpoints[i].y >> 12);
  }
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, screenheight - 1);
  for (int32_t row = first_row; row <= last_row; ++row) row_spans[row].starts = row_spans[row].ends = 0;
  collect_spans(n);

  fill.ru = static_cast<uint32_t>(mulshift16(static_cast<int32_t>(fill.ru), aspectxy));
  fill.rv = static_cast<uint32_t>(mulshift16(static_cast<int32_t>(fill.rv), aspectxy));
  const uint32_t rows_from_centre = static_cast<uint32_t>(first_row + 1 - (screenheight >> 1));
  fill.u += rows_from_centre * fill.ru;
  fill.v += rows_from_centre * fill.rv;
  for (int32_t row = first_row; row <= last_row; ++row, fill.u += fill.ru, fill.v += fill.rv) {
    RowSpans& spans = row_spans[row];
    while (spans.starts > 0 && spans.ends > 0) {
      const int32_t l = take_smallest(spans.start, spans.starts);
      const int32_t e = take_smallest(spans.end, spans.ends);
      fill_span(fill, row, l, e, fill.u, fill.v);
    }
  }
  sample_input();
}

// ---- The map ----------------------------------------------------------------------------------------------

// The turn and scale of the map, and the factors that take screen steps back to texture steps.
struct MapTransform {
  int32_t cx, cy;
  int32_t m1, m2, m1y, m2y;
  int32_t c1, c2;

  polygonpoint to_screen(int32_t wx, int32_t wy) const {
    return {dotshift16(wx - cx, m1, -(wy - cy), m2) + screenwidth * 2048,
            dotshift16(wy - cy, m1y, wx - cx, m2y) + screenheight * 2048, 0};
  }
};

MapTransform map_transform(int32_t cx, int32_t cy, int32_t zoom, int16_t angle) {
  const int32_t z8 = zoom * 256;
  MapTransform t{};
  t.cx = cx;
  t.cy = cy;
  t.m1 = mulshift8(sine(2048 - angle), z8);
  t.m2 = mulshift8(sine(1536 - angle), z8);
  t.m1y = mulshift16(t.m1, aspectyx);
  t.m2y = mulshift16(t.m2, aspectyx);
  t.c1 = divshift28(sine(1536 - angle), z8);
  t.c2 = divshift28(sine(2048 - angle), z8);
  return t;
}

// Rejects a polygon of the store wholly outside one side of the window and clips one that crosses a side.
// Returns the points left, 0 for nothing to fill.
int32_t visible_points(int32_t n, uint8_t code) {
  if ((code & 0xF0) != no_side_all_outside) return 0;
  if ((code & 0x0F) == 0) return n;
  return clippolygon(n, code);
}

// The first point before clipping, relative to the screen centre, with rows made square.
struct Anchor {
  int32_t px, py;
};
Anchor texture_anchor(const polygonpoint& s0) {
  const int32_t half_height_fine = screenheight * 2048;
  return {(s0.x >> 4) - screenwidth * 128,
          ((mulshift16(s0.y - half_height_fine, aspectxy) + half_height_fine) >> 4) - screenheight * 128};
}

// The tile a floor or floor sprite shows: tile 0 for a number outside the table, none when it or its
// animation frame has no size. Loads the pixels.
int32_t map_tile(int16_t number) {
  int32_t tile = static_cast<uint16_t>(number) < max_tiles ? number : 0;
  marktileused(static_cast<int16_t>(tile));
  if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return -1;
  if (tileanim[tile] & 0xC0) tile += tileanimoffset(static_cast<int16_t>(tile), 0);
  if (!valid_tile(tile)) tile = 0;
  if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return -1;
  if (!tilepixels[tile]) fetchtile(static_cast<int16_t>(tile));
  return tilepixels[tile] ? tile : -1;
}

int32_t clamp_shade(int32_t shade) { return std::clamp<int32_t>(shade, 0, std::max<int32_t>(shadecount - 1, 0)); }

constexpr uint32_t shl(int32_t value, int32_t count) {
  return static_cast<uint32_t>(value) << (static_cast<uint32_t>(count) & 31);
}

// Texture steps of a floor: in world units per screen row (r) and per pixel (p), u across and v along the
// tile, with the origin (U0, V0).
struct FloorSteps {
  int32_t u0, v0, ru, pu, pv, rv;
};

bool floor_steps(const MapTransform& t, const sectorrec& sector, const Anchor& anchor, FloorSteps& f) {
  if (!(sector.floorflags & plane_flag::align_first_wall)) {
    f = {t.cx, t.cy, t.c1, t.c2, t.c1, t.c2};
  } else {
    const wallrec& first = walls[sector.firstwall];
    const wallrec& second = walls[first.nextpoint];
    const int32_t fdx = second.x - first.x, fdy = second.y - first.y;
    const int32_t length = sqrtlookup(static_cast<uint32_t>(fdx * fdx + fdy * fdy));
    if (length == 0) return false;
    const int32_t k = (1 << 20) / length;
    f.ru = mulshift10(dotshift10(fdx, t.c1, fdy, t.c2), k);
    f.pu = mulshift10(dotshift10(fdx, t.c2, -fdy, t.c1), k);
    f.u0 = dotshift28(-anchor.py, f.ru, -anchor.px, f.pu);
    f.v0 = dotshift28(-anchor.px, f.ru, anchor.py, f.pu);
    f.pv = -f.ru;
    f.rv = -f.pu;
    const int32_t slope_stretch = sqrtlookup(static_cast<uint32_t>(sector.floorslope * sector.floorslope + (1 << 24)));
    f.v0 = mulshift12(f.v0, slope_stretch);
    f.pv = mulshift12(f.pv, slope_stretch);
    f.rv = mulshift12(f.rv, slope_stretch);
  }
  if (sector.floorflags & plane_flag::swap_xy) {
    f = {-f.v0, -f.u0, -f.rv, f.pv, f.pu, -f.ru};
  }
  if (sector.floorflags & plane_flag::flip_x) {
    f.ru = -f.ru;
    f.pu = -f.pu;
    f.u0 = -f.u0;
  }
  if (sector.floorflags & plane_flag::flip_y) {
    f.pv = -f.pv;
    f.rv = -f.rv;
    f.v0 = -f.v0;
  }
  return true;
}

const uint8_t* handed_span_shades = nullptr;

void fill_floor(const MapTransform& t, const sectorrec& sector, const Anchor& anchor, int32_t n) {
  if (sector.floorflags & plane_flag::sky) return;
  const uint8_t* shades = palette_shades(sector.floorpalette);
  if (shades != handed_span_shades) {
    setspanpalette(shades);
    handed_span_shades = shades;
  }
  const int32_t tile = map_tile(sector.floortile);
  if (tile < 0) return;
  surfshade = clamp_shade(sector.floorshading);
  FloorSteps f;
  if (!floor_steps(t, sector, anchor, f)) return;
  const int32_t lw = tilelog2[tile] & 15, lh = tilelog2[tile] >> 4;
  const int32_t step = (sector.floorflags & plane_flag::double_step) ? 1 : 0;
  const int32_t hx = 8 - lw + step, hy = 8 - lh + step;
  loopstep1 = shl(f.pu, hx);
  loopstep2 = shl(f.pv, hy);
  const Fill fill{shl(f.u0, hx + 20) + uint32_t{sector.floorpanx} * (1u << 24),
                  shl(f.v0, hy + 20) - uint32_t{sector.floorpany} * (1u << 24), shl(f.ru, hx), shl(f.rv, hy),
                  FillKind::floor};
  const SpanBits bits = tile_span_bits(static_cast<int16_t>(tile));
  setspantexture(bits.u, bits.v, tilepixels[tile]);
  fillpolygon(n, fill);
}

constexpr int max_map_sprites = 1024;
std::array<int16_t, max_map_sprites> map_sprites;
int32_t map_sprite_count = 0;

bool lies_flat_on_the_map(const spriterec& sprite) {
  return sprite_kind(sprite) == sprite_flag::floor_aligned &&
         (sprite.cstat & (sprite_flag::one_sided | sprite_flag::flip_y)) !=
             (sprite_flag::one_sided | sprite_flag::flip_y);
}

void collect_floor_sprites(int16_t sector) {
  for (int16_t s = sectorspritehead[sector]; s >= 0; s = sectorspritenext[s])
    if (lies_flat_on_the_map(sprites[s]) && map_sprite_count < max_map_sprites) map_sprites[map_sprite_count++] = s;
}

// Puts a sector's wall points into the store. Returns the count, 0 for a sector the store cannot hold.
int32_t sector_outline(const MapTransform& t, const sectorrec& sector, uint8_t& code) {
  const FineWindow w = fine_window();
  if (sector.wallcount < 1 || sector.wallcount > max_polygon_points) return 0;
  code = 0;
  for (int32_t i = 0; i < sector.wallcount; ++i) {
    const wallrec& wall = walls[sector.firstwall + i];
    polygonpoints[i] = t.to_screen(wall.x, wall.y);
    polygonpoints[i].next = std::clamp<int32_t>(wall.nextpoint - sector.firstwall, 0, sector.wallcount - 1);
    code |= point_code(w, polygonpoints[i].x, polygonpoints[i].y);
  }
  return sector.wallcount;
}

void draw_sectors(const MapTransform& t) {
  for (int16_t s = 0; s < mapsectorcount && s < max_sectors; ++s) {
    if (!test_bit(seensectorbits.data(), s)) continue;
    const sectorrec& sector = sectors[s];
    uint8_t code = 0;
    int32_t n = sector_outline(t, sector, code);
    if (n == 0) continue;
    const Anchor anchor = texture_anchor(polygonpoints[0]);
    n = visible_points(n, code);
    if (n < 3) continue;
    collect_floor_sprites(s);
    fill_floor(t, sector, anchor, n);
  }
}

// By z, ascending; on equal z the earlier stays first. The gaps 2^k - 1 fix the order of ties, so the
// picture of overlapping sprites.
void sort_map_sprites() {
  int32_t gap = 1;
  while (gap * 2 + 1 < map_sprite_count) gap = gap * 2 + 1;
  for (; gap > 0; gap >>= 1)
    for (int32_t i = 0; i < map_sprite_count - gap; ++i)
      for (int32_t j = i; j >= 0 && sprites[map_sprites[j + gap]].z < sprites[map_sprites[j]].z; j -= gap)
        std::swap(map_sprites[j], map_sprites[j + gap]);
}

// The world corners of a floor sprite: P0 its texel (0, 0) corner, P1 along its width, P2 across.
struct SpriteOutline {
  int32_t p0x, p0y, p1x, p1y, p2x, p2y;
  int32_t e1, e2;  // P1 - P2
};

SpriteOutline sprite_outline(const spriterec& sprite, int32_t tile) {
  const int32_t tw = tilewidth[tile], th = tileheight[tile];
  int32_t xo = static_cast<int8_t>(tileanim[tile] >> 8) + sprite.offx;
  int32_t yo = static_cast<int8_t>(tileanim[tile] >> 16) + sprite.offy;
  if (sprite.cstat & sprite_flag::flip_x) xo = -xo;
  if (sprite.cstat & sprite_flag::flip_y) yo = -yo;
  const int32_t c = cosine(sprite.angle), n = sine(sprite.angle);
  const int32_t a = ((tw >> 1) + xo) * sprite.scalex, b = ((th >> 1) + yo) * sprite.scaley;
  SpriteOutline o{};
  o.p0x = sprite.x + mulshift16(n, a) + mulshift16(c, b);
  o.p0y = sprite.y + mulshift16(n, b) - mulshift16(c, a);
  o.p1x = o.p0x - mulshift16(n, tw * sprite.scalex);
  o.p1y = o.p0y + mulshift16(c, tw * sprite.scalex);
  o.e1 = mulshift16(c, th * sprite.scaley);
  o.e2 = mulshift16(n, th * sprite.scaley);
  o.p2x = o.p1x - o.e1;
  o.p2y = o.p1y - o.e2;
  return o;
}

// Puts the sprite's screen parallelogram into the store and clips it. Returns the points left.
int32_t sprite_polygon(const MapTransform& t, const SpriteOutline& o) {
  const polygonpoint s0 = t.to_screen(o.p0x, o.p0y), s1 = t.to_screen(o.p1x, o.p1y), s2 = t.to_screen(o.p2x, o.p2y);
  polygonpoints[0] = {s0.x, s0.y, 1};
  polygonpoints[1] = {s1.x, s1.y, 2};
  polygonpoints[2] = {s2.x, s2.y, 3};
  polygonpoints[3] = {s0.x + s2.x - s1.x, s0.y + s2.y - s1.y, 0};
  const FineWindow w = fine_window();
  uint8_t code = 0;
  for (int i = 0; i < 4; ++i) code |= point_code(w, polygonpoints[i].x, polygonpoints[i].y);
  return visible_points(4, code);
}

// The sprite's texture steps, from its two edges: u along its width, v along its height. Sets the span
// bits; false for a sprite without extent.
bool sprite_texture(const MapTransform& t, const spriterec& sprite, int32_t tile, const SpriteOutline& o,
                    const Anchor& anchor, Fill& fill) {
  const int32_t wx = o.p1x - o.p0x, wy = o.p1y - o.p0y;
  const int32_t across = wx * wx + wy * wy, along = o.e2 * o.e2 + o.e1 * o.e1;
  if (across == 0 || along == 0) return false;
  const int32_t k1 = (1 << 30) / across, k2 = (1 << 30) / along;
  int32_t ru = mulshift10(dotshift10(wx, t.c1, wy, t.c2), k1);
  int32_t pu = mulshift10(dotshift10(wx, t.c2, -wy, t.c1), k1);
  const int32_t pv = mulshift10(dotshift10(o.e2, t.c1, -o.e1, t.c2), k2);
  const int32_t rv = mulshift10(dotshift10(o.e2, t.c2, o.e1, t.c1), k2);
  const int32_t tw = tilewidth[tile];
  const SpanBits bits = tile_span_bits(static_cast<int16_t>(tile));
  int32_t lw = bits.u;
  const int32_t lh = bits.v;
  if ((1 << lw) != tw) {
    // A width that is no power of two spans only tw of the 2^lw columns.
    ++lw;
    ru = mulshift(ru, tw, lw);
    pu = mulshift(pu, tw, lw);
  }
  int32_t u0 = dotshift28(-anchor.py, ru, -anchor.px, pu);
  const int32_t v0 = dotshift28(anchor.px, pv, -anchor.py, rv);
  if (sprite.cstat & sprite_flag::flip_x) {
    ru = -ru;
    pu = -pu;
    u0 = -u0;
  }
  loopstep1 = shl(pu, 2);
  loopstep2 = shl(pv, 2);
  const bool translucent = sprite.cstat & sprite_flag::translucent;
  if (translucent)
    setblendspanshifts(lw, lh);
  else
    setmaskedspanshifts(lw, lh);
  fill = {shl(u0, 22), shl(v0, 22), shl(ru, 2), shl(rv, 2),
          translucent ? FillKind::translucent_sprite : FillKind::masked_sprite};
  return true;
}

// A floor sprite takes the light of its sector's sky, or else of its floor, a little darker.
const uint8_t* sprite_shade_row(const spriterec& sprite) {
  const sectorrec& sector = sectors[sprite.sector];
  const int32_t light = (sector.ceilflags & plane_flag::sky) ? sector.ceilshading : sector.floorshading;
  return palette_shades(sprite.spritepal) + clamp_shade(light + 6 + sprite.shading) * 256;
}

void draw_sprite(const MapTransform& t, int16_t index) {
  const spriterec& sprite = sprites[index];
  if (!valid_sector(sprite.sector)) return;
  const int32_t tile = map_tile(sprite.tile);
  if (tile < 0) return;
  const SpriteOutline o = sprite_outline(sprite, tile);
  const Anchor anchor = texture_anchor(t.to_screen(o.p0x, o.p0y));
  const int32_t n = sprite_polygon(t, o);
  if (n < 3) return;
  Fill fill{};
  if (!sprite_texture(t, sprite, tile, o, anchor, fill)) return;
  loopstep3 = sprite_shade_row(sprite);
  surfpixels = tilepixels[tile];
  fillpolygon(n, fill);
}

// ---- Lines ------------------------------------------------------------------------------------------------

void line_pixel(int32_t column, int32_t row, uint8_t colour) {
  if (column < viewleft || column > viewright || column < 0 || column >= screenwidth) return;
  if (row < coltopstart[column] || row >= colbottomstart[column] || row < 0 || row >= screenheight) return;
  framebuffer[rowoffsets[row] + column] = colour;
}

// Moves whichever end lies beyond [low, high] onto the bound, the other coordinate following the line.
// False when the whole line lies beyond one bound.
bool clip_line_axis(int32_t& a1, int32_t& b1, int32_t& a2, int32_t& b2, int32_t low, int32_t high, int32_t da,
                    int32_t db) {
  if ((a1 >= high && a2 >= high) || (a1 < low && a2 < low)) return false;
  for (auto [a, b] : {std::pair<int32_t&, int32_t&>{a1, b1}, std::pair<int32_t&, int32_t&>{a2, b2}}) {
    if (a < low) {
      b += muldiv(low - a, db, da);
      a = low;
    } else if (a > high) {
      b += muldiv(high - a, db, da);
      a = high;
    }
  }
  return true;
}

}  // namespace

uint8_t outcode(int32_t a, int32_t b, int32_t c, int32_t d) {
  const uint8_t low = static_cast<uint8_t>((a < 0) << 3 | (b < 0) << 2 | (c < 0) << 1 | (d < 0));
  return static_cast<uint8_t>(low | (~low & 15) << 4);
}

int32_t clippolygon(int32_t n, int32_t code) {
  if (n < 3 || n > max_polygon_points) return 0;
  const FineWindow w = fine_window();
  const auto cut_pair = [&](SideDistance first, SideDistance second) {
    const int32_t m = cut(polygonpoints, n, clip_store, w, first);
    if (m < 3) return 0;
    return cut(clip_store, m, polygonpoints, w, second);
  };
  if (code & 0x0A) n = cut_pair(beyond_left, beyond_top);
  if (n >= 3 && (code & 0x05)) n = cut_pair(beyond_right, beyond_bottom);
  return n >= 3 ? n : 0;
}

void renderoverhead(int32_t cx, int32_t cy, int32_t zoom, int16_t angle) {
  if (!framebuffer || zoom <= 0 || shadecount < 1 || !palette_shades(0)) return;
  const MapTransform t = map_transform(cx, cy, zoom, angle);
  handed_span_shades = nullptr;
  map_sprite_count = 0;
  draw_sectors(t);
  sort_map_sprites();
  for (int32_t i = map_sprite_count - 1; i >= 0; --i) draw_sprite(t, map_sprites[i]);
}

void screenline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  if (!framebuffer || !palette_shades(0)) return;
  const int32_t dx = x2 - x1, dy = y2 - y1;
  if (!clip_line_axis(x1, y1, x2, y2, viewleft * fine_one, (viewright + 1) * fine_one, dx, dy)) return;
  if (!clip_line_axis(y1, x1, y2, x2, viewtop * fine_one, (viewbottom + 1) * fine_one, dy, dx)) return;
  const uint8_t ink = palette_shades(0)[colour & 255];
  if (int64_t{intabs(dx)} >= int64_t{intabs(dy)}) {
    if (dx == 0) return;
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const int32_t k = divshift12(dy, dx);
    int32_t y = y1 + mulshift12((2047 - x1) & 4095, k);
    for (int32_t c = (x1 + 2048) >> 12; c < (x2 + 2048) >> 12; ++c, y += k) line_pixel(c, y >> 12, ink);
  } else {
    if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    const int32_t k = divshift12(dx, dy);
    int32_t x = x1 + mulshift12((2047 - y1) & 4095, k);
    for (int32_t r = (y1 + 2048) >> 12; r < (y2 + 2048) >> 12; ++r, x += k) line_pixel(x >> 12, r, ink);
  }
}
