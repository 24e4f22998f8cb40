// The archive and art files of the data set, and its maps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "base/bytes.h"
#include "game/content/tiles.h"
#include "starter/builders/art.h"
#include "starter/builders/group_archive.h"
#include "starter/data/data_set.h"
#include "starter/data/sounds.h"

namespace {

TEST(GroupArchive, DirectoryThenDataBackToBack) {
  const auto bytes = starter::group_archive({{"A.DAT", {1, 2, 3}}, {"twelve_chars", {9}}});
  ASSERT_EQ(bytes.size(), 16u + 32 + 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "Varnholtgrim");
  ByteReader in(bytes);
  in.skip(12);
  EXPECT_EQ(in.s32(), 2);
  char name[12];
  in.bytes(name, 12);
  EXPECT_EQ(std::string(name, 6), std::string("A.DAT\0", 6));
  EXPECT_EQ(in.s32(), 3);
  in.bytes(name, 12);
  EXPECT_EQ(std::string(name, 12), "twelve_chars");
  EXPECT_EQ(in.s32(), 1);
  EXPECT_EQ(in.u8(), 1);
  EXPECT_THROW(starter::group_archive({{"thirteen.char", {}}}), std::invalid_argument);
}

TEST(ArtFiles, HeaderSizesAndColumnsWithoutGaps) {
  starter::TileSet tiles;
  starter::Picture picture(2, 3, 0);
  picture.at(1, 0) = 7;  // column 1 starts with 7
  tiles[3] = {picture, starter::animation_word(3, starter::animation::ping_pong, 2)};
  tiles[300] = {starter::Picture(1, 1, 5)};
  const auto files = starter::art_files(tiles);
  ASSERT_EQ(files.size(), 2u);
  ByteReader in(files[0]);
  EXPECT_EQ(in.s32(), 1);
  EXPECT_EQ(in.s32(), 1);
  EXPECT_EQ(in.s32(), 0);
  EXPECT_EQ(in.s32(), 255);
  ASSERT_EQ(files[0].size(), 16u + 8 * 256 + 6);
  EXPECT_EQ(files[0][16 + 6], 2);        // width of tile 3
  EXPECT_EQ(files[0][16 + 512 + 6], 3);  // its height
  EXPECT_EQ(files[0][16 + 1024 + 12], 0x43);
  EXPECT_EQ(files[0][16 + 1024 + 15], 0x02);  // speed in the top byte
  EXPECT_EQ(files[0][16 + 2048 + 3], 7);
  EXPECT_EQ(files[1][8], 0);
  EXPECT_EQ(files[1][9], 1);  // the second file starts at tile 256
}

TEST(DataSet, SameBytesEveryTime) {
  const auto first = starter::group_archive(starter::archive_entries());
  const auto second = starter::group_archive(starter::archive_entries());
  EXPECT_EQ(first, second);
}

TEST(DataSet, ArchiveHoldsTheEngineFilesAndAMap) {
  std::map<std::string, size_t> sizes;
  for (const auto& entry : starter::archive_entries()) {
    EXPECT_LE(entry.name.size(), 12u);
    EXPECT_FALSE(sizes.count(entry.name)) << entry.name;
    sizes[entry.name] = entry.bytes.size();
  }
  for (const char* name : {"tables.dat", "palette.dat", "lookup.dat", "tiles000.art", "tiles001.art", "E1L1.MAP",
                           "GAME.CON", "DEFS.CON", "USER.CON"})
    EXPECT_TRUE(sizes.count(name)) << name;
  // The sound layer keeps small sounds apart from large ones at 12288 bytes: have both sides and the edge.
  EXPECT_EQ(sizes["BEEP.VOC"], 12288u);
  EXPECT_LT(sizes["CLICK.VOC"], 12288u);
  EXPECT_GT(sizes["BLAST.WAV"], 2u * 32768);
}

TEST(DataSet, TilesTheEngineNeedsArePainted) {
  const auto tiles = starter::starter_tiles();
  ASSERT_TRUE(tiles.count(0));
  int painted = 0;
  for (const uint8_t c : tiles.at(0).picture.pixels) painted += c != starter::transparent;
  EXPECT_EQ(painted, 64 * 64);
  for (int sky = tile::sky_stars; sky <= tile::sky_dunes_last; ++sky) {
    ASSERT_TRUE(tiles.count(sky)) << sky;
    EXPECT_EQ(tiles.at(sky).picture.width, 256);
  }
  for (const auto& [number, tile] : tiles) EXPECT_TRUE(number < 9202) << number;
  // One animation of each kind, with every picture it steps through, all of one size.
  std::set<int> kinds;
  for (const auto& [number, tile] : tiles) {
    const int count = tile.anim & 63, kind = tile.anim & 0xC0;
    if (count == 0 || kind == 0) continue;
    kinds.insert(kind);
    for (int k = 1; k <= count; ++k) {
      const int other = kind == starter::animation::backward ? number - k : number + k;
      ASSERT_TRUE(tiles.count(other)) << number << " needs " << other;
      EXPECT_EQ(tiles.at(other).picture.width, tile.picture.width) << other;
    }
  }
  EXPECT_EQ(kinds,
            (std::set<int>{starter::animation::ping_pong, starter::animation::forward, starter::animation::backward}));
  EXPECT_FALSE(tiles.count(tile::mirror));
  EXPECT_FALSE(tiles.count(tile::link_plane));
}

// The weapon list draws its small digits, separator and slash centred on design row 182 + 6 r (then moved
// by the tile's offset); the status bar repaints rows 178..183 + 6 r under them, so they must stay inside.
TEST(DataSet, WeaponListGlyphsStayInsideTheirRecess) {
  const auto tiles = starter::starter_tiles();
  for (int number = 3010; number <= 3021; ++number) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(tiles.count(number));
    const starter::Tile& tile = tiles.at(number);
    const int height = tile.picture.height, offset = static_cast<int8_t>(tile.anim >> 16);
    const int top = 182 - (offset + height / 2);
    EXPECT_GE(top, 178);
    EXPECT_LE(top + height - 1, 183);
  }
}

