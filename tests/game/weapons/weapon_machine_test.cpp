// The firing sequences of the held weapon, tick by tick.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_world.h"
#include "game/weapons/weapon_machine.h"

namespace {

// Plays the held weapon of player 0 one tick at a time and checks ammo, animation frame and
// sprites after chosen ticks. SetUp puts the player in a square room with no weapon queued or
// animating; hold then hands over a weapon with ammo, and tick writes the fire bit into
// tickinputs[0] before tickweapon(0) runs. The player record is global and carries over between
// ticks, so each expectation depends on the exact number and order of the ticks before it.
class WeaponTicks : public ::testing::Test {
 protected:
  void SetUp() override {
    playerrec& p = player_world::stand_in_square_room(8192, 4096, 4096, -16384);
    p.horizon = 100;
    p.eyez = -8192;
    p.prevweapon = -1;
    p.queuedweapon = -1;
    p.gunraise = 0;
    p.weaponanim = 0;
    sprites[p.sprite].vely = 0;
    sprites[p.sprite].scaley = 42;
  }
  static playerrec& hold(int16_t weapon, int16_t ammo) {
    playerrec& p = players[0];
    p.weapon = weapon;
    p.hasweapon[weapon] = 1;
    p.ammo[weapon] = ammo;
    return p;
  }
  static void tick(bool fire) {
    tickinputs[0].actions = fire ? action::fire : 0;
    tickweapon(0);
  }
  static int count(int16_t tile) {
    int n = 0;
    // A free slot may still hold an old tile number, so only slots in use are counted.
    for (int16_t j = 0; j < max_sprites; ++j) n += sprite_in_use(j) && sprites[j].tile == tile;
    return n;
  }
};

TEST_F(WeaponTicks, PistolReloadsAfterEveryTwelfthRound) {
  playerrec& p = hold(weapon::pistol, 14);
  tick(true);
  EXPECT_EQ(p.ammo[weapon::pistol], 13);
  EXPECT_EQ(p.weaponanim, 1);
  for (int t = 0; t < 4; ++t) tick(false);
  EXPECT_EQ(p.weaponanim, 0);  // no reload: 13 is no multiple of 12

  tick(true);
  EXPECT_EQ(p.ammo[weapon::pistol], 12);
  // Fire stays held through the reload and is ignored: the shot left frame 1, 25 ticks bring it to
  // 26, and the ammo stays at 12 until the sequence is over.
  for (int t = 0; t < 25; ++t) tick(true);
  EXPECT_EQ(p.weaponanim, 26);
  tick(true);
  EXPECT_EQ(p.weaponanim, 0);  // the reload ends at frame 27
  EXPECT_EQ(p.ammo[weapon::pistol], 12);
  tick(true);
  EXPECT_EQ(p.ammo[weapon::pistol], 11);  // the key held fires again
}

TEST_F(WeaponTicks, NailerShootsEveryThirdFrameWhileHeld) {
  playerrec& p = hold(weapon::nailer, 50);
  tick(true);
  for (int t = 0; t < 12; ++t) tick(true);
  EXPECT_EQ(p.ammo[weapon::nailer], 46);  // frames 3, 6, 9 and 12
  EXPECT_EQ(p.weaponanim, 1);             // the burst repeats
  tick(true);
  // From frame 1, two ticks reach frame 3, so the shot still goes off although fire was released
  // on the second.
  tick(false);
  EXPECT_EQ(p.ammo[weapon::nailer], 45);
  EXPECT_EQ(p.weaponanim, 0);  // released: stops after the shot
}

TEST_F(WeaponTicks, BombWaitsForTheReleaseAndFliesFasterWhenHeld) {
  playerrec& p = hold(weapon::bomb, 3);
  tick(true);
  for (int t = 0; t < 10; ++t) tick(true);
  EXPECT_EQ(p.weaponanim, 6);
  EXPECT_EQ(p.firelatch, 1);
  // Kept before the release, because the speed of the throw is checked against it: 5 * 32 + 140 =
  // 300. The eleven held ticks split into frame 6 and a delay of 5.
  const int16_t held = p.holddelay;
  EXPECT_EQ(held, 5);
  tick(false);
  for (int t = 0; t < 6; ++t) tick(false);
  EXPECT_EQ(p.ammo[weapon::bomb], 2);
  ASSERT_EQ(count(tile::thrown_bomb), 1);
  for (int16_t j = 0; j < max_sprites; ++j) {
    if (sprite_in_use(j) && sprites[j].tile == tile::thrown_bomb) {
      EXPECT_EQ(sprites[j].velx, held * 32 + 140);
    }
  }
  for (int t = 0; t < 8; ++t) tick(false);
  EXPECT_EQ(p.weapon, weapon::detonator);
  EXPECT_EQ(p.bombthrown, 1);
}

TEST_F(WeaponTicks, ShrunkOrBusyPlayersDoNotFire) {
  playerrec& p = hold(weapon::pistol, 10);
  sprites[p.sprite].scaley = 20;
  tick(true);
  EXPECT_EQ(p.weaponanim, 0);
  sprites[p.sprite].scaley = 42;
  p.cardanim = 3;
  tick(true);
  EXPECT_EQ(p.weaponanim, 0);
  p.cardanim = 0;
  p.gunraise = 4;  // still being raised
  tick(true);
  EXPECT_EQ(p.ammo[weapon::pistol], 10);
}

TEST_F(WeaponTicks, FireTypedIntoACodeIsNoShot) {
  playerrec& p = hold(weapon::pistol, 10);
  p.codephase = code_phase::reading;
  tick(true);
  EXPECT_EQ(p.weaponanim, 0);
  EXPECT_EQ(p.ammo[weapon::pistol], 10);
  p.codephase = code_phase::idle;
  tick(true);
  EXPECT_EQ(p.ammo[weapon::pistol], 9);
}

TEST_F(WeaponTicks, HolsteredWeaponComesOutWithoutFiring) {
  playerrec& p = hold(weapon::pistol, 10);
  p.holstered = 1;
  // One tick takes this from -9 to 10, and the same press of fire costs no ammo.
  p.gunraise = -9;
  tick(true);
  EXPECT_EQ(p.holstered, 0);
  EXPECT_EQ(p.gunraise, 10);
  EXPECT_EQ(p.ammo[weapon::pistol], 10);
}

}  // namespace
