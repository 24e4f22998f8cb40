// Taking a pending hit, and being crushed.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "game/actors/movers.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"

using actor_world::place;

// Checks how damage is recorded on a sprite and later taken, and what crushes a sprite in a low
// sector. A hit waits in the victim's actor record as tile, damage and source, with a damage of -1
// meaning none; hitradius writes such hits, and ifhitweapon takes one and returns its tile, or -1
// when it takes nothing. The tests mostly fill the record by hand through pending, which keeps the
// two halves apart. God mode, game type and friendly fire are globals that change the outcome, so
// SetUp resets them.
class Hits : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(1);
    godmode = 0;
    gametype = 0;
    friendlyfire = 0;
    passwalls = 0;
  }
  // Leaves hit_angle at the 0 that place gave it, and the push tests rely on that: the whole push
  // lands in velx and vely stays 0.
  int16_t pending(int16_t victim, int16_t tile, int16_t damage, int16_t source) {
    actors[victim].hit_tile = tile;
    actors[victim].hit_damage = damage;
    actors[victim].hit_source = source;
    return victim;
  }
};

TEST_F(Hits, ActorTakesItsPendingHitOnce) {
  const int16_t attacker = place(0, 100, 100, 0, tile::trooper, status::actors);
  const int16_t victim = place(0, 200, 200, 0, tile::trooper, status::actors);
  sprites[victim].aux = 30;
  // The victim starts as its own parent, so the change to the attacker can be seen.
  sprites[victim].parent = victim;
  pending(victim, tile::rocket, 12, attacker);
  EXPECT_EQ(ifhitweapon(victim), 2605);
  EXPECT_EQ(sprites[victim].aux, 18);
  EXPECT_EQ(sprites[victim].parent, attacker);
  // Taking the hit used it up, so a second call finds nothing and strength stays at 30 - 12 = 18.
  EXPECT_EQ(ifhitweapon(victim), -1);
  EXPECT_EQ(sprites[victim].aux, 18);
}

TEST_F(Hits, ShardBurstSparesSmallSprites) {
  const int16_t victim = place(0, 200, 200, 0, tile::trooper, status::actors);
  sprites[victim].aux = 30;
  sprites[victim].scalex = 20;
  // A damage of 0 still counts as a pending hit, since -1 is the value for none. It is taken once
  // the sprite is wide enough, and costs no strength.
  pending(victim, tile::shard_burst, 0, -1);
  EXPECT_EQ(ifhitweapon(victim), -1);
  EXPECT_EQ(actors[victim].hit_damage, 0);  // stays pending
  sprites[victim].scalex = 40;
  EXPECT_EQ(ifhitweapon(victim), tile::shard_burst);
  EXPECT_EQ(sprites[victim].aux, 30);
}

TEST_F(Hits, PlayerRefusesHitsInGodModeAndFromTeamMates) {
  const int16_t mate = place(0, 100, 100, 0, tile::player, status::player_sprites);
  // A player sprite's vely holds its player number, not a speed.
  sprites[mate].vely = 1;
  const int16_t me = place(0, 300, 100, 0, tile::player, status::player_sprites);
  sprites[me].vely = 0;
  sprites[me].aux = 100;
  players[0] = {};
  players[0].sprite = me;

  godmode = 1;
  pending(me, tile::rocket, 40, mate);
  EXPECT_EQ(ifhitweapon(me), -1);
  // A refused hit is not cleared, so the same 40 points serve the two checks that follow.
  EXPECT_EQ(actors[me].hit_damage, 40);
  godmode = 0;
  gametype = 1;
  // Game type 1 with friendly fire off refuses the team mate's hit; turning friendly fire on lets
  // it through, and 100 - 40 leaves 60.
  EXPECT_EQ(ifhitweapon(me), -1);
  friendlyfire = 1;
  EXPECT_EQ(ifhitweapon(me), 2605);
  EXPECT_EQ(sprites[me].aux, 60);
  // Pushed along the hit's angle (0): 40 * 16384 * 4 for a rocket.
  EXPECT_EQ(players[0].velx, 40 * 16384 * 4);
  EXPECT_EQ(players[0].vely, 0);
}

