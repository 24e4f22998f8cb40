// The view window, the projection and its tables, and the front-to-back loop over the wall runs.
#include "engine/render/view.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/visible.h"
#include "engine/render/walls.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"

// Holds the state of the view and draws it from front to back. setframebuffer and setviewport fix
// the window and the projection, and renderview then sets up the eye, rebuilds outdated tables,
// opens the columns, finds the eye's sector and collects the visible wall runs. Its loop picks the
// run in front, draws it and removes it, until no run or no open column is left. The drawers share
// all of this through globals, so the window must be set before a view is rendered.
int32_t viewwidth = -1;
int32_t viewheight;
int32_t halfviewwidth;
int32_t viewwidthrecip;
int32_t viewleftfine, viewtopfine, viewrightfine, viewbottomfine;
int32_t viewoffset;
uint8_t* viewframeorigin;

std::array<int16_t, column_slots> coltopstart;
std::array<int16_t, column_slots> colbottomstart;
std::array<int16_t, column_slots> coltop;
std::array<int16_t, column_slots> colbottom;
int32_t opencolumns;

int32_t viewrange;
int32_t viewrangerecip;
int32_t aspectyx;
int32_t aspectxy = -1;
int32_t projscale;
int32_t projscaleinv;

std::array<int32_t, row_table_size> rowrecip;
std::array<int32_t, row_table_size> rowdepth;
int32_t rowtablecentre;
std::array<int16_t, column_slots> columnangles;
// The settings the tables were last built for; a mismatch makes renderview build them again.
int32_t builtaspectxy = -1, builtviewwidth = -1, builtviewrange = -1;

int32_t viewvis = 512;
int32_t skyvis = 512;
uint8_t markseen;
uint8_t showhidden;

int32_t eyex, eyey, eyez;
int16_t eyeangle;
int16_t eyesector;
int32_t horizonrow;
int32_t eyecos, eyesin, eyecosrange, eyesinrange;
int32_t topedgeslope, bottomedgeslope;
int32_t wallvis, parallaxvis, spritevis, flatvis;
uint8_t clipatceiling, clipatfloor;
uint8_t mirrorpending;
int32_t mirrorleft, mirrortop, mirrorright, mirrorbottom;

int32_t surfflags;
int16_t surftile;
int16_t surfshift;
int32_t surfshade;
int32_t surfpal;
int32_t surfpanx, surfpany;
int32_t surfyscale;
int32_t surfzd;
const uint8_t* surfpixels;
int32_t surfvis;

