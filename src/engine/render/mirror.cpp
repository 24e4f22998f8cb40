// Mirrors and views into a tile. A mirror view is an ordinary view from the eye reflected in the mirror's
// line, flipped left to right afterwards. A view into a tile draws into the tile's column-major pixels, so
// the tile's columns are the target's rows and the image lands transposed.
#include "engine/render/mirror.h"

#include <array>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

uint8_t videokind = 1;  // the display driver's surface until a tile is the target

namespace {

std::array<uint8_t, 8192> mirrorrow;

struct Target {
  int16_t tile;
  int32_t width, height;
  uint8_t kind;
  uint8_t* buffer;
  int32_t left, top, right, bottom;
  uint8_t lock;
};
Target saved;
int32_t targetdepth;
std::array<int16_t, column_slots> savedtops, savedbottoms;

}  // namespace

bool beginmirror(int32_t x, int32_t y, int32_t, int16_t angle, int32_t, int16_t wall, int16_t, int32_t* outx,
                 int32_t* outy, int16_t* outangle) {
  if (!valid_wall(wall)) return false;
  const wallrec& a = walls[wall];
  const wallrec& b = walls[a.nextpoint];
  const int32_t dx = b.x - a.x, dy = b.y - a.y;
  const int32_t n = dx * dx + dy * dy;
  if (n == 0) return false;
  const int32_t j = ((x - a.x) * dx + (y - a.y) * dy) * 2;
  *outx = muldiv(dx, j, n) + 2 * a.x - x;
  *outy = muldiv(dy, j, n) + 2 * a.y - y;
  *outangle = static_cast<int16_t>((2 * vectorangle(dx, dy) - angle) & angle_mask);
  mirrorpending = 1;
  return true;
}

void finishmirror() {
  if (mirrorpending) {
    mirrorpending = 0;
    return;
  }
  // The area grows by a column on each side, which the mirror's view did not draw: each takes its
  // neighbour's pixels, so that neither edge of the reflection shows an older frame.
  const bool widened_left = mirrorleft > 0;
  if (widened_left) --mirrorleft;
  if (mirrorright < viewright - viewleft - 1) ++mirrorright;
  if (mirrorright < mirrorleft) return;
  const int32_t n = mirrorright - mirrorleft;
  const int32_t shift = (viewright - viewleft) - mirrorright - mirrorleft;
  uint8_t* p = framebuffer + rowoffsets[viewtop + mirrortop] + viewleft + mirrorleft;
  for (int32_t row = mirrortop; row < mirrorbottom; ++row) {
    copybytes(p, mirrorrow.data(), n + 1);
    if (n > 0) mirrorrow[n] = mirrorrow[n - 1];
    if (n > 1 && widened_left) mirrorrow[0] = mirrorrow[1];
    copybytesbackward(mirrorrow.data() + n, p + shift, n + 1);
    p += rowoffsets[1];
    sample_input();
  }
  mirrorright = n;
}

bool beginrendertotile(int16_t tile, int32_t width, int32_t height) {
  if (targetdepth > 0 || !valid_tile(tile) || !tilepixels[tile]) return false;
  if (width <= 0 || height <= 0 || width > max_screen_height || height > max_screen_width) return false;
  tilewidth[tile] = static_cast<int16_t>(width);
  tileheight[tile] = static_cast<int16_t>(height);
  saved = {tile,     width,   height,    videokind,  framebuffer,
           viewleft, viewtop, viewright, viewbottom, lock_read(tilelock[tile])};
  lock_write(tilelock[tile], lock_permanent);
  videokind = 2;
  framebuffer = tilepixels[tile];
  for (int32_t x = viewleft; x <= viewright; ++x) {
    savedtops[x] = coltopstart[x];
    savedbottoms[x] = colbottomstart[x];
  }
  setviewport(0, 0, height - 1, width - 1);
  setprojection(65536, 65536);
  for (int32_t i = 0; i <= width; ++i) rowoffsets[i] = i * height;
  setcolumnstride(height);
  ++targetdepth;
  return true;
}

void endrendertotile() {
  if (targetdepth == 0) return;
  --targetdepth;
  setviewport(saved.left, saved.top, saved.right, saved.bottom);
  for (int32_t x = saved.left; x <= saved.right; ++x) {
    coltopstart[x] = savedtops[x];
    colbottomstart[x] = savedbottoms[x];
  }
  videokind = saved.kind;
  framebuffer = saved.buffer;
  for (int32_t i = 0; i <= saved.width; ++i) rowoffsets[i] = i * bytesperrow;
  setcolumnstride(bytesperrow);
  lock_write(tilelock[saved.tile], saved.lock);
}

void transposetile(int16_t tile) {
  if (!valid_tile(tile) || tilewidth[tile] != tileheight[tile] || !tilepixels[tile]) return;
  const int32_t n = tilewidth[tile];
  uint8_t* const p = tilepixels[tile];
  for (int32_t i = n - 1; i >= 0; --i) {
    int32_t r = 0;
    for (; r + 1 < i; r += 2) swapbytepair(p + i * n + r, p + r * n + i, n);
    if (i & 1) swapbyte(p + i * n + (i - 1), p + (i - 1) * n + i);
  }
}

void swapbyte(uint8_t* a, uint8_t* b) { std::swap(*a, *b); }

void swapbytepair(uint8_t* a, uint8_t* b, int32_t stride) {
  std::swap(a[0], b[0]);
  std::swap(a[1], b[stride]);
}

void swapint(int32_t* a, int32_t* b) { std::swap(*a, *b); }
void swapshort(int16_t* a, int16_t* b) { std::swap(*a, *b); }
