// Active actors with built-in behaviour: bombs, the camera, the respawn marker, the machine.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "game/actors/movers.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/typed_toggles.h"
#include "game/script/tables.h"

using actor_world::place;

class BuiltInActors : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::one_player_room();
    item_respawn_time = 40;
    blast_radius_26 = 1000;
  }
  static int count_on(int16_t list, int16_t first_tile, int16_t last_tile) {
    int n = 0;
    for (int16_t s = statusspritehead[list]; s >= 0; s = statusspritenext[s])
      n += sprites[s].tile >= first_tile && sprites[s].tile <= last_tile;
    return n;
  }
};

TEST_F(BuiltInActors, ThrownBombExplodesOnItsSecondCount) {
  const int16_t thrower = place(0, 100, 100, 0, tile::player, status::player_sprites);
  players[0].sprite = thrower;
  players[0].bombthrown = 0;  // the thrower let go of its trigger
  const int16_t bomb = place(0, 2048, 2048, 0, tile::thrown_bomb, status::actors);
  sprites[bomb].parent = thrower;
  sprites[bomb].aux = 140;
  sprites[bomb].scaley = 9;
  tick_actors();
  EXPECT_EQ(actors[bomb].work[4], 1);
  EXPECT_EQ(count_on(status::effects, 1890, 1890), 0);
  tick_actors();
  EXPECT_EQ(count_on(status::effects, 1890, 1890), 1);
  EXPECT_EQ(count_on(status::effects, 2390, 2419), 8);
  EXPECT_EQ(sprites[bomb].scaley, 0);
  for (int i = 0; i < 30 && sprite_in_use(bomb); ++i) tick_actors();
  EXPECT_FALSE(sprite_in_use(bomb));
}

TEST_F(BuiltInActors, CameraSweepsByItsHitag) {
  const int16_t camera = place(0, 2048, 2048, -4096, tile::camera, status::actors);
  sprites[camera].hitag = 32;
  int16_t angles[12];
  for (int16_t& a : angles) {
    tick_actors();
    a = sprites[camera].angle;
  }
  // w1 runs 8, 16, ...: up 8 while below 32, down 8 while below 96, then up again.
  EXPECT_EQ(angles[2], 24);
  EXPECT_EQ(angles[3], 16);
  EXPECT_EQ(angles[10], -40);
  EXPECT_EQ(angles[11], -32);
  const int16_t still = place(0, 2048, 2048, -4096, tile::camera, status::actors);
  tick_actors();
  EXPECT_EQ(sprites[still].angle, 0);
}

TEST_F(BuiltInActors, RespawnMarkerCountsThroughItsTiles) {
  const int16_t marker = place(0, 2048, 2048, 0, tile::respawn_marker, status::actors);
  for (int i = 0; i < 20; ++i) tick_actors();
  EXPECT_EQ(sprites[marker].tile, tile::respawn_marker_half);
  for (int i = 0; i < 11; ++i) tick_actors();
  EXPECT_EQ(sprites[marker].tile, tile::respawn_marker_late);
  for (int i = 0; i < 9; ++i) tick_actors();
  EXPECT_TRUE(sprite_in_use(marker));
  tick_actors();
  EXPECT_FALSE(sprite_in_use(marker));
}

TEST_F(BuiltInActors, ShotMachineRunsItsStagesAndEnds) {
  sectors[0].ceilheight = sectors[0].floorheight;  // a sector of no height still draws its jump
  const int16_t machine = place(0, 2048, 2048, 0, tile::machine, status::actors);
  const int16_t body = place(0, 2048, 2048, 0, tile::player, status::player_sprites);
  sprites[machine].aux = 3;
  actors[machine].hit_damage = 5;
  actors[machine].hit_tile = tile::rocket;
  for (int i = 0; i < 25; ++i) tick_actors();
  EXPECT_EQ(sprites[machine].tile, tile::spent_machine);
  EXPECT_TRUE(sprite_in_use(body));  // a player's body is never what the blasts delete
}

TEST_F(BuiltInActors, FrozenCreatureShattersOrThaws) {
  const int16_t creature = place(0, 2048, 2048, 0, tile::clinging_creature, status::actors);
  actors[creature].work[0] = -5;
  tick_actors();
  EXPECT_EQ(sprites[creature].tile, tile::clinging_creature + 2);
  EXPECT_EQ(sprites[creature].spritepal, 1);
  actors[creature].hit_tile = actor_world::plain_tile;
  actors[creature].hit_damage = 10;
  tick_actors();
  EXPECT_FALSE(sprite_in_use(creature));
  EXPECT_EQ(count_on(status::effects, 1031, 1033), 17);

  const int16_t thawing = place(0, 2048, 2048, 0, tile::clinging_creature, status::actors);
  actors[thawing].work[0] = -5;
  actors[thawing].work[3] = 279;
  tick_actors();
  EXPECT_EQ(actors[thawing].work[0], -5);
  tick_actors();
  EXPECT_EQ(actors[thawing].work[0], 0);
  EXPECT_EQ(sprites[thawing].spritepal, 0);
}

