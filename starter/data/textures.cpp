// Painted surfaces. Each painter fills a picture whose sides are powers of two and that tiles seamlessly.
#include "starter/data/textures.h"

#include <algorithm>
#include <cstdlib>

#include "game/content/tiles.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

// Bricks of 32 by 16 with a two-pixel mortar joint; every other course is offset by half a brick.
Picture brick_wall() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      // Odd courses move by 16 and wrap at 64, so the brick cut by the right edge goes on at the
      // left with the same number. In course 1, x = 48 gives shifted 0 and x = 0 gives shifted 16,
      // both brick 2, hence one tone.
      const int32_t course = y / 16, shifted = (x + (course & 1) * 16) % 64;
      const int32_t brick = shifted / 32 + course * 2;
      const bool mortar = y % 16 >= 14 || shifted % 32 >= 30;
      const int32_t grain = fractal_noise(x, y, 8, 64, 11) - 128;
      if (mortar) {
        p.at(x, y) = ramp_colour(Ramp::grey, 4, 7, 128 + grain);
      } else {
        const int32_t tone = static_cast<int32_t>(hash3(brick, course, 3) % 60);
        p.at(x, y) = ramp_colour(Ramp::brick, 5, 11, 100 + tone + grain / 2);
        // The mortar takes rows 14 and 15 and columns 30 and 31, so a face spans rows 0 to 13 and
        // columns 0 to 29. The top and left edges are lit, the bottom and right ones shaded. Where
        // a lit edge meets a shaded one both changes apply, as the second reads what the first
        // stored.
        if (y % 16 == 0 || shifted % 32 == 0) p.at(x, y) = lighter(p.at(x, y), 1);
        if (y % 16 == 13 || shifted % 32 == 29) p.at(x, y) = lighter(p.at(x, y), -2);
      }
    }
  }
  return p;
}

// Two riveted steel panels, one above the other, with a recessed seam between them.
Picture panel_wall() {
  Picture p(64, 128);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 64; ++x)
      p.at(x, y) = ramp_colour(Ramp::steel, 6, 10, 120 + (fractal_noise(x, y, 16, 64, 21) - 128) / 2 + (x & 1) * 6);
  for (int32_t panel = 0; panel < 2; ++panel) {
    const int32_t top = panel * 64;
    bevel(p, 0, top, 64, top + 64, 2);
    // The inner rectangle is centred in its 64 by 64 panel, 10 pixels in from the sides and 12
    // from top and bottom.
    bevel(p, 10, top + 12, 54, top + 52, -1);
    for (const int32_t rx : {5, 58})
      for (const int32_t ry : {5, 58}) {
        // 58 mirrors 5 in a side of 64, as 63 - 5 = 58. The lighter pixel up and left of the
        // centre and the darker one down and right go on after the disc, or it would cover them.
        fill_circle(p, rx, top + ry, 2, colour(Ramp::steel, 11));
        p.put(rx - 1, top + ry - 1, colour(Ramp::steel, 14));
        p.put(rx + 1, top + ry + 1, colour(Ramp::steel, 5));
      }
  }
  fill_rect(p, 24, 30, 40, 34, colour(Ramp::gold, 9));
  fill_rect(p, 24, 94, 40, 98, colour(Ramp::gold, 9));
  return p;
}

// Layered rock: bands of sand and rust broken by dark cracks.
Picture rock_wall() {
  Picture p(128, 128);
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const int32_t n = fractal_noise(x, y, 32, 128, 31);
      // Scaling y by 4 makes the noise change four times as fast downwards as across, which
      // flattens its patches into layers.
      const int32_t band = value_noise(x, y * 4, 64, 512, 33);
      const Ramp ramp = band > 140 ? Ramp::rust : Ramp::sand;
      uint8_t c = ramp_colour(ramp, 4, 11, n);
      // The distance from the middle value is small only where the noise crosses 128, so the test
      // below picks thin winding lines (values 123 to 133) instead of patches.
      const int32_t crack = std::abs(fractal_noise(x, y, 16, 128, 35) - 128);
      if (crack < 6) c = lighter(c, -4);
      p.at(x, y) = c;
    }
  }
  return p;
}

