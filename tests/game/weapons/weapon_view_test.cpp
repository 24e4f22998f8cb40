// The weapon drawn over the first level's view.
#include <gtest/gtest.h>

#include "game/config/config.h"
#include "game/players/player_record.h"
#include "game/view/game_view_fixture.h"

namespace {

class WeaponView : public GameView {
 protected:
  void hold(int16_t weapon, int16_t frame) {
    playerrec& p = players[0];
    p.weapon = weapon;
    p.prevweapon = -1;
    p.weaponanim = frame;
    p.gunraise = 0;
    p.scubaactive = 0;
    HideWeapon = 0;
  }
};

TEST_F(WeaponView, TheHeldWeaponShowsAtTheBottomAndHidesOnRequest) {
  set_screen(640, 480);
  hold(1, 0);
  HideWeapon = 1;
  draw_frame();
  const std::vector<uint8_t> bare = screen;
  HideWeapon = 0;
  draw_frame();
  save_png("weapon_pistol");
  EXPECT_GT(differences(bare, height / 2, height - 1), 500);
  EXPECT_EQ(differences(bare, 0, height / 4), 0);  // nothing of it reaches the top of the view

  hold(10, 0);  // the detonator shows even with the weapon hidden
  HideWeapon = 1;
  draw_frame();
  save_png("weapon_detonator_hidden");
  EXPECT_GT(differences(bare, height / 2, height - 1), 100);
}

TEST_F(WeaponView, FramesOfTheSequenceDiffer) {
  set_screen(640, 480);
  hold(1, 0);
  draw_frame();
  const std::vector<uint8_t> idle = screen;
  hold(1, 12);  // the reload
  draw_frame();
  save_png("weapon_pistol_reload");
  EXPECT_GT(differences(idle, height / 2, height - 1), 100);
}

TEST_F(WeaponView, NothingWhileTheCardGoesIn) {
  set_screen(640, 480);
  hold(1, 0);
  HideWeapon = 1;
  draw_frame();
  const std::vector<uint8_t> bare = screen;
  HideWeapon = 0;
  players[0].cardanim = 4;
  players[0].cardsprite = -1;
  draw_frame();
  save_png("weapon_card");
  const int32_t with_card = differences(bare, height / 2, height - 1);
  players[0].cardanim = 0;
  EXPECT_GT(with_card, 0);
}

TEST_F(WeaponView, AKnuckleCrackCountOutsideItsFramesShowsAnEndFrame) {
  set_screen(640, 480);
  hold(1, 0);
  players[0].crackanim = 1;
  draw_frame();
  const std::vector<uint8_t> first = screen;
  players[0].crackanim = -6;  // as a damaged saved game may hold it
  draw_frame();
  const int32_t below = differences(first, 0, height - 1);
  players[0].crackanim = 0;
  EXPECT_EQ(below, 0);
}

}  // namespace
