// The players at game, level and life start: equipment, per-life state, start spots and sprites, the names
// of computer players and the copy of the local player into the prediction state.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/screen.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/palettes.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/hud/overlay_state.h"
#include "game/net/net_game.h"
#include "game/players/bots.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/players/weapon_choice.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "game/shell/demo_header.h"
#include "game/shell/exit.h"
#include "game/shell/level.h"
#include "transport/player_list.h"

namespace {

// Prepares player records and sprites for a level. initplayerstate resets record 0 together with
// level-wide state; placeplayersprites then clears that record, copies it over all the others,
// gives back what is carried over and hands the start sprites out in player list order. Record 0
// is thus the pattern for everybody, and anything that belongs to one player must be saved before
// the copy and written after it. resetpredictionstate reads the finished local record, so it comes
// last.
constexpr int bot_name_count = 20;
constexpr const char* bot_names[bot_name_count] = {"* Grimsby", "* Vexa",    "* Korrin",  "* Tallow",  "* Mirela",
                                                   "* Hask",    "* Obrecht", "* Sunniva", "* Drago",   "* Pell",
                                                   "* Quill",   "* Ysolde",  "* Brannoc", "* Ferrant", "* Lioba",
                                                   "* Cassk",   "* Merrit",  "* Undra",   "* Sorrel",  "* Teodric"};

// What a cooperative game carries from one level to the next through the reset of the records.
struct carriedrec {
  uint8_t mouseaim;
  std::array<int16_t, 12> ammo;
  std::array<uint8_t, 12> hasweapon;
  int16_t armour, weapon;
  uint8_t invitem;
  int16_t firstaidcharge, steroidcharge, decoycharge, jetfuel, nightcharge, scubacharge, bootcharge;
};

// start_new_game sets enteredlevel to -1 and enter_level sets it to curlevel + 1 only after the
// players are placed. The first level of a game therefore carries nothing, and the following ones
// do.
bool carries_equipment() { return gameplayers > 1 && gametype == game_type::cooperative && enteredlevel >= 0; }

carriedrec carry(const playerrec& p) {
  // The values are matched by position, so their order must be that of the fields in carriedrec.
  // Many share one type, and two exchanged charges would still compile.
  return {static_cast<uint8_t>(p.mouseaim & 255),
          p.ammo,
          p.hasweapon,
          p.armour,
          p.weapon,
          p.invitem,
          p.firstaidcharge,
          p.steroidcharge,
          p.decoycharge,
          p.jetfuel,
          p.nightcharge,
          p.scubacharge,
          p.bootcharge};
}

void restore(playerrec& p, const carriedrec& c, bool equipment) {
  // The aiming choice returns in every kind of game; the equipment only when the caller found that
  // it is carried.
  p.mouseaim = c.mouseaim;
  if (!equipment) return;
  p.ammo = c.ammo;
  p.hasweapon = c.hasweapon;
  p.armour = c.armour;
  p.weapon = c.weapon;
  p.invitem = c.invitem;
  p.firstaidcharge = c.firstaidcharge;
  p.steroidcharge = c.steroidcharge;
  p.decoycharge = c.decoycharge;
  p.jetfuel = c.jetfuel;
  p.nightcharge = c.nightcharge;
  p.scubacharge = c.scubacharge;
  p.bootcharge = c.bootcharge;
}

void name_computer_players() {
  std::array<bool, bot_name_count> used{};
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
    if (p == myconnectindex) continue;
    playerweaponorder[p] = weaponorder;
    // The runtime's generator, never the world's: names must not change the world.
    int name;
    // Draws until an unused name turns up. This ends only while one is left, so the list must not
    // hold more than bot_name_count computer players.
    do name = std::rand() % bot_name_count;
    while (used[name]);
    used[name] = true;
    std::snprintf(playernames[p].data(), playernames[p].size(), "%s", bot_names[name]);
    // The added 1 keeps isbot non-zero when playerai is 0; check_versions relies on that to pass
    // over computer players.
    players[p].isbot = static_cast<uint8_t>(1 + playerai);
  }
}

void give_sprite_to_player(int16_t index, int16_t p, uint8_t mode, uint8_t& colour) {
  spriterec& sprite = sprites[index];
  playerrec& pl = players[p];
  sprite.parent = index;
  sprite.shading = 0;
  sprite.scalex = 42;
  sprite.scaley = 36;
  sprite.cstat = sprite_flag::blocking;
  sprite.offx = 0;
  sprite.clipdist = 64;
  // Health is kept only when a level has ended and the record holds some. A stored 0 is replaced
  // by full health, so nobody enters a level with none.
  if (!(mode & player_mode::level_ended) || pl.prevhealth == 0) {
    pl.prevhealth = static_cast<int16_t>(full_health);
    sprite.aux = static_cast<int16_t>(full_health);
  } else {
    sprite.aux = pl.prevhealth;
  }
  // The sprite's vely holds the player's number, and pl.sprite below is the link in the other
  // direction.
  sprite.vely = p;
  // A sprite without a colour of its own takes the next one, going back to the first after
  // last_player. A colour set in the map is kept and does not use up a turn, as colour is the
  // caller's running value.
  if (sprite.spritepal == palette::base) {
    sprite.spritepal = pl.colour = colour;
    colour = colour >= palette::last_player ? palette::first_player : colour + 1;
  } else {
    pl.colour = sprite.spritepal;
  }
  pl.sprite = index;
  pl.killerplayer = p;
  actors[index].hit_source = index;
  actors[index].prev_x = sprite.x;
  actors[index].prev_y = sprite.y;
  actors[index].prev_z = sprite.z;
  // Previous and current positions start equal, so no movement is left over from the place the
  // player was in before.
  pl.eyex = pl.preveyex = pl.stridex = sprite.x;
  pl.eyey = pl.preveyey = pl.stridey = sprite.y;
  pl.eyez = pl.preveyez = sprite.z;
  pl.angle = pl.prevangle = sprite.angle;
  findsector(sprite.x, sprite.y, &pl.sector);
}

