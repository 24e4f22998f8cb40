// The starter levels seen through the engine's own loaders and renderer: every view from the start spots
// and along the route is drawn whole (no gap where a portal fails to close), in the data set's colours.
// With BRAX_FRAMES set, the frames are written there as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/bytes.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/geometry.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/sectors/machinery.h"
#include "starter/builders/png.h"
#include "support/starter_art.h"

namespace {

constexpr int32_t width = 640, height = 480;
constexpr uint8_t unpainted = 255;  // the transparent colour: never left on screen by a whole view

// The mirrors and the see-through planes show what the game's own passes draw before the view; the engine
// alone leaves them empty, so here they take the wall's own tile and a water surface.
void stand_in_for_the_game_passes() {
  for (int16_t w = 0; w < mapwallcount; ++w)
    if (walls[w].masktile == tile::mirror) walls[w].masktile = walls[w].tile;
  for (int16_t s = 0; s < mapsectorcount; ++s) {
    if (sectors[s].floortile == tile::link_plane) sectors[s].floortile = tile::water;
    if (sectors[s].ceiltile == tile::link_plane) sectors[s].ceiltile = tile::water;
  }
}

int32_t load(const char* name, int32_t* x, int32_t* y, int32_t* z, int16_t* angle, int16_t* sector) {
  const int32_t result = loadmapfile(name, x, y, z, angle, sector);
  stand_in_for_the_game_passes();
  return result;
}

class LevelViews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(open_starter_art()); }
  static void TearDownTestSuite() { close_starter_art(); }

  void SetUp() override {
    screen.assign(static_cast<size_t>(width) * height, unpainted);
    setframebuffer(screen.data(), width, height);
  }
  void TearDown() override { framebuffer = nullptr; }

  // Draws the view and returns the number of pixels nothing painted.
  int32_t draw(int32_t x, int32_t y, int32_t z, int16_t angle, int16_t sector, const std::string& name) {
    std::fill(screen.begin(), screen.end(), unpainted);
    renderview(x, y, z, angle, 100, sector);
    rendermasked();
    if (const char* folder = std::getenv("BRAX_FRAMES")) {
      starter::Picture picture(width, height);
      picture.pixels = screen;
      std::array<uint8_t, 768> palette{};
      std::copy(basepalette.begin(), basepalette.end(), palette.begin());
      const auto png = starter::png_file(picture, palette);
      write_file_atomically(std::string(folder) + "/" + name + ".png", png.data(), png.size());
    }
    return static_cast<int32_t>(std::count(screen.begin(), screen.end(), unpainted));
  }

  std::vector<uint8_t> screen;
};

TEST_F(LevelViews, EveryLevelIsDrawnWholeAllRoundFromItsStart) {
  for (const char* name : {"E1L1.MAP", "E1L2.MAP", "E1L3.MAP", "E2L1.MAP", "E3L1.MAP", "E4L1.MAP", "ARENA.MAP"}) {
    int32_t x, y, z;
    int16_t angle, sector = 0;
    ASSERT_EQ(load(name, &x, &y, &z, &angle, &sector), 0) << name;
    ASSERT_GE(sector, 0) << name;
    for (int16_t turn = 0; turn < 8; ++turn) {
      const int16_t a = static_cast<int16_t>((angle + turn * 256) & 2047);
      const std::string picture = std::string(name, std::strlen(name) - 4) + "-start-" + std::to_string(turn);
      EXPECT_EQ(draw(x, y, z, a, sector, picture), 0) << name << " turned " << turn;
    }
  }
}

// From the middle of every room, looking four ways: doors closed, lifts down, but nothing left undrawn.
TEST_F(LevelViews, EveryRoomIsDrawnWholeFromItsMiddle) {
  for (const char* name : {"E1L1.MAP", "E1L2.MAP", "E1L3.MAP", "E2L1.MAP", "E3L1.MAP", "E4L1.MAP", "ARENA.MAP"}) {
    int32_t x, y, z;
    int16_t angle, sector = 0;
    ASSERT_EQ(load(name, &x, &y, &z, &angle, &sector), 0) << name;
    for (int16_t s = 0; s < mapsectorcount; ++s) {
      const sectorrec& room = sectors[s];
      if (room.floorheight - room.ceilheight < 8192) continue;  // a closed door, a low crawl
      if (room.lotag == sector_kind::sliding_walls) continue;   // its middle is where the closed panels meet
      int64_t cx = 0, cy = 0;
      for (int16_t w = room.firstwall; w < room.firstwall + room.wallcount; ++w) cx += walls[w].x, cy += walls[w].y;
      cx /= room.wallcount, cy /= room.wallcount;
      const int32_t eye = room.floorheight - 8192;
      for (int16_t turn = 0; turn < 4; ++turn) {
        const std::string picture =
            std::string(name, std::strlen(name) - 4) + "-room" + std::to_string(s) + "-" + std::to_string(turn);
        EXPECT_EQ(
            draw(static_cast<int32_t>(cx), static_cast<int32_t>(cy), eye, static_cast<int16_t>(turn * 512), s, picture),
            0)
            << name << " room " << s << " turned " << turn;
      }
    }
  }
}