namespace {

// Screen sizes whose pixels are not square in the 4:3 sense keep the standard range.
bool keeps_standard_range(int32_t width, int32_t height) {
  return (width == 320 && height == 200) || (width == 640 && height == 400) || (width == 1280 && height == 1024);
}

// Moves the last run into the freed slot, so run numbers do not stay valid after a removal.
void remove_run(int32_t run) {
  --runcount;
  runfirst[run] = runfirst[runcount];
  runlast[run] = runlast[runcount];
}

void mark_run_seen(int32_t run) {
  for (int32_t r = runfirst[run]; r >= 0; r = viswallnext[r]) set_bit(seenwallbits.data(), viswallindex[r]);
}

// The run that is in front of everything it overlaps, by the two passes of the run loop.
int32_t front_run() {
  static std::array<uint8_t, max_runs> flagged;
  std::fill_n(flagged.begin(), runcount, 0);
  flagged[0] = 1;
  int32_t closest = 0;
  // Weighs run i against the closest so far; true when i is in front and takes its place.
  const auto weigh = [&](int32_t i) {
    const int32_t order = runinfront(i, closest);
    if (order < 0) return false;
    flagged[i] = 1;
    if (order != 0) return false;
    flagged[closest] = 1;
    closest = i;
    return true;
  };
  for (int32_t i = 1; i < runcount; ++i) weigh(i);
  for (int32_t i = 0; i < runcount; ++i)
    if (!flagged[i] && weigh(i)) i = 0;  // restart at run 1
  return closest;
}

// A mirror view draws only the columns of the eye sector's portals.
void set_up_mirror() {
  mirrorpending = 0;
  mirrorleft = viewwidth - 1;
  mirrorright = 0;
  for (int32_t r = viswallcount - 1; r >= 0; --r) {
    if (walls[viswallindex[r]].othersector < 0) continue;
    mirrorleft = std::min(mirrorleft, viswallleft[r]);
    mirrorright = std::max(mirrorright, viswallright[r]);
  }
  // closecolumn keeps opencolumns right, so the run loop can still stop when the remaining columns
  // are filled.
  for (int32_t x = 0; x < mirrorleft; ++x) closecolumn(x);
  for (int32_t x = mirrorright + 1; x < viewwidth; ++x) closecolumn(x);
  if (runcount <= 0) {
    mirrortop = mirrorbottom = 0;
    return;
  }
  drawwallrun(0);
  remove_run(0);
  // Read after the run is drawn, since drawing it is what narrows the columns; only the two edge
  // columns are looked at.
  mirrortop = std::min(coltop[mirrorleft], coltop[mirrorright]);
  mirrorbottom = std::max(colbottom[mirrorleft], colbottom[mirrorright]);
}

void set_up_eye(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon) {
  eyex = x;
  eyey = y;
  eyez = z;
  eyeangle = static_cast<int16_t>(angle & angle_mask);
  // Horizon 100 puts the row in the middle of the view. With viewheight 200 and projscale 65536,
  // horizon 120 gives row 120.
  horizonrow = mulshift16(horizon - 100, projscale) + (viewheight >> 1);
  topedgeslope = -horizonrow * projscaleinv;
  bottomedgeslope = (viewheight - horizonrow) * projscaleinv;
  const int32_t k = mulshift16(projscale, viewrangerecip);
  parallaxvis = mulshift16(skyvis, k);
  wallvis = mulshift16(viewvis, k);
  spritevis = mulshift16(wallvis, aspectxy);
  flatvis = mulshift(spritevis, 320, 8);
  eyecos = cosine(eyeangle);
  eyesin = sine(eyeangle);
  eyecosrange = mulshift16(eyecos, viewrange);
  eyesinrange = mulshift16(eyesin, viewrange);
}

}  // namespace

const uint8_t* surface_shades(int32_t palette) {
  const uint8_t* table = palette >= 0 && palette < 256 ? shadetables[palette] : nullptr;
  return table ? table : shadetables[0];
}

// A factor of 0 leaves the base alone; others scale it in sixteenths, wrapping at 256. Factor 16
// doubles it, 248 wraps to 8 and halves it, and 240 gives 0.
int32_t sector_vis(int32_t base, int16_t sector) {
  const uint8_t factor = sectors[sector].visfactor;
  return factor ? mulshift(base, (factor + 16) & 255, 4) : base;
}

int16_t tile_row_shift(int16_t tile) {
  if (tileheight[tile] == 1) return 32;  // a side's exponent is at least 1, which would take two rows
  // A height that is no power of two takes the next larger one: 100 has exponent 6, so its shift
  // is 25, the same as for 128.
  const int32_t exponent = tilelog2[tile] >> 4;
  return static_cast<int16_t>(32 - exponent - ((1 << exponent) != tileheight[tile] ? 1 : 0));
}

// Uses the exponents as stored, without the step up that tile_row_shift makes for other heights.
SpanBits tile_span_bits(int16_t tile) {
  return {tilewidth[tile] == 1 ? 0 : tilelog2[tile] & 15, tileheight[tile] == 1 ? 0 : tilelog2[tile] >> 4};
}

int16_t animated_tile(int16_t tile, int32_t object) {
  if (!(tileanim[tile] & 0xC0)) return tile;
  // The offset may lead past the last tile, so the sum is checked before it is used as an index.
  return drawable_tile(tile + tileanimoffset(tile, object));
}

