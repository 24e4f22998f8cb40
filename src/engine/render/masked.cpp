// The masked pass: sprites in depth order, interleaved with the masked walls, back to front.
#include "engine/render/masked.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/column_loop.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/walls.h"
#include "engine/world/records.h"

// Turns the collected viewsprites into a depth-sorted draw order and draws it from the far end,
// mixed with the masked walls. spriteorder, spritescreenx and spritedepth are parallel, so an
// entry must move in all three at once. viewspritecount and maskedwallcount serve as the tops of
// two stacks and are both zero when the pass ends. spritetop and spritebottom are scratch rows:
// each wall refills them, apply_occlusion narrows them and the column drawers read them. The blend
// drawers also depend on the surface and per-column values set up beforehand.
std::array<spriterec*, max_view_sprites> spriteorder;
std::array<int32_t, max_view_sprites> spritescreenx;
std::array<int32_t, max_view_sprites + 1> spritedepth;
std::array<int32_t, max_view_sprites> spritezkey;
std::array<int16_t, column_slots> spritetop, spritebottom;

namespace {

// spritezkey is left out: it holds values only while ties are ordered, and order_ties swaps it
// itself.
void swap_slots(int32_t a, int32_t b) {
  std::swap(spriteorder[a], spriteorder[b]);
  std::swap(spritescreenx[a], spritescreenx[b]);
  std::swap(spritedepth[a], spritedepth[b]);
}

// Places each sprite on the screen and drops face sprites at or behind the near depth. A dropped
// slot is filled from the last one, which is already projected because the loop runs downwards:
// with 5 sprites, dropping slot 2 moves slot 4 there. All pointers are set beforehand for the same
// reason.
void project_sprites() {
  for (int32_t i = viewspritecount - 1; i >= 0; --i) spriteorder[i] = &viewsprites[i];
  for (int32_t i = viewspritecount - 1; i >= 0; --i) {
    const spriterec& sprite = *spriteorder[i];
    const auto [lateral, depth] = view_point(sprite.x, sprite.y);
    if (depth > near_sprite_depth) {
      // A sprite straight ahead has lateral 0 and lands in the middle: for a view 320 wide, 320 *
      // 128 = 40960, which is column 160 in 1/256 units.
      spritescreenx[i] = muldiv(lateral + depth, viewwidth << 7, depth);
      spritedepth[i] = depth;
    } else if (sprite_kind(sprite) == 0) {
      --viewspritecount;
      if (i != viewspritecount) {
        spriteorder[i] = spriteorder[viewspritecount];
        spritescreenx[i] = spritescreenx[viewspritecount];
        spritedepth[i] = spritedepth[viewspritecount];
      }
    } else {
      // Other kinds stay in the list without a screen column, so spritescreenx must not be read
      // for them at this depth.
      spritedepth[i] = depth;
    }
  }
}

// A shell sort with the gaps 1, 3, 7, 15 ...: which of two equal depths comes first is part of the picture.
void sort_by_depth() {
  const int32_t count = viewspritecount;
  int32_t gap = 1;
  while (gap < count) gap = 2 * gap + 1;
  // For 10 sprites the gap has grown to 15, and the passes use 7, 3 and 1. Depth ends up
  // ascending, with the farthest sprite in the last slot. The strict comparison never swaps two
  // equal depths directly.
  while (gap >> 1 > 0) {
    gap >>= 1;
    for (int32_t i = 0; i < count - gap; ++i)
      for (int32_t j = i; j >= 0 && spritedepth[j] > spritedepth[j + gap]; j -= gap) swap_slots(j, j + gap);
  }
}

// Bits 16 to 23 of the animation word are a signed offset, so a byte of 0xFE counts as -2; the
// sprite's own offset is added.
int32_t picture_yoffset(const spriterec& sprite) {
  const int16_t tile = drawable_tile(sprite.tile);
  return static_cast<int8_t>(tileanim[tile] >> 16) + sprite.offy;
}

// Sprites of equal depth: nearest to eye height first, then lower status first.
void order_ties(int32_t first, int32_t end) {
  for (int32_t k = first; k < end; ++k) {
    const spriterec& sprite = *spriteorder[k];
    int32_t key = sprite.z;
    if (sprite_kind(sprite) != sprite_flag::floor_aligned) {
      // Moves the key from the sprite's z to the middle of its picture. z grows downwards, so a
      // picture that stands on its z has its middle half a height less.
      key -= 4 * sprite.scaley * picture_yoffset(sprite);
      const int32_t half = (4 * sprite.scaley * tileheight[drawable_tile(sprite.tile)]) >> 1;
      if (!(sprite.cstat & sprite_flag::centred)) key -= half;
      // An eye level within the picture's height counts as distance zero.
      if (intabs(key - eyez) < half) key = eyez;
    }
    spritezkey[k] = key;
  }
  // Lower slots are drawn later, so the sprite nearest to eye height ends up over the others.
  for (int32_t k = first + 1; k < end; ++k)
    for (int32_t m = first; m < k; ++m)
      if (intabs(spritezkey[k] - eyez) < intabs(spritezkey[m] - eyez)) {
        swap_slots(k, m);
        std::swap(spritezkey[k], spritezkey[m]);
      }
  // This pass runs last, so status outranks height.
  for (int32_t k = first + 1; k < end; ++k)
    for (int32_t m = first; m < k; ++m)
      if (spriteorder[k]->status < spriteorder[m]->status) swap_slots(k, m);
}

void order_equal_depths() {
  const int32_t count = viewspritecount;
  if (count == 0) return;
  // The sentinel differs from the last depth in one bit, which makes the final run close inside
  // the loop. Depths 5, 5, 9 get the sentinel 8: slots 0 and 1 are ordered as a tie, and slot 2 is
  // a run of one.
  spritedepth[count] = spritedepth[count - 1] ^ 1;
  int32_t first = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (spritedepth[i] == spritedepth[first]) continue;
    if (i - first >= 2) order_ties(first, i);
    first = i;
  }
}

