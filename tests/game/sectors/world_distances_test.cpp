// The nearest-player searches and the walls that animate by themselves.
#include <gtest/gtest.h>

#include "base/util.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/tiles.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

// Checks the player searches against distances that can be added up by hand, and steps
// tickactivewalls over walls with a known state. Three players stand around a target at the
// origin, and a search returns a player index and writes the distance through its pointer. The
// player list and gameplayers are globals that have to agree, so they are set together and put
// back after each test. The active walls share one table, which starts empty.
class Nearest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetspritelists();
    set_player_list(3, 0);
    gameplayers = 3;
    for (int16_t p = 0; p < 3; ++p) {
      players[p] = {};
      players[p].sprite = allocsprite(0, status::player_sprites);
      // A sprite's aux is its health here: the searches pass over a player whose value is 0.
      sprites[players[p].sprite].aux = 100;
    }
    target = allocsprite(0, status::actors);
    sprites[target] = {};
    sprites[target].z = 7168;  // eye height: no vertical distance from an eye at 0
  }
  void TearDown() override {
    set_player_list(1, 0);
    gameplayers = 1;
  }
  void place(int16_t p, int32_t x, int32_t y) {
    // The previous and the current eye position are set alike, so the result does not depend on
    // which of them a search reads.
    players[p].preveyex = players[p].eyex = x;
    players[p].preveyey = players[p].eyey = y;
  }
  int16_t target = -1;
};

TEST_F(Nearest, NearestLivingPlayerFirstOnATie) {
  place(0, 3000, 0);
  place(1, 0, 1000);
  place(2, -1000, 0);
  int32_t d = 0;
  // Players 1 and 2 are both 1000 away, and the one earlier in the list wins.
  EXPECT_EQ(nearestplayer(target, &d), 1);
  EXPECT_EQ(d, 1000);
  sprites[players[1].sprite].aux = 0;
  EXPECT_EQ(nearestplayer(target, &d), 2);
  sprites[target].z = 7168 + 1600;
  EXPECT_EQ(nearestplayer(target, &d), 2);
  // The distance is the sum of the axes, with height counted a sixteenth: 1000 + 1600 / 16 = 1100.
  EXPECT_EQ(d, 1000 + 100);
}

TEST_F(Nearest, NoneAliveGivesPlayerZeroFarAway) {
  for (int16_t p = 0; p < 3; ++p) sprites[players[p].sprite].aux = 0;
  int32_t d = 0;
  EXPECT_EQ(nearestplayer(target, &d), 0);
  // The index alone does not show that nobody was found, as 0 is also a real player. The distance
  // tells the cases apart. The search for another player gives back the number it was asked with.
  EXPECT_EQ(d, 0x7FFFFFFF);
  EXPECT_EQ(nearestotherplayer(1, &d), 1);
  EXPECT_EQ(d, 0x7FFFFFFF);
}

TEST_F(Nearest, AloneTheOwnPlayerCountsEvenDead) {
  // With one player the search takes myconnectindex without looking at health. The distance is
  // still worked out, 500 + 500 = 1000.
  gameplayers = 1;
  myconnectindex = 2;
  place(2, 500, -500);
  sprites[players[2].sprite].aux = 0;
  int32_t d = 0;
  EXPECT_EQ(nearestplayer(target, &d), 2);
  EXPECT_EQ(d, 1000);
  // TearDown does not put this global back, so the test does it itself.
  myconnectindex = 0;
}

TEST_F(Nearest, OtherPlayerAndPlayerInSector) {
  place(0, 0, 0);
  place(1, 4000, 0);
  place(2, 0, -2500);
  int32_t d = 0;
  // Player 0 stands on the target at distance 0 but is the one asking, so the choice is between
  // 4000 and 2500.
  EXPECT_EQ(nearestotherplayer(0, &d), 2);
  EXPECT_EQ(d, 2500);
  switchspritesector(players[1].sprite, 5);
  EXPECT_EQ(playerinsector(5), 1);
  EXPECT_EQ(playerinsector(6), -1);
  // Players 0 and 2 are both in sector 0, and the first in the list is returned.
  EXPECT_EQ(playerinsector(0), 0);
}

