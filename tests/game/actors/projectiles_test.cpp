// Projectiles: flight, walls and planes, bounces and the missile's blast.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "game/actors/movers.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/script/tables.h"

using actor_world::place;

// Flies single shots through one room and checks what is left on the sprite lists. Each test
// places a shot, adjusts it, then runs the projectile tick or the bounce directly.
class Projectiles : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(1);
    tickrate = 120;
    ticksperframe = 26;
    blast_radius_2605 = 1780;
    gravity = 176;
  }
  // Puts a shot on the projectile list at mid-height; tests change its other fields before the
  // first tick.
  static int16_t shot(int16_t tile, int32_t x, int16_t angle, int16_t speed) {
    const int16_t s = place(0, x, 2048, -8192, tile, status::projectiles);
    sprites[s].angle = angle;
    sprites[s].velx = speed;
    sprites[s].aux = 20;
    return s;
  }
  // Walks one status list and counts the sprites showing the tile; each match adds 1.
  static int count_on(int16_t list, int16_t tile) {
    int n = 0;
    for (int16_t s = statusspritehead[list]; s >= 0; s = statusspritenext[s]) n += sprites[s].tile == tile;
    return n;
  }
};

TEST_F(Projectiles, MissileExplodesAtAWall) {
  const int16_t missile = shot(tile::rocket, 3900, 0, 1024);
  sprites[missile].vely = -1;
  // The slot must end up free, so the explosion has to occupy a different one.
  for (int i = 0; i < 20 && sprite_in_use(missile); ++i) tick_projectiles();
  EXPECT_FALSE(sprite_in_use(missile));
  EXPECT_EQ(count_on(status::effects, tile::explosion), 1);
}

TEST_F(Projectiles, SkyCeilingSwallowsAShot) {
  sectors[0].ceilflags = plane_flag::sky;
  const int16_t missile = shot(tile::rocket, 2048, 0, 0);
  sprites[missile].velz = -4096;
  sprites[missile].vely = -1;
  sprites[missile].z = -16000;
  for (int i = 0; i < 5 && sprite_in_use(missile); ++i) tick_projectiles();
  EXPECT_FALSE(sprite_in_use(missile));
  // Unlike at a wall, the shot disappears without an explosion.
  EXPECT_EQ(count_on(status::effects, tile::explosion), 0);
}

TEST_F(Projectiles, ArcBoltBouncesUntilItsBouncesAreSpent) {
  const int16_t bolt = shot(tile::arc_bolt, 2048, 0, 1024);
  sprites[bolt].vely = 3;
  sprites[bolt].aux = 40;
  int ticks = 0;
  // The cap of 200 ticks keeps a bolt that never ends from hanging the test.
  while (sprite_in_use(bolt) && ticks < 200) {
    tick_projectiles();
    ++ticks;
  }
  EXPECT_FALSE(sprite_in_use(bolt));
  // Exactly one sparkle must remain, on whichever of the two lists it happens to be.
  EXPECT_EQ(count_on(status::static_sprites, tile::sparkle) + count_on(status::effects, tile::sparkle), 1);
}

TEST_F(Projectiles, SpentShotsVanishAtOnce) {
  const int16_t a = shot(tile::blast, 2048, 0, 0);
  const int16_t b = shot(tile::kick_shot, 2048, 0, 0);
  // Both are freed in the same pass, so it must carry on after losing the first.
  tick_projectiles();
  EXPECT_FALSE(sprite_in_use(a));
  EXPECT_FALSE(sprite_in_use(b));
}

TEST_F(Projectiles, TracerLeavesFivePieces) {
  shot(tile::tracer, 1000, 0, 64);
  tick_projectiles();
  // The tracer itself is on the projectile list and does not add to the five.
  EXPECT_EQ(count_on(status::effects, tile::tracer), 5);
}

// Off a flat floor the fall turns into a rise of the same speed; off a steep slope the 32-bit dot product of a
// fast shot wraps as it does in recorded games (the velocity worked out apart: 14502 up, not 64101).
TEST_F(Projectiles, BounceOffTheFloorReflectsTheFall) {
  struct Case {
    int16_t slope, angle, speed, expected_velz;
  };
  for (const Case c : {Case{0, 0, 256, -1000}, Case{30000, 512, 30000, 14502}}) {
    SCOPED_TRACE(c.slope);
    actor_world::build_rooms(1);
    sectors[0].floorslope = c.slope;
    const int16_t s = shot(tile::arc_bolt, 2048, c.angle, c.speed);
    // The bounce uses the nearer of the two planes, so this height selects the floor.
    sprites[s].z = -100;  // nearer the floor than the ceiling
    sprites[s].velz = 1000;
    bounce_off_slope(s);
    EXPECT_EQ(sprites[s].velz, c.expected_velz);
    // A flat floor leaves speed and heading alone; on the slope only the vertical velocity is
    // checked.
    if (c.slope == 0) {
      EXPECT_EQ(sprites[s].velx, 256);
      EXPECT_EQ(sprites[s].angle, 0);
    }
  }
}