bool overlaps_wall_columns(int32_t slot, int32_t record) {
  // These sprites have no screen column, so they count as overlapping every wall. The test must
  // come before the column is read.
  if (sprite_kind(*spriteorder[slot]) != 0 && spritedepth[slot] <= near_sprite_depth) return true;
  const int32_t column = spritescreenx[slot] >> 8;
  return column >= viswallleft[record] && column <= viswallright[record];
}

// The farthest masked wall: first the sprites behind it within its columns, then the wall.
void draw_behind_and_wall() {
  const int32_t w = maskedwalllist[maskedwallcount - 1];
  const int16_t wall = viswallindex[w];
  int32_t lowest = -1;
  // Starts below the last slot, because rendermasked comes here only after finding that sprite in
  // front of the wall.
  for (int32_t k = viewspritecount - 2; k >= 0; --k) {
    if (spritebeforewall(spriteorder[k], wall) || !overlaps_wall_columns(k, w)) continue;
    rendersprite(k);
    // The negative parent marks the sprite as drawn for the compaction below; without it the
    // sprite would be drawn again.
    spriteorder[k]->parent = -1;
    lowest = k;
  }
  if (lowest >= 0) {
    // Closes the gaps without changing the order. If slots 1 and 3 of 5 were drawn, slot 2 moves
    // to 1, slot 4 to 2, and the count becomes 3.
    int32_t kept = lowest;
    for (int32_t k = lowest; k < viewspritecount; ++k) {
      if (spriteorder[k]->parent < 0) continue;
      spriteorder[kept] = spriteorder[k];
      spritescreenx[kept] = spritescreenx[k];
      spritedepth[kept] = spritedepth[k];
      ++kept;
    }
    viewspritecount = kept;
  }
  --maskedwallcount;
  drawmaskedwall(maskedwallcount);
}

}  // namespace

// The sign of a cross product tells the side of the wall's line; a point on the line gives 1. For
// a wall from (0, 0) to (10, 0), a sprite at y = 5 gives 50 and so 1, one at y = -5 gives 0.
int32_t spritebeforewall(const spriterec* sprite, int16_t wall) {
  const wallrec& a = walls[wall];
  const wallrec& b = walls[a.nextpoint];
  return mul64(b.x - a.x, sprite->y - a.y) - mul64(sprite->x - a.x, b.y - a.y) >= 0 ? 1 : 0;
}