// A closed door that drops from the ceiling is seen as the walls of the rooms beside it, from their ceilings
// down to its floor: each is a door wall, and one picture of it, at the wall's repeat, covers the whole height
// (a shorter one stacks copies of the door up the wall). The machine hall's bays hold one whose ceiling leads
// others of its channel.
TEST_F(LevelViews, ClosedCeilingDoorsShowOneWholeDoorOnEitherSide) {
  const std::string folder = std::getenv("BRAX_STARTER");
  const std::string machines = folder + "/machines.map";
  ASSERT_GE(grpmount((folder + "/addon.grp").c_str()), 0);
  for (const char* name : {"E1L2.MAP", "E1L3.MAP", "E2L1.MAP", "E3L1.MAP", "E4L1.MAP", "ADDON.MAP", machines.c_str()}) {
    int32_t x, y, z;
    int16_t angle, sector = 0;
    ASSERT_EQ(load(name, &x, &y, &z, &angle, &sector), 0) << name;
    int32_t faces = 0;
    for (int16_t s = 0; s < mapsectorcount; ++s)
      for (int16_t w = sectors[s].firstwall; w < sectors[s].firstwall + sectors[s].wallcount; ++w) {
        const int16_t door = walls[w].othersector;
        if (door < 0 ||
            (sectors[door].lotag != sector_kind::ceiling_door && sectors[door].lotag != sector_kind::prong_door))
          continue;
        ++faces;
        const wallrec& face = walls[w];
        EXPECT_TRUE(isdoortile(face.tile)) << name << " wall " << w << " shows tile " << face.tile;
        const int64_t covered = int64_t{tileheight[face.tile]} * 2048 / face.repeaty;
        EXPECT_GE(covered, sectors[door].floorheight - sectors[s].ceilheight) << name << " wall " << w;
      }
    EXPECT_GE(faces, 2) << name;
  }
}

// The loose user map beside the archive, and the add-on archive's own map once it is mounted over the base.
TEST_F(LevelViews, UserMapAndAddOnMapAreWhole) {
  const std::string folder = std::getenv("BRAX_STARTER");
  const std::string user = folder + "/brxuser.map";
  ASSERT_GE(grpmount((folder + "/addon.grp").c_str()), 0);
  for (const std::string& name : {user, std::string("ADDON.MAP")}) {
    int32_t x, y, z;
    int16_t angle, sector = 0;
    ASSERT_EQ(load(name.c_str(), &x, &y, &z, &angle, &sector), 0) << name;
    ASSERT_GE(sector, 0) << name;
    EXPECT_EQ(draw(x, y, z, angle, sector, name == user ? "user-map" : "addon-map"), 0) << name;
  }
}

}  // namespace

namespace {

// The machine hall before its machines start: each bay, seen from its entrance, drawn whole.
TEST_F(LevelViews, MachineHallBaysAreWhole) {
  const std::string map = std::string(std::getenv("BRAX_STARTER")) + "/machines.map";
  int32_t x, y, z;
  int16_t angle, sector = 0;
  ASSERT_EQ(load(map.c_str(), &x, &y, &z, &angle, &sector), 0);
  for (int32_t bay = 0; bay < 24; ++bay) {
    int16_t at = -1;
    const int32_t bx = 256 + bay * 1536 + 640;
    findsector(bx, -64, &at);
    ASSERT_GE(at, 0) << bay;
    EXPECT_EQ(draw(bx, -64, sectors[at].floorheight - 40 * 256, 1536, at, "machines-bay" + std::to_string(bay)), 0)
        << "bay " << bay;
  }
}

}  // namespace
