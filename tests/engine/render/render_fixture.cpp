// The renderer's test world.
#include "engine/render/render_fixture.h"

#include <array>
#include <cstdlib>

#include "base/crc.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/trig.h"
#include "starter/builders/hand_sectors.h"
#include "support/picture.h"
#include "support/trig_tables.h"

namespace {

// As many rows as a hue has levels, so row 31 takes every colour of a hue down to level 0.
constexpr int shade_rows = 32;
constexpr size_t tile_slack = 4096;  // reads past a tile stay inside its store

std::array<uint8_t, shade_rows * 256> shade_store;
std::array<uint8_t, 65536> blend_store;
// Indexed by tile number, so make_tile takes only tiles 0 to 15. A test that needs another number
// brings its own pixels and calls place_tile.
std::vector<std::vector<uint8_t>> tile_store(16);

void fill_tables() {
  fill_sine_table();
  fill_atan_table();
  initsqrttables();
  initreciptable();
}

void fill_palette() {
  // Row k takes k levels off, stops at level 0 and never leaves the hue: colour(2, 5) becomes
  // colour(2, 2) in row 3 and colour(2, 0) in row 9.
  for (int k = 0; k < shade_rows; ++k)
    for (int c = 0; c < 256; ++c) shade_store[k * 256 + c] = colour(c >> 5, std::max(0, (c & 31) - k));
  shadecount = shade_rows;
  shadetables = {};
  shadetables[0] = shade_store.data();
  // The hue comes from the second index alone and the level leans two to one towards the first, so
  // swapped operands show. With colour(4, 3) first and colour(2, 31) second the result is
  // colour(2, 12), since (6 + 31) / 3 is 12; the other way round it is colour(4, 21).
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s) blend_store[d * 256 + s] = colour(s >> 5, (2 * (d & 31) + (s & 31)) / 3);
  blendtable = blend_store.data();
  setblendtable(blendtable);
}

// The exponent of a side as the art loader gives it: rounded down, and at least 1.
int log2_of(int n) {
  // Two exponents share one byte, four bits each, hence the limit of 15. Sides 64 and 100 both
  // give 6; side 1 gives 1, an exponent that stands for more texels than the tile has.
  int k = 1;
  while (k < 15 && (1 << (k + 1)) <= n) ++k;
  return k;
}

template <typename Texel>
void make_tile(int16_t tile, int w, int h, Texel texel) {
  std::vector<uint8_t>& store = tile_store[tile];
  // The assign may move the store, so the pointer is entered only afterwards, and one taken from
  // an earlier make_tile of the same tile is no longer valid. The slack holds colour 0.
  store.assign(static_cast<size_t>(w) * h + tile_slack, 0);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) store[static_cast<size_t>(x) * h + y] = texel(x, y);
  RenderTest::place_tile(tile, w, h, store.data());
}

void fill_tiles() {
  // Drops whatever tiles an earlier test placed. The exponents and animation words are not cleared
  // here because place_tile rewrites them for each tile it enters.
  tilewidth.fill(0);
  tileheight.fill(0);
  tilepixels.fill(nullptr);
  make_tile(test_tile::fallback, 64, 64, [](int x, int y) { return colour(0, ((x / 8 + y / 8) & 1) ? 31 : 20); });
  make_tile(test_tile::wall, 64, 64, [](int x, int y) {
    if (x < 8 && y < 8) return colour(1, 8);  // a mark in one corner shows flips
    return colour(1, (y % 16 == 0 || (x + (y / 16) * 16) % 32 == 0) ? 18 : 31);
  });
  make_tile(test_tile::floor, 64, 64, [](int x, int y) { return colour(2, (x % 16 == 0 || y % 16 == 0) ? 16 : 31); });
  make_tile(test_tile::ceiling, 64, 64, [](int x, int y) { return colour(3, ((x ^ y) & 8) ? 31 : 24); });
  // The level falls from 31 in the top row to 16 in the bottom one, and a dark line every 64
  // columns shows how far the sky is shifted sideways.
  make_tile(test_tile::sky, 256, 128, [](int x, int y) { return colour(4, x % 64 == 0 ? 10 : 31 - y / 8); });
  make_tile(test_tile::sprite, 64, 64, [](int x, int y) {
    const int dx = x - 32, dy = y - 32;
    // The level drops by one every 8 columns from left to right, so a mirrored disc differs from
    // an upright one.
    return dx * dx + dy * dy < 28 * 28 ? colour(5, 31 - (x / 8)) : uint8_t{255};
  });
  make_tile(test_tile::side, 64, 64, [](int x, int y) { return colour(6, ((x / 16 + y / 16) & 1) ? 31 : 26); });
  // Columns 0 to 3 are solid, 4 to 7 are texel 255, and so on across the tile.
  make_tile(test_tile::grate, 64, 64, [](int x, int) { return (x / 4) % 2 == 0 ? colour(6, 31) : uint8_t{255}; });
  make_tile(test_tile::solid, 64, 64, [](int, int) { return colour(5, 31); });
}

}  // namespace

// Only the pointer is kept: the pixels must outlive every draw of the tile, and both sides must
// fit in 16 bits.
void RenderTest::place_tile(int16_t tile, int32_t w, int32_t h, uint8_t* pixels) {
  tilewidth[tile] = static_cast<int16_t>(w);
  tileheight[tile] = static_cast<int16_t>(h);
  // The width's exponent goes in the low four bits and the height's in the high four: 256 x 128
  // gives 0x78.
  tilelog2[tile] = static_cast<uint8_t>(log2_of(w) | log2_of(h) << 4);
  tilepixels[tile] = pixels;
  tileanim[tile] = 0;
}

