// The one-shot actions of a player's input: quick kick, pause, inventory, night vision, steroids, weapon
// choice, holstering, the decoy, the first aid, the jetpack and the quick turn.
#include <array>

#include "audio/fx.h"
#include "audio/music.h"
#include "engine/files/group_files.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_and_death.h"
#include "game/players/view_state.h"
#include "game/players/weapon_choice.h"
#include "game/script/compiled.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "platform/keyboard.h"

namespace {

// The keys that act once per press.
constexpr uint32_t press_mask = 0xFB799F00u;
constexpr int16_t decoy_drop = 7680;

// Inventory items in the order they are cycled, with their charges and names.
struct Item {
  int16_t playerrec::*charge;
  int32_t name_quote;
  uint32_t use_bit;  // 0: used by its own means
};
constexpr std::array<Item, 8> items = {{{nullptr, 0, 0},
                                        {&playerrec::firstaidcharge, 3, action::medkit},
                                        {&playerrec::steroidcharge, 90, action::steroids},
                                        {&playerrec::decoycharge, 91, action::holo},
                                        {&playerrec::jetfuel, 88, action::jetpack},
                                        {&playerrec::nightcharge, 101, action::nightvision},
                                        {&playerrec::scubacharge, 89, 0},
                                        {&playerrec::bootcharge, 6, 0}}};

// The data sets whose quick kick may start while the foot still swings.
bool kick_always_starts() {
  const uint32_t crc = groupcrc[0];
  if (crc == 0x983ad923u || crc == 0xbbc9ce44u) return true;
  return con_version == 13 && crc != 0x983ad923u && crc != 0xf514a6acu && crc != 0xfd3dcff1u;
}

void quick_kick(playerrec& p, uint32_t a) {
  if (!(a & action::quick_kick) || p.quickkicktime != 0) return;
  if (kick_always_starts() || p.weapon != weapon::kick || p.weaponanim == 0) {
    p.quickkicktime = 14;
    showquote(quote::quick_kick, &p, 0);
  }
}

// The bits that act this tick, or 0 when nothing acts.
uint32_t pressed(playerrec& p, uint32_t a) {
  const uint32_t masked = a & press_mask;
  if (old_version_game()) {
    if (masked == 0) {
      p.heldactions = 0;
      return 0;
    }
    if (p.heldactions != 0 || (a & action::net_save_request)) return 0;
    p.heldactions = 1;
    return a;
  }
  const auto held = static_cast<uint32_t>(p.heldactions);
  uint32_t fresh = masked & ~held & ~action::weapon_mask;
  // The weapon request is one number, not four keys: it acts whole when it differs from the one held. Taken bit
  // by bit, a weapon key pressed while another is still down would ask for a third weapon (the bomb's key held
  // and previous pressed would give the arc lance).
  const uint32_t request = masked & action::weapon_mask;
  if (request != (held & action::weapon_mask)) fresh |= request;
  p.heldactions = static_cast<int32_t>(masked);
  return (a & action::net_save_request) ? 0 : fresh;
}

void toggle_pause(uint32_t acted) {
  kbd_state[key::pause] = 0;
  if (pausemode) {
    pausemode = pause_mode::running;
    if (MusicToggle) MUSIC_Resume();
    redrawborder = redrawstatusbar = 1;
  } else {
    pausemode = (acted & action::run) ? pause_mode::silent : pause_mode::shown;
    MUSIC_Suspend();
    FX_StopAll();
    releaseallsounds();
  }
}

void night_vision(playerrec& p) {
  if (p.nightcharge <= 0) return;
  p.nightvision = !p.nightvision;
  setplayerpalette(&p);
  p.invitem = shown_item::night_goggles;
  soundfromsprite(sound::night_goggles, p.sprite);
  showquote(p.nightvision ? quote::night_goggles_on : (quote::night_goggles_on + 1), &p, 0);
}

void cycle_inventory(playerrec& p, bool right) {
  p.invshowtime = 52;
  int32_t k = p.invitem;
  bool found = false;
  for (int32_t step = 0; step < 9; ++step) {
    if (step > 0 && k != shown_item::none && k <= shown_item::last && p.*items[k].charge > 0) {
      found = true;
      break;
    }
    if (k == shown_item::none)
      k = right ? shown_item::adrenal_shot : shown_item::last;
    else if (right)
      k = k == shown_item::last ? shown_item::field_surgeon : k + 1;
    else
      k = k == shown_item::field_surgeon ? shown_item::last : k - 1;
  }
  if (!found) k = shown_item::none;
  p.invitem = static_cast<uint8_t>(k);
  if (k != shown_item::none) showquote(items[k].name_quote, &p, 0);
}

void holo(playerrec& p, int16_t index) {
  if (p.decoysprite >= 0) {
    soundfromsprite(sound::decoy, p.decoysprite);
    p.decoysprite = -1;
    showquote(quote::decoy_back, &p, 0);
    return;
  }
  if (p.decoycharge < 1) {
    showquote(quote::no_decoy, &p, 0);
    return;
  }
  p.invitem = shown_item::decoy_puppet;
  // Made with the body as parent, so that it starts from the body's records, then owned by nobody.
  const int16_t decoy =
      createsprite(p.sector, p.eyex, p.eyey, p.eyez + decoy_drop, tile::player, -64, 0, 0, p.angle, 0, 0, p.sprite, 10);
  actors[decoy].work[3] = actors[decoy].work[4] = 0;
  actors[decoy].hit_source = -1;
  sprites[decoy].parent = -1;
  sprites[decoy].vely = index;
  sprites[decoy].aux = 0;
  p.decoysprite = decoy;
  showquote(quote::decoy_out, &p, 0);
  soundfromsprite(sound::decoy, decoy);
}

void medkit(playerrec& p) {
  int16_t& health = sprites[p.sprite].aux;
  if (p.firstaidcharge <= 0 || health >= full_health) return;
  const int32_t missing = full_health - health;
  if (missing < p.firstaidcharge) {
    p.firstaidcharge = static_cast<int16_t>(p.firstaidcharge - missing);
    health = static_cast<int16_t>(full_health);
    p.invitem = shown_item::field_surgeon;
  } else {
    health = static_cast<int16_t>(health + p.firstaidcharge);
    p.firstaidcharge = 0;
    pick_shown_item(&p);
  }
  soundfromsprite(sound::use_item, p.sprite);
}

void jetpack(playerrec& p) {
  if (p.jetfuel < 1) {
    showquote(quote::thruster_dry, &p, 0);
    return;
  }
  p.jetlift = !p.jetlift;
  if (!p.jetlift) {
    p.landdip = 0;
    p.velz = 0;
    soundfromsprite(sound::thruster_stop, p.sprite);
    killsound(sound::thruster_loop);
    killsound(sound::thruster_start);
    showquote((quote::thruster_on + 1), &p, 0);
    return;
  }
  p.invitem = shown_item::thruster_pack;
  // Stopping the voice runs the scream's end bookkeeping.
  if (p.fallvoice > 0) FX_StopHandle(p.fallvoice);
  p.fallvoice = 0;
  soundfromsprite(sound::thruster_start, p.sprite);
  showquote(quote::thruster_on, &p, 0);
}

void items_and_weapons(playerrec& p, int16_t index, uint32_t acted) {
  const bool watching = p.remoteview != -1;
  if ((acted & action::inventory) && !watching && p.invitem < items.size()) acted |= items[p.invitem].use_bit;
  if (acted & action::nightvision) night_vision(p);
  if (acted & action::steroids) {
    if (p.steroidcharge == steroids_full) {
      p.steroidcharge = steroids_full - 1;
      soundfromsprite(sound::adrenal_rush, p.sprite);
      p.invitem = shown_item::adrenal_shot;
      showquote(quote::adrenal_rush, &p, 0);
    }
    return;
  }
  const bool left = acted & action::inventory_left;
  const bool right = acted & action::inventory_right;
  if (!watching && (left || right || p.invrefresh)) {
    p.invrefresh = 0;
    cycle_inventory(p, right);
  }
  const bool forced_holster = choose_weapon(p, index, acted);
  if ((acted & action::holster) || forced_holster) holster(p);
  if ((acted & action::holo) && !watching) holo(p, index);
  if (acted & action::medkit) medkit(p);
  if ((acted & action::jetpack) && !watching) jetpack(p);
  if ((acted & action::turn_around) && p.spinturn == 0) p.spinturn = -1024;
}

}  // namespace

void playeractionkeys(int16_t index) {
  playerrec& p = players[index];
  if (p.codephase == code_phase::reading) return;
  const uint32_t a = tickinputs[index].actions;
  const int32_t aiming = (a & action::mouse_aiming) ? 1 : 0;
  if (p.mouseaim == 1 && aiming == 0) p.recentre = 9;
  p.mouseaim = aiming;
  quick_kick(p, a);

  const uint32_t acted = pressed(p, a);
  if (acted == 0) return;
  if (acted & action::pause) toggle_pause(acted);
  if (pausemode || sprites[p.sprite].aux <= 0) return;
  items_and_weapons(p, index, acted);
}