// Diamond plate: raised diagonal treads on worn steel.
Picture metal_plate() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      uint8_t c = ramp_colour(Ramp::grey, 5, 9, fractal_noise(x, y, 16, 64, 41));
      // u is constant along one diagonal and v along the other. Adding 64 keeps x - y positive,
      // since % keeps the sign in C++: x = 0, y = 63 gives 1, where -63 % 16 would give -15 and
      // miss the range tests.
      const int32_t u = (x + y) % 16, v = (x - y + 64) % 16;
      // Cells of 8 by 8 alternate between the two diagonals. One coordinate limits the tread to a
      // width of four values, and the other cuts its length.
      const bool tread = ((x / 8 + y / 8) & 1) ? (u >= 6 && u <= 9 && v < 12) : (v >= 6 && v <= 9 && u < 12);
      if (tread) c = lighter(c, (u + v) % 3 == 0 ? 4 : 2);
      p.at(x, y) = c;
    }
  }
  return p;
}

Picture concrete() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t n = fractal_noise(x, y, 16, 64, 51);
      const int32_t stain = value_noise(x, y, 32, 64, 53);
      p.at(x, y) = ramp_colour(stain > 190 ? Ramp::sand : Ramp::grey, 5, 9, n - (stain > 190 ? 30 : 0));
    }
  // The darkened top row is also copied down the left column. One dark edge per direction is
  // enough, because the neighbouring tile brings the other side of the joint. The corner is
  // darkened once only, as both targets get the same computed value.
  for (int32_t i = 0; i < 64; ++i) p.at(i, 0) = p.at(0, i) = lighter(p.at(i, 0), -3);
  return p;
}

// Glazed squares of cream and blue in a chequer of four by four, with grey grout.
Picture floor_tiles() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool grout = x % 16 == 15 || y % 16 == 15;
      const bool blue = ((x / 16) + (y / 16)) & 1;
      // The gloss is a triangle in the upper left corner of each square, where the two offsets add
      // up to less than 8.
      const int32_t gloss = (x % 16 + y % 16 < 8) ? 30 : 0;
      const int32_t n = (fractal_noise(x, y, 8, 64, 61) - 128) / 3;
      p.at(x, y) = grout ? colour(Ramp::grey, 5) : ramp_colour(blue ? Ramp::blue : Ramp::cream, 6, 11, 150 + gloss + n);
    }
  return p;
}

// Small pale tiles under water, in its tint, crossed by the bright net of light that the ripples throw.
Picture pool_bed() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool grout = x % 8 == 7 || y % 8 == 7;
      const int32_t ripple = std::abs(fractal_noise(x, y, 16, 64, 83) - 128);
      // The light fades from 70 at the centre of a line to 18 at ripple 13, then stops. It is
      // added to the level of tile and grout alike, so the net runs across the joints unbroken.
      const int32_t light = ripple < 14 ? 70 - ripple * 4 : 0;
      const int32_t n = (fractal_noise(x, y, 4, 64, 85) - 128) / 4;
      p.at(x, y) = ramp_colour(Ramp::teal, 3, 13, (grout ? 90 : 150) + light + n);
    }
  return p;
}

Picture grass() {
  Picture p(128, 128);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      const int32_t patch = value_noise(x, y, 32, 128, 71);
      // This hash is fresh for each pixel and gives the fine speckle, adding 0 to 126 to the
      // level, while the patch noise changes slowly and only chooses the ramp.
      const int32_t blade = static_cast<int32_t>(hash3(x, y, 73) & 63);
      const Ramp ramp = patch > 170 ? Ramp::olive : Ramp::green;
      p.at(x, y) = ramp_colour(ramp, 3, 10, fractal_noise(x, y, 16, 128, 75) / 2 + blade * 2);
    }
  return p;
}

// Water in four pictures that loop: the ripples drift by a quarter period each.
Picture water(int32_t frame) {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      // One field slides along x and the other along y, 16 pixels per picture. After picture 3
      // (offset 48) the next offset would be 64, the full width, which is the start again.
      const int32_t a = value_noise(x + frame * 16, y, 16, 64, 81);
      const int32_t b = value_noise(x, y + frame * 16, 16, 64, 83);
      // The bright crests lie where the two fields are nearly equal, so they change shape as the
      // fields slide in different directions.
      const int32_t crest = std::abs(a - b);
      p.at(x, y) = crest < 10 ? colour(Ramp::sky, 13) : ramp_colour(Ramp::teal, 4, 9, (a + b) / 2);
    }
  return p;
}