TEST_F(BuiltInActors, CreatureOnAFaceBitesWithAThawedCounter) {
  const int16_t body = place(0, 2048, 2048, 0, tile::player, status::player_sprites);
  sprites[body].aux = 100;
  players[0].sprite = body;
  players[0].eyex = 2048;
  players[0].eyey = 2048;
  players[0].horizon = 100;
  const int16_t creature = place(0, 2048, 2048, 0, tile::clinging_creature, status::actors);
  actors[creature].work[0] = -4;
  actors[creature].work[3] = 281;  // left over from a thaw
  players[0].clinger = creature;
  tick_actors();
  EXPECT_TRUE(sprite_in_use(creature));
  EXPECT_EQ(sprites[creature].tile, tile::clinging_creature + 5);
  EXPECT_LE(actors[creature].work[3], 1);
}

TEST_F(BuiltInActors, FlyingGunRestartsItsRoundOrLeaves) {
  const int16_t first = place(0, 3000, 3000, -8192, control_tile::locator, status::locators);
  sprites[first].lotag = 2;
  const int16_t gun = place(0, 1000, 1000, -8192, tile::flying_gun, status::actors);
  actors[gun].work[5] = 2;
  sprites[gun].hitag = 7;  // no locator of this channel
  tick_actors();
  EXPECT_EQ(sprites[gun].parent, first);
  EXPECT_EQ(sprites[gun].hitag, 2);
  EXPECT_EQ(actors[gun].work[0], 1);

  const int16_t lost = place(0, 1000, 1000, -8192, tile::flying_gun, status::actors);
  actors[lost].work[5] = 9;
  sprites[lost].hitag = 9;
  tick_actors();
  EXPECT_FALSE(sprite_in_use(lost));
}

// The typed code's freeze in a game of one player: hidden, an enemy, built in or scripted, is unseen and stands
// still; shown again it is solid and moves. The third step and a game of two leave it as it is, and what is no
// enemy is never touched. A kind that gives itself its look in its tick has the look of an unfrozen tick.
TEST_F(BuiltInActors, TheFreezeHoldsTheEnemiesOfAGameOfOne) {
  constexpr int16_t start = sprite_flag::translucent;
  struct Kind {
    const char* name;
    int16_t tile;
    bool enemy;
    bool own_look;
    bool (*moved)(int16_t);  // null where a tick leaves no trace
  };
  const Kind kinds[] = {
      {"flying gun", tile::flying_gun, true, false, [](int16_t s) { return actors[s].work[0] == 1; }},
      {"clinging creature", tile::clinging_creature, true, true, [](int16_t s) { return actors[s].work[1] == 128; }},
      {"scripted enemy", tile::crawler, true, false, nullptr},
      {"no enemy", actor_world::plain_tile, false, false, nullptr},
  };
  struct Case {
    uint8_t mode;
    int32_t players;
    int16_t cstat;  // of an enemy that gives itself no look
    bool moves;
  };
  const Case cases[] = {
      {actor_show::unchanged, 1, start, true},
      {actor_show::hidden, 1, sprite_flag::invisible, false},
      {actor_show::solid, 1, sprite_flag::blocking, true},
      {actor_show::last, 1, start, true},
      {actor_show::hidden, 2, start, true},
  };
  for (const Kind& kind : kinds) {
    int16_t unfrozen = start;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind.name << ", step " << int{c.mode} << ", players " << c.players);
      actor_world::one_player_room();
      const int16_t locator = place(0, 3000, 3000, -8192, control_tile::locator, status::locators);
      sprites[locator].lotag = 2;
      const int16_t actor = place(0, 1000, 1000, -8192, kind.tile, status::actors);
      sprites[actor].hitag = 2;  // a flying gun's channel
      sprites[actor].cstat = start;
      gameplayers = c.players;
      actorshowmode = c.mode;
      tick_actors();
      actorshowmode = actor_show::unchanged;
      ASSERT_TRUE(sprite_in_use(actor));
      if (c.mode == actor_show::unchanged) unfrozen = sprites[actor].cstat;
      int16_t look = kind.enemy ? c.cstat : start;
      if (kind.own_look && c.moves) look = unfrozen;
      EXPECT_EQ(sprites[actor].cstat, look);
      if (kind.moved) {
        EXPECT_EQ(kind.moved(actor), c.moves);
      }
    }
  }
}
