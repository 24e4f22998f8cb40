// Tables, palette and art files: what is loaded from them, which files are refused, and how tile pixels,
// animation and locks behave.
#include "engine/files/tiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/render/engine_start.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "files_fixture.h"
#include "support/scoped_call.h"

namespace {

struct TileSpec {
  int16_t width;
  int16_t height;
  int32_t anim = 0;
  uint8_t seed = 1;  // pixel i is seed + i
};

// A negative side yields no pixels, so make_art can list a negative width in the header without a
// huge allocation here. Values wrap at 256 because of the cast.
Bytes tile_pixels(const TileSpec& tile) {
  if (tile.width < 0 || tile.height < 0) return {};
  Bytes pixels(static_cast<size_t>(tile.width) * static_cast<size_t>(tile.height));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(tile.seed + i);
  return pixels;
}

// Lays a file out as a 16-byte header, then all widths, all heights, all animation words and
// finally the pixels, so the first pixel lies at 16 + 8 * tiles.size(). The version and the tile
// range are written as given, which lets the refusal test build invalid headers with the same
// function.
Bytes make_art(int32_t first, const std::vector<TileSpec>& tiles, int32_t version = 1) {
  ByteWriter out;
  out.s32(version);
  out.s32(static_cast<int32_t>(tiles.size()));
  out.s32(first);
  // The last tile number is inclusive. An empty list gives first - 1, so make_art(20, {}) says 20
  // to 19.
  out.s32(first + static_cast<int32_t>(tiles.size()) - 1);
  for (const auto& t : tiles) out.s16(t.width);
  for (const auto& t : tiles) out.s16(t.height);
  for (const auto& t : tiles) out.s32(t.anim);
  for (const auto& t : tiles) {
    const Bytes pixels = tile_pixels(t);
    out.bytes(pixels.data(), pixels.size());
  }
  return out.data();
}

// Shade s of colour c is c + s; the blend of a over b is 3a + b, so the two orders differ.
Bytes make_palette(int16_t shades) {
  ByteWriter out;
  for (int i = 0; i < 768; ++i) out.u8(static_cast<uint8_t>(i % 64));
  out.s16(shades);
  // A count of zero or below writes no shade rows, yet the blend table still follows, so such a
  // file is wrong in its count and not merely short.
  for (int s = 0; s < shades; ++s)
    for (int c = 0; c < 256; ++c) out.u8(static_cast<uint8_t>(c + s));
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) out.u8(static_cast<uint8_t>(3 * a + b));
  return out.data();
}

// The second number in statm is the count of resident pages. Memory that is reserved but not yet
// touched does not show in it.
size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A full circle is 2048 units, so 512 is a quarter turn and gives 16384, and 256 gives 16384 *
// 0.7071, rounded to 11585.
int16_t sine_of(int angle) { return static_cast<int16_t>(std::lround(16384 * std::sin(angle * M_PI / 1024))); }

// The parts add up to 4096 + 1280 + 1024 + 1024 + 1024 = 8448 bytes, written in the order the
// loader reads them. The cut-file test depends on this total.
Bytes make_tables() {
  ByteWriter out;
  for (int a = 0; a < 2048; ++a) out.s16(sine_of(a));
  // Runs from -700 to -61. No entry is zero, so a mirrored half that was left unfilled or kept its
  // sign cannot pass for a right one.
  for (int i = 0; i < 640; ++i) out.s16(static_cast<int16_t>(i - 700));
  for (int i = 0; i < 1024; ++i) out.u8(static_cast<uint8_t>(i));
  for (int i = 0; i < 1024; ++i) out.u8(static_cast<uint8_t>(255 - i % 256));
  for (int level = 0; level < 16; ++level)
    for (int c = 0; c < 64; ++c) out.u8(static_cast<uint8_t>(std::min(63, c + level)));
  return out.data();
}

