// The textured overhead map of the first starter level, drawn from the data set's own tiles and map.
#include <gtest/gtest.h>

#include <string>
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/render/overhead.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen_fixture.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "support/starter_art.h"

namespace {

class StarterOverhead : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The data set's palette takes the place of the fixture's, and the engine frees only its own tables.
    shadetables.fill(nullptr);
    blendtable = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_starter_art());
    ASSERT_EQ(loadmapfile("E1L1.MAP", &x, &y, &z, &angle, &sector), 0);
    setblendtable(blendtable);
    use_screen(640, 480);
  }
  void TearDown() override {
    engineshutdown();
    grpunmountall();
    ScreenFixture::TearDown();
  }
  int32_t x = 0, y = 0, z = 0;
  int16_t angle = 0, sector = 0;
};

// Every sector seen: the floor under the start is drawn at the screen's centre, and turning the map about
// that point keeps it there.
TEST_F(StarterOverhead, FloorUnderTheStartIsAtTheCentre) {
  seensectorbits.fill(0xFF);
  for (const int16_t turn : {0, 512, 300}) {
    use_screen(640, 480);
    renderoverhead(x, y, 512, static_cast<int16_t>(angle + turn));
    screenline(320 * 4096 - 8 * 4096, 240 * 4096, 320 * 4096 + 8 * 4096, 240 * 4096, 31);
    EXPECT_NE(pixel(320, 238), background) << turn;
    EXPECT_GT(count_pixels(background), 0) << turn;  // the level does not cover the whole screen
    save_picture("starter_overhead_" + std::to_string(turn));
  }
}

}  // namespace
