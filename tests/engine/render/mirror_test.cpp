// Mirrors and views into a tile.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/files/tiles.h"
#include "engine/render/mirror.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/world/records.h"

namespace {

// Draws a room whose far wall is a mirror, and a room drawn into a tile's memory, then inspects
// the pixels. A mirror takes four steps in order: beginmirror yields the reflected eye and sets
// mirrorpending, the scene is drawn from that eye, finishmirror clears the flag, and the real view
// is drawn into the same frame. For a tile, beginrendertotile redirects the shared framebuffer,
// row offsets and view size until endrendertotile puts them back.
constexpr int16_t mirror_mark = 560;  // sized 0: the mirror's own wall draws nothing
constexpr int16_t screen_tile = 100;

class Mirror : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    room = add_sector({{0, -4096}, {8192, -4096}, {8192, -1024}, {8192, 1024}, {8192, 4096}, {0, 4096}}, -16384, 8192,
                      test_tile::side);
    // Behind the mirror a sector as large as the room's reflection.
    behind = add_sector({{8192, -4096}, {16384, -4096}, {16384, 4096}, {8192, 4096}, {8192, 1024}, {8192, -1024}},
                        -16384, 8192, test_tile::side);
    join(room, behind);
    mirror = wall_at(room, 8192, -1024);
    walls[mirror].flags = wall_flag::one_way;
    walls[mirror].masktile = mirror_mark;
  }

  // Outputs start as the real eye and are replaced by the reflected one. A failed ASSERT leaves
  // only this helper, not the calling test, which then goes on with an undrawn frame.
  void view_with_mirror(int32_t x, int32_t y, int16_t angle) {
    int32_t mx = x, my = y;
    int16_t mangle = angle;
    ASSERT_TRUE(beginmirror(x, y, 0, angle, 100, mirror, room, &mx, &my, &mangle));
    draw(mx, my, 0, mangle, 100, static_cast<int16_t>(behind + 1024));
    finishmirror();
    draw(x, y, 0, angle, 100, room);
  }

  int16_t room = 0, behind = 0, mirror = 0;
};

TEST_F(Mirror, ReflectsTheEyeInTheWallsLine) {
  // Despite its name, this holds a sector index; the sector's first wall runs from (100, -50) to
  // (100, 50). Reflecting x = 0 in the line x = 100 gives 2 * 100 - 0 = 200, y stays 0, and angle
  // 0 turns by half a circle to 1024.
  const int16_t wall = add_sector({{100, -50}, {100, 50}, {0, 50}}, 0, 0);
  int32_t x = 0, y = 0;
  int16_t angle = 0;
  ASSERT_TRUE(beginmirror(0, 0, 0, 0, 100, sectors[wall].firstwall, wall, &x, &y, &angle));
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(angle, 1024);
  EXPECT_EQ(mirrorpending, 1);
  finishmirror();  // no mirror view was drawn: only disarms
  EXPECT_EQ(mirrorpending, 0);
}

TEST_F(Mirror, ZeroLengthWallReportsFailure) {
  // Moves the wall's start onto its end, which leaves no line to reflect in. The call must then
  // refuse, keep the caller's x and leave the mirror unarmed.
  walls[mirror].x = walls[walls[mirror].nextpoint].x;
  walls[mirror].y = walls[walls[mirror].nextpoint].y;
  int32_t x = 7, y = 8;
  int16_t angle = 9;
  EXPECT_FALSE(beginmirror(0, 0, 0, 0, 100, mirror, room, &x, &y, &angle));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(mirrorpending, 0);
}

TEST_F(Mirror, ShowsWhatIsBehindTheEye) {
  add_sprite(room, 1024, 0, 8192, test_tile::solid);
  draw(2048, 0, 0, 0, 100, room);
  EXPECT_EQ(count_hue(5), 0);  // behind the eye
  // Wipes the first view, so that leftover fill colour after the mirrored frame would reveal a gap
  // between reflection and room.
  clear_frame();
  view_with_mirror(2048, 0, 0);
  save_png("mirror");
  EXPECT_GT(count_hue(5), 100);
  EXPECT_EQ(count_colour(fill_colour), 0);
  EXPECT_EQ(viewspritecount, 0);
}

