// The weapon drawn over the first level's view.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/weapons.h"
#include "game/players/player_record.h"
#include "game/view/game_view_fixture.h"
#include "game/view/weapon_view.h"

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
  // The weapon view alone, over a screen of one colour that no picture uses.
  std::vector<uint8_t> weapon_only() {
    std::fill(screen.begin(), screen.end(), blank);
    drawweaponview(0);
    return screen;
  }
  // The frame drawn with the weapon hidden, which is shown again afterwards.
  std::vector<uint8_t> frame_without_weapon() {
    HideWeapon = 1;
    draw_frame();
    std::vector<uint8_t> bare = screen;
    HideWeapon = 0;
    return bare;
  }
  static constexpr uint8_t blank = 255;
};

TEST_F(WeaponView, TheHeldWeaponShowsAtTheBottomAndHidesOnRequest) {
  set_screen(640, 480);
  hold(weapon::pistol, 0);
  const std::vector<uint8_t> bare = frame_without_weapon();
  draw_frame();
  save_png("weapon_pistol");
  EXPECT_GT(differences(bare, height / 2, height - 1), 500);
  EXPECT_EQ(differences(bare, 0, height / 4), 0);  // nothing of it reaches the top of the view

  hold(weapon::detonator, 0);  // the detonator shows even with the weapon hidden
  HideWeapon = 1;
  draw_frame();
  save_png("weapon_detonator_hidden");
  EXPECT_GT(differences(bare, height / 2, height - 1), 100);
}

TEST_F(WeaponView, FramesOfTheSequenceDiffer) {
  set_screen(640, 480);
  hold(weapon::pistol, 0);
  draw_frame();
  const std::vector<uint8_t> idle = screen;
  hold(weapon::pistol, 12);  // the reload
  draw_frame();
  save_png("weapon_pistol_reload");
  EXPECT_GT(differences(idle, height / 2, height - 1), 100);
}

TEST_F(WeaponView, NothingWhileTheCardGoesIn) {
  set_screen(640, 480);
  hold(weapon::pistol, 0);
  const std::vector<uint8_t> bare = frame_without_weapon();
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
  hold(weapon::pistol, 0);
  players[0].crackanim = 1;
  draw_frame();  // the pool's surface shows the water under it from the frame after one that drew it
  draw_frame();
  const std::vector<uint8_t> first = screen;
  players[0].crackanim = -6;  // as a damaged saved game may hold it
  draw_frame();
  const int32_t below = differences(first, 0, height - 1);
  players[0].crackanim = 0;
  EXPECT_EQ(below, 0);
}

TEST_F(WeaponView, TheQuickKickIsDrawnInThePlayersColourOnAPlainFloor) {
  hold(weapon::pistol, 0);
  HideWeapon = 1;
  sectors[start.sector].floorpalette = 0;
  players[0].quickkicktime = 14;
  players[0].colour = 0;
  const std::vector<uint8_t> plain = weapon_only();
  players[0].colour = 10;
  weapon_only();
  EXPECT_GT(differences(plain, 0, height - 1), 100);
}

TEST_F(WeaponView, TheKickingLegIsDrawnOverTheWeapon) {
  hold(weapon::wall_mine, 0);  // the mine hands, which the leg reaches into at its highest
  players[0].kickanim = 6;
  HideWeapon = 1;
  const std::vector<uint8_t> leg = weapon_only();
  HideWeapon = 0;
  players[0].kickanim = 0;
  const std::vector<uint8_t> gun = weapon_only();
  players[0].kickanim = 6;
  weapon_only();
  int32_t overlap = 0, covered = 0;
  for (size_t i = 0; i < screen.size(); ++i) {
    if (leg[i] == blank || gun[i] == blank) continue;
    ++overlap;
    covered += screen[i] != leg[i];
  }
  EXPECT_GT(overlap, 100);
  EXPECT_EQ(covered, 0);
}

TEST_F(WeaponView, OutsideTheMapTheWeaponTakesTheFirstSectorsFloorPalette) {
  hold(weapon::pistol, 0);
  sectors[0].floorpalette = 2;
  players[0].sector = 0;
  const std::vector<uint8_t> first = weapon_only();
  sectors[0].floorpalette = 0;
  weapon_only();
  EXPECT_GT(differences(first, 0, height - 1), 100);  // the palette shows

  sectors[0].floorpalette = 2;
  players[0].sector = -1;
  weapon_only();
  EXPECT_EQ(differences(first, 0, height - 1), 0);
}

}  // namespace