Picture planks() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t board = x / 16;
      // Multiplying x by 8 squeezes the noise sideways, so the grain runs along the boards. The
      // seed and the added tone depend on the board, which sets neighbours apart.
      const int32_t grain =
          value_noise(x * 8, y, 32, 512, 91 + board) / 2 + static_cast<int32_t>(hash3(board, 0, 93) & 63);
      uint8_t c = ramp_colour(Ramp::rust, 5, 10, grain);
      if (x % 16 == 0) c = colour(Ramp::rust, 2);
      // The 23-row shift staggers the end joints: boards 0 to 3 have them at rows 0, 41, 18 and
      // 59. Coming after the gap test, the joint's colour wins where the two cross.
      if ((y + board * 23) % 64 == 0) c = colour(Ramp::rust, 3);
      p.at(x, y) = c;
    }
  return p;
}

// A masked grate: square holes (transparent) in a frame of bars.
Picture grate() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool bar = x % 16 < 4 || y % 16 < 4;
      // A skipped pixel keeps the fill the picture was created with, which is what makes the holes
      // transparent.
      if (!bar) continue;
      // The lit edge is tested first, so it wins over the shaded one where bars cross. The steps
      // used are 10, 8 and 6.
      const int32_t edge = (x % 16 == 0 || y % 16 == 0) ? 2 : (x % 16 == 3 || y % 16 == 3) ? -2 : 0;
      p.at(x, y) = colour(Ramp::steel, 8 + edge);
    }
  return p;
}

Picture ceiling_lamps() {
  // The lamps are painted over finished concrete. Centres at 16 and 48 lie 32 apart, also across
  // the joint to the next tile.
  Picture p = concrete();
  for (const int32_t cx : {16, 48})
    for (const int32_t cy : {16, 48}) {
      fill_rect(p, cx - 9, cy - 5, cx + 9, cy + 5, colour(Ramp::grey, 4));
      fill_rect(p, cx - 7, cy - 3, cx + 7, cy + 3, colour(Ramp::cream, 15));
      fill_rect(p, cx - 7, cy - 1, cx + 7, cy + 1, colour(Ramp::grey, 15));
    }
  return p;
}

Picture hazard_stripes() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      // Stripes are 8 wide along x. Moving by a full side of 64 adds 8 to the quotient, an even
      // number, so the stripes meet at the tile's edges.
      const bool yellow = ((x + y) / 8) & 1;
      const int32_t wear = fractal_noise(x, y, 8, 64, 101);
      p.at(x, y) = yellow ? ramp_colour(Ramp::gold, 8, 12, wear) : ramp_colour(Ramp::grey, 1, 3, wear);
    }
  return p;
}

// The fallback tile: a dull plate with a diagonal mark, plainly not part of the scenery.
Picture fallback() {
  Picture p(64, 64);
  fill_rect(p, 0, 0, 64, 64, colour(Ramp::violet, 6));
  bevel(p, 0, 0, 64, 64, 2);
  draw_line(p, 8, 8, 55, 55, colour(Ramp::violet, 12));
  draw_line(p, 8, 55, 55, 8, colour(Ramp::violet, 12));
  return p;
}

// A sky gradient from a colour at the zenith down to one at the horizon (the bottom row).
void gradient(Picture& p, Ramp ramp, int32_t top_step, int32_t bottom_step) {
  for (int32_t y = 0; y < p.height; ++y) {
    // The division leaves the last row just short of bottom_step: from 6 to 14 over 128 rows, row
    // 127 gives step 13 with fraction 3, so three pixels in four are raised to 14. The dither
    // needs bottom_step above top_step, as a falling range gives no positive fraction.
    const int32_t step = top_step + (bottom_step - top_step) * y / p.height;
    for (int32_t x = 0; x < p.width; ++x) {
      // Ordered dither between neighbouring steps softens the bands.
      const int32_t fraction = (bottom_step - top_step) * y * 4 / p.height % 4;
      p.at(x, y) = colour(ramp, step + ((x + y * 2) % 4 < fraction ? 1 : 0));
    }
  }
}

// A skyline whose height vanishes at both edges of the piece, so that pieces of one set join in any order.
int32_t skyline(int32_t x, int32_t width, int32_t rise, uint32_t seed) {
  const int32_t envelope = x * (width - x) * 4 / width;  // 0 at the edges, `width` in the middle
  const int32_t n = fractal_noise(x, 0, 64, width, seed);
  // The height is 8 at both edges, whatever the seed, and that shared value is what lets pieces
  // join. The noise is scaled to the rise before the envelope is applied; with a rise of 56 at x =
  // 255 the envelope is 3, and 56 * 3 / 256 is 0.
  return 8 + rise * n / 255 * envelope / width;
}

