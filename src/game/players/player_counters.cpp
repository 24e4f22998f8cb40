// The counters of one living tick, armour, instant death, the view palette, "wackplayer" and "tossweapon".
#include "game/players/player_counters.h"

#include <cstdlib>

#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/spawn.h"
#include "game/content/palettes.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"

namespace {

// Sums below 256 shift to nothing in applyarmour and stay pending, so eight breathless ticks, 8 *
// 32 = 256, cost one point.
constexpr int32_t drowning_damage = 32;  // 1/8 of a health point, in 1/256 points

// The pickup tile of each weapon, dropped by "tossweapon".
constexpr int16_t deathdroptiles[weapon::count] = {
    tile::kick_shot,        tile::pistol_pickup,    tile::scattergun_pickup,   tile::nailer_pickup,
    tile::howler_pickup,    tile::thrown_bomb,      tile::shard_cannon_pickup, tile::twin_howler_pickup,
    tile::wall_mine_pickup, tile::arc_lance_pickup, tile::thrown_bomb,         tile::shard_cannon_pickup};

spriterec& body(const playerrec* player) { return sprites[player->sprite]; }

void play(int32_t sound, const playerrec* player) { soundfromsprite(sound, player->sprite); }

template <typename T>
void count_down_to_zero(T& value) {
  if (value > 0) --value;
}

// Both marks are tested by equality right after the decrement, so each fires on one tick; the
// weapon stays holstered until the later one.
void tick_relief(playerrec* p) {
  if (p->relieftime <= 0) return;
  --p->relieftime;
  if (p->relieftime == relief_sound_time) {
    play(sound::relief_done, p);
    if (hears_own_sounds(p)) play(sound::relief_sigh, p);
  } else if (p->relieftime == relief_over_time) {
    p->holstered = 0;
    p->gunraise = 10;
  }
}

// Starts the knuckle crack and rearms the timer at once, so an idle player cracks again after
// another idle_time ticks.
void tick_idle(playerrec* p) {
  if (p->idletime > 0 && --p->idletime == 0) {
    p->crackanim = 1;
    p->idletime = idle_time;
  }
}

void tick_steroids(playerrec* p) {
  if (!steroids_working(*p)) return;
  if (--p->steroidcharge == 0) pick_shown_item(p);
  // The mask lets one tick in eight through, for example at charges 24, 16 and 8, and also at 0 on
  // the last tick.
  if ((p->steroidcharge & 7) == 0 && hears_own_sounds(p)) play(sound::adrenal_heartbeat, p);
}

void tick_nightvision(playerrec* p) {
  if (!p->nightvision || p->nightcharge <= 0) return;
  if (--p->nightcharge == 0) {
    // Must be cleared before setplayerpalette, which reads it and would otherwise choose the night
    // palette again.
    p->nightvision = 0;
    pick_shown_item(p);
    play(sound::night_goggles, p);
    setplayerpalette(p);
  }
}

// A negative decoysprite means that no decoy is out; the charge drains only while one is.
void tick_decoy(playerrec* p) {
  if (p->decoysprite < 0) return;
  if (--p->decoycharge < 1) {
    play(sound::decoy, p);
    p->decoysprite = -1;
    pick_shown_item(p);
  }
}

void tick_jetpack(playerrec* p) {
  if (!p->jetlift || p->jetfuel <= 0) return;
  if (--p->jetfuel < 1) {
    // The lift goes off as soon as the fuel is gone, and the running sounds are stopped here
    // because the tank will not be visited again while empty.
    p->jetlift = 0;
    pick_shown_item(p);
    play(sound::thruster_stop, p);
    killsound(sound::thruster_loop);
    killsound(sound::thruster_start);
  }
}

// The shot leaves once, on the tick that brings the timer to 8. Being frozen pauses the countdown,
// so the kick goes on from the same point after thawing.
void tick_quick_kick(playerrec* p) {
  if (p->quickkicktime <= 0 || body(p).spritepal == palette::frozen) return;
  if (--p->quickkicktime == 8) shoot(p->sprite, tile::kick_shot);
}

// The hand shows the card to the lock; at the twelfth tick the lock works and the card is spent.
void tick_keycard(playerrec* p) {
  if (p->cardanim == 0 || body(p).spritepal == palette::frozen) return;
  ++p->cardanim;
  if (body(p).aux < 1) p->cardanim = 12;
  if (p->cardanim == 12) {
    const int16_t index = player_index(p);
    // A negative cardsprite means that the card was shown to a wall, whose number is in cardwall.
    if (p->cardsprite < 0) {
      if (valid_wall(p->cardwall)) {
        useswitch(index, p->cardwall, switch_kind::wall);
        // A palette that is no card gives bit 0, so the mask is all ones and the player keeps
        // every card.
        p->keycards &= static_cast<int16_t>(~keycard_bit(walls[p->cardwall].palette));
      }
    } else {
      if (valid_sprite(p->cardsprite)) {
        useswitch(index, p->cardsprite, switch_kind::sprite);
        p->keycards &= static_cast<int16_t>(~keycard_bit(sprites[p->cardsprite].spritepal));
      }
      // Back to the wall case, or the next card used on a wall would go to this old sprite.
      p->cardsprite = -1;
    }
  }
  // Steps 13 to 20 only finish the hand's movement; held_still keeps the player in place until the
  // counter is back at 0.
  if (p->cardanim > 20) {
    p->cardanim = 0;
    p->gunraise = 10;
    p->weaponanim = 0;
  }
}

// Air is used in a fixed order: an active rebreather drains first, in or out of water; under water
// a charged one is switched on by itself; after that the breath runs down, and only then does
// drowning hurt.
void tick_breathing(playerrec* p) {
  const bool under_water = sectors[player_read_sector(*p)].lotag == sector_kind::under_water;
  if (p->scubaactive || !under_water) {
    if (p->scubaactive && p->scubacharge > 0 && --p->scubacharge == 0) {
      p->scubaactive = 0;
      pick_shown_item(p);
    }
    return;
  }
  if (p->scubacharge >= 1) {
    p->scubaactive = 1;
    p->invitem = shown_item::rebreather;
    showquote(quote::rebreather_on, p, 0);
    return;
  }
  if (p->breath >= 1) {
    --p->breath;
    return;
  }
  // Health is not touched here: the damage waits in pendingdamage until applyarmour takes it off.
  p->pendingdamage = static_cast<int16_t>(p->pendingdamage + drowning_damage);
  // The cry is limited to health below half and divisible by four, such as 12 or 8, so it doesn't
  // sound at each point lost.
  if (p->prevhealth < full_health / 2 && (p->prevhealth & 3) == 0) play(sound::pain, p);
}

// The counter runs from 1 to 22, or until fire is pressed. The tick that ends it still returns 1,
// so the press that breaks off the crack does not fire the weapon on that same tick.
int32_t tick_knuckle_crack(playerrec* p) {
  if (p->crackanim == 0) return 0;
  ++p->crackanim;
  if (p->crackanim == 10) {
    // The choice of words is the runtime's own random number, no part of the world.
    if (timerclock > 1024 && hears_own_sounds(p)) play((std::rand() & 1) ? sound::crack_quip : sound::crack_quip_2, p);
    play(sound::knuckle_crack, p);
  } else if (p->crackanim == 22 || (tick_actions(player_index(p)) & action::fire)) {
    p->crackanim = 0;
  }
  return 1;
}

}  // namespace

