// The overhead map's lines over the view or the textured map: the walls of seen sectors that matter, the
// solid sprites in them, and the players' figures, all turned so that the viewed player looks up.
#include "game/hud/automap.h"
#include "game/content/tiles.h"

#include <algorithm>
#include <cstdlib>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/overhead.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t wall_colour = 24, sprite_colour = 71, blocking_colour = 234;

// World to screen, in 1/4096 pixel.
struct maptransform {
  // The world point that lands in the middle of the screen.
  int32_t x, y;
  // Sine and cosine of the turn, already multiplied by zoom. The second pair also carries the
  // pixel aspect and is used for the vertical axis alone.
  int32_t xv, yv, xv2, yv2;

  maptransform(int32_t cx, int32_t cy, int32_t zoom, int16_t angle) : x(cx), y(cy) {
    // With 2048 units to a turn, xv is the negative sine of the angle and yv the negative cosine.
    // At angle 1536, xv is at its peak and yv is zero, so world axes match screen axes and the
    // view direction, -y, points up.
    xv = sine((-angle) & angle_mask) * zoom;
    yv = sine((1536 - angle) & angle_mask) * zoom;
    xv2 = mulshift16(xv, aspectyx);
    yv2 = mulshift16(yv, aspectyx);
  }
  // Rotates the offset from the centre, then adds half the screen in 1/4096 pixel: a width of 640
  // shifted left by 11 is 320 times 4096.
  void apply(int32_t px, int32_t py, int32_t* sx, int32_t* sy) const {
    const int32_t dx = px - x, dy = py - y;
    *sx = dotshift16(dx, xv, -dy, yv) + (screenwidth << 11);
    *sy = dotshift16(dy, xv2, dx, yv2) + (screenheight << 11);
  }
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) const {
    int32_t a = 0, b = 0, c = 0, d = 0;
    apply(x1, y1, &a, &b);
    apply(x2, y2, &c, &d);
    screenline(a, b, c, d, colour);
  }
};

bool seen(int32_t sector) { return test_bit(seensectorbits.data(), sector); }

// Draws openings between sectors, but only where the neighbour hasn't been seen, so they mark the
// edge of the explored area. As just one side is seen, no opening is drawn twice.
void inner_walls(const maptransform& t) {
  for (int32_t s = 0; s < mapsectorcount; ++s) {
    if (!seen(s)) continue;
    const sectorrec& sector = sectors[s];
    for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
      const wallrec& wall = walls[w];
      if (!valid_sector(wall.othersector)) continue;
      const sectorrec& other = sectors[wall.othersector];
      // A wall can lack a partner, and index -1 must not be read.
      const int16_t back_flags = wall.otherwall >= 0 ? walls[wall.otherwall].flags : 0;
      const bool level = other.ceilheight == sector.ceilheight && other.floorheight == sector.floorheight;
      // An opening with equal floors and ceilings is left out, unless either side is masked or
      // one-way.
      if (level && !((wall.flags | back_flags) & (wall_flag::masked | wall_flag::one_way))) continue;
      if (seen(wall.othersector)) continue;
      const wallrec& next = walls[wall.nextpoint];
      t.line(wall.x, wall.y, next.x, next.y, wall_colour);
    }
  }
}

// Adds the tile's own offset, a signed byte in bits 8 to 15, to the sprite's. A byte of 0xFE with
// offx 5 gives 3, and flipping negates the sum to -3. The vertical twin below reads bits 16 to 23.
int32_t tile_xoff(const spriterec& s) {
  const int32_t o = static_cast<int8_t>(tileanim[s.tile] >> 8) + s.offx;
  return (s.cstat & sprite_flag::flip_x) ? -o : o;
}
int32_t tile_yoff(const spriterec& s) {
  const int32_t o = static_cast<int8_t>(tileanim[s.tile] >> 16) + s.offy;
  return (s.cstat & sprite_flag::flip_y) ? -o : o;
}

// Sprites that are neither wall- nor floor-aligned get no outline, and of the wall-aligned ones
// only the tripwire beam does. The tile must be valid, since it indexes the size tables.
void sprite_outline(const maptransform& t, const spriterec& s) {
  const int32_t colour = (s.cstat & sprite_flag::blocks_move) ? blocking_colour : sprite_colour;
  const int32_t w = tilewidth[s.tile], h = tileheight[s.tile];
  if ((s.cstat & sprite_flag::kind_mask) == sprite_flag::wall_aligned) {
    if (s.tile != tile::tripwire_beam) return;
    // A vector at right angles to the facing direction, which is the way the picture's width runs.
    const int32_t dax = sine(s.angle) * s.scalex, day = sine(s.angle + 1536) * s.scalex;
    // Distance from the sprite's position to one end: a 64-wide tile without offset starts 32 back
    // and runs 64 forward.
    const int32_t k = (w >> 1) + tile_xoff(s);
    const int32_t x1 = s.x - mulshift16(dax, k), y1 = s.y - mulshift16(day, k);
    t.line(x1, y1, x1 + mulshift16(dax, w), y1 + mulshift16(day, w), colour);
  } else if ((s.cstat & sprite_flag::kind_mask) == sprite_flag::floor_aligned) {
    const int32_t c = cosine(s.angle), sn = sine(s.angle);
    // Distances from the sprite's position to the first corner, along the width and the height. At
    // angle 0, a 64 by 32 tile without offsets has corners at (16, -32), (16, 32), (-16, 32) and
    // (-16, -32), times the scale.
    const int32_t dax = ((w >> 1) + tile_xoff(s)) * s.scalex, day = ((h >> 1) + tile_yoff(s)) * s.scaley;
    const int32_t x1 = s.x + dotshift16(sn, dax, c, day), y1 = s.y + dotshift16(sn, day, -c, dax);
    const int32_t x2 = x1 - mulshift16(sn, w * s.scalex), y2 = y1 + mulshift16(c, w * s.scalex);
    const int32_t mx = -mulshift16(c, h * s.scaley), my = -mulshift16(sn, h * s.scaley);
    t.line(x1, y1, x2, y2, colour);
    t.line(x2, y2, x2 + mx, y2 + my, colour);
    t.line(x2 + mx, y2 + my, x1 + mx, y1 + my, colour);
    t.line(x1 + mx, y1 + my, x1, y1, colour);
  }
}

