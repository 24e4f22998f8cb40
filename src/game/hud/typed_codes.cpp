// Typed codes of single play. Q arms the reader, Z starts it, and each letter or digit that follows is
// matched against the word table as it arrives; a whole word runs its effect at once.
#include "game/hud/typed_codes.h"

#include <array>
#include <cctype>

#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/weapons.h"
#include "game/hud/hud_layout.h"
#include "game/hud/overlay_state.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

void say(int32_t quote) { showquote(quote, &local_player(), 1); }

// Switching on replaces the body's whole cstat with blocking and zeroes its tags and actor work,
// so state held there is lost. Either way round, the code ends with full health and no pending
// damage.
void invulnerability() {
  godmode = static_cast<uint8_t>(1 - godmode);
  playerrec& p = local_player();
  spriterec& body = sprites[p.sprite];
  actorrec& actor = actors[p.sprite];
  if (godmode) {
    redrawstatusbar = redrawborder = 1;
    body.cstat = sprite_flag::blocking;
    body.lotag = body.hitag = 0;
    body.spritepal = p.colour;
    actor.work = {};
    say(quote::invulnerable);
  } else {
    body.aux = static_cast<int16_t>(full_health);
    p.prevhealth = static_cast<int16_t>(full_health);
    actor.hit_damage = -1;
    say(quote::vulnerable);
  }
  body.aux = static_cast<int16_t>(full_health);
  actor.hit_damage = 0;
}

// Overwrites the carried amounts instead of adding to them. Keycards and weapons are left to the
// callers, so "knapsacks" restocks without giving cards.
void charges(playerrec& p) {
  p.steroidcharge = steroids_full;
  p.nightcharge = night_goggles_full;
  p.bootcharge = mag_boots_full;
  p.armour = 100;
  p.scubacharge = rebreather_full;
  p.decoycharge = decoys_full;
  p.jetfuel = thruster_full;
  p.firstaidcharge = static_cast<int16_t>(full_health);
}

void arm(playerrec& p) {
  for (int16_t w = weapon::pistol; w < weapon::count; ++w) {
    addammo(w, &p, static_cast<int16_t>(ammo_limit[w]));
    p.hasweapon[w] = 1;
  }
}

// Volume and level count from 0. The menu's copies are set along with the current ones, and only
// the restart bit is raised; the level is not changed inside this call.
void restart_at(int32_t volume, int32_t level) {
  curvolume = menuvolume = volume;
  curlevel = menulevel = level;
  local_player().mode |= player_mode::restart;
}

// Each returns whether the keyboard is cleared afterwards.
bool everything(const char*) {
  playerrec& p = local_player();
  arm(p);
  // Must follow arm(), which adds ammunition to what is there; set earlier, the 50 would be topped
  // up again.
  p.ammo[weapon::shard_spread] = 50;
  charges(p);
  p.keycards = keycard::all;
  // Cleared here, before the item and the message are set, which is why this effect returns false.
  kbd_pump_and_clear();
  p.invitem = shown_item::field_surgeon;
  say(quote::stocked_up);
  return false;
}

// The six letters of "warpto" put the episode digit at index 6 and the level digits at 7 and 8:
// "warpto203" gives episode 2, level 3, hence restart_at(1, 2). The matcher lets only digits
// through at '#', so the subtractions stay within 0 to 9. A place outside the ranges uses up the
// code without any change or message.
bool warp(const char* typed) {
  const int32_t episode = typed[6] - '0';
  const int32_t level = (typed[7] - '0') * 10 + (typed[8] - '0');
  const int32_t last = episode == 1 ? 6 : 11;
  if (episode < 1 || episode > 4 || level < 1 || level > last) return true;
  restart_at(episode - 1, level - 1);
  return true;
}

bool free_sectors(const char*) {
  for (int32_t s = mapsectorcount - 1; s >= 0; --s) {
    // A reference, so clearing the lock bit below changes the map itself, and actuatesector
    // already finds the sector unlocked.
    int16_t& lotag = sectors[s].lotag;
    // These two kinds are compared whole, before any bit is masked off, so that exits and secrets
    // are neither unlocked nor set moving.
    if (lotag == sector_kind::level_end || lotag == sector_kind::secret) continue;
    if ((lotag & ~sector_kind::open) <= sector_kind::under_water) continue;
    // A lotag of the lock bit alone stays as it is.
    if (lotag != sector_kind::locked) lotag = static_cast<int16_t>(lotag & ~sector_kind::locked);
    actuatesector(static_cast<int16_t>(s), local_player().sprite);
  }
  toggleforcefields(local_player().sprite, -1);
  say(quote::locks_released);
  return true;
}

bool skill(const char* typed) {
  // "hardn3" stores 2, as skills count from 0; "hardn0" would give -1.
  const int32_t chosen = typed[5] - '1';
  // A digit outside 1..5 names no skill of the game.
  if (chosen < skill::lowest || chosen > skill::highest) return true;
  curskill = menuskill = chosen;
  local_player().mode |= player_mode::restart;
  return true;
}

// Typing it a second time zeroes both bit arrays, so whatever was marked as seen during play is
// forgotten as well.
bool full_map(const char*) {
  mapreveal = static_cast<uint8_t>(!mapreveal);
  seensectorbits.fill(mapreveal ? 0xFF : 0);
  seenwallbits.fill(mapreveal ? 0xFF : 0);
  say(mapreveal ? quote::map_revealed : quote::map_as_seen);
  return true;
}

struct typedcode {
  // In lower case, since the reader folds letters, and at most nine characters, the most that
  // typed can hold. A word that begins another must not stand before it, or the longer one could
  // never be completed.
  const char* word;
  bool (*effect)(const char* typed);
};

