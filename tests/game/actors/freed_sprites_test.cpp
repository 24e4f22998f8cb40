// A sprite that others hold by its index is freed and its slot handed to a new sprite in the same tick: the
// holders let go, and the new sprite is left alone.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "game/actors/movers.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"

using actor_world::place;

class FreedSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::one_player_room();
    players[0].clinger = players[0].cranesprite = players[0].decoysprite = players[0].wadermarker = -1;
    body = place(0, 3500, 3500, 0, tile::player, status::player_sprites);
    sprites[body].aux = 100;
    players[0].sprite = body;
    players[0].eyex = 3500;
    players[0].eyey = 3500;
  }
  int16_t body = -1;
};

TEST_F(FreedSprites, EatingCreatureLetsGoOfPreyWhoseSlotIsTakenAgain) {
  // The prey is freed as it is, or after it has turned into something the creature does not eat (a body).
  for (const int16_t freed_as : {int16_t{1680}, int16_t{1000}}) {
    SCOPED_TRACE(freed_as);
    SetUp();
    const int16_t creature = place(0, 2048, 2048, 0, tile::clinging_creature, status::actors);
    const int16_t prey = place(0, 2100, 2048, 0, tile::trooper, status::actors);
    actors[creature].work[0] = -2;  // eating
    actors[creature].work[5] = prey;
    sprites[prey].tile = freed_as;
    freesprite(prey);
    const int16_t newcomer = place(0, 1000, 3000, 0, tile::trooper, status::actors);  // of a kind it eats, too
    ASSERT_EQ(newcomer, prey);
    sprites[newcomer].velx = 50;
    tick_actors();
    EXPECT_EQ(actors[creature].work[5], -1);
    EXPECT_EQ(sprites[newcomer].velx, 50);  // not held still to be eaten
    EXPECT_EQ(sprites[newcomer].scalex, 32);
    EXPECT_EQ(sprites[creature].x, 2048);  // nor does the creature jump to it
  }
}

TEST_F(FreedSprites, PlayerHoldsNoneOfWhatWasFreed) {
  const int16_t creature = place(0, 3500, 3500, 0, tile::clinging_creature, status::actors);
  const int16_t crane = place(0, 100, 100, 0, tile::crane, status::fixtures);
  const int16_t decoy = place(0, 200, 200, 0, tile::player, status::actors);
  const int16_t double_body = place(0, 300, 300, 0, tile::player, status::player_doubles);
  playerrec& p = players[0];
  p.clinger = creature;
  p.cranesprite = crane;
  p.decoysprite = decoy;
  p.wadermarker = double_body;
  for (const int16_t s : {creature, crane, decoy, double_body}) freesprite(s);
  for (int i = 0; i < 4; ++i) place(0, 1000, 1000, 0, tile::gun_pilot, status::actors);
  EXPECT_EQ(p.clinger, -1);
  EXPECT_EQ(p.cranesprite, -1);
  EXPECT_EQ(p.decoysprite, -1);
  EXPECT_EQ(p.wadermarker, -1);
  EXPECT_EQ(p.sprite, body);
}
