// The game driver's own pieces: virtual time, folders, captured exits and output, pictures.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal.h"
#include "base/log.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "game/view/player_view.h"
#include "os/clock.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "support/virtual_clock.h"
#include "support/world_hash.h"

TEST(Driver, TimeIsVirtualAndSleepsMoveIt) {
  VirtualClock clock;
  EXPECT_EQ(os_clock_us(), 0u);
  os_sleep_ms(250);
  clock.advance_clock_units(120);
  EXPECT_EQ(os_clock_us(), 1250000u);
}

TEST(Driver, ExitsAreCaughtWithTheirStatusAndText) {
  TestFolder folder;
  OutputCapture output;
  EXPECT_EQ(exit_status_of([] { FatalExit(1, "Error opening %s: %s", "x.map", "gone"); }), 1);
  EXPECT_TRUE(output.contains("Error opening x.map: gone"));
  CONSOLE_Log("after %d\n", 7);
  EXPECT_TRUE(output.contains("after 7\n"));
}

TEST(Driver, FramesBecomePngFilesAndChecksums) {
  TestFolder folder;
  static std::array<uint8_t, 4 * 2> pixels;  // outlives the test, whichever way it ends
  pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  framebuffer = pixels.data();
  screenwidth = 4;
  screenheight = 2;
  bytesperrow = 4;
  basepalette = {};
  basepalette[3] = 63;  // colour 1 is pure red
  ASSERT_TRUE(save_frame_png(folder.file("frame.png")));
  const std::vector<uint8_t> png = folder.read("frame.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[1], 'P');
  const uint32_t before = frame_checksum();
  pixels[5] = 9;
  EXPECT_NE(frame_checksum(), before);
  framebuffer = nullptr;
}

TEST(Driver, WorldHashFollowsTheRandomState) {
  resetspritelists();
  const uint32_t first = world_hash();
  randstate += 1;
  EXPECT_NE(world_hash(), first);
  randstate -= 1;
  EXPECT_EQ(world_hash(), first);
}

namespace {

// The names of the records in which two worlds differ.
std::vector<std::string> differing(const std::vector<WorldRecord>& a, const std::vector<WorldRecord>& b) {
  std::map<std::pair<int, int>, std::pair<int64_t, int64_t>> crcs;
  for (const WorldRecord& r : a) crcs[{r.what, r.index}].first = int64_t{r.crc} + 1;
  for (const WorldRecord& r : b) crcs[{r.what, r.index}].second = int64_t{r.crc} + 1;
  std::vector<std::string> names;
  for (const auto& [key, crc] : crcs)
    if (crc.first != crc.second) names.push_back(record_name(static_cast<WorldRecord::kind>(key.first), key.second));
  return names;
}

struct WorldChange {
  const char* what;
  void (*toggle)();                // changes one value; a second call puts it back
  std::vector<std::string> names;  // the records that tell of it; none for a value that is no part of the world
};

// A map of one sector with sprites 0 and 1 in it, one entry in use in each of the machinery tables and a debris
// queue of two entries, whatever earlier tests of the process left in them.
class WorldRecords : public ::testing::TestWithParam<WorldChange> {
 protected:
  void SetUp() override {
    resetspritelists();
    mapsectorcount = 1, mapwallcount = 0, gameplayers = 1;
    ASSERT_EQ(allocsprite(0, 3), 0);
    ASSERT_EQ(allocsprite(0, 3), 1);
    heightanimcount = cycling_count = activewallcount = mover_wall_count = 1;
    debris_queue_size = 2;
  }
  void TearDown() override {
    resetspritelists();
    mapsectorcount = 0;
    heightanimcount = cycling_count = activewallcount = mover_wall_count = 0;
    debris_queue_size = 64;
  }
};

TEST_P(WorldRecords, EveryValueOfTheWorldIsARecordNamedByItsTableAndIndex) {
  const std::vector<WorldRecord> before = world_records();
  const uint32_t hash = world_hash();
  GetParam().toggle();
  EXPECT_EQ(differing(before, world_records()), GetParam().names);
  EXPECT_EQ(world_hash() != hash, !GetParam().names.empty());
  GetParam().toggle();
  EXPECT_EQ(world_records(), before);
}

const WorldChange world_changes[] = {
    {"the random state", [] { randstate ^= 1; }, {"randstate"}},
    {"the game clock", [] { gameclock ^= 1; }, {"gameclock"}},
    {"the quake", [] { quake_timer ^= 1; }, {"quake_timer"}},
    {"the end of an episode", [] { episodeended ^= 1; }, {"episodeended"}},
    {"the viewing screen that shows a camera", [] { camerascreen ^= 1; }, {"camerascreen"}},
    {"a sprite", [] { sprites[1].x ^= 1; }, {"sprite 1"}},
    {"an actor record", [] { actors[1].work[2] ^= 1; }, {"sprite 1"}},
    {"the order of a sector's sprites",
     [] {  // the two sprites of the sector change places
       const int16_t a = sectorspritehead[0], b = sectorspritenext[a];
       sectorspritehead[0] = b, sectorspritenext[b] = a, sectorspritenext[a] = -1;
       sectorspriteprev[b] = -1, sectorspriteprev[a] = b;
     },
     {"sprites of sector 0"}},
    {"a link back in a status list", [] { statusspriteprev[statusspritehead[3]] ^= 1; }, {"sprites of status 3"}},
    {"the order of the free sprites",
     [] { std::swap(statusspritenext[2], statusspritenext[3]); },
     {"free sprites by status"}},
    {"a height animation", [] { heightanimgoal[0] ^= 1; }, {"height animation 0"}},
    {"a cycling sector", [] { cycling_sectors[0].enabled ^= 1; }, {"cycling sector 0"}},
    {"an active wall", [] { activewalls[0].state ^= 1; }, {"active wall 0"}},
    {"a moving sector's wall", [] { mover_wall_dy[0] ^= 1; }, {"mover wall 0"}},
    {"the debris queue", [] { debris_queue[1] ^= 1; }, {"debris queue entry 1"}},
    {"the frags", [] { fragmatrix[0][5] ^= 1; }, {"frags of player 0"}},
    {"the inputs of the last tick", [] { tickinputs[0].actions ^= 1; }, {}},
    {"a player", [] { players[0].eyex ^= 1; }, {"player 0"}},
    {"a quote shown", [] { players[0].quotetime ^= 1; }, {}},
    {"the tile last drawn", [] { actors[1].shown_tile ^= 1; }, {}},
    {"the drift of the clouds", [] { cloudx[0] ^= 1; }, {}},
    {"the interpolation of the view", [] { interp_old[0] ^= 1; }, {}},
    {"the conveyors' push on the local player", [] { floorpushx ^= 1; }, {}},
    {"the wait between taunts", [] { tauntcooldown ^= 1; }, {}},
    {"the overhead map's marks", [] { seensectorbits[0] ^= 1; }, {}},
    {"the record of a free sprite", [] { sprites[4000].x ^= 1; }, {}},
};

INSTANTIATE_TEST_SUITE_P(Changes, WorldRecords, ::testing::ValuesIn(world_changes),
                         [](const ::testing::TestParamInfo<WorldChange>& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
