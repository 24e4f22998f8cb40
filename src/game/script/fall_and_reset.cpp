// Two commands with more to them: the script's "fall", with its hard and soft landings, and "resetplayer",
// which restarts the level alone or puts a network player back at a start spot.
#include "engine/engine_hooks.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/actor_movement.h"
#include "game/script/script_commands.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "platform/keyboard.h"

namespace {

// Moves the running actor through one tick of falling, and puts a player back into play after a
// reset. `script_fall` works from floor and ceiling heights cached in the actor's record,
// refreshed by a probe every few ticks, and hands a touchdown to `land`. `script_resetplayer`
// either sets a mode for a lone player or rebuilds the position, body, player and record in turn,
// ending with a cleared probe wait so that falling starts from fresh heights.
constexpr int32_t floor_gap = 256;
constexpr int32_t hard_landing_speed = 3084;
constexpr int32_t water_sink = 6144;
constexpr uint8_t probe_interval = 6;

int32_t gravity_in(int16_t sector) {
  if (ifinouterspace(sector)) return 0;
  if (ifinspace(sector) || sectors[sector].lotag == sector_kind::under_water) return gravity / 6;
  return gravity;
}

void land(spriterec& actor, actorrec& record) {
  // A hard landing needs both speed and an actor nearly out of strength. At speed 3100, strength 1
  // takes this branch, while strength 30 drops to the soft branch because 3100 is also above 2048.
  if (actor.velz > hard_landing_speed && actor.aux <= 1) {
    const bool survives = actor.spritepal == palette::frozen || actor.tile == tile::drone ||
                          (actor.tile == tile::player && actor.aux > 0);
    if (!survives) {
      guts(script_sprite, tile::gibs, 15, script_player);
      soundfromsprite(sound::body_thud, script_sprite);
      spawn(script_sprite, tile::blood_pool);
    }
    record.hit_tile = tile::landing_hit;
    record.hit_damage = 1;
    actor.velz = 0;
  } else if (actor.velz > 2048 && sectors[actor.sector].lotag != sector_kind::shallow_water) {
    // The push works on a copy of the sector, so that the sprite changes sector through
    // `switchspritesector`, which keeps the per-sector sprite lists in step.
    int16_t sector = actor.sector;
    pushoutofwalls(&actor.x, &actor.y, &actor.z, &sector, 128, 1024, 1024, clipmask::movement);
    if (sector != actor.sector && valid_sector(sector)) switchspritesector(script_sprite, sector);
    soundfromsprite(sound::landing, script_sprite);
  }
}

}  // namespace

void script_fall() {
  spriterec& actor = script_spr();
  actorrec& record = running_actor();
  actor.offx = 0;
  actor.offy = 0;
  const int32_t pull = gravity_in(actor.sector);
  // A wait of 6 means a probe on every seventh call over flat ground. A sloped floor is probed
  // each time, since its height changes as the actor moves across it.
  if (record.zprobe_wait == 0 || (sectors[actor.sector].floorflags & plane_flag::sloped)) {
    probe_floor_ceiling(script_sprite);
    record.zprobe_wait = probe_interval;
  } else {
    --record.zprobe_wait;
  }
  // Heights grow downwards, so a smaller z is higher up and a positive `velz` falls.
  if (actor.z < record.floor_below - floor_gap) {
    actor.velz = static_cast<int16_t>(actor.velz + pull);
    actor.z += actor.velz;
    // The limit applies to the speed kept for the next tick; this tick's move has already used the
    // sum.
    if (actor.velz > fall_speed_limit) actor.velz = fall_speed_limit;
    return;
  }
  actor.z = record.floor_below - floor_gap;
  // `land` must come before `velz` is cleared below, because it judges the impact by that speed.
  if (isenemysprite(&actor) || (actor.tile == tile::player && actor.parent >= 0)) land(actor, record);
  if (!valid_sector(actor.sector)) return;
  if (sectors[actor.sector].lotag == sector_kind::shallow_water) {
    if (actor.tile != tile::swimmer && actor.tile != tile::drone && actor.tile != tile::floater) {
      // The sink does not add up over ticks: each grounded call first sets z back to just above
      // the floor.
      actor.z += water_sink;
    }
  } else {
    actor.velz = 0;
  }
}