void rendermasked() {
  project_sprites();
  sort_by_depth();
  order_equal_depths();
  // Each round uses up one sprite or one wall, so the loop ends, and at most one of the two lists
  // is left for the loops after it.
  while (viewspritecount > 0 && maskedwallcount > 0) {
    const int16_t wall = viswallindex[maskedwalllist[maskedwallcount - 1]];
    if (!spritebeforewall(spriteorder[viewspritecount - 1], wall)) {
      --viewspritecount;
      rendersprite(viewspritecount);
    } else {
      draw_behind_and_wall();
    }
  }
  while (viewspritecount > 0) {
    --viewspritecount;
    rendersprite(viewspritecount);
  }
  while (maskedwallcount > 0) {
    --maskedwallcount;
    drawmaskedwall(maskedwallcount);
  }
}

void drawmaskedwall(int32_t entry) {
  const int32_t k = maskedwalllist[entry];
  const int16_t wall = viswallindex[k];
  const int16_t s = viswallsector[k];
  const wallrec& w = walls[wall];
  const int16_t n = w.othersector;
  if (!valid_sector(n)) return;
  // With z growing downwards, the larger ceiling and the smaller floor bound the opening between
  // the two sectors.
  const int32_t ztop = std::max(sectors[s].ceilheight, sectors[n].ceilheight);
  const int32_t zbot = std::min(sectors[s].floorheight, sectors[n].floorheight);
  const int32_t left = viswallleft[k], right = viswallright[k];
  // The rows of both sectors' edges are merged into the tighter pair for each column. ceilrows and
  // floorrows are overwritten as scratch on the way.
  wallextents(spritetop.data(), k, s, 0);
  wallextents(ceilrows.data(), k, n, 0);
  wallextents(spritebottom.data(), k, s, 1);
  wallextents(floorrows.data(), k, n, 1);
  for (int32_t x = left; x <= right; ++x) {
    spritetop[x] = std::max(spritetop[x], ceilrows[x]);
    spritebottom[x] = std::min(spritebottom[x], floorrows[x]);
  }
  wallcolumns(k, wall);

  set_wall_surface(wall, w.masktile, s, (w.flags & wall_flag::anchor_other) ? zbot : ztop, false, w.repeaty);
  if (!shadetables[surfpal]) surfpal = 0;

  // Must follow the merge above, since it narrows those same rows. It returns false when one
  // closed record covers the wall's whole width, and then nothing is drawn.
  const bool drawn = apply_occlusion(left, right, Occluder::other, [k](int32_t, int32_t record, int32_t&, int32_t&) {
    return wallinfront(record, k) == 0;
  });
  if (!drawn) return;
  if (w.flags & wall_flag::translucent) {
    if (w.flags & wall_flag::reverse_translucent)
      blendreversed();
    else
      blendnormal();
    blendcolumns(left, right);
  } else {
    maskedcolumns(left, right, spritetop.data(), spritebottom.data(), wallscale.data(), walltexcol.data());
  }
}

void maskedcolumns(int32_t left, int32_t right, const int16_t* toprows, const int16_t* bottomrows,
                   const int32_t* scales, const int32_t* texcols) {
  draw_columns<ColumnKind::masked>(left, right, toprows, bottomrows, scales, texcols);
}