// Tests in one process share the engine's globals, so each starts by resetting them. A derived
// fixture must call this before it adds sectors, because the map's counts go back to zero here.
void RenderTest::SetUp() {
  fill_tables();
  fill_palette();
  fill_tiles();
  mapsectorcount = 0;
  mapwallcount = 0;
  resetspritelists();
  markseen = showhidden = 0;
  seensectorbits.fill(0);
  seenwallbits.fill(0);
  seenspritebits.fill(0);
  viewvis = 512;
  skyvis = 512;
  skytilebits = 0;
  skytileoffsets.fill(0);
  skyyscale = 65536;
  skyyoffset = 0;
  skytype = sky_mode::scaled;
  blendnormal();
  set_screen(640, 480);
}

// The tables and tiles point into this file's stores, which the engine does not own: nothing may free or
// draw from them after the test.
void RenderTest::TearDown() {
  framebuffer = nullptr;
  shadetables.fill(nullptr);
  blendtable = nullptr;
  setblendtable(nullptr);
  tilepixels.fill(nullptr);
  tilewidth.fill(0);
  tileheight.fill(0);
}

void RenderTest::set_screen(int32_t w, int32_t h) {
  width = w;
  height = h;
  // The assign may move the buffer, so the engine gets its address only afterwards. It also wipes
  // the picture.
  screen.assign(static_cast<size_t>(w) * h, fill_colour);
  setframebuffer(screen.data(), w, h);
}

int16_t RenderTest::add_sector(const std::vector<Corner>& corners, int32_t ceiling, int32_t floor, int16_t walltile) {
  const int16_t s = starter::add_sector(corners, ceiling, floor, walltile);
  sectors[s].ceiltile = test_tile::ceiling;
  sectors[s].floortile = test_tile::floor;
  return s;
}

void RenderTest::join(int16_t a, int16_t b) { starter::join_sectors(a, b); }

int16_t RenderTest::add_sprite(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t tile, int16_t cstat,
                               uint8_t scale, int16_t status) {
  const int16_t i = allocsprite(sector, status);
  spriterec& s = sprites[i];
  const spriterec listed = s;  // a freed record keeps the fields of its last use: start from nothing
  s = spriterec{};
  // The sector and status that allocsprite left in the record survive the wipe; fields not set
  // below stay zero.
  s.sector = listed.sector;
  s.status = listed.status;
  s.x = x;
  s.y = y;
  s.z = z;
  s.tile = tile;
  s.cstat = cstat;
  s.scalex = s.scaley = scale;
  return i;
}

int16_t RenderTest::wall_at(int16_t sector, int32_t x, int32_t y) {
  // Searching only this sector's walls picks its own wall where a neighbour has one starting at
  // the same corner.
  for (int i = sectors[sector].firstwall; i < sectors[sector].firstwall + sectors[sector].wallcount; ++i)
    if (walls[i].x == x && walls[i].y == y) return static_cast<int16_t>(i);
  // This fails the test without stopping it, and the caller goes on with wall 0, so later failures
  // may only follow from this one.
  ADD_FAILURE() << "no wall at " << x << "," << y;
  return 0;
}

void RenderTest::clear_frame(uint8_t value) { std::fill(screen.begin(), screen.end(), value); }

// The frame is not cleared first: a pixel that neither pass writes keeps its old value, which is
// how tests find gaps.
void RenderTest::draw(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int16_t sector) {
  renderview(x, y, z, angle, horizon, sector);
  rendermasked();
}

int32_t RenderTest::count_colour(uint8_t value) const {
  return static_cast<int32_t>(std::count(screen.begin(), screen.end(), value));
}

// A shade row changes only the level, so counting by hue finds a tile's pixels however dark they
// are drawn.
int32_t RenderTest::count_hue(int hue) const {
  return static_cast<int32_t>(
      std::count_if(screen.begin(), screen.end(), [hue](uint8_t c) { return hue_of(c) == hue; }));
}

uint32_t RenderTest::checksum() const { return crc32block(screen.data(), screen.size()); }

std::string RenderTest::save_png(const std::string& name, const uint8_t* palette) const {
  const char* folder = std::getenv("BRAX_FRAMES");
  if (!folder) return {};
  // Without the game's palette each block of 32 colours is a ramp of one hue.
  static constexpr std::array<std::array<int, 3>, 8> hues = {{{200, 200, 200},
                                                              {220, 120, 60},
                                                              {90, 200, 90},
                                                              {90, 120, 230},
                                                              {120, 200, 250},
                                                              {250, 220, 60},
                                                              {200, 90, 200},
                                                              {255, 0, 255}}};
  std::array<uint8_t, 768> colours{};
  // The ramp is scaled to 6-bit components like a palette passed in: red 220 of hue 1 gives 54 at
  // level 31. Adding 1 to the level keeps level 0 from being plain black.
  for (int c = 0; c < 256; ++c)
    for (int k = 0; k < 3; ++k)
      colours[c * 3 + k] =
          palette ? palette[c * 3 + k] : static_cast<uint8_t>(hues[c >> 5][k] * ((c & 31) + 1) / 32 * 63 / 255);
  std::string path = std::string(folder) + "/" + name + ".png";
  write_indexed_png(path, screen.data(), width, height, width, colours);
  return path;
}
