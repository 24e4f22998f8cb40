// The general spawn's set-up of map sprites and of sprites created in play.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "transport/player_list.h"

using actor_world::place;

// Sets the game options that decide which map sprites stay, then runs the general spawn on sprites
// placed in one room. Those options, the mover table's count and the debris queue are shared, so
// each test begins by resetting them to a single-player game.
class Spawning : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(1);
    gameplayers = 1;
    gametype = 0;
    curskill = 2;
    monstersoff = 0;
    myconnectindex = 0;
    players[0] = {};
    // Fallers take this value as their aux, as the faller test checks.
    collision_damage = 5;
    tripwire_mode = 0;
    mover_wall_count = 0;
    debris_queue_size = 64;
    debris_queue_pos = 0;
    debris_queue.fill(-1);
  }
  // Places a sprite as a map would and sets it up. A source of -1 tells spawn that its second
  // argument is an existing sprite; with a real source that argument is the tile of a sprite to
  // create.
  static int16_t map_sprite(int16_t tile, int16_t cstat = 0, uint8_t palette = 0) {
    const int16_t s = place(0, 2048, 2048, 0, tile, status::static_sprites);
    sprites[s].cstat = cstat;
    sprites[s].spritepal = palette;
    return spawn(-1, s);
  }
  // A sprite that is not wanted is shrunk to nothing and moved to the effects list rather than
  // freed here, so its index can still be examined.
  static bool removed(int16_t s) { return sprites[s].status == status::effects && sprites[s].scalex == 0; }
};

TEST_F(Spawning, LitWallSpriteWantsNoSetUp) {
  const int16_t s = place(0, 2048, 2048, 0, tile::trooper, status::static_sprites);
  sprites[s].cstat = sprite_flag::wall_aligned;
  // Wall alignment together with this shading makes spawn leave the sprite alone. Otherwise a
  // trooper would turn dormant and grow to 40, as a later test shows.
  sprites[s].shading = 127;
  spawn(-1, s);
  EXPECT_EQ(sprites[s].status, status::static_sprites);
  EXPECT_EQ(sprites[s].scalex, 32);
  EXPECT_EQ(sprites[s].cstat, sprite_flag::wall_aligned);
}

// A map sprite that blocks movement blocks shots as well; the drawing flags are left as they are.
TEST_F(Spawning, MapSpriteThatBlocksMovementBlocksShots) {
  const int16_t solid = map_sprite(actor_world::plain_tile, sprite_flag::blocks_move);
  EXPECT_EQ(sprites[solid].cstat, sprite_flag::blocks_move | sprite_flag::blocks_hitscan);
  const int16_t glass = map_sprite(actor_world::plain_tile, sprite_flag::translucent);
  // A sprite that does not block movement gains no blocking of shots.
  EXPECT_EQ(sprites[glass].cstat, sprite_flag::translucent);
}

TEST_F(Spawning, ColouredSwitchesStayOnlyInDeathmatch) {
  const int16_t single = map_sprite(tile::light_switch, sprite_flag::wall_aligned, 3);
  // The switch is hidden and loses its flags but stays on the static list, so the removed helper
  // would not recognise it.
  EXPECT_EQ(sprites[single].scalex, 0);
  EXPECT_EQ(sprites[single].cstat, 0);
  EXPECT_EQ(sprites[single].status, status::static_sprites);

  gameplayers = 2;
  const int16_t match = map_sprite(tile::light_switch, sprite_flag::wall_aligned, 3);
  // The colour only marks the switch for such games; once kept, it is drawn with palette 0.
  EXPECT_EQ(sprites[match].spritepal, 0);
  EXPECT_EQ(sprites[match].cstat & 0x101, 0x101);

  gameplayers = 1;
  // Card slots are exempt: in a single-player game they keep both their palette and their size.
  const int16_t fixed = map_sprite(tile::card_slot, sprite_flag::wall_aligned, 3);
  EXPECT_EQ(sprites[fixed].spritepal, 3);
  EXPECT_EQ(sprites[fixed].scalex, 32);
}

TEST_F(Spawning, TaggedWallSpriteBecomesAFaller) {
  const int16_t s = place(0, 2048, 2048, 0, actor_world::plain_tile, status::static_sprites);
  sprites[s].cstat = sprite_flag::floor_aligned;
  // The non-zero hitag, together with the alignment flag, sends an otherwise plain tile to the
  // fallers list.
  sprites[s].hitag = 7;
  spawn(-1, s);
  EXPECT_EQ(sprites[s].status, status::fallers);
  EXPECT_EQ(sprites[s].aux, 5);
}