namespace {

void put_back_at_start(playerrec& player, spriterec& actor, actorrec& record) {
  // Everything below copies the player's position as it stands after this call, so it has to come
  // first.
  movetostartspot(script_player);
  // Old and current positions are made equal, so no movement is left over between the former place
  // and the start spot.
  player.preveyex = player.eyex;
  player.stridex = player.preveyex;
  record.prev_x = player.stridex;
  actor.x = record.prev_x;
  player.preveyey = player.eyey;
  player.stridey = player.preveyey;
  record.prev_y = player.stridey;
  actor.y = record.prev_y;
  player.preveyez = player.eyez;
  record.prev_z = player.preveyez;
  actor.z = record.prev_z;
  findsector(player.eyex, player.eyey, &player.sector);
  placesprite(player.sprite, player.eyex, player.eyey, player.eyez + eye_height);
}

void restore_body(playerrec& player, spriterec& actor) {
  actor.cstat = sprite_flag::blocking;
  actor.shading = -12;
  actor.clipdist = 64;
  actor.scalex = 42;
  actor.scaley = 36;
  // The body becomes its own parent. `script_fall` lets a player tile land only with a parent of 0
  // or more.
  actor.parent = script_sprite;
  actor.offx = 0;
  actor.spritepal = player.colour;
  actor.aux = static_cast<int16_t>(full_health);
}

void restore_player(playerrec& player) {
  player.prevhealth = static_cast<int16_t>(full_health);
  player.queuedweapon = -1;
  player.horizon = 100;
  player.cranesprite = -1;
  player.killerplayer = script_player;
  player.horizonadj = 0;
  player.prevgunbob = 0;
  player.lastattacker = -1;
  player.armour = static_cast<int16_t>(reset_armor);
  player.isdead = 0;
  player.flashtime = 0;
  player.printcount = 0;
  player.takenpickupcount = 0;
  player.quotetime = 0;
  player.quotenum = 0;
  player.vely = 0;
  player.velx = 0;
  player.screentilt = 0;
  player.falltime = 0;
}

void restore_record(const playerrec& player, actorrec& record) {
  record.hit_damage = -1;
  // Zero forces a probe on the next fall, instead of using heights cached at the old place.
  record.zprobe_wait = 0;
  record.move_hit = 0;
  record.scratch = 0;
  record.stayput_sector = -1;
  record.shown_tile = 0;
  record.hit_source = player.sprite;
}

}  // namespace

constinit upward_call<void(), when_unset::fail> offer_last_save{"offer_last_save"};

void script_resetplayer() {
  playerrec& player = running_player();
  if (gameplayers < 2) {
    // Without a save to offer, or during demo playback, the level simply restarts.
    if (lastsaveslot < 0 || demomode == demo_mode::playing_back) {
      player.mode = player_mode::restart;
    } else {
      player.mode = player_mode::menu;
      // The space key is cleared first, so that a press already recorded is not still set when the
      // offer appears.
      kbd_state[key::space] = 0;
      offer_last_save();
    }
    // Ends this tick's code but keeps the actor, unlike a deletion.
    killit_state = killit::stop;
  } else {
    spriterec& actor = script_spr();
    actorrec& record = running_actor();
    put_back_at_start(player, actor, record);
    restore_body(player, actor);
    restore_player(player);
    restore_record(player, record);
    clearinventory(script_player);
    givestartweapons(script_player);
    cameradist = 0;
    cameraclock = timerclock;
  }
  setplayerpalette(&player);
}