void sprites_pass(const maptransform& t) {
  const int16_t own = players[viewedplayer].sprite;
  for (int32_t s = 0; s < mapsectorcount; ++s) {
    if (!seen(s)) continue;
    for (int16_t i = sectorspritehead[s]; i >= 0; i = sectorspritenext[i]) {
      const spriterec& sprite = sprites[i];
      // The viewed player's sprite is left to figures. A sprite whose flags are exactly the
      // blocking bit is skipped as well, so it takes blocking plus some other flag to get past
      // both tests.
      if (i == own || (sprite.cstat & sprite_flag::invisible) || sprite.cstat == sprite_flag::blocking ||
          sprite.scalex == 0)
        continue;
      if (!(sprite.cstat & sprite_flag::blocking) || !valid_tile(sprite.tile)) continue;
      sprite_outline(t, sprite);
    }
  }
}

// Draws the solid walls. Neighbouring walls share a corner, so the end of one is kept as the start
// of the next instead of being transformed twice.
void outer_walls(const maptransform& t) {
  for (int32_t s = 0; s < mapsectorcount; ++s) {
    if (!seen(s)) continue;
    const sectorrec& sector = sectors[s];
    int32_t last_end = -1, ex = 0, ey = 0;
    for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
      const wallrec& wall = walls[w];
      if (wall.othersector >= 0 || tilewidth[drawable_tile(wall.tile)] <= 0 ||
          tileheight[drawable_tile(wall.tile)] <= 0)
        continue;
      int32_t sx = ex, sy = ey;
      // In a loop 4, 5, 6 back to 4, walls 5 and 6 reuse the stored point. Wall 7 opens a new
      // loop, where last_end is 4, so its start is computed. A skipped wall breaks the chain in
      // the same way.
      if (last_end != w) t.apply(wall.x, wall.y, &sx, &sy);
      const wallrec& next = walls[wall.nextpoint];
      t.apply(next.x, next.y, &ex, &ey);
      screenline(sx, sy, ex, ey, wall_colour);
      last_end = wall.nextpoint;
    }
  }
}

void figures(const maptransform& t, int32_t zoom, int16_t angle) {
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    // While the map is scrolled its centre is no longer the player, so the viewed figure, which is
    // pinned to the centre below, is left out.
    if (p == viewedplayer && mapscroll) continue;
    if (p != viewedplayer && gametype != game_type::cooperative) continue;
    const playerrec& player = players[p];
    if (!valid_sprite(player.sprite)) continue;
    const spriterec& s = sprites[player.sprite];
    int32_t dx = s.x - t.x, dy = s.y - t.y, da = (s.angle - angle) & angle_mask;
    // Pinned exactly to the centre and pointing up, whatever the sprite's own position and angle
    // are.
    if (p == viewedplayer) dx = dy = da = 0;
    // 32-bit products that wrap, as the figures always have.
    const auto sx = static_cast<int32_t>(static_cast<uint32_t>(mulshift(dx, t.xv, 16) - mulshift(dy, t.yv, 16)));
    const auto sy = static_cast<int32_t>(static_cast<uint32_t>(mulshift(dy, t.xv2, 16) + mulshift(dx, t.yv2, 16)));
    int16_t tile = tile::map_figure;
    // Four walking frames, each lasting 16 clock units: a clock of 37 gives frame 2.
    if (s.velx > 16 && player.grounded) tile = static_cast<int16_t>(tile::map_figure + ((timerclock >> 4) & 3));
    // Height of the eye above the floor in steps of 256, so a figure grows as the player rises:
    // 8192 above the floor adds 32 to the scale.
    const int32_t j = std::abs(player.floorunder - player.eyez) >> 8;
    // Keeps the figure between about a third and twice its full size of 65536 at extreme zooms.
    const int32_t z = std::clamp(mulshift((s.scaley + j) * zoom, aspectyx, 16), 22000, 131072);
    // Goes from 1/4096 to 1/65536 pixel and adds half the screen width in the same unit. The
    // arithmetic is unsigned because signed overflow would be undefined.
    const auto x = static_cast<int32_t>(static_cast<uint32_t>(sx) * 16u + static_cast<uint32_t>(screenwidth) * 32768u);
    const auto y = static_cast<int32_t>(static_cast<uint32_t>(sy) * 16u + static_cast<uint32_t>(screenheight) * 32768u);
    drawscreentile(x, y, z, static_cast<int16_t>(da), tile, s.shading, s.spritepal,
                   static_cast<int16_t>((s.cstat & sprite_flag::translucent) ? tile_flag::translucent : 0), viewleft,
                   viewtop, viewright, viewbottom);
  }
}

}  // namespace

// One transform serves all four passes, so lines and figures stay aligned. It doesn't keep the raw
// zoom and angle, which figures needs for size and heading and so receives separately.
void drawautomap(int32_t x, int32_t y, int32_t zoom, int16_t angle) {
  const maptransform t(x, y, zoom, angle);
  inner_walls(t);
  sprites_pass(t);
  outer_walls(t);
  figures(t, zoom, angle);
}
