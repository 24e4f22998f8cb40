// Debris and effects: pieces that land and fade, splashes, glass, and the fallers.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "game/actors/movers.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/script/tables.h"

using actor_world::place;

// Runs debris, splashes, fallers and delayed spawners tick by tick in one room and checks when
// they change, land or disappear. Tests place a sprite straight on the status list that its tick
// function walks, set the fields that steer it, and then count ticks until its slot is free. The
// room's floor is at 0 and its ceiling at -16384, so z grows downwards and a negative velz rises.
// SetUp also fixes the clock and gravity, because the expected positions are worked out from them.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(1);
    tickrate = 120;
    ticksperframe = 26;
    gravity = 176;
  }
  // Ticks the effects until the sprite is freed; the count, or -1 past the limit.
  static int ticks_until_gone(int16_t sprite, int limit) {
    for (int t = 1; t <= limit; ++t) {
      tick_effects();
      if (!sprite_in_use(sprite)) return t;
    }
    return -1;
  }
};

TEST_F(Effects, BrokenSpritesAreDropped) {
  const int16_t hidden = place(0, 100, 100, 0, tile::scrap, status::effects);
  // A width of 0 is enough for the sprite to be freed on its first tick.
  sprites[hidden].scalex = 0;
  tick_effects();
  EXPECT_FALSE(sprite_in_use(hidden));
}

TEST_F(Effects, BodyPieceLandsOnAFlatFloorAndFades) {
  const int16_t piece = place(0, 2048, 2048, -600, tile::torso, status::effects);
  tick_effects();
  // Speed grows by 176 - 50 = 126 in the first tick, which takes z from -600 to -474.
  EXPECT_EQ(sprites[piece].z, -600 + 176 - 50);
  EXPECT_EQ(sprites[piece].tile, tile::torso);
  tick_effects();
  EXPECT_EQ(sprites[piece].tile, tile::gibs);
  // At -474 the piece had sunk past the resting height, so landing lifts it back to 512 above the
  // floor. The 21 ticks below count from here, not from its creation.
  EXPECT_EQ(sprites[piece].z, -512);
  EXPECT_EQ(ticks_until_gone(piece, 100), 21);
}

TEST_F(Effects, BodyPieceVanishesOnASlopeAndAfterItsTime) {
  sectors[0].floorflags = plane_flag::sloped;
  const int16_t sloped = place(0, 2048, 2048, -100, tile::trooper_pieces[0], status::effects);
  EXPECT_EQ(ticks_until_gone(sloped, 5), 1);

  // Building the room again clears the slope flag, so the second piece is ended by its age: it
  // lives 300 full ticks and goes on the next.
  actor_world::build_rooms(1);
  const int16_t flying = place(0, 2048, 2048, -16000, tile::trooper_pieces[0], status::effects);
  sprites[flying].velz = -30000;  // keeps rising
  EXPECT_EQ(ticks_until_gone(flying, 400), 301);
}

TEST_F(Effects, SplashLivesOnlyInWater) {
  const int16_t dry = place(0, 2048, 2048, 0, tile::splash, status::effects);
  EXPECT_EQ(ticks_until_gone(dry, 5), 1);
  // Lotag 1 makes the sector water; the same splash that vanished at once now lasts until tick 15.
  sectors[0].lotag = 1;
  const int16_t wet = place(0, 2048, 2048, 0, tile::splash, status::effects);
  EXPECT_EQ(ticks_until_gone(wet, 50), 15);
}

TEST_F(Effects, TrailPieceLivesTwoTicks) {
  const int16_t piece = place(0, 2048, 2048, 0, tile::tracer, status::effects);
  EXPECT_EQ(ticks_until_gone(piece, 5), 2);
}

// Takes over the room, clock and gravity of Effects under a suite name of its own.
class Fallers : public Effects {};

TEST_F(Fallers, OnlyAnExplosionReleasesTheChannel) {
  const int16_t a = place(0, 1000, 1000, -12000, actor_world::plain_tile, status::fallers);
  const int16_t b = place(0, 2000, 1000, -12000, tile::released_hidden, status::fallers);
  const int16_t other = place(0, 3000, 1000, -12000, actor_world::plain_tile, status::fallers);
  for (const int16_t s : {a, b, other}) {
    sprites[s].aux = 5;
    // The hitag is the channel: a and b share 7, while other sits on 8 and must stay put.
    sprites[s].hitag = s == other ? 8 : 7;
  }
  actors[a].hit_tile = actor_world::plain_tile;  // no explosive
  actors[a].hit_damage = 10;
  tick_fallers();
  EXPECT_EQ(sprites[a].aux, 5);
  EXPECT_EQ(actors[a].work[0], 0);

  actors[a].hit_tile = tile::blast;
  // Both hit fields are written anew, so this case does not depend on what the first tick did with
  // the earlier hit.
  actors[a].hit_damage = 10;
  tick_fallers();
  EXPECT_EQ(actors[a].work[0], 1);
  EXPECT_EQ(actors[b].work[0], 1);
  EXPECT_NE(sprites[b].cstat & sprite_flag::invisible, 0);
  EXPECT_EQ(actors[other].work[0], 0);
}

TEST_F(Fallers, ReleasedFallerDropsAndBreaks) {
  const int16_t s = place(0, 2048, 2048, -12000, actor_world::plain_tile, status::fallers);
  actors[s].work[0] = 1;
  sprites[s].lotag = 4;
  tick_fallers();
  tick_fallers();
  // With a lotag of 4 the faller has been thrown upwards by the second tick, at 1024 or more,
  // before it comes down.
  EXPECT_LT(sprites[s].velz, -1023);
  int ticks = 0;
  // The cap of 200 turns a faller that never breaks into a failed check instead of an endless
  // loop.
  while (sprite_in_use(s) && ticks < 200) {
    tick_fallers();
    ++ticks;
  }
  EXPECT_FALSE(sprite_in_use(s));
  EXPECT_NE(statusspritehead[status::effects], -1);  // scrap
}

TEST_F(Effects, DelayedSpawnerWaitsTwelveTicksOnceTriggered) {
  const int16_t spawner = place(0, 2048, 2048, 0, control_tile::respawn_point, status::ambient);
  sprites[spawner].aux = 53;
  // For this spawner the hitag names the tile to create.
  sprites[spawner].hitag = tile::splash;
  for (int i = 0; i < 5; ++i) tick_ambient();
  EXPECT_EQ(sprites[spawner].aux, 53);  // idle until a respawn sets it going
  sprites[spawner].aux = 54;
  for (int i = 0; i < 12; ++i) tick_ambient();
  EXPECT_TRUE(sprite_in_use(spawner));
  // The thirteenth tick after the trigger creates the effect and frees the spawner.
  tick_ambient();
  EXPECT_FALSE(sprite_in_use(spawner));
  EXPECT_NE(statusspritehead[status::effects], -1);
}

// A bomb leaves copies of itself that fade over five ticks; those it leaves as it goes off fade all the same.
TEST_F(Effects, TrailCopyOfAFreedSourceFadesToo) {
  const int16_t bomb = place(0, 2048, 2048, 0, tile::stuck_bomb, status::actors);
  const int16_t copy = place(0, 2048, 2048, 0, tile::trail_copy, status::effects);
  sprites[copy].parent = bomb;
  actors[copy].work[0] = 3;
  // Freed before the first tick, so the copy's parent index points to an unused slot throughout
  // its fade.
  freesprite(bomb);
  EXPECT_EQ(ticks_until_gone(copy, 10), 5);
}