namespace {

// What one column needs to be drawn in pieces: v is the texture position of the next row and moves
// on with each piece.
struct BlendColumn {
  int32_t y1, y2;  // rows y1 .. y2
  const uint8_t* row;
  uint32_t vstep, v;
  const uint8_t* source;
};

// Works out a column without drawing it. On false the record may be only partly filled and must
// not be used.
bool blend_column_of(int32_t x, BlendColumn* c) {
  if (x < 0 || x >= viewwidth) return false;
  c->y1 = static_cast<int16_t>(std::max<int32_t>(spritetop[x], window_top(x)));
  // The limits name the row after the last, so 1 is taken off to make y2 inclusive. A column
  // closed by occlusion has spritebottom 0 and comes out as y2 = -1.
  c->y2 = static_cast<int16_t>(std::min<int32_t>(spritebottom[x], window_bottom(x)) - 1);
  if (c->y2 < c->y1) return false;
  c->row = surface_shades(surfpal) + 256 * distanceshade(mulshift16(wallscale[x], surfvis), surfshade);
  c->vstep = static_cast<uint32_t>(wallscale[x] * surfyscale);
  // The texture position is counted from the horizon: with horizonrow 100, a column starting at
  // row 99 begins exactly at surfzd.
  c->v = static_cast<uint32_t>((c->y1 - horizonrow + 1) * static_cast<int32_t>(c->vstep) + surfzd);
  c->source = texture_column(tilepixels[surftile], walltexcol[x] + surfpanx, tilewidth[surftile], tileheight[surftile]);
  return true;
}

void draw_blend_column(int32_t x, const BlendColumn& c) {
  // The run takes the number of rows less one, so a single row passes 0.
  blendcolumnrun(c.vstep, c.row, c.y2 - c.y1, c.v, c.source, viewframeorigin + rowoffsets[c.y1] + x);
}

}  // namespace

void blendcolumn(int32_t x) {
  BlendColumn c;
  if (blend_column_of(x, &c)) draw_blend_column(x, c);
}

void blendcolumnpair(int32_t x) {
  if (x < 0 || x >= viewwidth) return;
  // The last view column has no right neighbour and is drawn alone.
  if (x + 1 == viewwidth) {
    blendcolumn(x);
    return;
  }
  BlendColumn a, b;
  const bool has_a = blend_column_of(x, &a);
  const bool has_b = blend_column_of(x + 1, &b);
  if (!has_a || !has_b) {
    if (has_a) draw_blend_column(x, a);
    if (has_b) draw_blend_column(x + 1, b);
    return;
  }
  draw_blend_column(x, a);
  draw_blend_column(x + 1, b);
  sample_input();
}

// Translucent columns read the pixels they blend into, so neighbouring columns are drawn a band of rows at
// a time across up to 64 of them: each row's cache line then serves all of them.
void blendcolumns(int32_t left, int32_t right) {
  marktileused(surftile);
  if (tilewidth[surftile] <= 0 || tileheight[surftile] <= 0) return;
  if (!tilepixels[surftile]) fetchtile(surftile);
  // The fetch may leave the tile without pixels, so the pointer is tested again before any column
  // is worked out.
  if (!tilepixels[surftile]) return;
  setblendcolumnshift(surfshift);
  constexpr int32_t batch = 64, band = 16;
  int32_t x = left;
  while (x <= right && window_top(x) > window_bottom(x)) ++x;
  while (x <= right) {
    BlendColumn columns[batch];
    bool draws[batch];
    const int32_t count = std::min(batch, right - x + 1);
    // If no column in the batch draws, from stays above to and the band loop is skipped.
    int32_t from = 1 << 30, to = -1;
    for (int32_t k = 0; k < count; ++k) {
      draws[k] = blend_column_of(x + k, &columns[k]);
      if (!draws[k]) continue;
      from = std::min(from, columns[k].y1);
      to = std::max(to, columns[k].y2);
    }
    for (int32_t y = from; y <= to; y += band) {
      for (int32_t k = 0; k < count; ++k) {
        if (!draws[k]) continue;
        BlendColumn& c = columns[k];
        // Cuts the column to the band. With bands starting at row 10, a column of rows 20 to 30 is
        // drawn as 20 to 25 and 26 to 30. Bands must not overlap, because a row drawn twice would
        // be blended twice.
        const int32_t a = std::max(y, c.y1), b = std::min(y + band - 1, c.y2);
        if (a > b) continue;
        // The returned v has to be kept: the column's next band carries on from it.
        c.v = blendcolumnrun(c.vstep, c.row, b - a, c.v, c.source, viewframeorigin + rowoffsets[a] + x + k);
      }
    }
    x += count;
    sample_input();
  }
}
