// The player record and the input record: the whole state of a player, and the whole of what a player does
// in one tick. Both are stored byte for byte in saved games, demos and packets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/content/palettes.h"
#include "game/content/weapons.h"
#include "transport/player_list.h"

inline constexpr int max_players = 16;
constexpr bool valid_player(int32_t player) { return player >= 0 && player < max_players; }

// Which palette the view is drawn with (stored as 4 bytes in saved games).
enum class viewpalette_id : int32_t { base = 0, water = 1, nightvision = 2, title = 3, logo = 4, ending = 5 };

// The item the status bar shows (`invitem`), in the order the inventory keys step through them.
namespace shown_item {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t field_surgeon = 1;
inline constexpr uint8_t adrenal_shot = 2;
inline constexpr uint8_t decoy_puppet = 3;
inline constexpr uint8_t thruster_pack = 4;
inline constexpr uint8_t night_goggles = 5;
inline constexpr uint8_t rebreather = 6;
inline constexpr uint8_t mag_boots = 7;
inline constexpr uint8_t last = mag_boots;
}  // namespace shown_item

// Bits of `playerrec::keycards`, one a card.
namespace keycard {
inline constexpr int16_t blue = 1;
inline constexpr int16_t red = 2;
inline constexpr int16_t yellow = 4;
inline constexpr int16_t all = blue | red | yellow;
}  // namespace keycard

#pragma pack(push, 1)
struct inputrec {
  int8_t turn;
  int8_t pitch;
  int16_t movex;
  int16_t movey;
  uint32_t actions;
};
#pragma pack(pop)
static_assert(sizeof(inputrec) == 10, "stored as is in the input ring, demos and packets");

// Action bits of `inputrec::actions`.
namespace action {
inline constexpr uint32_t jump = 1u << 0;
inline constexpr uint32_t crouch = 1u << 1;
inline constexpr uint32_t fire = 1u << 2;
inline constexpr uint32_t aim_up = 1u << 3;
inline constexpr uint32_t aim_down = 1u << 4;
inline constexpr uint32_t run = 1u << 5;
inline constexpr uint32_t autoaim_all = 1u << 6;  // old versions: glance left
inline constexpr uint32_t autoswitch = 1u << 7;   // old versions: glance right
inline constexpr int weapon_shift = 8;            // bits 8..11: 1..10 a weapon, 11 previous, 12 next
inline constexpr uint32_t weapon_mask = 0xFu << weapon_shift;
inline constexpr uint32_t steroids = 1u << 12;
inline constexpr uint32_t look_up = 1u << 13;
inline constexpr uint32_t look_down = 1u << 14;
inline constexpr uint32_t nightvision = 1u << 15;
inline constexpr uint32_t medkit = 1u << 16;
inline constexpr uint32_t net_save_request = 1u << 17;  // bit 18 save (else load), bits 19..22 the slot
inline constexpr uint32_t center_view = 1u << 18;
inline constexpr uint32_t holster = 1u << 19;
inline constexpr uint32_t inventory_left = 1u << 20;
inline constexpr uint32_t pause = 1u << 21;
inline constexpr uint32_t quick_kick = 1u << 22;
inline constexpr uint32_t mouse_aiming = 1u << 23;
inline constexpr uint32_t holo = 1u << 24;
inline constexpr uint32_t jetpack = 1u << 25;
inline constexpr uint32_t leave = 1u << 26;
inline constexpr uint32_t inventory_right = 1u << 27;
inline constexpr uint32_t turn_around = 1u << 28;
inline constexpr uint32_t open = 1u << 29;
inline constexpr uint32_t inventory = 1u << 30;
inline constexpr uint32_t escape = 1u << 31;
}  // namespace action

// The bit of `playerrec::weaponvariant` set while the shard cannon's key stands for its second form.
inline constexpr int16_t shard_spread_chosen = 0x800;

// Bits of `playerrec::mode`.
namespace player_mode {
inline constexpr uint8_t menu = 0x01;
inline constexpr uint8_t demo = 0x02;
inline constexpr uint8_t in_game = 0x04;
inline constexpr uint8_t level_ended = 0x08;
inline constexpr uint8_t typing = 0x10;
inline constexpr uint8_t restart = 0x20;
inline constexpr uint8_t chat_recipient = 0x40;
inline constexpr uint8_t leaving = 0x80;
}  // namespace player_mode

// Phases of `playerrec::codephase`, the reading of a typed code.
namespace code_phase {
inline constexpr int16_t idle = 0;
inline constexpr int16_t armed = -1;   // Q was pressed; Z starts the reading
inline constexpr int16_t reading = 1;  // the keys go to the code, not to the game
}  // namespace code_phase

