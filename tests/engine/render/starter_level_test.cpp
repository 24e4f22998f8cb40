// Views of the first starter level, drawn from the data set's own tiles and map.
#include <gtest/gtest.h>

#include <string>
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/render_fixture.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "support/starter_art.h"

namespace {

// The game draws its mirrors and see-through planes in passes of its own before the view, which the engine
// alone leaves empty: here they take the wall's own tile and a plain surface.
void stand_in_for_the_game_passes() {
  constexpr int16_t mirror = 560, link_plane = 13;
  for (int16_t w = 0; w < mapwallcount; ++w)
    if (walls[w].masktile == mirror) walls[w].masktile = walls[w].tile;
  for (int16_t s = 0; s < mapsectorcount; ++s) {
    if (sectors[s].floortile == link_plane) sectors[s].floortile = walls[sectors[s].firstwall].tile;
    if (sectors[s].ceiltile == link_plane) sectors[s].ceiltile = walls[sectors[s].firstwall].tile;
  }
}

class StarterLevel : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_starter_art());
    ASSERT_EQ(loadmapfile("E1L1.MAP", &start.x, &start.y, &start.z, &start.angle, &start.sector), 0);
    stand_in_for_the_game_passes();
    setblendtable(blendtable);
    set_screen(640, 480);
  }
  void TearDown() override {
    engineshutdown();
    grpunmountall();
    RenderTest::TearDown();
  }

  struct {
    int32_t x, y, z;
    int16_t angle, sector;
  } start{};
};

// Drawn once over black and once over white, a frame is the same wherever the renderer drew.
TEST_F(StarterLevel, EveryPixelOfTheViewIsDrawn) {
  for (int16_t turn = 0; turn < 2048; turn += 256) {
    const int16_t angle = static_cast<int16_t>((start.angle + turn) & angle_mask);
    clear_frame(0);
    draw(start.x, start.y, start.z, angle, 100, start.sector);
    const std::vector<uint8_t> first = screen;
    save_png("starter_" + std::to_string(turn / 256), basepalette.data());
    clear_frame(255);
    draw(start.x, start.y, start.z, angle, 100, start.sector);
    int32_t undrawn = 0;
    for (size_t i = 0; i < screen.size(); ++i) undrawn += screen[i] != first[i];
    EXPECT_EQ(undrawn, 0) << "turn " << turn;
  }
}

// A cut-scene or a sound may take the whole arena and throw every tile out; the view then loads its tiles
// again from the art files and looks as it did.
TEST_F(StarterLevel, TilesThrownOutOfTheCacheComeBackTheSame) {
  clear_frame(0);
  draw(start.x, start.y, start.z, start.angle, 100, start.sector);
  const std::vector<uint8_t> before = screen;

  uint8_t* everything = nullptr;
  uint8_t lock = lock_evictable;
  allocache(&everything, cachesize, &lock);
  ASSERT_EQ(everything, cachebase);
  int32_t loaded = 0;
  for (const uint8_t* pixels : tilepixels) loaded += pixels != nullptr;
  EXPECT_EQ(loaded, 0);

  clear_frame(0);
  draw(start.x, start.y, start.z, start.angle, 100, start.sector);
  EXPECT_EQ(everything, nullptr);  // the tiles took the arena back
  EXPECT_TRUE(screen == before);
}

}  // namespace