// Each test starts as a fresh run does: no archive, the engine shut down, its tables zero, no tile locked or
// used.
class DataFiles : public ::testing::Test {
 protected:
  DataFiles() { clear_engine_data(); }
  // The destructor body runs before the folder member is destroyed, so the engine lets go of its
  // archives and art files while the folder still exists.
  ~DataFiles() override { clear_engine_data(); }
  static void clear_engine_data() {
    grpunmountall();
    engineshutdown();
    sinelookup.fill(0);
    atanlookup.fill(0);
    glyphs8x8.fill(0);
    glyphssmall.fill(0);
    brightnesstable.fill(0);
    tilelock.fill(0);
    tileusedbits.fill(0);
  }
  TestFolder folder;
};

class Art : public DataFiles {
 protected:
  // Keeps what the loader printed in log, for a refused load as well, so that a test can check
  // both the messages and their absence.
  int32_t load() {
    testing::internal::CaptureStdout();
    const int32_t result = loadartfiles("tiles000.art", "");
    log = testing::internal::GetCapturedStdout();
    return result;
  }
  // Fetches just when the tile has no pointer. A test that sets tilepixels to null therefore
  // forces a new read, and one that leaves it alone sees the bytes already in the arena.
  std::string pixels_of(int16_t tile) {
    if (tilepixels[static_cast<size_t>(tile)] == nullptr) fetchtile(tile);
    const uint8_t* p = tilepixels[static_cast<size_t>(tile)];
    return p == nullptr
               ? "<none>"
               : std::string(p, p + tilewidth[static_cast<size_t>(tile)] * tileheight[static_cast<size_t>(tile)]);
  }
  static std::string expected(const TileSpec& tile) {
    const Bytes pixels = tile_pixels(tile);
    return std::string(pixels.begin(), pixels.end());
  }
  std::string log;
};

}  // namespace

TEST_F(DataFiles, TablesLoadOnceWithTheArctangentMirrored) {
  folder.write("tables.dat", make_tables());
  loadtablesfile();
  EXPECT_EQ(sinelookup[512], 16384);
  EXPECT_EQ(sinelookup[1536], -16384);
  EXPECT_EQ(sinelookup[256], 11585);
  EXPECT_EQ(atanlookup[0], -700);
  EXPECT_EQ(atanlookup[639], -61);
  EXPECT_EQ(atanlookup[640], 61);
  EXPECT_EQ(atanlookup[1279], 700);
  EXPECT_EQ(glyphs8x8[65], 65);
  EXPECT_EQ(glyphssmall[1], 254);
  EXPECT_EQ(brightnesstable[15 * 64 + 60], 63);
  EXPECT_EQ(brightnesstable[3 * 64 + 10], 13);
  // Both values equal 2^41 / (2048 + index) rounded down: 2^41 / 2048 is 1 << 30, and 2^41 / 4095
  // is 537002016.
  EXPECT_EQ(reciptable[0], 1 << 30);
  EXPECT_EQ(reciptable[2047], 537002016);

  // With the file gone a second read could supply nothing, so the sine value below must have
  // survived from the first load.
  std::filesystem::remove(folder.file("tables.dat"));
  loadtablesfile();  // already loaded: nothing is read or cleared
  EXPECT_EQ(sinelookup[512], 16384);
}

TEST_F(DataFiles, WithoutTablesTheArithmeticTablesStillFillAndTheRestStaysZero) {
  const Ending ending = ending_of([] { loadtablesfile(); });
  // Status -1 without text, against the 1 and the file name that a cut file gives, shows that a
  // missing tables file is not fatal.
  EXPECT_EQ(ending.status, -1);
  EXPECT_EQ(ending.text, "");
  EXPECT_EQ(sinelookup[512], 0);
  EXPECT_EQ(reciptable[1000], 721464322);
  // 131 * 131 is 17161, yet 130 is expected: the lookup is approximate, and the test holds it to
  // that result and not to the exact root.
  EXPECT_EQ(sqrtlookup(17161), 130);
}

