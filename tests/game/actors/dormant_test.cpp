// Dormant actors: how often they look for a player, and waking.
#include <gtest/gtest.h>

#include <algorithm>

#include "actor_world.h"
#include "game/actors/movers.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "transport/player_list.h"

using actor_world::place;

class Dormant : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(8);
    gameplayers = 1;
    myconnectindex = 0;
    players[0] = {};
    playerrec& player = players[0];
    player.sprite = place(0, 100, 2048, 0, tile::player, status::player_sprites);
    sprites[player.sprite].aux = 100;
    player.preveyex = player.eyex = 100;
    player.preveyey = player.eyey = 2048;
    player.preveyez = player.eyez = -4096;
    player.sector = 0;
  }
  // Ticks until the sleeper leaves the dormant list; the count, or -1 past the limit.
  static int ticks_until_awake(int16_t sleeper, int limit) {
    for (int t = 1; t <= limit; ++t) {
      tick_dormant();
      if (sprites[sleeper].status != status::dormant) return t;
    }
    return -1;
  }
};

TEST_F(Dormant, FarActorsLookLessOftenAndTheFarthestNever) {
  int32_t distance = 0;
  const int16_t near = place(6, 25000, 2048, -4096, tile::twin_fixture, status::dormant);  // a fixture: one sight line
  nearestplayer(near, &distance);
  const int32_t expected = distance >> 8;
  EXPECT_EQ(ticks_until_awake(near, 400), expected);
  EXPECT_EQ(sprites[near].status, status::fixtures);

  const int16_t far = place(7, 30100, 2048, -4096, tile::twin_fixture, status::dormant);
  EXPECT_EQ(ticks_until_awake(far, 400), -1);
  EXPECT_EQ(actors[far].sleeptime, 0);
}

TEST_F(Dormant, NothingHappensWhileTheNearestPlayerIsDead) {
  sprites[players[0].sprite].aux = 0;
  const int16_t sleeper = place(0, 1000, 2048, -4096, tile::twin_fixture, status::dormant);
  sprites[sleeper].shading = 5;
  EXPECT_EQ(ticks_until_awake(sleeper, 50), -1);
  EXPECT_EQ(actors[sleeper].sleeptime, 0);
}

TEST_F(Dormant, WokenEnemyJoinsTheActiveList) {
  const int16_t enemy = place(0, 1000, 2048, 0, tile::trooper, status::dormant);
  sprites[enemy].aux = 10;
  EXPECT_GT(ticks_until_awake(enemy, 200), 0);
  EXPECT_EQ(sprites[enemy].status, status::actors);
}

// A decoy is made at size 0 and grows 4 a tick to 42 by 36, never past it, walking its player's heading for
// its first 8 ticks and then facing the mirrored heading.
TEST_F(Dormant, DecoyGrowsToItsFullSizeAndThenStands) {
  const int16_t decoy = place(0, 2048, 2048, 0, tile::player, status::player_sprites);
  sprites[decoy].scalex = sprites[decoy].scaley = 0;
  players[0].decoysprite = decoy;
  players[0].angle = 512;
  tickrate = 120;
  ticksperframe = 26;
  for (int t = 1; t <= 12; ++t) {
    tick_player_sprites();
    EXPECT_EQ(sprites[decoy].scalex, std::min(4 * t, 42)) << "tick " << t;
    EXPECT_EQ(sprites[decoy].scaley, std::min(4 * t, 36)) << "tick " << t;
    EXPECT_EQ((sprites[decoy].cstat & sprite_flag::translucent) != 0, 4 * (t - 1) < 42) << "tick " << t;
  }
  EXPECT_EQ(sprites[decoy].angle, 2047 - 512);
  EXPECT_GT(sprites[decoy].y, 2048);  // it walked along heading 512

  players[0].decoysprite = -1;
  tick_player_sprites();
  EXPECT_FALSE(sprite_in_use(decoy));
}
