// One-shot actions of the input: a held key acts once, the inventory cycles over charged items, weapon keys
// choose among owned and loaded weapons, first aid heals up to full health, the jetpack and the quick turn.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "player_world.h"

using namespace player_world;

namespace {

class ActionKeys : public testing::Test {
 protected:
  void SetUp() override {
    playerrec& p = stand_in_square_room(8192, 4096, 4096);
    p.hasweapon.fill(0);
    p.ammo.fill(0);
    p.weapon = weapon::pistol;
    p.hasweapon[weapon::kick] = p.hasweapon[weapon::pistol] = 1;
    p.ammo[weapon::pistol] = 20;
    p.queuedweapon = -1;
    playversion = 0;
  }
  static playerrec& p() { return players[0]; }
  static void press(uint32_t actions) {
    tickinputs[0] = {};
    tickinputs[0].actions = actions;
    playeractionkeys(0);
  }
  static uint32_t weapon_key(uint32_t request) { return request << action::weapon_shift; }
};

}  // namespace

TEST_F(ActionKeys, AHeldKeyActsOnce) {
  p().firstaidcharge = 5;
  p().scubacharge = 3;
  p().invitem = 1;
  press(action::inventory_right);
  EXPECT_EQ(p().invitem, 6);
  for (int tick = 0; tick < 5; ++tick) press(action::inventory_right);
  EXPECT_EQ(p().invitem, 6);
  press(0);
  press(action::inventory_right);
  EXPECT_EQ(p().invitem, 1);
}

TEST_F(ActionKeys, InOldGamesNothingActsAgainUntilEveryKeyIsUp) {
  playversion = 27;
  p().firstaidcharge = 5;
  p().scubacharge = 3;
  p().invitem = 1;
  press(action::inventory_right);
  EXPECT_EQ(p().invitem, 6);
  press(action::inventory_left);  // the first key still held
  EXPECT_EQ(p().invitem, 6);
  press(0);
  press(action::inventory_left);
  EXPECT_EQ(p().invitem, 1);
}

TEST_F(ActionKeys, CyclingWithoutChargesShowsNothingAndALoneItemStays) {
  p().invitem = 3;
  press(action::inventory_left);
  EXPECT_EQ(p().invitem, 0);
  press(0);
  p().jetfuel = 10;
  p().invitem = 4;
  press(action::inventory_right);
  EXPECT_EQ(p().invitem, 4);
}

TEST_F(ActionKeys, SteroidsSwallowTheOtherKeysOfTheTick) {
  p().steroidcharge = 400;
  p().hasweapon[weapon::scattergun] = 1;
  p().ammo[weapon::scattergun] = 8;
  press(action::steroids | weapon_key(3));
  EXPECT_EQ(p().steroidcharge, 399);
  EXPECT_EQ(p().invitem, 2);
  EXPECT_EQ(p().weapon, weapon::pistol);
}

TEST_F(ActionKeys, MedkitHealsToFullAndSpendsOnlyWhatItTakes) {
  health() = 70;
  p().firstaidcharge = 50;
  press(action::medkit);
  EXPECT_EQ(health(), 100);
  EXPECT_EQ(p().firstaidcharge, 20);
  press(0);
  health() = 70;
  press(action::medkit);
  EXPECT_EQ(health(), 90);
  EXPECT_EQ(p().firstaidcharge, 0);
}

TEST_F(ActionKeys, RequestsPastTheLastWeaponChooseNothing) {
  p().weaponanim = 3;  // a shot running: the request is queued
  for (uint32_t request : {13u, 14u, 15u}) {
    press(0);
    press(weapon_key(request));
    EXPECT_EQ(p().queuedweapon, -1) << request;
    EXPECT_EQ(p().weapon, weapon::pistol) << request;
  }
  press(0);
  press(weapon_key(12));
  EXPECT_EQ(p().queuedweapon, 11);  // next, queued as its request
}