TEST_F(DataFiles, ACutTablesFileEndsTheProgramNamingIt) {
  Bytes tables = make_tables();
  // One byte short of 8448. The sine part is still whole in the file, but sinelookup is expected
  // to stay zero.
  tables.resize(8447);
  folder.write("tables.dat", tables);
  const Ending ending = ending_of([] { loadtablesfile(); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.text.find("tables.dat"), std::string::npos);
  EXPECT_EQ(sinelookup[512], 0);
}

TEST_F(DataFiles, PaletteGivesColoursShadesAndTheBlendTable) {
  folder.write("palette.dat", make_palette(32));
  loadpalettefile();
  EXPECT_EQ(shadecount, 32);
  EXPECT_EQ(basepalette[767], 767 % 64);
  ASSERT_NE(shadetables[0], nullptr);
  // Row 31, colour 200: 200 + 31 = 231. Tables are indexed as shade * 256 + colour.
  EXPECT_EQ(shadetables[0][31 * 256 + 200], 231);
  ASSERT_NE(blendtable, nullptr);
  // The row is the first colour and the column the second: 3 * 2 + 5 = 11, while the swapped pair
  // gives 3 * 5 + 2 = 17. A transposed table would fail here.
  EXPECT_EQ(blendtable[2 * 256 + 5], 11);
  EXPECT_EQ(blendtable[5 * 256 + 2], 17);
  EXPECT_EQ(palette_shades(0), shadetables[0]);
  EXPECT_EQ(palette_shades(7), shadetables[0]);  // no table of its own
  EXPECT_EQ(palette_shades(-1), shadetables[0]);
  EXPECT_EQ(palette_shades(4096), shadetables[0]);
}

TEST_F(DataFiles, AMissingOrDamagedPaletteEndsTheProgramNamingIt) {
  Bytes cut = make_palette(4);
  cut.pop_back();
  const struct {
    const char* what;
    std::optional<Bytes> file;
  } cases[] = {{"missing", std::nullopt}, {"cut", cut}, {"no shades", make_palette(0)}, {"negative", make_palette(-3)}};
  for (const auto& c : cases) {
    // Clears away the file of the previous round, so that a case without a file really runs
    // without one.
    std::filesystem::remove(folder.file("palette.dat"));
    if (c.file) folder.write("palette.dat", *c.file);
    const Ending ending = ending_of([] { loadpalettefile(); });
    EXPECT_EQ(ending.status, 1) << c.what;
    EXPECT_NE(ending.text.find("palette.dat"), std::string::npos) << c.what;
    EXPECT_EQ(shadetables[0], nullptr) << c.what;
  }
}

TEST_F(DataFiles, ShadeTablesRemapPaletteZerosShading) {
  createshadetable(3, nullptr, 0, 0, 0, 1);  // before the palette: nothing
  EXPECT_EQ(shadetables[3], nullptr);
  folder.write("palette.dat", make_palette(4));
  loadpalettefile();
  // The last argument decides whether the new table is filled. With 0 it is allocated, and
  // palette_shades already returns it instead of falling back to palette 0.
  createshadetable(3, nullptr, 0, 0, 0, 0);
  ASSERT_NE(shadetables[3], nullptr);  // made, not filled
  EXPECT_EQ(palette_shades(3), shadetables[3]);

  std::array<uint8_t, 256> remap{};
  for (int c = 0; c < 256; ++c) remap[static_cast<size_t>(c)] = static_cast<uint8_t>(255 - c);
  createshadetable(3, remap.data(), 0, 0, 0, 1);
  EXPECT_EQ(shadetables[3][0 * 256 + 0], 255);
  // The remap is applied first and the shade afterwards: colour 10 becomes 245, and shade 2 of
  // that is 247.
  EXPECT_EQ(shadetables[3][2 * 256 + 10], static_cast<uint8_t>(245 + 2));
  createshadetable(0, remap.data(), 0, 0, 0, 1);  // palette 0 remapped in place
  EXPECT_EQ(shadetables[0][1 * 256 + 0], 0);      // 255 + 1
  // Colour 255 maps to 0, whose shade 1 is 1. Entry 0 of the row has itself been remapped to 0 by
  // the same call, so a loop that read back its own output in ascending order would give 0 here.
  EXPECT_EQ(shadetables[0][1 * 256 + 255], 1);
}

TEST_F(DataFiles, StartUpResetsTheWorldListsAndIgnoresALateCpuFlag) {
  // The palette has to be there because start-up loads it and a missing one ends the program. The
  // tables file may be absent.
  folder.write("palette.dat", make_palette(2));
  setcpuflag(0);
  // From here on the state is given values that differ from the ones start-up must leave, so a
  // field it skipped would show.
  timerclock = 99;
  seenwallbits[3] = 0xFF;
  viewvis = 3;
  skytype = sky_mode::linear;
  builtviewwidth = 320;
  enginestartup();
  setcpuflag(1);
  EXPECT_EQ(cpuflag(), 0);
  EXPECT_EQ(timerclock, 0);
  EXPECT_EQ(seenwallbits[3], 0);
  EXPECT_EQ(aspectxy, -1);
  EXPECT_EQ(skyyscale, 0x10000);
  EXPECT_EQ(viewvis, 512);
  EXPECT_EQ(skytype, sky_mode::scaled);
  EXPECT_EQ(builtviewwidth, -1);
  EXPECT_NE(shadetables[0], nullptr);
  // The first sprite handed out is number 0, which shows that the free list was rebuilt from its
  // beginning.
  EXPECT_EQ(allocsprite(4, 1), 0);
  EXPECT_TRUE(spritelists_consistent());
}

TEST_F(Art, LaterFilesRedefineTilesAndTheSequenceEndsAtTheFirstGap) {
  // The first file covers tiles 99 and 100, the second 100 and 101. Tile 100 is in both, and its
  // size, animation, file number and offset must all come from the second.
  const TileSpec a{8, 4, 0, 10}, b{64, 100, 0x12345678, 20}, c{3, 5, 0, 30}, later{2, 2, 0x40, 40};
  folder.write("tiles000.art", make_art(99, {a, b}));
  folder.write("tiles001.art", make_art(100, {later, c}));
  folder.write("tiles003.art", make_art(500, {a}));  // after the gap: never read
  ASSERT_EQ(load(), 0);
  EXPECT_EQ(log, "Reading external tiles000.art \nReading external tiles001.art \nArt files loaded\n");
  EXPECT_EQ(tilewidth[99], 8);
  EXPECT_EQ(tilewidth[100], 2);
  EXPECT_EQ(tileanim[100], 0x40);
  EXPECT_EQ(tileartfile[100], 1);
  // The pixels start after the 16-byte header and 8 bytes for each of the two tiles. Tile 101
  // follows the 2 * 2 bytes of tile 100.
  EXPECT_EQ(tileartoffset[100], 16 + 16);
  EXPECT_EQ(tileartoffset[101], 16 + 16 + 4);
  EXPECT_EQ(tilewidth[500], 0);
  // The low half holds the logarithm of the width and the high half that of the height, both
  // rounded down: 8 x 4 gives 3 and 2, hence 0x23.
  EXPECT_EQ(tilelog2[99], 0x23);
  EXPECT_EQ(tilelog2[101], 0x21);
  EXPECT_EQ(tilelog2[0], 0x11);
  EXPECT_EQ(cachesize, 1 << 20);

  // The order 101, 99, 100 makes the reader go from the second file to the first and back.
  EXPECT_EQ(pixels_of(101), expected(c));
  EXPECT_EQ(pixels_of(99), expected(a));
  EXPECT_EQ(pixels_of(100), expected(later));
  EXPECT_EQ(tilelock[99], lock_fresh);
  fetchtile(0);  // no such tile
  EXPECT_EQ(tilepixels[0], nullptr);
  // Tile numbers run from 0 to 9215. Both calls lie just outside and must simply return.
  fetchtile(-1);
  fetchtile(9216);
}

TEST_F(Art, TileSizesGiveTheirLogarithms) {
  // Sides of 0 and 1 both count as logarithm 1, so an empty tile gives 0x11 and 32767 x 1 gives
  // 0x1E. Rounding is down: 255 gives 7 where 256 gives 8.
  const struct {
    int16_t width, height;
    uint8_t log2;
  } cases[] = {{0, 0, 0x11}, {64, 100, 0x66}, {3, 4, 0x21}, {255, 256, 0x87}, {32767, 1, 0x1E}};
  std::vector<TileSpec> tiles;
  for (const auto& c : cases) tiles.push_back({c.width, c.height});
  folder.write("tiles000.art", make_art(0, tiles));
  ASSERT_EQ(load(), 0);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(tilelog2[i], cases[i].log2) << i;
  EXPECT_EQ(cachesize, 1 << 20);  // the tiles need less
}

TEST_F(Art, ArenaHoldsEveryTileOnceTheyPassOneMebibyte) {
  folder.write("tiles000.art", make_art(0, {{1024, 1100}, {3, 3}}));
  ASSERT_EQ(load(), 0);
  // 1024 * 1100 is 1126400, already a multiple of 16 and above 1048576. The 9 bytes of the second
  // tile are rounded up to 16.
  EXPECT_EQ(cachesize, 1024 * 1100 + 16);
}

TEST_F(Art, ArtLoadedAgainTakesTheEarlierArenasPlace) {
  folder.write("tiles000.art", make_art(0, {{1024, 1100}, {3, 3}}));
  ASSERT_EQ(load(), 0);
  ASSERT_EQ(pixels_of(0), expected({1024, 1100}));
  folder.write("tiles000.art", make_art(0, {{2, 2, 0, 7}}));
  ASSERT_EQ(load(), 0);
  EXPECT_TRUE(no_handle_left_open("tiles000.art"));  // the file the first tile came from is closed
  EXPECT_EQ(tilepixels[0], nullptr);                 // and its block went with the arena
  EXPECT_EQ(cachesize, 1 << 20);
  EXPECT_EQ(pixels_of(0), expected({2, 2, 0, 7}));
}

// The drawers may read past a tile (a side of 1, a height that is no power of two); past the arena's last
// block they read zeroes, as far as the largest tile and 32 KiB more.
TEST_F(Art, ZeroedSlackFollowsTheArenasLastBlock) {
  folder.write("tiles000.art", make_art(0, {{1024, 1100}, {3, 3}}));
  ASSERT_EQ(load(), 0);
  EXPECT_EQ(pixels_of(0), expected({1024, 1100}));
  EXPECT_EQ(pixels_of(1), expected({3, 3}));
  const uint8_t* last = tilepixels[1];
  ASSERT_EQ(last, tilepixels[0] + 1024 * 1100);  // the last block of the arena
  // 16 bytes for the 3 x 3 tile's own rounded block, then the length of the largest tile, then 32
  // KiB. The scan starts at 16 and so leaves out the tile and its padding.
  const size_t reach = 16 + 1024 * 1100 + (32 << 10);
  size_t nonzero = 0;
  for (size_t i = 16; i < reach; ++i) nonzero += last[i] != 0;
  EXPECT_EQ(nonzero, 0u);
}

// A header may list tiles far larger than its file: neither the arena nor the zeroed slack behind it is sized
// by them, and such a tile, drawn, ends the program through the cache's report instead of taking gigabytes.
TEST_F(Art, TilesListedPastTheFilesEndDoNotSizeTheArena) {
  Bytes art = make_art(0, {{2, 2, 0, 9}, {4, 4}});
  folder.write("tiles000.art", art);
  ByteWriter huge;
  huge.s32(1);
  huge.s32(2);
  huge.s32(2);
  huge.s32(3);
  // Widths and heights stand in separate runs, so these four values are two tiles of 30000 x
  // 30000, or 900000000 bytes each, in a file of 48 bytes.
  huge.s16(30000);
  huge.s16(30000);
  huge.s16(30000);
  huge.s16(30000);
  huge.s32(0);
  huge.s32(0);
  huge.bytes(art.data(), 16);  // a few bytes of pixels
  folder.write("tiles001.art", huge.data());
  // Taken before the load, so the 64 MiB allowance below covers the arena and its slack but not a
  // buffer cleared at the listed size.
  const size_t resident_before = resident_bytes();
  ASSERT_EQ(load(), 0);
  EXPECT_EQ(cachesize, 1 << 20);
  EXPECT_LT(resident_bytes(), resident_before + (64 << 20));  // 30000 x 30000 would be 858 MiB
  EXPECT_EQ(pixels_of(0), expected({2, 2, 0, 9}));
  const Ending ending = ending_of([] { fetchtile(2); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.text.find("BUFFER TOO BIG TO FIT IN CACHE!"), std::string::npos);
}

TEST_F(Art, DamagedArtFilesAreRefusedAndNamed) {
  Bytes cut_header = make_art(10, {{4, 4}, {4, 4}});
  // Two tiles need 32 bytes before their pixels. 26 bytes end after the widths, the heights and 2
  // bytes of the first animation word.
  cut_header.resize(16 + 10);
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"version 2", make_art(0, {{4, 4}}, 2)},
      {"first tile negative", make_art(-1, {{4, 4}, {4, 4}})},
      {"last tile past 9215", make_art(9215, {{4, 4}, {4, 4}})},
      {"last before first", make_art(20, {})},
      {"negative width", make_art(0, {{-4, 4}})},
      {"cut header", cut_header},
      {"no header", Bytes{1, 0, 0}},
  };
  for (const auto& c : cases) {
    // A valid file comes first, so the refusal must name the second one and the load must fail
    // although the first was fine.
    folder.write("tiles000.art", make_art(0, {{2, 2}}));
    folder.write("tiles001.art", c.file);
    EXPECT_EQ(load(), -1) << c.what;
    EXPECT_EQ(refused_art_file(), "tiles001.art") << c.what;
    EXPECT_EQ(log.find("Art files loaded"), std::string::npos) << c.what;
  }
  EXPECT_TRUE(no_handle_left_open("tiles000.art"));
}

