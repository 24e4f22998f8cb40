// Shots and touches on walls, ceilings and sprites.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/tiles.h"
#include "game/players/player_world.h"
#include "game/players/running_game.h"
#include "game/sectors/machinery.h"
#include "platform/keyboard.h"

namespace {

// Calls the hit and touch handlers directly with made-up shots, so no projectile has to fly, and
// checks the tiles, flags, pending hits and player state they leave behind. The map is loaded anew
// before each test, with the player in the first of two rooms that share a wall. Hits on sprites
// are mostly not applied at once: spritewashit notes tile, damage, angle and source in the
// victim's actor record.
constexpr int16_t room = 0, beyond = 1;
constexpr int16_t no_role = 3000;  // a sprite that the game gives nothing of its own to do

class WorldHits : public ::testing::Test {
 protected:
  void SetUp() override {
    player_world::load_hall_beside(player_world::room(4096, 0, 8192, 4096, 0, -16384));
    player_world::stand_player(2048, 2048);
    curskill = 1;
  }
  static int16_t shot(int16_t tile, int16_t damage, int16_t parent = -1) {
    const int16_t s = allocsprite(room, status::projectiles);
    // Clearing the record also wipes its sector and status, so both are written back below to
    // agree with the lists that allocsprite put the sprite in.
    sprites[s] = {};
    sprites[s].x = sprites[s].y = 1024;
    sprites[s].tile = tile;
    sprites[s].aux = damage;
    sprites[s].parent = parent;
    sprites[s].angle = 512;
    sprites[s].sector = room;
    sprites[s].status = status::projectiles;
    return s;
  }
  static int16_t thing(int16_t tile, int16_t status = status::actors) {
    const int16_t s = allocsprite(room, status);
    sprites[s].tile = tile;
    sprites[s].x = sprites[s].y = 1500;
    sprites[s].scalex = sprites[s].scaley = 32;
    sprites[s].cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
    actors[s] = {};
    // A value of -1 means that no hit is pending; a cleared record alone would hold 0.
    actors[s].hit_damage = -1;
    return s;
  }
  // The wall between the two rooms, seen from the first.
  static int16_t shared_wall() {
    for (int16_t w = sectors[room].firstwall; w < sectors[room].firstwall + sectors[room].wallcount; ++w)
      if (walls[w].othersector == beyond) return w;
    // No wall leads to the other room. Callers use the result as an index, so it must not be
    // negative.
    return -1;
  }
};

TEST_F(WorldHits, LightWallBreaksOnce) {
  const int16_t w = shared_wall();
  ASSERT_GE(w, 0);
  walls[w].tile = tile::lamps[0];
  const int16_t a = shot(tile::bullet, 5);
  wallwashit(a, w, 4096, 2048, -1024, tile::bullet);
  EXPECT_EQ(walls[w].tile, tile::lamps[0] + 1);
  // A broken light is the tile right after the whole one. The second hit must leave it there and
  // not go on to the tile after that.
  wallwashit(a, w, 4096, 2048, -1024, tile::bullet);
  EXPECT_EQ(walls[w].tile, tile::lamps[0] + 1);
}

TEST_F(WorldHits, MirrorBreaksOnlyUnderHeavyWeapons) {
  const int16_t w = shared_wall();
  walls[w].masktile = tile::mirror;
  walls[w].flags = wall_flag::masked;
  const int16_t a = shot(tile::bullet, 5);
  wallwashit(a, w, 4096, 2048, -1024, tile::bullet);
  EXPECT_EQ(walls[w].masktile, tile::mirror);
  // Only the last argument differs from the call before: the shot is still a bullet sprite, so the
  // weapon tile passed in decides whether the mirror breaks.
  wallwashit(a, w, 4096, 2048, -1024, tile::rocket);
  EXPECT_EQ(walls[w].masktile, tile::broken_mirror);
  EXPECT_EQ(walls[w].flags & wall_flag::masked, 0);
}

TEST_F(WorldHits, CeilingLightBreaksOnce) {
  sectors[room].ceiltile = tile::lamps[0];
  // The result is 1 only for the hit that breaks the light; a ceiling already broken gives 0.
  EXPECT_EQ(ceilingwashit(room), 1);
  EXPECT_EQ(sectors[room].ceiltile, tile::lamps[0] + 1);
  EXPECT_EQ(ceilingwashit(room), 0);
  EXPECT_EQ(sectors[room].ceiltile, tile::lamps[0] + 1);
}

TEST_F(WorldHits, ForceFieldTouchSparksAndHurtsAtMostEverySixteenTicks) {
  const int16_t w = shared_wall();
  walls[w].masktile = tile::force_field_dim;
  walls[w].flags = wall_flag::masked | wall_flag::blocks_move;
  playerrec& p = players[0];
  p.eyex = 4000;
  p.eyey = 2048;
  p.eyez = -4096;
  const int32_t before = sprites[p.sprite].aux;
  // The value packs the kind of thing touched together with the wall's index. The variable has the
  // same name as the scope before the ::, which still resolves because C++ ignores variables in
  // that lookup.
  const int32_t hit = hit::wall | w;
  playertouchwall(&p, hit);
  EXPECT_EQ(sprites[p.sprite].aux, before - 5);
  EXPECT_EQ(p.hurtcooldown, 16);
  EXPECT_EQ(walls[w].aux, 1);  // the field restarts its shimmer
  int16_t spark = -1;
  for (int16_t j = statusspritehead[status::effects]; j >= 0; j = statusspritenext[j])
    if (sprites[j].tile == tile::force_field_spark) spark = j;
  ASSERT_GE(spark, 0);
  EXPECT_EQ(sprites[spark].scalex, 8);
  // Nothing else runs in this loop, so the touches themselves count the cooldown down from 16.
  // These sixteen cost nothing, and the one after them takes the next 5.
  for (int tick = 0; tick < 16; ++tick) playertouchwall(&p, hit);
  EXPECT_EQ(sprites[p.sprite].aux, before - 5);
  playertouchwall(&p, hit);
  EXPECT_EQ(sprites[p.sprite].aux, before - 10);
}

TEST_F(WorldHits, PendingHitIsRecordedButNotFromTheOwnShot) {
  const int16_t victim = thing(no_role);
  // The shot's parent is the victim itself, which makes this its own shot, and the pending hit
  // stays at -1.
  const int16_t own = shot(tile::bullet, 7, victim);
  spritewashit(victim, own);
  EXPECT_EQ(actors[victim].hit_damage, -1);
  const int16_t other = shot(tile::bullet, 7, players[0].sprite);
  spritewashit(static_cast<int16_t>(victim | 0x4000), other);  // bits above the index are ignored
  EXPECT_EQ(actors[victim].hit_tile, tile::bullet);
  EXPECT_EQ(actors[victim].hit_damage, 6);  // added to the "none" mark of -1
  EXPECT_EQ(actors[victim].hit_angle, 512);
  // The source is the sprite that fired, taken from the shot's parent, not the shot itself.
  EXPECT_EQ(actors[victim].hit_source, players[0].sprite);
}

TEST_F(WorldHits, PlayerHitLeavesTheCameraViewAndForgetsAHeldEscape) {
  playerrec& p = players[0];
  sprites[p.sprite].vely = 0;
  kbd_state[key::escape] = 1;
  spritewashit(p.sprite, shot(tile::bullet, 7, -1));
  EXPECT_EQ(kbd_state[key::escape], 1);  // no camera view to end

  // A remoteview of 0 or more is the sprite being looked through, and -1 is the player's own view.
  // The held Escape is forgotten only when the hit really ends such a view.
  p.remoteview = thing(no_role);
  spritewashit(p.sprite, shot(tile::bullet, 7, -1));
  EXPECT_EQ(p.remoteview, -1);
  EXPECT_EQ(actors[p.sprite].hit_tile, tile::bullet);
  EXPECT_EQ(kbd_state[key::escape], 0);
}

TEST_F(WorldHits, BallHitByABallTakesThreeQuartersOfItsSpeed) {
  const int16_t hit = thing(tile::ball);
  sprites[hit].velx = 200;
  sprites[hit].angle = 0;
  const int16_t by = thing(tile::striped_ball);
  sprites[by].x = 1000;
  sprites[by].angle = 300;
  spritewashit(hit, by);
  // The change is made to the ball that struck: it gets 200 * 3 / 4 = 150 from the speed of the
  // ball it hit. It is also turned by half a circle of 2048 units, from 300 to 1324.
  EXPECT_EQ(sprites[by].velx, 150);
  EXPECT_EQ(sprites[by].angle, (300 - 1024) & 2047);
}

TEST_F(WorldHits, BreakableObjectsChangeTheirTile) {
  struct Case {
    int16_t tile, broken;
    bool removed;
  };
  for (const Case c : {Case{tile::cracking_objects[0].from, tile::cracking_objects[0].to, false},
                       Case{tile::cracking_prop, tile::cracking_prop + 1, false},
                       Case{tile::glass_cabinet, tile::cracked_glass_cabinet, false}, Case{tile::glass_object, 0, true},
                       Case{tile::bursting_objects[0], 0, true}}) {
    const int16_t s = thing(c.tile, status::static_sprites);
    spritewashit(s, shot(tile::bullet, 5));
    // Objects that burst give up their sprite, so there is no tile to compare and the 0 in their
    // rows is not used.
    if (c.removed) {
      EXPECT_FALSE(sprite_in_use(s)) << c.tile;
    } else {
      EXPECT_EQ(sprites[s].tile, c.broken) << c.tile;
    }
  }
}

TEST_F(WorldHits, ExplosiveObjectsNeedAnExplosiveWeapon) {
  const int16_t barrel = thing(tile::furniture, status::static_sprites);
  spritewashit(barrel, shot(tile::bullet, 5));
  EXPECT_EQ(actors[barrel].work[0], 0);
  spritewashit(barrel, shot(tile::rocket, 50));
  // The rocket sets the object off by raising work[0] and stops it from blocking movement. The
  // sprite itself is still there after the call.
  EXPECT_EQ(actors[barrel].work[0], 1);
  EXPECT_EQ(sprites[barrel].cstat & sprite_flag::blocks_move, 0);
}

}  // namespace
