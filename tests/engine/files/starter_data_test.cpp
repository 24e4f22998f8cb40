// The starter data set through the engine's own loaders: its archive mounts, its tables, palette and art
// load, and every level is a consistent world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/bytes.h"
#include "base/crc.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "files_fixture.h"

TEST(StarterData, TheBaseArchiveMountsAndEveryLevelLoads) {
  const char* starter = std::getenv("BRAX_STARTER");
  ASSERT_NE(starter, nullptr) << "the tests run with the starter data's folder in BRAX_STARTER";
  const std::string archive = std::string(starter) + "/brax3d.grp";
  Bytes bytes;
  ASSERT_TRUE(read_whole_file(archive, bytes));

  TestFolder folder;  // no loose file can stand in for the archived ones
  struct Unmount {
    ~Unmount() {
      engineshutdown();
      grpunmountall();
    }
  } unmount;
  testing::internal::CaptureStdout();
  ASSERT_GE(grpmount(archive.c_str()), 0);
  enginestartup();
  ASSERT_EQ(loadartfiles("tiles000.art", ""), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log, "Loading " + archive + " ...\nArt files loaded\n");
  EXPECT_EQ(groupcrc[0], crc32block(bytes.data(), bytes.size()));

  EXPECT_EQ(sinelookup[512], 16384);
  EXPECT_EQ(atanlookup[1279], -atanlookup[0]);
  EXPECT_GE(shadecount, 1);
  EXPECT_NE(blendtable, nullptr);
  ASSERT_GT(tilewidth[0] * tileheight[0], 0);
  fetchtile(0);
  EXPECT_NE(tilepixels[0], nullptr);

  // Every map of the archive, by its directory.
  ByteReader directory(bytes);
  directory.skip(12);
  const int32_t entries = directory.s32();
  int32_t maps = 0;
  for (int32_t e = 0; e < entries; ++e) {
    char name[13]{};
    directory.bytes(name, 12);
    directory.s32();
    const std::string entry = name;
    if (entry.size() < 4 || entry.substr(entry.size() - 4) != ".MAP") continue;
    ++maps;
    int32_t x, y, z;
    int16_t angle, sector = -1;
    ASSERT_EQ(loadmapfile(entry.c_str(), &x, &y, &z, &angle, &sector), 0) << entry;
    EXPECT_GE(sector, 0) << entry;
    EXPECT_GT(mapsectorcount, 0) << entry;
    EXPECT_TRUE(map_records_consistent(mapsectorcount, mapwallcount)) << entry;
    EXPECT_TRUE(spritelists_consistent()) << entry;
  }
  EXPECT_GT(maps, 0);
}