TEST_F(Art, PixelsMissingFromTheFileReadAsZeroNotAsOldCacheBytes) {
  Bytes art = make_art(0, {{4, 4, 0, 1}, {4, 4, 0, 100}});
  // Tile 1 keeps the first 10 of its 16 bytes, and tile 0 stays whole.
  art.resize(art.size() - 6);
  folder.write("tiles000.art", art);
  folder.write("tiles001.art", make_art(2, {{2, 2, 0, 50}}));
  ASSERT_EQ(load(), 0);
  // Fills the arena with a visible pattern before the first fetch. A short read that did not clear
  // the rest would leave 0xAA in the last 6 bytes.
  std::memset(cachebase, 0xAA, static_cast<size_t>(cachesize));
  std::string cut = expected({4, 4, 0, 100});
  cut.replace(10, 6, 6, '\0');
  EXPECT_EQ(pixels_of(1), cut);
  EXPECT_EQ(pixels_of(0), expected({4, 4, 0, 1}));  // the reader finds its place again

  // Reading from the second file makes the reader leave the first, which it would have to open
  // again for tile 0.
  EXPECT_EQ(pixels_of(2), expected({2, 2, 0, 50}));
  std::filesystem::remove(folder.file("tiles000.art"));  // the reader has moved on and cannot come back
  tilepixels[0] = nullptr;
  EXPECT_EQ(pixels_of(0), std::string(16, '\0'));
}

