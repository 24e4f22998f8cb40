// What the shell reads of the data set: the kind of data set its markers tell, the palettes of "lookup.dat",
// and the tiles and sounds a level asks to have ready.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/files/files_fixture.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "engine/world/world_fixture.h"
#include "game/config/config.h"
#include "game/content/tiles.h"
#include "game/menus/level_entry.h"
#include "game/net/net_game.h"
#include "game/players/running_game.h"
#include "game/screens/screenshot.h"
#include "game/shell/data_set.h"
#include "game/shell/function_keys.h"
#include "game/shell/level.h"
#include "game/shell/palettes.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// Checks what the shell takes from its data files, using small archives, palette files and worlds
// built inside the tests. The precache tests work through tileusedbits: a precache call sets bits
// there, marked() reads one, marked_in() counts a range, and loadmarkedtiles() leaves the map
// empty. Much of the input and output is global state such as groupcrc, gameplayers and the
// palettes, so the tests set the values they depend on before the call. Where a call prints or
// ends the program, OutputCapture and exit_status_of() turn that into text and a status to
// compare.
bool marked(int32_t tile) { return test_bit(tileusedbits.data(), tile); }

// Counts the half-open range, so `end` itself is not looked at: (t, t + 5) covers five tiles.
int32_t marked_in(int32_t first, int32_t end) {
  int32_t n = 0;
  for (int32_t t = first; t < end; ++t) n += marked(t);
  return n;
}

}  // namespace

TEST(BaseArchive, MarkersTellTheKindInTheirOrder) {
  struct Case {
    std::vector<std::string> names;
    uint8_t kind;
  };
  // The third case holds E3L11.MAP, which alone gives kind 2, yet the BRAX names beside it make it
  // 4. An archive with none of the markers gives 0.
  const Case cases[] = {{{"E3L11.MAP", "E4L11.MAP"}, 3},
                        {{"E3L11.MAP"}, 2},
                        {{"E3L11.MAP", "BRAXSW.BIN", "BRAXQX9.MAP"}, 4},
                        {{"E1L1.MAP"}, 0}};
  for (const Case& c : cases) {
    TestFolder folder;
    OutputCapture output;
    std::vector<ArchiveEntry> entries;
    // One byte is enough for each entry, because the kind is told by the names and not by the
    // contents.
    for (const std::string& name : c.names) entries.push_back({name, bytes_of("x")});
    folder.write("brax3d.grp", make_archive(entries));
    ASSERT_NE(grpmount("brax3d.grp"), -1);
    groupcrc[0] = datasetidtable[2].crc;  // a known data set asks nothing
    identifydataset();
    EXPECT_EQ(datasetkind, c.kind);
    EXPECT_TRUE(output.contains("GRP identified as:\nBrax Tovar 3D v1.4 - Plasma Edition       \n"));
    // Without this the markers of one case would still be mounted when the next is identified.
    grpunmountall();
  }
}

TEST(BaseArchive, LabelsAndTheFirstReleaseRule) {
  EXPECT_STREQ(datasetlabel(0xBBC9CE44), "Brax Tovar 3D Full Version v1.3D          ");
  EXPECT_STREQ(datasetlabel(0x12345678), "HACK/UNKNOWN  ");
  // Entry 0 of the table plays by the v1.3 rules and entry 3 does not.
  groupcrc[0] = datasetidtable[0].crc;
  EXPECT_TRUE(plays_as_v13());
  groupcrc[0] = datasetidtable[3].crc;
  EXPECT_FALSE(plays_as_v13());
}

TEST(Palettes, LookupRemapsAndScreenPalettes) {
  TestFolder folder;
  // The file starts with the number of remap tables. Each table is a palette number and 256 bytes,
  // so the two here end at byte 1 + 2 * 257 = 515, where the screen palettes begin. Both tables
  // name palette 5, and a repeated number must still be read past in full.
  std::vector<uint8_t> lookup = {2};
  for (uint8_t palette : {5, 5}) {
    lookup.push_back(palette);
    for (int c = 0; c < 256; ++c) lookup.push_back(static_cast<uint8_t>(palette == 5 ? 255 - c : c));
  }
  // Five palettes of 256 colours with 3 bytes each follow. Palette p is filled with 10 + p, so a
  // value read back tells which one it came from: 12 is the third.
  for (int p = 0; p < 5; ++p)
    for (int i = 0; i < 768; ++i) lookup.push_back(static_cast<uint8_t>(10 + p));
  folder.write("lookup.dat", lookup);
  // The base palette is not in this file, yet its colour 255 must turn black as well. Filling it
  // with 40 makes that change visible.
  basepalette.fill(40);
  genspriteremaps();
  EXPECT_EQ(waterpalette[0], 10);
  EXPECT_EQ(titlepalette[0], 12);
  EXPECT_EQ(endingpalette[100], 14);
  // Colour 255 is black where the view is tinted, and as stored in the picture palettes.
  EXPECT_EQ(waterpalette[767], 0);
  // Colour 255 takes up bytes 765 to 767 of a palette.
  EXPECT_EQ(nightvisionpalette[765], 0);
  EXPECT_EQ(basepalette[766], 0);
  EXPECT_EQ(logopalette[767], 13);
  // Compares addresses: the view must get the title palette itself, not an equal copy.
  EXPECT_EQ(view_palette_colours(viewpalette_id::title), titlepalette.data());
}

