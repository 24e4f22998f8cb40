// Ammunition, weapons, the shown item, the debris queue and the bursts of pieces.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "engine/world/trig.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/net/net_game.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"

using actor_world::place;

// Gives each test one room, a cleared player record tied to a sprite in it, a limit of 200 for
// every kind of ammunition and an empty debris queue of 64 entries. The queue and limits are
// shared by the whole program, so they are set again each time.
class Pieces : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(1);
    player = {};
    player.sprite = place(0, 2048, 2048, 0, tile::player, status::player_sprites);
    player.queuedweapon = -1;
    ammo_limit.fill(200);
    // -1 marks an entry that holds no sprite.
    debris_queue.fill(-1);
    debris_queue_pos = 0;
    debris_queue_size = 64;
    // At this version the player's autoswitch setting is honoured; the weapon test below lowers it
    // to see the setting ignored.
    playversion = 119;
  }
  playerrec player{};
};

TEST_F(Pieces, AmmunitionStopsAtItsLimit) {
  player.ammo[weapon::nailer] = 190;
  // 190 + 25 would be 215, so the limit cuts it to 200.
  addammo(weapon::nailer, &player, 25);
  EXPECT_EQ(player.ammo[weapon::nailer], 200);
  // Only the upper end is limited: 200 - 250 is kept as -50.
  addammo(weapon::nailer, &player, -250);
  EXPECT_EQ(player.ammo[weapon::nailer], -50);
  // Nothing is expected afterwards; numbers outside the weapon table just have to be turned away
  // without disturbing the test.
  addammo(14, &player, 5);  // no such weapon
  addammo(-1, &player, 5);
}

TEST_F(Pieces, NewWeaponIsSelectedUnlessTheSwitchIsOff) {
  struct Case {
    int32_t autoswitch;
    uint8_t version;
    int16_t expected;
  };
  // A setting of 1 keeps the pistol (1) in hand, but only at version 119; at 27 and 117 the howler
  // (4) is taken up regardless.
  const Case cases[] = {{0, 119, 4}, {1, 119, 1}, {1, 27, 4}, {1, 117, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "autoswitch " << c.autoswitch << " version " << int(c.version));
    // The weapon must be unowned at the start of each case, since a held one follows a different
    // rule.
    player.hasweapon.fill(0);
    player.weapon = weapon::pistol;
    player.autoswitch = c.autoswitch;
    playversion = c.version;
    addweapon(&player, weapon::howler);
    EXPECT_EQ(player.hasweapon[weapon::howler], 1);
    EXPECT_EQ(player.weapon, c.expected);
  }
  player.weapon = weapon::pistol;
  addweapon(&player, weapon::howler);  // one already held is always taken up
  EXPECT_EQ(player.weapon, weapon::howler);
  EXPECT_EQ(player.prevweapon, weapon::pistol);
  // This pickup marks two weapons as held, the cannon and its spread form.
  addweapon(&player, weapon::shard_cannon);
  EXPECT_EQ(player.hasweapon[weapon::shard_spread], 1);
  // 12 is no weapon number, so the one in hand stays.
  addweapon(&player, 12);
  EXPECT_EQ(player.weapon, weapon::shard_cannon);
}

TEST_F(Pieces, NextWeaponFollowsThePlayersOrder) {
  // The player's sprite keeps the player's number in vely, which selects the row of
  // playerweaponorder.
  sprites[player.sprite].vely = 2;
  playerweaponorder[2] = {77, 0, 5, 3, 1, 2, 4, 6, 7, 8, 9, 0};
  player.weapon = weapon::nailer;  // empty
  player.hasweapon[weapon::scattergun] = 1;
  // Owning a weapon is not enough to be picked; it needs ammunition too.
  player.ammo[weapon::scattergun] = 0;
  player.hasweapon[weapon::howler] = 1;
  player.ammo[weapon::howler] = 12;
  pick_next_weapon(&player);  // digits: 77 skipped, 0 the arc lance (not held), 5 the howler
  EXPECT_EQ(player.weapon, weapon::howler);
  EXPECT_EQ(player.prevweapon, weapon::nailer);

  player.ammo[weapon::howler] = 0;
  // Now neither held gun has ammunition, and the choice falls to the kick, which needs neither
  // ammunition nor a mark in hasweapon.
  pick_next_weapon(&player);
  EXPECT_EQ(player.weapon, weapon::kick);
}

TEST_F(Pieces, ShownItemIsTheFirstWithCharge) {
  player.jetfuel = 5;
  player.bootcharge = 3;
  pick_shown_item(&player);
  EXPECT_EQ(player.invitem, 4);
  player.jetfuel = 0;
  player.bootcharge = 0;
  // The record started cleared, so no item has any charge left and 0 stands for none.
  pick_shown_item(&player);
  EXPECT_EQ(player.invitem, 0);
}