namespace {
int16_t sampled_tile = -1;
uint8_t lock_while_sampling = 0;
void note_the_lock() {
  // Keeps the highest lock seen, as the sampler may run several times in one fetch. sampled_tile
  // must be set before this is installed, because -1 is no valid index.
  lock_while_sampling = std::max(lock_while_sampling, tilelock[static_cast<size_t>(sampled_tile)]);
}
}  // namespace

TEST_F(Art, ATileIsPinnedWhileTheInputSamplerRunsDuringItsLoad) {
  folder.write("tiles000.art", make_art(0, {{4, 4}, {4, 4}}));
  ASSERT_EQ(load(), 0);
  sampled_tile = 1;
  {
    const ScopedCall sampling(sample_input, note_the_lock);
    fetchtile(1);
  }
  EXPECT_GE(lock_while_sampling, lock_pinned);
  EXPECT_EQ(tilelock[1], lock_fresh);

  tilelock[0] = lock_permanent;  // a tile made permanent keeps its lock through a reload
  // A pointer into the arena makes tile 0 look resident already, so the fetch below is a reload.
  tilepixels[0] = cachebase + 1024;
  fetchtile(0);
  EXPECT_EQ(tilelock[0], lock_permanent);
}

TEST_F(Art, MarkingATileUsedRefreshesItsLockUnlessPinned) {
  tilelock[5] = 20;
  tilelock[6] = lock_permanent;
  marktileused(5);
  marktileused(6);
  marktileused(-3);
  marktileused(9216);
  EXPECT_EQ(tilelock[5], lock_fresh);
  EXPECT_EQ(tilelock[6], lock_permanent);
  // Bits 5 and 6, 0x20 + 0x40: the permanent tile is marked as used too, although its lock does
  // not change.
  EXPECT_EQ(tileusedbits[0], 0x60);
}