struct playerrec {
  int32_t mapzoom;
  int32_t endspotx;
  int32_t endspoty;
  std::array<int32_t, 64> splatx;
  std::array<int32_t, 64> splaty;
  int32_t splatcount;
  int32_t splattime;
  int32_t eyex, eyey, eyez;
  int32_t horizon;
  int32_t prevhorizon;
  int32_t prevhorizonadj;
  int32_t invshowtime;
  int32_t stridex, stridey;
  int32_t preveyex, preveyey, preveyez;
  int32_t gunbob;
  int32_t prevgunbob;
  int32_t velx, vely, velz;
  int32_t relieftime;
  int32_t floorunder;
  int32_t ceilingover;
  int32_t leveltime;
  int32_t viewvis;
  int32_t stepcounter;
  int32_t gunsway;
  int32_t flashtime;
  int32_t reserved632;
  int32_t idletime;
  int32_t mouseaim;
  int16_t angle;
  int16_t prevangle;
  int16_t turnspeed;
  int16_t sector;
  int16_t sideglance;
  int16_t prevhealth;
  int16_t weaponvariant;  // `shard_spread_chosen`
  std::array<int16_t, weapon::count> ammo;
  int16_t lastattacker;
  int16_t fragcount;
  int16_t suicides;
  int16_t weapon;
  int16_t prevweapon;
  int16_t tipanim;
  int16_t horizonadj;
  int16_t queuedweapon;
  int16_t decoycharge;
  int16_t remoteview;
  int16_t hurtcooldown;
  int16_t holddelay;
  int16_t jumptime;
  int16_t breath;
  int16_t kickanim;
  int16_t cardanim;
  int16_t quotetime;
  int16_t quotenum;
  int16_t cardwall;
  int16_t cardsprite;
  int16_t weaponanim;
  int16_t keycards;
  int16_t gunangle;
  int16_t firstaidcharge;
  int16_t clinger;
  int16_t cranesprite;
  int16_t sprite;
  int16_t skysector;
  int16_t thirdperson;
  int16_t gunglow;
  int16_t punchanim;
  int16_t spinturn;
  int16_t codephase;
  int16_t wadermarker;
  int16_t pendingdamage;
  int16_t quickkicktime;
  int16_t nightcharge;
  int16_t kicktarget;
  int16_t exittimer;
  int16_t exitsound;
  std::array<int16_t, 16> takenpickups;
  int16_t takenpickupcount;
  int32_t heldactions;
  int16_t screentilt;
  int16_t isdead;
  int16_t emptyswitchdelay;
  int16_t scubacharge;
  int16_t jetfuel;
  int16_t steroidcharge;
  int16_t armour;
  int16_t decoysprite;
  int16_t bobphase;
  int16_t gunraise;
  int16_t killerplayer;
  int16_t teleporthold;
  int16_t fallbackweapon;
  int16_t printshade;
  int16_t bootcharge;
  std::array<uint8_t, 2> reserved830;
  int32_t fallvoice;
  uint8_t mode;
  uint8_t onteleporter;
  uint8_t printcount;
  uint8_t bombthrown;
  uint8_t jumplatch;
  uint8_t firelatch;
  uint8_t grounded;
  std::array<uint8_t, 32> reserved843;
  uint8_t invitem;
  uint8_t exitpal;
  uint8_t jetlift;
  uint8_t onsprite;
  uint8_t randomspot;
  uint8_t scubaactive;
  uint8_t printpal;
  uint8_t nightvision;
  uint8_t holstered;
  uint8_t falltime;
  std::array<uint8_t, weapon::count> hasweapon;
  uint8_t invrefresh;
  std::array<uint8_t, 2> reserved898;
  viewpalette_id viewpalette;
  uint8_t uselatch;
  uint8_t crackanim;
  uint8_t stepsound;
  uint8_t colour;
  uint8_t landdip;
  uint8_t secretstotal;
  uint8_t secretsfound;
  std::array<uint8_t, 3> flashrgb;
  uint8_t enemiestotal;
  uint8_t enemieskilled;
  uint8_t recentre;
  std::array<uint8_t, 3> reserved917;
  int32_t autoaimlevel;
  int32_t autoswitch;
  uint8_t isbot;
  std::array<uint8_t, 3> reserved929;
};
static_assert(sizeof(playerrec) == 932, "stored as is in saved games");
static_assert(offsetof(playerrec, eyex) == 532 && offsetof(playerrec, angle) == 644);
static_assert(offsetof(playerrec, ammo) == 658 && offsetof(playerrec, takenpickups) == 762);
static_assert(offsetof(playerrec, heldactions) == 796 && offsetof(playerrec, fallvoice) == 832);
static_assert(offsetof(playerrec, mode) == 836 && offsetof(playerrec, invitem) == 875);
static_assert(offsetof(playerrec, hasweapon) == 885 && offsetof(playerrec, viewpalette) == 900);
static_assert(offsetof(playerrec, flashrgb) == 911 && offsetof(playerrec, autoaimlevel) == 920);
static_assert(offsetof(playerrec, isbot) == 928);

// The player's sprite stands this far below the eye.
inline constexpr int32_t eye_height = 9728;
// How near a wall the player's clipped moves come.
inline constexpr int32_t player_clip_distance = 164;
// What `idletime` restarts from on any movement or action; the knuckles crack when it runs out.
inline constexpr int32_t idle_time = 777;
// `relieftime` counts down from the start of the relief action: its sounds play at the second mark and the
// lowered weapon comes back at the third.
inline constexpr int32_t relief_time = 5720;
inline constexpr int32_t relief_sound_time = 5694;
inline constexpr int32_t relief_over_time = 5668;
// A full, unused pack of steroids; a lower `steroidcharge` counts down while they work.
inline constexpr int16_t steroids_full = 400;
inline bool steroids_working(const playerrec& p) { return p.steroidcharge > 0 && p.steroidcharge < steroids_full; }
// The other items' charges when full: what the codes that stock the player up give.
inline constexpr int16_t night_goggles_full = 1200;
inline constexpr int16_t mag_boots_full = 200;
inline constexpr int16_t rebreather_full = 6400;
inline constexpr int16_t decoys_full = 2400;
inline constexpr int16_t thruster_full = 1600;

extern std::array<playerrec, max_players> players;
// The player at this machine's keys.
inline playerrec& local_player() { return players[myconnectindex]; }
extern std::array<inputrec, max_players> tickinputs;