// The test keeps opencolumns from being lowered twice for one column. A column with equal limits
// has no rows left but still counts as open.
void closecolumn(int32_t x) {
  if (coltop[x] > colbottom[x]) return;
  coltop[x] = 1;
  colbottom[x] = 0;
  --opencolumns;
}

int32_t distanceshade(int32_t distance, int32_t shade) {
  // One shade row per 256 units of distance: 2560 with shade 3 gives row 13, held within the
  // table.
  const int32_t row = (distance >> 8) + shade;
  return std::max(0, std::min(row, shadecount - 1));
}

void setframebuffer(uint8_t* pixels, int32_t width, int32_t height) {
  screenwidth = width;
  screenheight = height;
  bytesperrow = width;
  framebuffer = pixels;
  viewframeorigin = pixels;
  // Every entry, so that a tile taller than the screen can be a target.
  for (int32_t row = 0; row < static_cast<int32_t>(rowoffsets.size()); ++row) rowoffsets[row] = row * width;
  // The size and row stride must already be stored: the table reset reads screenheight, and
  // setviewport reads both sides and bytesperrow.
  resetviewtables();
  setcolumnstride(width);
  setviewport(0, 0, width - 1, height - 1);
}

// The corners are inclusive, so 0 to 319 is 320 columns. viewwidth has to be set before
// setprojection is called, which multiplies and divides by it.
void setviewport(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  viewleft = x1;
  viewtop = y1;
  viewright = x2;
  viewbottom = y2;
  viewleftfine = x1 << 12;
  viewtopfine = y1 << 12;
  viewrightfine = (x2 + 1) << 12;
  viewbottomfine = (y2 + 1) << 12;
  viewwidth = x2 - x1 + 1;
  halfviewwidth = viewwidth >> 1;
  viewwidthrecip = divshift32(1, viewwidth);
  viewheight = y2 - y1 + 1;

  if (keeps_standard_range(screenwidth, screenheight))
    setprojection(65536, divshift16(screenheight * 320, screenwidth * 200));
  else
    setprojection(divshift16(screenwidth * 240, screenheight * 320), divshift16(76800, 64000));

  const int32_t columns = std::min<int32_t>(std::max(screenwidth, x2 + 1), column_slots);
  for (int32_t x = 0; x < columns; ++x) {
    const bool inside = x >= x1 && x <= x2;
    // Columns outside the window are stored as closed, 1 above 0. Inside, the lower limit is the
    // row after the last.
    coltopstart[x] = static_cast<int16_t>(inside ? y1 : 1);
    colbottomstart[x] = static_cast<int16_t>(inside ? y2 + 1 : 0);
  }
  viewoffset = y1 * bytesperrow + x1;
}

void setprojection(int32_t range, int32_t aspect) {
  viewrange = range;
  viewrangerecip = divshift32(1, range);
  aspectyx = aspect;
  aspectxy = divshift32(1, aspect);
  // At width 320 and aspect 65536 both factors are 65536; twice the width doubles projscale and
  // halves its inverse.
  projscale = muldiv(viewwidth, aspectyx, 320);
  projscaleinv = muldiv(320, aspectxy, viewwidth);
}

void resetviewtables() {
  rowtablecentre = 2 * std::min<int32_t>(screenheight, max_screen_height);
  // The screen height is not among the values compared before a rebuild, so the stored settings
  // are voided here.
  builtaspectxy = builtviewwidth = builtviewrange = -1;
}