// Pieces of the HUD and the menus with something drawn over them: a save slot's bar stands behind its title
// (small text from row 48 + 12 r, five rows, its bar centred on row 56 + 12 r); the mini HUD's signs stand above
// their numbers (signs from row 172, digits from row 183) and its item frame, from (69, 170), holds the item's
// amount (digits from x 92 and row 194), "%" (x 104) and "OFF" (x 96 to 107, row 180); the weapon list's first
// numbers (x 89) lie in the status bar's recess, whose fill is that of the bar's row 16 at x 150.
TEST(DataSet, HudAndMenuPiecesHoldWhatIsDrawnOnThem) {
  const auto tiles = starter::starter_tiles();
  const auto picture = [&](int number) -> const starter::Picture& { return tiles.at(number).picture; };
  const starter::Tile& bar = tiles.at(tile::frame_bar_short);
  const int bar_top = 56 - (static_cast<int8_t>(bar.anim >> 16) + bar.picture.height / 2);
  EXPECT_LT(bar_top, 48);
  EXPECT_GT(bar_top + bar.picture.height - 1, 52);
  for (const int sign : {tile::mini_hud_health, tile::mini_hud_ammo})
    EXPECT_LT(172 + picture(sign).height, 183) << sign;
  const starter::Picture& frame = picture(tile::mini_hud_item_frame);
  EXPECT_GT(69 + frame.width, 108);
  EXPECT_GT(170 + frame.height, 199);
  const starter::Picture& status = picture(tile::status_bar);
  EXPECT_EQ(status.at(89, 16), status.at(150, 16));
}

}  // namespace

namespace {

TEST(TauntFile, ElevenLumpsOfSounds) {
  const auto bytes = starter::taunt_file();
  ByteReader in(bytes);
  char ident[4];
  in.bytes(ident, 4);
  EXPECT_EQ(std::string(ident, 4), "IWAD");
  const int32_t count = in.s32(), directory = in.s32();
  ASSERT_EQ(count, 11);
  ASSERT_EQ(static_cast<size_t>(directory) + 16 * 11, bytes.size());
  ByteReader dir(bytes.data() + directory, 16 * 11);
  for (int lump = 0; lump < 11; ++lump) {
    const int32_t position = dir.s32(), size = dir.s32();
    dir.skip(8);
    ASSERT_LE(static_cast<size_t>(position + size), static_cast<size_t>(directory));
    const char first = static_cast<char>(bytes[position]);
    EXPECT_TRUE(first == 'C' || first == 'R') << "a VOC or a WAV file in lump " << lump;
  }
}

}  // namespace