TEST_F(Spawning, MapEnemyStartsDormantInItsColours) {
  const int16_t s = map_sprite(tile::trooper);
  EXPECT_EQ(sprites[s].status, status::dormant);
  EXPECT_EQ(sprites[s].spritepal, 22);
  EXPECT_EQ(sprites[s].scalex, 40);
  EXPECT_EQ(sprites[s].clipdist, 80);
  EXPECT_EQ(players[0].enemiestotal, 1);
  // A map enemy has no maker or attacker yet, so both fields point to itself.
  EXPECT_EQ(actors[s].hit_source, s);
  EXPECT_EQ(sprites[s].parent, s);
}

TEST_F(Spawning, ScriptEnemiesFollowTheSkillAndTheMonsterSwitch) {
  constexpr int16_t scripted_enemy = 5000;
  // The script is only a head: actor_code leads to this cell, and spawn copies its 50 into aux as
  // the enemy's strength.
  con_code[1] = 50;  // strength of a head with no action or move
  actor_code[scripted_enemy] = script_address(1);
  useractor_kind[scripted_enemy] = 1;
  struct Case {
    int32_t skill, monsters_off;
    bool kept;
  };
  // The sprite's lotag of 3 is the lowest skill it appears at: 2 drops it, 3 and 4 keep it. With
  // monsters off it goes even at 4.
  const Case cases[] = {{2, 0, false}, {3, 0, true}, {4, 0, true}, {4, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << " monsters off " << c.monsters_off);
    curskill = c.skill;
    monstersoff = c.monsters_off;
    // Each case counts from zero, which shows that an enemy turned away is not added to the total.
    players[0].enemiestotal = 0;
    const int16_t s = place(0, 2048, 2048, 0, scripted_enemy, status::static_sprites);
    // The tag must be in place before spawn reads it, so the map_sprite helper cannot be used
    // here.
    sprites[s].lotag = 3;
    spawn(-1, s);
    EXPECT_EQ(!removed(s), c.kept);
    EXPECT_EQ(players[0].enemiestotal, c.kept ? 1 : 0);
    if (c.kept) {
      EXPECT_EQ(sprites[s].status, status::dormant);
      EXPECT_EQ(sprites[s].aux, 50);
    }
  }
}

TEST_F(Spawning, ColouredPickupsNeedAnotherPlayer) {
  // One player is not enough for a coloured pickup; with two it stays and its palette is cleared.
  EXPECT_TRUE(removed(map_sprite(tile::pistol_pickup, 0, 4)));
  gameplayers = 2;
  const int16_t kept = map_sprite(tile::pistol_pickup, 0, 4);
  EXPECT_EQ(sprites[kept].status, status::dormant);
  EXPECT_EQ(sprites[kept].spritepal, 0);
  EXPECT_EQ(sprites[kept].scalex, 32);
  // Two players are present here, yet the card goes in game type 0 and stays in type 1, so the
  // game type decides.
  EXPECT_TRUE(removed(map_sprite(tile::access_card)));
  gametype = 1;
  EXPECT_FALSE(removed(map_sprite(tile::access_card)));
}

TEST_F(Spawning, StartSpotsStayForTheirGameOnly) {
  struct Case {
    int32_t players, type;
    int16_t lotag;
    int16_t list;
  };
  // Alone, no spot is kept. With two players, type 1 keeps the spot tagged 1 and drops the one
  // tagged 0, while type 2 does the opposite.
  const Case cases[] = {{1, 0, 0, status::effects},        {2, 1, 1, status::player_sprites},
                        {2, 1, 0, status::effects},        {2, 0, 0, status::player_sprites},
                        {2, 2, 0, status::player_sprites}, {2, 2, 1, status::effects}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " players, type " << c.type << ", lotag " << c.lotag);
    gameplayers = c.players;
    gametype = c.type;
    const int16_t s = place(0, 2048, 2048, 0, tile::player, status::static_sprites);
    sprites[s].lotag = c.lotag;
    spawn(-1, s);
    EXPECT_EQ(sprites[s].status, c.list);
    // The size is 0 whether the spot is kept or not, so the list is what tells the outcomes apart.
    EXPECT_EQ(sprites[s].scalex, 0);
  }
}