TEST(SpriteDistance, TwoAndThreeDimensions) {
  spriterec a{}, b{};
  b.x = 300;
  b.z = 4000 << 4;
  EXPECT_EQ(spritedist2d(&a, &a), 1);
  EXPECT_EQ(spritedist2d(&a, &b), ApproxDistance2D(300, 0) + 1);    // never 0
  EXPECT_EQ(spritedist3d(&a, &b), ApproxDistance3D(300, 0, 4000));  // height counts a sixteenth
}

class ActiveWalls : public ::testing::Test {
 protected:
  wallrec& add(int16_t tile, int32_t state) {
    // The entry takes the count before the next line raises it, so entry i always belongs to wall
    // i and the tests can use one index for both.
    activewalls[activewallcount] = {activewallcount, 0, state};
    wallrec& w = walls[activewallcount++];
    w = {};
    w.tile = tile;
    return w;
  }
  void SetUp() override { activewallcount = 0; }
};

TEST_F(ActiveWalls, StaticScreensStepOrReturnToTheirPicture) {
  wallrec& always = add(tile::screen_static, tile::screen_static_last);
  always.aux = tile::locked_screen;
  wallrec& blank = add(tile::screen_static_last, -1);
  wallrec& back = add(tile::screen_static + 1, tile::flickering_screens[2]);
  tickactivewalls();
  // The locked screen in aux keeps this wall on static, though its state is not -1. The second
  // wall has no picture to return to and wraps from the last static tile to the first. The third
  // goes back to the picture kept in its state.
  EXPECT_EQ(always.tile, tile::screen_static + 1);
  EXPECT_EQ(blank.tile, tile::screen_static);
  EXPECT_EQ(back.tile, tile::flickering_screens[2]);
  tickactivewalls();
  EXPECT_EQ(always.tile, tile::screen_static_last);
}

TEST_F(ActiveWalls, PicturesFlickerToStaticOneTimeInSixteen) {
  for (int i = 0; i < 256; ++i) add(tile::flickering_screens[1], 0);
  randstate = 99;
  tickactivewalls();
  int flickered = 0;
  for (int i = 0; i < 256; ++i) {
    if (walls[i].tile == tile::screen_static) {
      ++flickered;
      EXPECT_EQ(activewalls[i].state, tile::flickering_screens[1]);
    }
  }
  // One in sixteen of 256 walls is 16 on average. The bounds leave wide room around that, and the
  // fixed seed gives the same draw on every run.
  EXPECT_GT(flickered, 4);
  EXPECT_LT(flickered, 36);
}

TEST_F(ActiveWalls, ForceFieldShimmersAndRestartsWhenHit) {
  wallrec& field = add(0, 1024);
  field.flags = wall_flag::masked | wall_flag::blocks_move;
  field.masktile = tile::force_field_bright;
  field.panx = 10;
  tickactivewalls();
  EXPECT_EQ(activewalls[0].state, 1152);
  EXPECT_EQ(field.panx, 9);
  EXPECT_EQ(field.masktile, tile::force_field_bright);
  tickactivewalls();
  EXPECT_EQ(field.masktile, tile::force_field_dim);
  // This is the mark a touch or hit leaves on the field. The tick uses it up: the state restarts
  // at 0 instead of growing by another 128, and aux is cleared so that it restarts only once. The
  // panning goes on regardless.
  field.aux = 1;
  tickactivewalls();
  EXPECT_EQ(activewalls[0].state, 0);
  EXPECT_EQ(field.aux, 0);
  EXPECT_EQ(field.panx, 7);

  wallrec& plain = add(0, 1024);  // a masked wall of another picture is no force field
  plain.flags = wall_flag::masked | wall_flag::blocks_move;
  plain.masktile = tile::force_field_bright - 1;
  tickactivewalls();
  EXPECT_EQ(activewalls[1].state, 1024);
}

}  // namespace