TEST(TileAnimation, EachKindStepsThroughItsPictures) {
  const int32_t speed = 2 << 24;  // a new picture every 4 clock units
  // The low bits give the last offset, here 3. Kind 0x40 goes up and back in a cycle of 6
  // pictures, 0x80 goes up and 0xC0 down in cycles of 4, and kind 0 or a last offset of 0 stands
  // still.
  const struct {
    int32_t anim;
    std::vector<int32_t> offsets;  // at clock 0, 4, 8 ...
  } cases[] = {
      {0x40 | 3 | speed, {0, 1, 2, 3, 2, 1, 0, 1}},
      {0x80 | 3 | speed, {0, 1, 2, 3, 0, 1}},
      {0xC0 | 3 | speed, {0, -1, -2, -3, 0, -1}},
      {0x00 | 3 | speed, {0, 0, 0}},
      {0x80 | 0 | speed, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    tileanim[7] = c.anim;
    for (size_t step = 0; step < c.offsets.size(); ++step) {
      // Samples the last clock unit of each picture: step 1 is read at 7, and 7 / 4 is still 1.
      animclock = static_cast<int32_t>(4 * step + 3);
      EXPECT_EQ(tileanimoffset(7, 1234), c.offsets[step]) << std::hex << c.anim << " step " << step;
    }
  }
  tileanim[7] = 0x80 | 3;
  // The remainder takes the sign of the clock: -5 % 4 is -1 for the forward kind, and -5 % 6 is -5
  // for the back-and-forth kind.
  animclock = -5;  // a clock before zero counts down through the remainders
  EXPECT_EQ(tileanimoffset(7, 0), -1);
  tileanim[7] = 0x40 | 3;
  EXPECT_EQ(tileanimoffset(7, 0), -5);
  EXPECT_EQ(tileanimoffset(-1, 0), 0);
  EXPECT_EQ(tileanimoffset(9216, 0), 0);
}

TEST_F(Art, ShutdownReleasesTheArenaTheTablesTheTilesAndTheOpenArtFile) {
  folder.write("palette.dat", make_palette(2));
  folder.write("tiles000.art", make_art(0, {{4, 4}, {8, 2, 0x40 | 3}}));
  enginestartup();
  ASSERT_EQ(load(), 0);
  fetchtile(0);
  ASSERT_NE(tilepixels[0], nullptr);
  ASSERT_EQ(tileanim[1], 0x40 | 3);
  engineshutdown();
  EXPECT_EQ(tilepixels[0], nullptr);
  EXPECT_EQ(blendtable, nullptr);
  EXPECT_EQ(shadetables[0], nullptr);
  EXPECT_EQ(cachesize, 0);
  EXPECT_TRUE(no_handle_left_open("tiles000.art"));
  // A run that follows in the same process knows no tile of this art before it reads its own.
  for (const int16_t tile : {0, 1}) {
    EXPECT_EQ(tilewidth[tile], 0);
    EXPECT_EQ(tileheight[tile], 0);
    EXPECT_EQ(tileanim[tile], 0);
    // Zero, and not the 0x11 that a load gives to tiles without pixels.
    EXPECT_EQ(tilelog2[tile], 0);
    EXPECT_EQ(tileartoffset[tile], 0);
  }
}
