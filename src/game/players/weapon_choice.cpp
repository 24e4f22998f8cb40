// The weapon keys: a weapon by number, the previous or next one that has ammunition, the second form of
// the shard cannon, the detonator of a placed bomb, and the holster.
#include "game/players/weapon_choice.h"

#include "engine/world/records.h"
#include "game/actors/spawn.h"
#include "game/content/quotes.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/view_state.h"

std::array<int32_t, 12> weaponorder;

namespace {

// A request names a weapon by its number, or asks for the previous or the next one.
constexpr int32_t previous_request = 10;
constexpr int32_t next_request = 11;

bool has_variant(const playerrec& p) { return (p.weaponvariant & shard_spread_chosen) != 0; }
void set_variant(playerrec& p, bool on) {
  p.weaponvariant =
      static_cast<int16_t>(on ? p.weaponvariant | shard_spread_chosen : p.weaponvariant & ~shard_spread_chosen);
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
  using namespace weapon;
  // The keyed weapons run from the kick to the arc lance and wrap round; the shard cannon's second form
  // stands in its place while chosen.
  for (int32_t step = 0; step < 10; ++step) {
    if ((k < kick || k > arc_lance) && !(k == shard_spread && has_variant(p))) return direction;
    if (k == shard_spread) {
      k = direction < 0 ? shard_cannon - 1 : shard_cannon + 1;
    } else {
      k += direction;
      if (k == shard_cannon && has_variant(p)) k = shard_spread;
      if (k == kick - 1) k = arc_lance;
      if (k == arc_lance + 1) k = kick;
    }
    if (p.hasweapon[k] && p.ammo[k] > 0) return k == shard_cannon && has_variant(p) ? shard_spread : k;
    if (k == shard_spread && p.ammo[shard_spread] == 0 && p.hasweapon[shard_cannon] && p.ammo[shard_cannon] > 0) {
      set_variant(p, false);
      return shard_cannon;
    }
    if (k == shard_cannon && p.ammo[shard_cannon] == 0 && p.ammo[shard_spread] > 0 && p.hasweapon[shard_cannon]) {
      set_variant(p, true);
      return shard_spread;
    }
  }
  addweapon(&p, kick);
  return direction;
}

bool bomb_placed_by(const playerrec& p) {
  for (int16_t i = statusspritehead[status::actors]; i >= 0; i = statusspritenext[i])
    if (sprites[i].tile == tile::thrown_bomb && sprites[i].parent == p.sprite) return true;
  return false;
}

// The shard cannon's key: it switches between the cannon's two forms, or picks the form that has ammunition.
int32_t choose_shard_cannon_form(playerrec& p, int16_t index) {
  using namespace weapon;
  if (index == viewedplayer) redrawstatusbar = 1;
  if (p.weapon == shard_cannon) {
    set_variant(p, true);
    return shard_spread;
  }
  if (p.weapon == shard_spread) {
    set_variant(p, false);
    return shard_cannon;
  }
  if (p.ammo[shard_spread] < 1) {
    if (p.ammo[shard_cannon] > 0) set_variant(p, false);
    return shard_cannon;
  }
  if (has_variant(p)) return shard_spread;
  if (p.ammo[shard_cannon] == 0) {
    set_variant(p, true);
    return shard_spread;
  }
  return shard_cannon;
}

void select(playerrec& p, int32_t w, bool bomb_found) {
  if (!weapon::valid(w) || !p.hasweapon[w] || w == p.weapon) return;
  switch (w) {
    case weapon::kick:
      addweapon(&p, weapon::kick);
      break;
    case weapon::bomb:
    case weapon::wall_mine:
      if (p.ammo[w] > 0) addweapon(&p, static_cast<int16_t>(w));
      break;
    case weapon::detonator:
      if (bomb_found) {
        p.weapon = weapon::detonator;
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
  if (w != weapon::kick && p.weaponanim > 0) p.queuedweapon = static_cast<int16_t>(w);
  if (w < 0 || !may_change_weapon(p)) return false;

  if (w == previous_request || w == next_request) w = step_through_weapons(p, w == previous_request ? -1 : 1);
  bool bomb_found = false;
  if (w == weapon::bomb && p.ammo[weapon::bomb] == 0 && bomb_placed_by(p)) {
    bomb_found = true;
    p.hasweapon[weapon::bomb] = 1;
    w = weapon::detonator;
  }
  if (w == weapon::shard_cannon) w = choose_shard_cannon_form(p, index);
  if (w < 0) return false;
  if (p.holstered) {
    p.gunraise = -9;
    return true;
  }
  select(p, w, bomb_found);
  return false;
}

void holster(playerrec& p) {
  if (p.weapon <= weapon::kick) return;
  if (!p.holstered && p.gunraise == 0) {
    p.holstered = 1;
    p.gunraise = -1;
    showquote(quote::weapon_stowed, &p, 1);
  } else if (p.holstered && p.gunraise == -9) {
    p.holstered = 0;
    p.gunraise = 10;
    showquote(quote::weapon_drawn, &p, 1);
  }
}