void place_on_start_spots(uint8_t mode) {
  startspotcount = 0;
  uint8_t colour = palette::first_player;
  int16_t next_player = playerlisthead;
  for (int16_t i = statusspritehead[status::player_sprites]; i >= 0;) {
    const int16_t next = statusspritenext[i];
    if (startspotcount >= 16) exitprogram_failure("\nToo many player sprites (max 16.)");
    const spriterec& s = sprites[i];
    startspots[startspotcount++] = {s.x, s.y, s.z, s.angle, s.sector};
    // Every start sprite is recorded as a spot, but only as many as there are players stay
    // sprites: with eight starts and two players, eight spots are stored and six sprites freed.
    if (next_player == -1) {
      freesprite(i);
    } else {
      give_sprite_to_player(i, next_player, mode, colour);
      next_player = playerlistnext[next_player];
    }
    i = next;
  }
  // Someone in the list has been given no sprite, and the game cannot go on with such a record.
  if (next_player != -1) exitprogram_failure("\nToo few player start points for the players of this game.");
}

}  // namespace

void initplayerstate(int16_t p, uint8_t mode) {
  debris_queue_pos = 0;
  for (int i = 0; i < debris_queue_size && i < static_cast<int>(debris_queue.size()); ++i) debris_queue[i] = -1;

  playerrec& pl = players[p];
  pl.bombthrown = 0, pl.codephase = code_phase::idle, pl.flashtime = 0, pl.uselatch = 0, pl.secretsfound = 0;
  pl.secretstotal = 0, pl.enemieskilled = 0, pl.enemiestotal = 0, pl.randomspot = 0, pl.takenpickupcount = 0;
  pl.emptyswitchdelay = 0, pl.holstered = 0, pl.relieftime = 0;
  pl.gunraise = 6;
  pl.weaponanim = 5;
  pl.prevweapon = -1;
  // scan_sector takes -1 as the sign that no sky sector has been found yet.
  pl.skysector = -1;
  pl.viewvis = default_visibility;

  viewedplayer = myconnectindex;
  activewallcount = 0;
  cycling_count = 0;
  heightanimcount = 0;
  // A level's sky maps the screen columns straight to its picture.
  skytype = sky_mode::linear;
  // The same seed at each level start keeps a level's random numbers independent of what was
  // played before.
  randstate = 17;
  pausemode = pause_mode::running;
  viewcamera = -1;
  episodeended = 0;
  // The entries go with the count: a load counts the entries in use, and one left by a level of before
  // would resume the count beyond this level's own.
  mover_wall_count = 0;
  mover_wall_dx.fill(0);
  mover_wall_dy.fill(0);
  camerascreen = -1;
  quake_timer = 0;
  interp_count = 0;

  // On a single machine equipment is new unless a level has just ended; in a network game it is
  // new unless the game is cooperative. So a lone player keeps his weapons on reaching the next
  // level, while a competitive network game hands out the start set each time.
  const bool fresh = (netplayercount < 2 && !(mode & player_mode::level_ended)) ||
                     (netplayercount >= 2 && gametype != game_type::cooperative);
  if (fresh) {
    givestartweapons(p);
    clearinventory(p);
  } else if (pl.weapon == weapon::detonator) {
    // bombthrown was cleared above, so a detonator would have nothing to set off. The player gets
    // the bomb back in hand, with one added to his ammunition.
    pl.weapon = weapon::bomb;
    ++pl.ammo[weapon::bomb];
  }
  pl.exittimer = 0;
  pl.exitsound = 0;
}