int16_t keycard_bit(int32_t palette) {
  switch (palette) {
    case card_palette::blue:
      return keycard::blue;
    case card_palette::red:
      return keycard::red;
    case card_palette::yellow:
      return keycard::yellow;
    default:
      return 0;
  }
}

bool hears_own_sounds(const playerrec* player) {
  return player_index(player) == viewedplayer || gametype == game_type::cooperative;
}

// The idle timer comes before the knuckle crack, so a crack started at 1 is advanced to 2 in the
// same tick and already holds back the weapon.
int32_t tickplayercounters(playerrec* p) {
  ++p->leveltime;
  count_down_to_zero(p->invshowtime);
  count_down_to_zero(p->tipanim);
  tick_relief(p);
  tick_idle(p);
  tick_steroids(p);
  tick_nightvision(p);
  tick_decoy(p);
  tick_jetpack(p);
  tick_quick_kick(p);
  tick_keycard(p);
  tick_breathing(p);
  return tick_knuckle_crack(p);
}

// The loss is measured against prevhealth, so it also covers damage already taken from the body's
// aux. With prevhealth and aux 100, 5120 pending and armour 50, health falls to 80 and the loss is
// -20; at a share of 30 percent armour takes 6, leaving armour 44 and health 86.
void applyarmour(playerrec* p) {
  int16_t& health = body(p).aux;
  health = static_cast<int16_t>(health - (p->pendingdamage >> 8));
  int32_t loss = health - p->prevhealth;
  // Without a loss the pending amount is kept, which lets fractions of a point add up over ticks.
  if (loss >= 0) return;
  p->pendingdamage = 0;
  if (p->armour > 0) {
    // The share is 20 to 49 percent and, like the loss, negative. Division rounds towards zero, so
    // armour takes nothing from a loss of one or two points.
    const int32_t share = (enginerand() % 30 + 20) * loss / 100;
    loss -= share;
    int32_t armour = p->armour + share;
    if (armour < 0) {
      // What the armour could not cover goes back to the health: armour 4 against a share of 6
      // leaves -2, which is added to the loss.
      loss += armour;
      armour = 0;
    }
    p->armour = static_cast<int16_t>(armour);
  }
  health = static_cast<int16_t>(p->prevhealth + loss);
}