void prepareviewtables() {
  if (aspectxy != builtaspectxy) {
    builtaspectxy = aspectxy;
    const int32_t j = aspectxy * 320;
    const int32_t entries = 2 * rowtablecentre;
    const int32_t centre = rowtablecentre - 1;
    // The centre row would divide by zero. Its reciprocal is set to 0 and its depth to twice that
    // of the rows beside it, as if it were half a row away.
    rowdepth[centre] = divshift(131072, j, 26);
    rowrecip[centre] = 0;
    for (int32_t i = entries - 1; i >= 0; --i) {
      if (i == centre) continue;
      rowrecip[i] = divshift(1, i - centre, 28);
      rowdepth[i] = divshift(intabs(rowrecip[i]), j, 14);
    }
  }
  if (viewwidth != builtviewwidth || viewrange != builtviewrange) {
    builtviewwidth = viewwidth;
    builtviewrange = viewrange;
    // Steps through atanlookup around entry 640: at width 320 and standard range, one entry per
    // column, from about 480 to 800. The whole index stops at 1278 because the entry after it is
    // read for interpolation.
    const int32_t xinc = mulshift32(viewrange * 320, viewwidthrecip);
    int32_t x = (640 << 16) - mulshift(xinc, viewwidth, 1);
    for (int32_t i = 0; i < viewwidth; ++i) {
      int32_t fraction = x & 65535;
      const int32_t k = std::max(0, std::min(x >> 16, 1278));
      x += xinc;
      if (fraction) fraction = mulshift16(atanlookup[k + 1] - atanlookup[k], fraction);
      columnangles[i] = static_cast<int16_t>((atanlookup[k] + fraction) >> 6);
    }
  }
}

void renderview(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int16_t sector) {
  set_up_eye(x, y, z, angle, horizon);
  eyesector = sector;
  animclock = timerclock;
  if (aspectxy != builtaspectxy || viewwidth != builtviewwidth || viewrange != builtviewrange) prepareviewtables();
  viewframeorigin = framebuffer + viewoffset;

  const int32_t sectorcount = std::max<int32_t>(0, std::min<int32_t>(mapsectorcount, max_sectors));
  std::fill_n(visitedsectorbits.begin(), (sectorcount + 7) >> 3, 0);
  for (int32_t i = 0; i < viewwidth; ++i) {
    // The stored limits are absolute screen rows and columns; the working copies are relative to
    // the window.
    coltop[i] = static_cast<int16_t>(coltopstart[viewleft + i] - viewtop);
    colbottom[i] = static_cast<int16_t>(colbottomstart[viewleft + i] - viewtop);
  }
  opencolumns = viewwidth;
  clearvisible();
  clearwalllists();

  // A caller can force the sector by adding max_sectors: max_sectors + 5 means sector 5 without a
  // search. Otherwise the given sector is where the search starts, and it is kept when the search
  // finds none.
  if (eyesector >= max_sectors) {
    eyesector = static_cast<int16_t>(eyesector - max_sectors);
  } else {
    const int16_t given = eyesector;
    findsector(eyex, eyey, &eyesector);
    if (eyesector < 0) eyesector = given;
  }
  if (eyesector < 0 || eyesector >= std::min<int32_t>(mapsectorcount, max_sectors)) {
    // Drops the mirror request, which would otherwise apply to the next view.
    mirrorpending = 0;
    return;
  }

  // Each flag stays 1 while the eye is on the inner side of that plane. Heights grow downward, so
  // a smaller eyez than the ceiling's is above it.
  clipatceiling = clipatfloor = 1;
  int32_t ceiling = sectors[eyesector].ceilheight, floor = sectors[eyesector].floorheight;
  planeheightsat(eyesector, eyex, eyey, &ceiling, &floor);
  if (eyez < ceiling) clipatceiling = 0;
  if (eyez > floor) clipatfloor = 0;

  collectvisible(eyesector);
  // Has to come after the runs are collected and before the loop, because it reads the visible
  // walls and draws run 0 itself.
  if (mirrorpending) set_up_mirror();

  while (runcount > 0 && opencolumns > 0) {
    const int32_t closest = front_run();
    drawwallrun(closest);
    // Marked before removal, because remove_run overwrites the slot with another run.
    if (markseen) mark_run_seen(closest);
    remove_run(closest);
  }
}