void clearplayerstatus(int16_t p) {
  helpscreen = help_shown::none;
  mapreveal = 0;
  redrawstatusbar = 1;
  floorpushx = floorpushy = 0;

  playerrec& pl = players[p];
  pl.isdead = 0, pl.lastattacker = -1, pl.falltime = 0, pl.quickkicktime = 0, pl.weaponvariant = 0;
  pl.fallbackweapon = weapon::kick, pl.quotenum = 0, pl.quotetime = 0, pl.tipanim = 0, pl.exitpal = palette_mark::none;
  pl.kicktarget = -1;
  pl.invshowtime = 0, pl.invrefresh = 0, pl.relieftime = 0, pl.holstered = 0, pl.bobphase = 0, pl.gunbob = 0;
  pl.prevgunbob = 0, pl.splattime = 0, pl.turnspeed = 0, pl.gunsway = 0, pl.pendingdamage = 0;
  pl.emptyswitchdelay = 0, pl.wadermarker = -1, pl.idletime = 0, pl.holddelay = 0, pl.teleporthold = 0;
  pl.queuedweapon = -1, pl.hurtcooldown = 0, pl.printcount = 0, pl.printpal = palette::base, pl.printshade = 0;
  pl.jumplatch = 0;
  // The player logic's level horizon is 100; the recentring brings the view there.
  pl.horizon = pl.prevhorizon = 140;
  pl.horizonadj = 0, pl.stepcounter = 0, pl.grounded = 0, pl.leveltime = 0, pl.recentre = 9, pl.breath = 390;
  pl.firelatch = 0, pl.uselatch = 0, pl.cardsprite = -1;
  // In competitive games all doors are open to everybody from the start; elsewhere the cards have
  // to be found again.
  pl.keycards = (gameplayers > 1 && gametype != game_type::cooperative) ? keycard::all : 0;
  pl.gunglow = 0, pl.onteleporter = 0, pl.onsprite = 0, pl.viewpalette = viewpalette_id::base;
  // Steroids survive only at full charge; a dose already begun is lost. The comma puts both
  // assignments under the condition, so the selected item is cleared only in that case.
  if (pl.steroidcharge < steroids_full) pl.steroidcharge = 0, pl.invitem = shown_item::none;
  pl.nightvision = 0, pl.jetlift = 0, pl.decoysprite = -1;
  // The side alternates with the level number: curlevel 2 gives 512, curlevel 3 gives 512 - 1024 =
  // -512.
  pl.sideglance = static_cast<int16_t>(512 - 1024 * (curlevel & 1));
  pl.screentilt = 0, pl.remoteview = -1, pl.jumptime = 0, pl.landdip = 0, pl.velx = pl.vely = pl.velz = 0;
  pl.clinger = -1, pl.spinturn = 0, pl.codephase = code_phase::idle, pl.cranesprite = -1;
  pl.weaponanim = pl.weapon == weapon::pistol ? 5 : 0;
  pl.gunraise = 6, pl.stepsound = 0, pl.gunangle = 0, pl.crackanim = 1, pl.punchanim = 0, pl.kickanim = 0;
  pl.jetlift = 0;
  setplayerpalette(&pl);
  pl.autoswitch = 0, pl.autoaimlevel = 2, pl.isbot = 0;
}

void placeplayersprites(uint8_t mode) {
  const playerrec& start = players[0];
  // Made from record 0's start position before anything is cleared. It joins the map's own player
  // sprites in the list that place_on_start_spots walks.
  createsprite(start.sector, start.eyex, start.eyey, start.eyez, tile::player, 0, 0, 0, start.angle, 0, 0, 0,
               status::player_sprites);

  std::array<carriedrec, max_players> carried{};
  const bool keep = demomode != demo_mode::playing_back;
  const bool equipment = carries_equipment();
  // The snapshot has to be taken here, as the clearing and copying below overwrite every record.
  if (keep)
    for (int p = 0; p < max_players; ++p) carried[p] = carry(players[p]);

  clearplayerstatus(0);
  for (int p = 1; p < max_players; ++p) std::memcpy(&players[p], &players[0], sizeof(playerrec));

  if (netplayercount < 2 && !(mode & player_mode::demo)) playerweaponorder[0] = weaponorder;
  if ((mode & player_mode::demo) && is_old_demo_version(playversion))
    for (int p = 0; p < gameplayers && p < max_players; ++p) playerweaponorder[p] = weaponorder;
  // Has to follow the copy: clearplayerstatus sets isbot to 0, and the copy spreads that to all
  // records.
  if (demomode != demo_mode::playing_back && netplayercount < 2 && gameplayers > 1) name_computer_players();
  if (keep)
    for (int p = 0; p < max_players; ++p) restore(players[p], carried[p], equipment);

  // Comes last because it writes each player's own sprite, colour and position, which the copy of
  // record 0 would wipe out.
  place_on_start_spots(mode);
}

void resetpredictionstate() {
  const playerrec& me = local_player();
  // Current and previous values are set alike and the speeds to zero, so prediction starts at rest
  // exactly where the player stands.
  predictstate.x = predictstate.prevx = me.eyex;
  predictstate.y = predictstate.prevy = me.eyey;
  predictstate.z = predictstate.prevz = me.eyez;
  predictstate.velx = predictstate.vely = predictstate.velz = 0;
  predictstate.angle = predictstate.prevangle = me.angle;
  predictstate.horizon = predictstate.prevhorizon = static_cast<int16_t>(me.horizon);
  predictstate.horizonadj = predictstate.prevhorizonadj = me.horizonadj;
  predictstate.sector = me.sector;
  predictstate.jumptime = me.jumptime;
  predictstate.jumplatch = me.jumplatch;
  predictstate.grounded = me.grounded;
  predictstate.landdip = me.landdip;
  predictstate.recentre = me.recentre;
}