Picture ridges(int32_t piece) {
  Picture p(256, 128);
  gradient(p, Ramp::sky, 6, 14);
  for (int32_t x = 0; x < 256; ++x) {
    const int32_t far = skyline(x, 256, 56, 200 + piece), near = skyline(x, 256, 34, 210 + piece);
    // The far ridge is painted first so that the near one covers it. Its depth is split into
    // thirds that take steps 6, 7 and 6.
    for (int32_t y = 128 - far; y < 128; ++y)
      p.at(x, y) = colour(Ramp::steel, 6 + (y - 128 + far) * 3 / std::max(far, 1) % 2);
    for (int32_t y = 128 - near; y < 128; ++y)
      p.at(x, y) = ramp_colour(Ramp::olive, 2, 5, fractal_noise(x, y, 8, 256, 220));
  }
  return p;
}

Picture towers(int32_t piece) {
  Picture p(256, 128);
  gradient(p, Ramp::violet, 2, 10);
  // The first and last four columns stay plain sky, so any two pieces join. Each round moves x on
  // by at least 12 (width 10 plus gap 2), which ends the loop.
  for (int32_t x = 4; x < 252;) {
    const int32_t w = 10 + static_cast<int32_t>(hash3(x, piece, 301) % 18);
    const int32_t h = 20 + static_cast<int32_t>(hash3(x, piece, 303) % 70);
    for (int32_t bx = x; bx < std::min(x + w, 252); ++bx)
      for (int32_t y = 128 - h; y < 128; ++y) {
        // Window columns count from the tower's own left side, but rows count from the top of the
        // picture, so they line up between towers. The hash lights about one in three.
        const bool window = (bx - x) % 4 == 2 && y % 5 == 2 && hash3(bx, y, 305 + piece) % 3 == 0;
        p.at(bx, y) = window ? colour(Ramp::gold, 13) : colour(Ramp::grey, 2);
      }
    x += w + 2 + static_cast<int32_t>(hash3(x, piece, 307) % 6);
  }
  return p;
}

Picture dunes(int32_t piece) {
  Picture p(256, 128);
  gradient(p, Ramp::fire, 1, 9);
  for (int32_t x = 0; x < 256; ++x) {
    const int32_t h = skyline(x, 256, 40, 400 + piece);
    // The level drops by 8 per row below the crest, from 255 to -1 at 32 rows, so ramp_colour must
    // accept levels below zero.
    for (int32_t y = 128 - h; y < 128; ++y) p.at(x, y) = ramp_colour(Ramp::sand, 3, 8, 255 - (y - 128 + h) * 8);
  }
  // The disc ends near row 44 and the dunes reach no higher than row 80 (8 + 40 rows), so the two
  // never overlap.
  if (piece == 2) fill_circle(p, 170, 30, 14, colour(Ramp::cream, 15));
  return p;
}

Picture stars() {
  Picture p(256, 128);
  gradient(p, Ramp::blue, 0, 4);
  for (int32_t i = 0; i < 160; ++i) {
    // One hash places and lights a star: the low 8 bits give the column, the next 7 the row and
    // the top 4 the brightness, steps 10 to 15. The remainders keep both coordinates inside the
    // picture.
    const uint32_t h = hash3(i, 0, 501);
    p.at(static_cast<int32_t>(h % 256), static_cast<int32_t>(h / 256 % 128)) =
        colour(Ramp::grey, 10 + static_cast<int32_t>(h >> 28) % 6);
  }
  fill_circle(p, 60, 40, 18, colour(Ramp::steel, 9));
  // A second disc in the night's colour, shifted up and right, cuts the first to a crescent. Both
  // come after the stars, so none shines through.
  fill_circle(p, 66, 36, 16, colour(Ramp::blue, 1));
  return p;
}

Picture clouds() {
  Picture p(256, 128);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const int32_t n = fractal_noise(x, y * 2, 64, 256, 601);
      p.at(x, y) = n > 140 ? ramp_colour(Ramp::grey, 10, 15, (n - 140) * 2) : ramp_colour(Ramp::sky, 8, 11, n);
    }
  return p;
}

Picture warning_lamp(int32_t frame) {
  Picture p(32, 32);
  fill_rect(p, 0, 0, 32, 32, colour(Ramp::grey, 3));
  fill_circle(p, 16, 16, 12, colour(Ramp::grey, 1));
  fill_circle(p, 16, 16, 10, colour(Ramp::fire, 4 + frame * 3));
  return p;
}