void killplayernow(playerrec* p) {
  p->flashrgb = {48, 48, 48};
  p->flashtime = 48;
  spriterec& s = body(p);
  s.aux = 0;
  s.cstat = static_cast<int16_t>(s.cstat | sprite_flag::invisible);
  if (!godmode) guts(p->sprite, tile::gibs, 8, player_index(p));
}

void setplayerpalette(playerrec* p) {
  const sectorrec& sector = sectors[player_read_sector(*p)];
  const bool night_ceiling = sector.ceiltile >= tile::night_ceiling && sector.ceiltile <= tile::night_ceiling_last;
  // Goggles and night ceilings come before water, so a diver wearing goggles gets the night
  // palette.
  if (p->nightvision || night_ceiling)
    p->viewpalette = viewpalette_id::nightvision;
  else if (sector.lotag == sector_kind::under_water)
    p->viewpalette = viewpalette_id::water;
  else
    p->viewpalette = viewpalette_id::base;
  palettechanged = 1;
}

void wackplayer(playerrec* p) {
  const int32_t r = enginerand() & 255;
  p->horizon += 64;
  p->recentre = 9;
  // The random byte gives 64 down to -64, the same value for the glance and the tilt. The
  // horizon's jump is undone by steady_horizon while recentre counts down.
  p->sideglance = p->screentilt = static_cast<int16_t>((128 - r) >> 1);
}

// Half the time the weapon's pickup is dropped. Otherwise a howler or a bomb explodes and other
// weapons leave nothing. The kick and invalid numbers return before the random draw, which also
// keeps the table index in range.
void tossweapon(playerrec* p) {
  if (p->weapon <= weapon::kick || !weapon::valid(p->weapon)) return;
  if (enginerand() & 1)
    spawn(p->sprite, deathdroptiles[p->weapon]);
  else if (p->weapon == weapon::howler || p->weapon == weapon::bomb)
    spawn(p->sprite, tile::explosion);
}