// Entries 14 and 15 cannot be typed; their place in the table stays.
const std::array<typedcode, 25> code_table{{
    {"pickleman", [](const char*) { return invulnerability(), true; }},
    {"gizmo", everything},
    {"warpto###", warp},
    {"wherez", [](const char*) { return showpositionreadout = !showpositionreadout, true; }},
    {"eyes",
     [](const char*) {
       playerrec& p = local_player();
       // Any view other than 0 counts as on and goes to 0; only 0 goes to 1.
       p.thirdperson = static_cast<int16_t>(1 - (p.thirdperson != 0));
       if (p.thirdperson) cameradist = 0, cameraclock = timerclock;
       return true;
     }},
    {"hour", [](const char*) { return true; }},
    {"freeup", free_sectors},
    {"goldbag", [](const char*) { return moneymode = !moneymode, kbd_state[key::z] = 0, false; }},
    {"goods",
     [](const char*) {
       return charges(local_player()), local_player().keycards = keycard::all, say(quote::stocked_up), true;
     }},
    {"spdo", [](const char*) { return ShowFPS ^= 1, setviewwindow(), true; }},
    {"hardn#", skill},
    {"alfa", [](const char*) { return say(quote::music_off), kbd_state[key::h] = 0, true; }},
    {"zoomy",
     [](const char*) {
       return local_player().steroidcharge = steroids_full - 1, local_player().nightcharge = night_goggles_full,
              say(quote::got_night_goggles), true;
     }},
    {"critterz",
     [](const char*) {
       // Stepping on from the last mode passes through unchanged and lands on the mode after it.
       if (actorshowmode == actor_show::last) actorshowmode = actor_show::unchanged;
       ++actorshowmode;
       return true;
     }},
    {"\x01unused", nullptr},
    {"\x01unused", nullptr},
    {"quib", [](const char*) { return say(quote::sound_on), true; }},
    {"fullmap", full_map},
    {"vyle", [](const char*) { return invulnerability(), true; }},
    {"jolly", [](const char*) { return say(quote::walls_passable), kbd_state[key::z] = 0, false; }},
    {"ghst", [](const char*) { return passwalls = !passwalls, say(quote::walls_solid + passwalls), true; }},
    {"armoury", [](const char*) { return arm(local_player()), say(quote::all_weapons), true; }},
    {"knapsacks", [](const char*) { return charges(local_player()), say(quote::restocked), true; }},
    {"opnr", [](const char*) { return local_player().keycards = keycard::all, say(quote::all_cards), true; }},
    {"trace", [](const char*) { return showlockedlist = !showlockedlist, true; }},
}};

// Nine characters and a closing zero. The fill at Z keeps the text terminated at every length,
// since the effects get a bare pointer.
std::array<char, 10> typed{};
uint8_t typedlength;

// Q and Z are polled as key states, and the second test sees the phase set by the first, so both
// keys held in one call start the reader. Once armed, the phase waits here for Z without a time
// limit.
void watch_for_prefix(playerrec& p) {
  if (kbd_state[key::q] && p.codephase >= code_phase::idle && netplayercount < 2 && demomode == demo_mode::none)
    p.codephase = code_phase::armed;
  if (kbd_state[key::z] && p.codephase == code_phase::armed) {
    if (curskill == skill::respawning) {
      say(quote::no_codes_at_hardest);
      p.codephase = code_phase::idle;
    } else {
      p.codephase = code_phase::reading;
      typedlength = 0;
      typed.fill(0);
    }
    // Without this the Z would still be waiting and be read as the first letter of the word.
    kbd_pump_and_clear();
  }
}

// Takes at most one character a call, and asks for it only when a key was hit, so play is not held
// up by the wait. Any character that fits no word drops back to idle, and the player has to begin
// again at Q.
void read_code(playerrec& p) {
  if (!kbd_any_key_hit()) return;
  const uint8_t raw = kbd_wait_char();
  // No character becomes 0, which fails the letter and digit test below and so ends the reading.
  const int c = raw == no_character ? 0 : std::tolower(raw);
  if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) || typedlength >= typed.size() - 1) {
    p.codephase = code_phase::idle;
    return;
  }
  typed[typedlength++] = static_cast<char>(c);
  const codematch m = matchtypedcode({typed.data(), typedlength});
  if (m.entry < 0) {
    p.codephase = code_phase::idle;
    return;
  }
  if (!m.complete) return;
  // Set before the effect runs, so the reader is already closed whatever the effect does.
  p.codephase = code_phase::idle;
  if (code_table[m.entry].effect(typed.data())) kbd_pump_and_clear();
}

}  // namespace

// The scan stops at the first entry that agrees over the shorter of the two lengths. "go" gives
// "goldbag", incomplete; "goo" fails there at the third letter and goes on to "goods". Empty text
// fits entry 0, incomplete.
codematch matchtypedcode(std::string_view text) {
  for (size_t e = 0; e < code_table.size(); ++e) {
    const std::string_view word = code_table[e].word;
    bool fits = true;
    size_t j = 0;
    for (; j < text.size() && j < word.size() && fits; ++j)
      fits = text[j] == word[j] || (word[j] == '#' && text[j] >= '0' && text[j] <= '9');
    if (!fits) continue;
    if (j == word.size()) return {static_cast<int32_t>(e), true};
    if (j == text.size()) return {static_cast<int32_t>(e), false};
  }
  return {-1, false};
}

void checktypedcodes() {
  playerrec& p = local_player();
  // The phase is kept while a menu or a message line is open, so a half-typed word can be carried
  // on afterwards.
  if (p.mode & (player_mode::menu | player_mode::typing)) return;
  if (p.codephase != code_phase::reading)
    watch_for_prefix(p);
  else
    read_code(p);
}