// The weapon request is one number: a weapon key pressed while another is still held asks for its own weapon,
// not for the bits that the two requests do not share.
TEST_F(ActionKeys, AWeaponKeyPressedWhileAnotherIsHeldAsksForItsOwnWeapon) {
  const struct {
    uint32_t held, pressed;
    int16_t chosen;
  } cases[] = {
      {5, 11, weapon::nailer},        // the howler's key held, then previous: not the arc lance
      {2, 3, weapon::scattergun},     // the pistol's key held, then the scattergun's: not the kick
      {12, 7, weapon::shard_cannon},  // next held, then the shard cannon's key: not the scattergun
      {9, 10, weapon::arc_lance},
  };
  for (const auto& c : cases) {
    for (int16_t w = weapon::pistol; w <= weapon::arc_lance; ++w) {
      p().hasweapon[w] = 1;
      p().ammo[w] = 5;
    }
    press(0);
    p().weapon = weapon::pistol;
    press(weapon_key(c.held));
    p().gunraise = 0;  // the chosen weapon is up
    press(weapon_key(c.pressed));
    EXPECT_EQ(p().weapon, c.chosen) << c.held << " then " << c.pressed;
    p().gunraise = 0;
    press(weapon_key(c.pressed));  // held: it acted once
    EXPECT_EQ(p().weapon, c.chosen) << c.held << " then " << c.pressed;
  }
}

TEST_F(ActionKeys, AnEmptyWeaponIsTakenWithAFallbackToTheCurrentOne) {
  p().hasweapon[weapon::nailer] = 1;  // owned, empty
  press(weapon_key(4));
  EXPECT_EQ(p().fallbackweapon, weapon::pistol);
  EXPECT_EQ(p().emptyswitchdelay, 32);
  press(0);
  press(weapon_key(2));  // no other choice while the switch waits
  EXPECT_EQ(p().emptyswitchdelay, 32);
}

TEST_F(ActionKeys, TheBombKeyTakesTheDetonatorWhileABombLies) {
  p().hasweapon[weapon::detonator] = 1;
  press(weapon_key(6));
  EXPECT_EQ(p().weapon, weapon::pistol);  // no bomb out
  press(0);
  const int16_t bomb = allocsprite(0, 1);
  sprites[bomb].tile = tile::thrown_bomb;
  sprites[bomb].parent = p().sprite;
  press(weapon_key(6));
  EXPECT_EQ(p().weapon, weapon::detonator);
  EXPECT_EQ(p().hasweapon[weapon::bomb], 1);
  EXPECT_EQ(p().gunraise, 10);
}

TEST_F(ActionKeys, JetpackTogglesAndTurnAroundSpins) {
  press(action::jetpack);
  EXPECT_EQ(p().jetlift, 0);  // no fuel
  press(0);
  p().jetfuel = 100;
  press(action::jetpack);
  EXPECT_EQ(p().jetlift, 1);
  EXPECT_EQ(p().invitem, 4);
  press(0);
  p().velz = 900;
  press(action::jetpack);
  EXPECT_EQ(p().jetlift, 0);
  EXPECT_EQ(p().velz, 0);
  press(0);
  press(action::turn_around);
  EXPECT_EQ(p().spinturn, -1024);
}

TEST_F(ActionKeys, HolsterPutsTheWeaponAwayAndAKeyBringsItBack) {
  press(action::holster);
  EXPECT_EQ(p().holstered, 1);
  EXPECT_EQ(p().gunraise, -1);
  press(0);
  p().gunraise = -9;  // lowered all the way
  press(weapon_key(2));
  EXPECT_EQ(p().holstered, 0);
  EXPECT_EQ(p().gunraise, 10);
}

TEST_F(ActionKeys, MouseAimingFollowsItsBitAndRecentresWhenItGoesOff) {
  press(action::mouse_aiming);
  EXPECT_EQ(p().mouseaim, 1);
  press(0);
  EXPECT_EQ(p().mouseaim, 0);
  EXPECT_EQ(p().recentre, 9);
}