// Four blades, a few degrees further round in each picture.
Picture fan(int32_t frame) {
  Picture p(64, 64, colour(Ramp::grey, 1));
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t dx = x - 32, dy = y - 32;
      if (dx * dx + dy * dy > 30 * 30) continue;
      // The blade test turns the point by the frame: a quarter turn holds four blades.
      const int32_t sector = ((dx * 4 + frame * dy) > 0) != ((dy * 4 - frame * dx) > 0);
      p.at(x, y) = sector ? colour(Ramp::steel, 9) : colour(Ramp::grey, 2);
    }
  fill_circle(p, 32, 32, 5, colour(Ramp::gold, 10));
  return p;
}

Picture tall_pillar() {
  Picture p(64, 512);
  for (int32_t y = 0; y < 512; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t round = std::abs(x - 32);
      // The level falls by 6 per column from 230 at x = 32 to 38 at x = 0, before the noise, which
      // makes the flat picture look round.
      p.at(x, y) = ramp_colour(Ramp::sand, 3, 12, 230 - round * 6 + (fractal_noise(x, y, 16, 64, 121) - 128) / 3);
      if (y % 128 < 6) p.at(x, y) = colour(Ramp::gold, 10 - y % 128);
    }
  return p;
}

Picture rug() {
  Picture p(48, 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 48; ++x) {
      const bool border = x < 3 || x > 44 || y < 3 || y > 28;
      p.at(x, y) =
          border ? colour(Ramp::gold, 9) : ((x / 6 + y / 6) & 1 ? colour(Ramp::red, 6) : colour(Ramp::brick, 4));
    }
  return p;
}

Picture chain() {
  // Each 8 rows hold one link: a full top row, two side columns down to row 5, then two rows of
  // the inner columns that lead to the next link. Other pixels keep the picture's initial fill.
  Picture p(8, 48);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 2; x < 6; ++x)
      if ((y % 8 < 6) == (x == 2 || x == 5) || y % 8 == 0) p.at(x, y) = colour(Ramp::grey, 10);
  return p;
}

}  // namespace

void add_surfaces(TileSet& tiles) {
  tiles[tile::fallback] = {fallback()};
  tiles[tile::brick_wall] = {brick_wall()};
  tiles[tile::panel_wall] = {panel_wall()};
  tiles[tile::rock_wall] = {rock_wall()};
  tiles[tile::metal_plate] = {metal_plate()};
  tiles[tile::concrete] = {concrete()};
  tiles[tile::floor_tiles] = {floor_tiles()};
  tiles[tile::grass] = {grass()};
  tiles[tile::pool_bed] = {pool_bed()};
  tiles[tile::planks] = {planks()};
  tiles[tile::grate] = {grate()};
  tiles[tile::ceiling_lamps] = {ceiling_lamps()};
  tiles[tile::hazard_stripes] = {hazard_stripes()};
  // The water tile runs forward through its four pictures, one step every 16 clock units.
  for (int32_t frame = 0; frame < 4; ++frame) tiles[tile::water + frame] = {water(frame)};
  // The animation word is set after the loop, because assigning a whole tile there replaces the
  // entry. Only the first tile of a series carries it.
  tiles[tile::water].anim = animation_word(3, animation::forward, 4);
  for (int32_t frame = 0; frame < 4; ++frame) {
    tiles[tile::warning_lamp + frame] = {warning_lamp(frame)};
    // The fan's pictures go to falling numbers, so the three numbers below its tile must stay
    // free.
    tiles[tile::fan - frame] = {fan(frame)};
  }
  tiles[tile::warning_lamp].anim = animation_word(3, animation::ping_pong, 3);
  // A backward animation counts down from its tile.
  tiles[tile::fan].anim = animation_word(3, animation::backward, 2);
  tiles[tile::tall_pillar] = {tall_pillar()};
  tiles[tile::rug] = {rug()};
  tiles[tile::hanging_chain] = {chain(), animation_word(0, animation::none, 0, -8, -16)};
}

void add_skies(TileSet& tiles) {
  tiles[tile::sky_stars] = {stars()};
  tiles[tile::sky_clouds] = {clouds()};
  // The pieces of a set take consecutive tile numbers, and the piece number feeds the seeds, so
  // each has its own outline.
  for (int32_t piece = 0; piece < 4; ++piece) tiles[tile::sky_ridges + piece] = {ridges(piece)};
  for (int32_t piece = 0; piece < 5; ++piece) tiles[tile::sky_towers + piece] = {towers(piece)};
  for (int32_t piece = 0; piece < 5; ++piece) tiles[tile::sky_dunes + piece] = {dunes(piece)};
}

}  // namespace starter