TEST_F(Spawning, CreatedSpriteStartsAtItsSource) {
  const int16_t source = place(0, 1000, 1200, -4096, tile::trooper, status::actors);
  const int16_t s = spawn(source, tile::splash);
  EXPECT_EQ(sprites[s].x, 1000);
  EXPECT_EQ(sprites[s].y, 1200);
  EXPECT_EQ(sprites[s].parent, source);
  // The new sprite also remembers the tile of what created it.
  EXPECT_EQ(actors[s].hit_tile, tile::trooper);
  EXPECT_EQ(sprites[s].status, status::effects);
  // The size is not fixed: eight values from 8 to 15 are allowed.
  EXPECT_GE(sprites[s].scalex, 8);
  EXPECT_LE(sprites[s].scalex, 15);
  // A tile number out of range still yields a sprite, with tile 0 in its place.
  const int16_t unknown = spawn(source, 20000);  // no such tile
  EXPECT_EQ(sprites[unknown].tile, 0);
}

TEST_F(Spawning, TripWireOfAnUnknownModeIsInvisible) {
  tripwire_mode = 3;
  EXPECT_EQ(sprites[map_sprite(tile::tripwire_beam)].scalex, 0);
  tripwire_mode = 1;
  // The helper passes no flags, so all of 18 comes from the spawn.
  EXPECT_EQ(sprites[map_sprite(tile::tripwire_beam)].cstat, 18);
}

TEST_F(Spawning, GlassBurstTilesCycle) {
  const int16_t source = place(0, 2048, 2048, -4096, actor_world::plain_tile, status::actors);
  lotsofglass(source, 0);
  // A count of zero creates nothing, leaving the effects list empty.
  EXPECT_EQ(statusspritehead[status::effects], -1);
  lotsofglass(source, 3);
  std::vector<int16_t> tiles;
  for (int16_t s = statusspritehead[status::effects]; s >= 0; s = statusspritenext[s])
    tiles.insert(tiles.begin(), sprites[s].tile);  // the list runs newest first
  // The offsets 0, 2, 1 are 3, 2, 1 modulo 3, as from a count running down.
  EXPECT_EQ(tiles, (std::vector<int16_t>{tile::glass_shard, tile::glass_shard + 2, tile::glass_shard + 1}));
}

TEST_F(Spawning, CraneFindsItsChainOrStaysIdle) {
  const int16_t chain = place(0, 3000, 3000, 0, tile::crane_chain, status::static_sprites);
  // The crane and its chain are paired by an equal hitag.
  sprites[chain].hitag = 4;
  const int16_t crane = place(0, 1000, 1000, 0, tile::crane, status::static_sprites);
  sprites[crane].hitag = 4;
  spawn(-1, crane);
  EXPECT_EQ(sprites[crane].tile, tile::crane_closed);
  EXPECT_EQ(sprites[crane].status, status::fixtures);
  // A crane takes three entries in a row. The first crane has 0 to 2: the chain's original x is in
  // entry 1, and its sprite index in the dy of entry 2.
  EXPECT_EQ(mover_wall_dy[2], chain);
  EXPECT_EQ(mover_wall_dx[1], 3000);
  // The chain is moved to the crane, so its own place has to be stored before this happens.
  EXPECT_EQ(sprites[chain].x, 1000);
  EXPECT_EQ(mover_wall_count, 3);

  const int16_t lonely = place(0, 1000, 1000, 0, tile::crane, status::static_sprites);
  sprites[lonely].hitag = 9;
  spawn(-1, lonely);
  // The second crane holds entries 3 to 5; with no chain of its tag, -1 takes the place of the
  // sprite index.
  EXPECT_EQ(mover_wall_dy[5], -1);

  // Two entries remain where a crane needs three, so the program ends with status 1 and names the
  // crane's position.
  mover_wall_count = max_mover_walls - 2;
  const int16_t over = place(0, 1024, 2048, 0, tile::crane, status::static_sprites);
  OutputCapture output;
  EXPECT_EQ(exit_status_of([&] { spawn(-1, over); }), 1);
  EXPECT_TRUE(output.contains("Too many moving sectors at (1024,2048).\n"));
}
