// The status bar along the bottom of the screen, drawn field by field as values change, and the mini HUD.
#pragma once

#include <array>
#include <cstdint>

#include "game/content/weapons.h"
#include "game/players/player_record.h"

// The values last drawn on the full bar.
struct statusbarshownrec {
  std::array<int16_t, 16> frags;  // per player, also read by the frag bar
  int16_t keycards, health, armour, weapon;
  std::array<int16_t, 10> ammo;
  std::array<uint8_t, 10> hasweapon;
  int16_t decoysprite;
  uint8_t invitem, jetlift, nightvision;
  int16_t firstaid, steroids, decoycharge, jetfuel, nightcharge, scubacharge, bootcharge;
};
extern statusbarshownrec statusbarshown;

// Fields of the full bar that must be drawn again; all bits is everything with the background.
namespace bar_field {
inline constexpr int32_t health = 0x1;
inline constexpr int32_t armour = 0x2;
inline constexpr int32_t current_ammo = 0x400;
inline constexpr int32_t inventory_item = 0x800;
inline constexpr int32_t inventory_state = 0x1000;
inline constexpr int32_t inventory_amount = 0x2000;
inline constexpr int32_t keys = 0x4000;
inline constexpr int32_t frags = 0x8000;
inline constexpr int32_t slot_9 = 0x10000;
inline constexpr int32_t everything = -1;
// The weapon list's slot of each keyed weapon.
constexpr int32_t slot(int32_t w) { return w == weapon::arc_lance ? slot_9 : 2 << w; }
}  // namespace bar_field

void drawstatusbar(int16_t player);
// The fields whose values differ from what was drawn; takes the new values into the shadow record.
int32_t statusbarchanges(const playerrec& p);
void drawbardigits(int32_t x, int32_t y, int32_t number, int8_t shade, int16_t flags);
void drawsmalldigits(int32_t x, int32_t y, int32_t number, int8_t shade, int16_t flags);
void drawscaledpanel(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void drawammolist(const playerrec& p, int32_t x, int32_t y, int32_t mask);
void drawinventorycolumn(const playerrec& p);
