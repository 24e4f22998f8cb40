// The weapon keys: a weapon by number, the previous or next one that has ammunition, the second form of
// weapon 6 (shown as 11), the detonator of a placed bomb, and the holster.
#include "game/players/weapon_choice.h"

#include "engine/world/records.h"
#include "game/actors/spawn.h"
#include "game/hud/messages.h"
#include "game/players/player_record.h"
#include "game/shell/game_state.h"

namespace {

constexpr int16_t variant_bit = 0x800;  // of `weaponvariant`: weapon 6 in its second form, weapon 11
constexpr int32_t previous_request = 10;
constexpr int32_t next_request = 11;
constexpr int32_t detonator = 10;
constexpr int16_t placed_bomb = 26;
constexpr int32_t quote_holstered = 73;
constexpr int32_t quote_unholstered = 74;

bool has_variant(const playerrec& p) { return (p.weaponvariant & variant_bit) != 0; }
void set_variant(playerrec& p, bool on) {
  p.weaponvariant = static_cast<int16_t>(on ? p.weaponvariant | variant_bit : p.weaponvariant & ~variant_bit);
}

bool may_change_weapon(const playerrec& p) {
  return p.relieftime <= relief_over_time && p.emptyswitchdelay == 0 && p.weaponanim == 0 && p.quickkicktime == 0 &&
         sprites[p.sprite].scalex > 32 && p.cardanim == 0 && p.kickanim == 0 &&
         (p.gunraise == 0 || (p.holstered && p.gunraise == -9));
}

// The previous or next weapon that is owned and loaded. Returns the weapon, or the direction when the
// search gave up.
int32_t step_through_weapons(playerrec& p, int32_t direction) {
  int32_t k = p.weapon;
  for (int32_t step = 0; step < 10; ++step) {
    if ((k < 0 || k > 9) && !(k == 11 && has_variant(p))) return direction;
    if (k == 11) {
      k = direction < 0 ? 5 : 7;
    } else {
      k += direction;
      if (k == 6 && has_variant(p)) k = 11;
      if (k == -1) k = 9;
      if (k == 10) k = 0;
    }
    if (p.hasweapon[k] && p.ammo[k] > 0) return k == 6 && has_variant(p) ? 11 : k;
    if (k == 11 && p.ammo[11] == 0 && p.hasweapon[6] && p.ammo[6] > 0) {
      set_variant(p, false);
      return 6;
    }
    if (k == 6 && p.ammo[6] == 0 && p.ammo[11] > 0 && p.hasweapon[6]) {
      set_variant(p, true);
      return 11;
    }
  }
  addweapon(&p, 0);
  return direction;
}

bool bomb_placed_by(const playerrec& p) {
  for (int16_t i = statusspritehead[1]; i >= 0; i = statusspritenext[i])
    if (sprites[i].tile == placed_bomb && sprites[i].parent == p.sprite) return true;
  return false;
}

// Weapon 6 pressed: it switches between its two forms, or picks the form that has ammunition.
int32_t choose_form_of_six(playerrec& p, int16_t index) {
  if (index == viewedplayer) redrawstatusbar = 1;
  if (p.weapon == 6) {
    set_variant(p, true);
    return 11;
  }
  if (p.weapon == 11) {
    set_variant(p, false);
    return 6;
  }
  if (p.ammo[11] < 1) {
    if (p.ammo[6] > 0) set_variant(p, false);
    return 6;
  }
  if (has_variant(p)) return 11;
  if (p.ammo[6] == 0) {
    set_variant(p, true);
    return 11;
  }
  return 6;
}

void select(playerrec& p, int32_t w, bool bomb_found) {
  if (w < 0 || w > 11 || !p.hasweapon[w] || w == p.weapon) return;
  switch (w) {
    case 0:
      addweapon(&p, 0);
      break;
    case 5:
    case 8:
      if (p.ammo[w] > 0) addweapon(&p, static_cast<int16_t>(w));
      break;
    case detonator:
      if (bomb_found) {
        p.weapon = detonator;
        p.prevweapon = -1;
        p.gunraise = 10;
      }
      break;
    default:
      if (p.ammo[w] == 0 && p.emptyswitchdelay == 0) {
        p.fallbackweapon = p.weapon;
        p.emptyswitchdelay = 32;
      }
      addweapon(&p, static_cast<int16_t>(w));
      break;
  }
}

}  // namespace

bool choose_weapon(playerrec& p, int16_t index, uint32_t pressed) {
  int32_t w = static_cast<int32_t>((pressed & action::weapon_mask) >> action::weapon_shift) - 1;
  // Requests 13 to 15 name no weapon (a damaged demo or a peer's packet).
  if (w > next_request) w = -1;
  if (w != 0 && p.weaponanim > 0) p.queuedweapon = static_cast<int16_t>(w);
  if (w < 0 || !may_change_weapon(p)) return false;

  if (w == previous_request || w == next_request) w = step_through_weapons(p, w == previous_request ? -1 : 1);
  bool bomb_found = false;
  if (w == 5 && p.ammo[5] == 0 && bomb_placed_by(p)) {
    bomb_found = true;
    p.hasweapon[5] = 1;
    w = detonator;
  }
  if (w == 6) w = choose_form_of_six(p, index);
  if (w < 0) return false;
  if (p.holstered) {
    p.gunraise = -9;
    return true;
  }
  select(p, w, bomb_found);
  return false;
}

void holster(playerrec& p) {
  if (p.weapon <= 0) return;
  if (!p.holstered && p.gunraise == 0) {
    p.holstered = 1;
    p.gunraise = -1;
    showquote(quote_holstered, &p, 1);
  } else if (p.holstered && p.gunraise == -9) {
    p.holstered = 0;
    p.gunraise = 10;
    showquote(quote_unholstered, &p, 1);
  }
}