TEST_F(Hits, KilledPlayerRemembersTheKiller) {
  const int16_t killer = place(0, 100, 100, 0, tile::player, status::player_sprites);
  sprites[killer].vely = 3;
  const int16_t me = place(0, 300, 100, 0, tile::player, status::player_sprites);
  sprites[me].aux = 10;
  players[0] = {};
  players[0].sprite = me;
  pending(me, actor_world::plain_tile, 25, killer);
  EXPECT_EQ(ifhitweapon(me), actor_world::plain_tile);
  // 10 - 25 would be negative, but strength stops at 0.
  EXPECT_EQ(sprites[me].aux, 0);
  EXPECT_EQ(players[0].lastattacker, killer);
  // The killer is kept twice: lastattacker is the sprite index, killerplayer the player number
  // from its vely. The victim's own hit_source is then set to itself.
  EXPECT_EQ(players[0].killerplayer, 3);
  EXPECT_EQ(actors[me].hit_source, me);
  // A hit of no particular weapon pushes with a factor of 2, half that of a rocket.
  EXPECT_EQ(players[0].velx, 25 * 16384 * 2);
}

TEST_F(Hits, LowSectorsCrush) {
  struct Case {
    int32_t gap;
    int16_t lotag;
    uint8_t palette;
    int32_t crushed;
  };
  // The limit is strict: 3000 crushes, exactly 3072 does not. Lotag 23 exempts a sector that would
  // otherwise crush.
  const Case cases[] = {
      {3000, 0, 0, 1}, {3072, 0, 0, 0}, {3000, 23, 0, 0}, {8000, 0, 1, 0}, {9000, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap << " lotag " << c.lotag << " palette " << int(c.palette));
    actor_world::build_rooms(1);
    sectors[0].ceilheight = -c.gap;
    sectors[0].lotag = c.lotag;
    const int16_t s = place(0, 200, 200, 0, actor_world::plain_tile, status::actors);
    sprites[s].spritepal = c.palette;
    EXPECT_EQ(ifsquished(s, 0), c.crushed);
  }
  // A recoloured sprite in a low sector takes a one-point landing hit instead.
  actor_world::build_rooms(1);
  // 8000 is well over the crushing limit, so the call returns 0 and the one point of damage is its
  // only trace.
  sectors[0].ceilheight = -8000;
  const int16_t s = place(0, 200, 200, 0, actor_world::plain_tile, status::actors);
  sprites[s].spritepal = 1;
  EXPECT_EQ(ifsquished(s, 0), 0);
  EXPECT_EQ(actors[s].hit_tile, tile::bullet);
  EXPECT_EQ(actors[s].hit_damage, 1);
}

TEST_F(Hits, ExplosionIsFoundInItsSector) {
  actor_world::build_rooms(2);
  // A decoy in room 0, so the search must compare sectors and not just return the first explosion
  // it meets.
  place(0, 100, 100, 0, tile::explosion, status::effects);
  const int16_t there = place(1, 5000, 100, 0, tile::explosion, status::effects);
  EXPECT_EQ(find_explosion_in_sector(1), there);
  actor_world::build_rooms(2);
  EXPECT_EQ(find_explosion_in_sector(1), -1);
}

TEST_F(Hits, BlastNearbyRecordsAPendingHitAndThrows) {
  const int16_t bomb = place(0, 2048, 2048, -1024, tile::thrown_bomb, status::actors);
  sprites[bomb].aux = 10;
  // The hit is credited to the bomb's parent, not to the bomb, so the parent has to be a different
  // sprite.
  sprites[bomb].parent = place(0, 100, 100, 0, actor_world::plain_tile, status::static_sprites);
  // The victim lies 200 units from the bomb along x, well inside the radius of 3000, which gives
  // the near band's damage and an angle of 0.
  const int16_t victim = place(0, 2248, 2048, 0, actor_world::plain_tile, status::actors);
  sprites[victim].cstat = sprite_flag::blocks_move;
  sprites[victim].velx = -5;
  // Stands on the victim's spot and differs in its flags and speed; with no flags set, the blast
  // passes it by.
  const int16_t ghost =
      place(0, 2248, 2048, 0, actor_world::plain_tile, status::actors);  // neither blocking nor hittable
  hitradius(bomb, 3000, 10, 20, 30, 30);  // the near band's bounds are equal: raised to 30..31
  EXPECT_EQ(actors[victim].hit_damage, 30);
  EXPECT_EQ(actors[victim].hit_tile, tile::blast);
  EXPECT_EQ(actors[victim].hit_angle, 0);
  EXPECT_EQ(actors[victim].hit_source, sprites[bomb].parent);
  // The blast turns the backward speed of -5 into a forward one.
  EXPECT_EQ(sprites[victim].velx, 40);
  EXPECT_EQ(actors[ghost].hit_damage, -1);
  EXPECT_EQ(actors[bomb].hit_damage, -1);
}
