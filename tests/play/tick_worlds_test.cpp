// Where two runs of the same inputs part, as the demo comparisons report it: the first tick, the first record
// and, in a player, a sprite, a sector or a wall, the fields that differ, whether the runs are compared in
// memory or one of them comes from the file that another build kept.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "play/tick_worlds.h"
#include "support/test_folder.h"

namespace {

using namespace tick_worlds;

struct Parting {
  const char* what;
  void (*change)();    // what the playback does otherwise at the second tick
  const char* report;  // the record that `first_difference` names there
};
void PrintTo(const Parting& p, std::ostream* out) { *out << p.what; }

// One sector with one wall and sprites 0 and 1, whose two runs both lift sprite 0 at the second tick.
class Partings : public ::testing::TestWithParam<Parting> {
 protected:
  void SetUp() override {
    resetspritelists();
    mapsectorcount = 1, mapwallcount = 1, gameplayers = 1;
    ASSERT_EQ(allocsprite(0, 1), 0);
    ASSERT_EQ(allocsprite(0, 1), 1);
  }
  void TearDown() override {
    resetspritelists();
    sectors[0] = {}, walls[0] = {}, actors[1] = {};
    mapsectorcount = mapwallcount = 0;
    gametickcount = 0;
  }
};

TEST_P(Partings, TheReportNamesTheTickTheRecordAndItsFields) {
  Worlds recorded, played;
  gametickcount = 1;
  remember(recorded);
  remember(played);
  gametickcount = 2;
  sprites[0].z -= 1024;
  remember(recorded);
  GetParam().change();
  remember(played);
  const std::string report = std::string("tick 2 differs in ") + GetParam().report;
  EXPECT_EQ(first_difference(recorded, played, 2), report);

  TestFolder folder;
  ASSERT_TRUE(write_worlds(folder.file("recorded.worlds"), recorded));
  ASSERT_TRUE(write_worlds(folder.file("played.worlds"), played));
  EXPECT_EQ(first_difference(read_worlds(folder.file("recorded.worlds")), played, 2), report);
  EXPECT_EQ(first_difference(recorded, read_worlds(folder.file("played.worlds")), 2), report);
}

const Parting partings[] = {
    {"a sprite that only one run moves", [] { sprites[1].x += 16; }, "sprite 1 (x)"},
    {"a sprite that both runs move", [] { sprites[0].y += 16; }, "sprite 0 (y)"},
    {"a sprite and its actor record",
     [] {
       sprites[1].angle = 512;
       actors[1].work[3] = 7;
     },
     "sprite 1 (angle, work[3])"},
    {"a sector", [] { sectors[0].floorheight += 1024; }, "sector 0 (floorheight)"},
    {"a wall", [] { walls[0].masktile = 3; }, "wall 0 (masktile)"},
    {"a player", [] { players[0].velz += 256; }, "player 0 (velz)"},
    {"a single value", [] { randstate ^= 1; }, "randstate"},
    {"two records",
     [] {
       sectors[0].lotag = 1;
       walls[0].pany = 8;
     },
     "sector 0 (lotag) and 1 more record"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Partings, ::testing::ValuesIn(partings),
                         [](const ::testing::TestParamInfo<Parting>& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(KeptWorlds, ContentsThatAreNotWholeBytesMakeTheFileDamaged) {
  TestFolder folder;
  const std::string sprite_1 = "tick 1 0 0\n" + std::to_string(WorldRecord::sprite) + " 1 1234abcd ";
  std::ofstream(folder.file("damaged.worlds")) << sprite_1 << "0a0\n";
  EXPECT_TRUE(read_worlds(folder.file("damaged.worlds")).empty());
  std::ofstream(folder.file("kept.worlds")) << sprite_1 << "0aff\n";
  const Worlds kept = read_worlds(folder.file("kept.worlds"));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.at(1).changed.at({WorldRecord::sprite, 1}), (std::vector<uint8_t>{0x0a, 0xff}));
}

}  // namespace