TEST_F(Pieces, OpenSpaceIsAParallaxOfTheSpaceTiles) {
  sectors[0].ceilflags = plane_flag::sky;
  sectors[0].ceiltile = tile::sky_towers;
  // Three things count together: the sky flag, the ceiling tile and palette 0. Changing just the
  // palette below turns the answer to 0.
  EXPECT_EQ(ifinspace(0), 1);
  EXPECT_EQ(ifinouterspace(0), 0);
  sectors[0].ceilpalette = 1;
  EXPECT_EQ(ifinspace(0), 0);
  // A sprite may be in no sector, so -1 must be answered before the sector table is read.
  EXPECT_EQ(ifinspace(-1), 0);
}

TEST_F(Pieces, FullDebrisQueueHidesItsOldestPiece) {
  int16_t first = -1;
  // Pieces 0 to 63 fill the queue. Piece 64 wraps round to entry 0, hides the first piece there
  // and leaves the position at 1.
  for (int i = 0; i < 65; ++i) {
    const int16_t piece = place(0, 100, 100, 0, tile::blood_pool, status::effects);
    if (i == 0) first = piece;
    debris_queue_add(piece);
    if (i < 64) {
      EXPECT_EQ(sprites[first].scalex, 32);
    }
  }
  EXPECT_EQ(sprites[first].scalex, 0);
  EXPECT_EQ(debris_queue_pos, 1);

  // Without any entries a piece cannot be queued, so it is hidden at once.
  debris_queue_size = 0;
  const int16_t lone = place(0, 100, 100, 0, tile::blood_pool, status::effects);
  debris_queue_add(lone);
  EXPECT_EQ(sprites[lone].scalex, 0);
  EXPECT_EQ(sprites[lone].scaley, 0);
}

// A queued piece freed by other means leaves its entry empty, so the slot's next owner, whatever it is and
// on whatever list, is not hidden when the queue comes round to it.
TEST_F(Pieces, QueueSparesWhatNowHoldsAFreedPiecesSlot) {
  struct Case {
    int16_t tile, list;
  };
  for (const Case c : {Case{1680, status::actors}, Case{1226, status::effects}}) {
    // With a single entry, the very next piece added comes back to the one under test.
    debris_queue_size = 1;
    debris_queue_pos = 0;
    const int16_t pool = place(0, 100, 100, 0, tile::blood_pool, status::effects);
    debris_queue_add(pool);
    freesprite(pool);
    const int16_t next_owner = place(0, 100, 100, 0, c.tile, c.list);
    ASSERT_EQ(next_owner, pool);  // the slot is taken again at once
    // Freeing the sprite has to clear its entry; a stale index here would shrink the slot's new
    // owner on the next add.
    EXPECT_EQ(debris_queue[0], -1);
    const int16_t newer = place(0, 100, 100, 0, tile::blood_pool, status::effects);
    debris_queue_add(newer);
    EXPECT_EQ(sprites[next_owner].scalex, 32) << c.tile;
    EXPECT_EQ(debris_queue[0], newer);
    freesprite(next_owner);
    freesprite(newer);
  }
}

TEST_F(Pieces, ScrapBurstDrawsSevenNumbersAPiece) {
  const int16_t source = place(0, 2048, 2048, -8192, tile::thrown_bomb, status::actors);
  // A known seed lets the number of draws be checked from the generator's final state.
  randstate = 17;
  spawnscrap(source, 8);
  int32_t count = 0;
  for (int16_t s = statusspritehead[status::effects]; s >= 0; s = statusspritenext[s]) {
    ++count;
    EXPECT_GE(sprites[s].tile, tile::scrap);
    EXPECT_LE(sprites[s].tile, tile::scrap + 15);
    EXPECT_EQ(sprites[s].parent, source);
    EXPECT_LE(sprites[s].velz, -512);
    // z grows downwards, so each piece starts at least 2048 units above its source and is already
    // rising.
    EXPECT_LE(sprites[s].z, -8192 - 2048);
  }
  EXPECT_EQ(count, 8);
  int32_t state = 17;
  // Replays the generator for 8 pieces times 7 draws. One draw more or fewer would end in another
  // state.
  for (int i = 0; i < 56; ++i) state = state * 27584621 + 1;
  EXPECT_EQ(randstate, state);
}

TEST_F(Pieces, MoneyFlutterFromTheSpriteWithRandomFlips) {
  const int16_t source = place(0, 2048, 2048, -8192, tile::trooper, status::actors);
  money(source, 3);
  int32_t count = 0;
  for (int16_t s = statusspritehead[status::effects]; s >= 0; s = statusspritenext[s]) {
    ++count;
    EXPECT_EQ(sprites[s].tile, tile::money);
    // Scrap records its source as parent, while these pieces hold 0.
    EXPECT_EQ(sprites[s].parent, 0);
    // Bits 4 and 8, the two flips, may differ from piece to piece; no other flag may be set.
    EXPECT_EQ(sprites[s].cstat & ~12, 0);
    EXPECT_GT(sprites[s].z, -8192 - 12032);
  }
  EXPECT_EQ(count, 3);
}