TEST(Palettes, AMissingLookupFileIsAFailure) {
  TestFolder folder;
  OutputCapture output;
  // No lookup.dat was written to the folder, so the read must end the program with status 1.
  EXPECT_EQ(exit_status_of([] { genspriteremaps(); }), 1);
  EXPECT_TRUE(output.contains("ERROR: File 'LOOKUP.DAT' not found."));
}

TEST(Precache, PlayerSpritesMarkTheirFramesOnlyInMultiplayer) {
  using namespace world_fixture;
  clear_world();
  add_sector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -8192, 0);
  const int16_t s = allocsprite(0, status::player_sprites);
  sprites[s].tile = tile::player;
  for (const int32_t players_in_game : {1, 2}) {
    // Cleared on each pass, so that the marks counted belong to this player count alone.
    tileusedbits.fill(0);
    gameplayers = players_in_game;
    precachespritetiles(s);
    EXPECT_EQ(marked_in(tile::player, tile::player + 5), players_in_game > 1 ? 5 : 0);
    EXPECT_EQ(marked_in(tile::player_walking, tile::player_figures_end), players_in_game > 1 ? 106 : 0);
  }
}

TEST(Precache, TableEntriesAndSkies) {
  using namespace world_fixture;
  clear_world();
  const int16_t room = add_sector({{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}}, -8192, 0);
  sectors[room].ceiltile = tile::sky_dunes;
  constexpr int16_t plain_floor = 300;
  sectors[room].floortile = plain_floor;
  const int16_t s = allocsprite(room, status::actors);
  sprites[s].tile = tile::twin_fixture;
  sprites[s].scalex = sprites[s].scaley = 32;
  tileusedbits.fill(0);
  monstersoff = 0;
  ScreenSize = 0;
  precachemaptiles();
  EXPECT_TRUE(marked(tile::sky_dunes) && marked(tile::sky_dunes + 1) && marked(tile::sky_dunes + 2));
  EXPECT_TRUE(marked(plain_floor));
  // One sprite marks both its own five tiles and four of the other fixture, which is not placed in
  // this world.
  EXPECT_EQ(marked_in(tile::twin_fixture, tile::twin_fixture + 5), 5);
  EXPECT_EQ(marked_in(tile::twin_fixture_other, tile::twin_fixture_other + 4), 4);
  EXPECT_FALSE(marked(tile::status_bar));  // the status bar only for a view with the bar
  marktileforcache(-1);
  marktileforcache(max_tiles);  // outside the tiles: nothing
  loadmarkedtiles();
  // The two calls outside the range set nothing, and loading has cleared the earlier marks, so the
  // whole map is empty.
  EXPECT_EQ(marked_in(0, max_tiles), 0);
}

TEST(Screenshot, NamesHoldThePlayersButNoPathOfTheirs) {
  gameplayers = 2;
  menugametype = 0;
  netplayercount = 1;
  link_local_players(2);
  // Slashes in a name become underscores while the dots stay, giving ONE_.._X.
  std::snprintf(playernames[0].data(), 32, "%s", "ONE/../X");
  playernames[1][0] = '\0';
  // The number after a name is frags less suicides: 5 - 1 = 4.
  players[0].fragcount = 5;
  players[0].suicides = 1;
  players[1].fragcount = players[1].suicides = 0;
  const std::string name = screenshot_name();
  EXPECT_EQ(name.rfind("xBrax(v19.8) ", 0), 0u);
  EXPECT_NE(name.find(" [ONE_.._X(4) vs NoName(0)].bmp"), std::string::npos) << name;
  EXPECT_EQ(name.find('/'), std::string::npos);
  // Sixteen names of 31 letters make 496 characters, so the file name has to be cut to stay within
  // 255. Byte 31 is left alone for the terminator.
  for (auto& n : playernames) std::memset(n.data(), 'W', 31);
  link_local_players(16);
  gameplayers = 16;
  EXPECT_LE(screenshot_name().size(), 255u);
}
