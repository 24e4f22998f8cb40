// The armour's share of a hit, drowning's slow damage, the knuckle crack, the script's toss and wack, and
// whose pieces a death leaves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_counters.h"
#include "game/players/player_tick.h"
#include "game/sectors/machinery.h"
#include "player_world.h"
#include "transport/player_list.h"

using namespace player_world;

TEST(Armour, TakesAFifthToHalfOfEachLossWhileItLasts) {
  stand_in_square_room(8192, 4096, 4096);
  for (int32_t seed = 0; seed < 200; ++seed) {
    // Each pass stands the player up anew, since the pass before left health and armour lowered.
    playerrec& p = stand_player(4096, 4096);
    randstate = seed * 7919;
    p.armour = 100;
    // Health is lowered directly, and applyarmour then gives part of it back: the bounds below let
    // health end at 92 to 94 and armour at 96 to 98.
    health() = 90;  // a 10-point hit
    applyarmour(&p);
    const int32_t health_lost = 100 - health();
    const int32_t armour_lost = 100 - p.armour;
    EXPECT_GE(health_lost, 6) << seed;
    EXPECT_LE(health_lost, 8) << seed;
    EXPECT_EQ(health_lost + armour_lost, 10) << seed;
  }
}

TEST(Armour, WhatTheArmourCannotTakeGoesBackToHealth) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  // The loss is 50 points but one armour point is left, so health regains just that one and armour
  // stops at 0 instead of going negative.
  p.armour = 1;
  health() = 50;
  applyarmour(&p);
  EXPECT_EQ(p.armour, 0);
  EXPECT_EQ(health(), 51);
}

TEST(Armour, PendingDamageWaitsForAWholePoint) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  // Pending damage counts in 256ths of a health point, so 255 costs nothing yet and is kept.
  p.pendingdamage = 255;
  applyarmour(&p);
  EXPECT_EQ(health(), 100);
  EXPECT_EQ(p.pendingdamage, 255);
  // 288 takes one point, and the 32 left over are dropped, not carried on.
  p.pendingdamage = 256 + 32;
  applyarmour(&p);
  EXPECT_EQ(health(), 99);
  EXPECT_EQ(p.pendingdamage, 0);
}

TEST(KnuckleCrack, RunsItsTicksBlockingTheWeaponAndStopsOnFire) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  p.crackanim = 1;
  int32_t blocked = 0;
  while (tickplayercounters(&p)) ++blocked;
  // The call that returns 0 ends the loop and is not counted.
  EXPECT_EQ(blocked, 21);

  p.crackanim = 1;
  EXPECT_EQ(tickplayercounters(&p), 1);
  tickinputs[0].actions = action::fire;
  // The tick that cancels the crack still blocks the weapon.
  EXPECT_EQ(tickplayercounters(&p), 1);
  EXPECT_EQ(p.crackanim, 0);

  // Keys typed into a code are no fire.
  p.crackanim = 1;
  // Fire is still held from the step above, yet the crack counts on from 1 to 3.
  p.codephase = code_phase::reading;
  EXPECT_EQ(tickplayercounters(&p), 1);
  EXPECT_EQ(tickplayercounters(&p), 1);
  EXPECT_EQ(p.crackanim, 3);
  tickinputs[0] = {};
}

TEST(IdleTime, RunningOutStartsTheCrack) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  p.idletime = 2;
  tickplayercounters(&p);
  EXPECT_EQ(p.crackanim, 0);
  tickplayercounters(&p);
  EXPECT_EQ(p.crackanim, 2);  // started, and counted in the same tick
  EXPECT_EQ(p.idletime, 777);
}

TEST(Wack, TiltsTheViewByOneDraw) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  randstate = 12345;
  int32_t copy = randstate;
  // Repeats the generator's step on a copy, leaving the real state for wackplayer: seed 12345
  // gives r = 76, so the glance is (128 - 76) >> 1 = 26.
  copy = copy * 27584621 + 1;
  const int32_t r = (static_cast<uint32_t>(copy) >> 16) & 255;
  wackplayer(&p);
  EXPECT_EQ(p.horizon, 164);
  EXPECT_EQ(p.recentre, 9);
  EXPECT_EQ(p.sideglance, (128 - r) >> 1);
  EXPECT_EQ(p.screentilt, p.sideglance);
}

TEST(Toss, TheKickDropsNothingAndDrawsNothing) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  p.weapon = weapon::kick;
  randstate = 99;
  tossweapon(&p);
  // An unchanged state proves that no random number was drawn.
  EXPECT_EQ(randstate, 99);
  p.weapon = weapon::nailer;
  tossweapon(&p);
  EXPECT_NE(randstate, 99);
}

TEST(Palette, WaterAndNightCeilingsChooseTheViewPalette) {
  playerrec& p = stand_in_square_room(8192, 4096, 4096);
  setplayerpalette(&p);
  EXPECT_EQ(p.viewpalette, viewpalette_id::base);
  sectors[0].lotag = 2;
  setplayerpalette(&p);
  EXPECT_EQ(p.viewpalette, viewpalette_id::water);
  // The lotag is still 2 here, so the night ceiling wins over water.
  sectors[0].ceiltile = tile::night_ceiling + 1;
  setplayerpalette(&p);
  EXPECT_EQ(p.viewpalette, viewpalette_id::nightvision);
  p.sector = -1;  // outside the map the tick reads sector 0
  setplayerpalette(&p);
  EXPECT_EQ(p.viewpalette, viewpalette_id::nightvision);
}

// The pieces are part of the world that every machine of a network game computes alike: their owner is the
// same player whichever machine this is.
TEST(PiecesOfADeath, BelongToTheSamePlayerOnEveryMachine) {
  std::vector<int16_t> owners[2];
  for (int16_t own : {0, 1}) {
    stand_in_square_room(8192, 4096, 4096);
    const int16_t other = allocsprite(0, 10);
    sprites[other] = sprites[players[0].sprite];
    players[1] = players[0];
    // The copied record still names player 0's sprite; the victim needs its own.
    players[1].sprite = other;
    set_player_list(2, own);
    sectors[0].ceiltile = tile::lamps[0];
    // Player 1 dies in both passes, once as the other player and once as the machine's own.
    killplayernow(&players[1]);
    ceilingwashit(0);
    for (int16_t i = 0; i < max_sprites; ++i)
      if (sprite_in_use(i) && i != players[0].sprite && i != other) owners[own].push_back(sprites[i].parent);
  }
  // Restored before the assertion, which leaves the test at once when it fails.
  set_player_list(1, 0);
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(owners[0].empty());
  EXPECT_EQ(owners[0], owners[1]);
}