TEST_F(Mirror, KeepsTheSideThingsAreOn) {
  // A sprite behind the eye and to its right shows right of the window's centre line, as in a real mirror.
  add_sprite(room, 1024, 700, 8192, test_tile::solid, 0, 16);
  // The reflected eye is at x = 2 * 8192 - 2048 = 14336 and looks along -x, where +y lies to its
  // left. The sprite at y = 700 appears on the right only if the reflection is also flipped left
  // for right.
  view_with_mirror(2048, 0, 0);
  int64_t columns = 0;
  int32_t count = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (hue_of(pixel(x, y)) == 5) {
        columns += x;
        ++count;
      }
  // Also keeps the average below from dividing by zero.
  ASSERT_GT(count, 0);
  EXPECT_GT(columns / count, 320);
}

class IntoTile : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Room for 64 columns of 128 texels, prefilled so that any texel left undrawn can be counted.
    store.assign(64 * 128, fill_colour);
    tilepixels[screen_tile] = store.data();
    room = add_sector({{-1024, -1024}, {4096, -1024}, {4096, 1024}, {-1024, 1024}}, -16384, 8192);
  }
  void TearDown() override {
    // Runs after every test, including those that have already ended the target or never opened
    // one. The tile pointer is cleared next because the store dies with the fixture.
    endrendertotile();
    tilepixels[screen_tile] = nullptr;
    RenderTest::TearDown();
  }
  std::vector<uint8_t> store;
  int16_t room = 0;
};

TEST_F(IntoTile, TilesColumnsAreTheTargetsRows) {
  ASSERT_TRUE(beginrendertotile(screen_tile, 64, 128));
  EXPECT_EQ(viewwidth, 128);
  EXPECT_EQ(viewheight, 64);
  // Row 7 of the target is column 7 of the tile, so it starts 7 * 128 bytes into the store.
  EXPECT_EQ(framebuffer + rowoffsets[7] + 5, store.data() + 7 * 128 + 5);
  EXPECT_FALSE(beginrendertotile(screen_tile, 64, 128));  // no nesting
  draw(0, 0, 0, 0, 100, room);
  endrendertotile();
  EXPECT_EQ(std::count(store.begin(), store.end(), fill_colour), 0);
  EXPECT_EQ(count_colour(fill_colour), width * height);  // the screen was not touched
  EXPECT_EQ(framebuffer, screen.data());
  EXPECT_EQ(rowoffsets[7], 7 * width);
  EXPECT_EQ(viewwidth, width);
}

TEST_F(IntoTile, RefusesTargetsThatDoNotFit) {
  EXPECT_FALSE(beginrendertotile(screen_tile, 1601, 64));
  EXPECT_FALSE(beginrendertotile(screen_tile, 0, 64));
  EXPECT_FALSE(beginrendertotile(screen_tile + 1, 64, 64));  // no pixels
  EXPECT_EQ(framebuffer, screen.data());
}

TEST_F(IntoTile, TransposeSquareTile) {
  std::iota(store.begin(), store.begin() + 9, 0);
  // Only the first nine bytes form the tile: 0 1 2 / 3 4 5 / 6 7 8 becomes 0 3 6 / 1 4 7 / 2 5 8.
  tilewidth[screen_tile] = tileheight[screen_tile] = 3;
  transposetile(screen_tile);
  EXPECT_EQ(std::vector<uint8_t>(store.begin(), store.begin() + 9), (std::vector<uint8_t>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
  // At 3 by 4 the call must do nothing. Another transpose of the square would have put 1 back at
  // index 1, where 3 is expected.
  tileheight[screen_tile] = 4;
  transposetile(screen_tile);  // not square: unchanged
  EXPECT_EQ(store[1], 3);
}

}  // namespace
