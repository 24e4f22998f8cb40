// Player sprites (their script, the dead player's view, decoys) and the doubles that show a player's body at
// a water surface.
#include <algorithm>

#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/sector_kinds.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/script/actor_movement.h"
#include "game/script/interpreter.h"
#include "game/script/tables.h"

// Runs one tick for two status lists, the player sprites and the doubles at a water surface.
// tick_player_sprite takes the player's index from the sprite's vely, and then a negative parent
// marks a decoy, while remoteview chooses between a live body and one left standing at a camera
// viewer. The live path stores playersprite_owner before it runs the actor script and reads it
// again afterwards for the kick. A script can free its own sprite, so sprite_in_use is tested
// again after it.
int16_t playersprite_owner;

namespace {

constexpr int32_t decoy_width = 42;  // the full size a decoy grows to, 4 a tick
constexpr int32_t decoy_height = 36;

// A decoy grows into view, walks a few steps along its player's heading, then stands facing back.
void tick_decoy(int16_t index, const playerrec& player) {
  spriterec& sprite = sprites[index];
  remember_position(index);
  // The flags are rebuilt each tick, so the decoy turns solid on the first tick that finds its
  // width already full. The clamp keeps a width of 40 from passing 42.
  sprite.cstat = 0;
  if (sprite.scalex < decoy_width) {
    sprite.scalex = static_cast<uint8_t>(std::min(sprite.scalex + 4, decoy_width));
    sprite.cstat |= sprite_flag::translucent;
  } else {
    sprite.scalex = decoy_width;
  }
  if (sprite.scaley < decoy_height) {
    sprite.scaley = static_cast<uint8_t>(std::min(sprite.scaley + 4, decoy_height));
  } else {
    sprite.scaley = decoy_height;
    if (sectors[sprite.sector].lotag != sector_kind::under_water) sprite_fall(index);
    if (sectors[sprite.sector].lotag == sector_kind::shallow_water && sprite.velz == 0) sprite.z += 8192;
  }
  // Here aux counts steps, not health: values 0 to 7 give eight moves, and from 8 on the decoy
  // stands still.
  if (sprite.aux < 8) {
    ++sprite.aux;
    sprite.velx = 128;
    sprite.angle = player.angle;
    move_by_velocity(index, clipmask::movement);
  } else {
    // The subtraction mirrors the heading within 0 to 2047: 512 becomes 1535.
    sprite.angle = static_cast<int16_t>(2047 - player.angle);
    placesprite(index, sprite.x, sprite.y, sprite.z);
  }
}

void tick_live_player_sprite(int16_t index, int16_t p) {
  spriterec& sprite = sprites[index];
  playerrec& player = players[p];
  int32_t distance = 0;
  if (gameplayers < 2) {
    // With one player the sprite is its own owner and the distance handed to the script stays 0.
    playersprite_owner = p;
  } else {
    playersprite_owner = nearestotherplayer(p, &distance);
  }
  run_actor_script(index, p, distance);
  if (!sprite_in_use(index)) return;

  if (gameplayers > 1 && valid_player(playersprite_owner)) {
    const int16_t other_sprite = players[playersprite_owner].sprite;
    // A kick starts by itself against a living player whose height is under 32 while this one's is
    // over 32. A height of exactly 32 counts for neither side, and a kick already running is not
    // restarted.
    if (sprite_in_use(other_sprite) && sprites[other_sprite].aux > 0 && sprite.scaley > 32 &&
        sprites[other_sprite].scaley < 32 && distance < 1400 && player.kickanim == 0) {
      player.kickanim = 1;
      player.gunraise = -1;
      player.kicktarget = other_sprite;
    }
  }
  // This comes after the script and before the death test, so health lost in the script is
  // restored before it can count as a death.
  if (godmode) {
    sprite.aux = static_cast<int16_t>(full_health);
    sprite.cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
    player.jetfuel = thruster_full - 1;
  }
  if (sprite.aux < 1) {
    player.eyex = sprite.x;
    player.eyey = sprite.y;
    player.eyez = sprite.z - 5120;
    player.remoteview = -1;
    if (sprite_in_use(player.lastattacker)) {
      const spriterec& killer = sprites[player.lastattacker];
      const int32_t towards = vectorangle(killer.x - sprite.x, killer.y - sprite.y);
      // The view turns by half of the remaining difference each tick, so 400 shrinks to 200, then
      // 100, then 50.
      player.angle = static_cast<int16_t>((player.angle + (angle_delta(player.angle, towards) >> 1)) & angle_mask);
    }
  } else {
    // A living player's hit source goes back to the sprite itself each tick. ifhitweapon then
    // names no killerplayer for a death without a newer source.
    actors[index].hit_source = index;
    if (!godmode && (ifinspace(sprite.sector) || ifinouterspace(sprite.sector))) killplayernow(&player);
  }
  sprite.angle = player.angle;
}

// Puts the body under the saved previous eye position. prev_z gets the same height, so the record
// shows no vertical movement.
void stand_at_camera_viewer(int16_t index, const playerrec& player) {
  spriterec& sprite = sprites[index];
  sprite.x = player.preveyex;
  sprite.y = player.preveyey;
  sprite.z = player.preveyez + eye_height;
  actors[index].prev_z = sprite.z;
  sprite.angle = player.prevangle;
  placesprite(index, sprite.x, sprite.y, sprite.z);
}

void tick_player_sprite(int16_t index) {
  spriterec& sprite = sprites[index];
  const int16_t p = sprite.vely;
  if (!valid_player(p)) return;
  playerrec& player = players[p];
  if (sprite.parent < 0) {
    if (player.decoysprite == -1) {
      freesprite(index);
      return;
    }
    tick_decoy(index, player);
  } else if (player.remoteview < 0) {
    tick_live_player_sprite(index, p);
    if (!sprite_in_use(index)) return;
  } else {
    stand_at_camera_viewer(index, player);
  }
  shade_halfway(sprite);
}

void tick_double(int16_t index) {
  spriterec& sprite = sprites[index];
  const int16_t parent = sprite.parent;
  // The double's parent is a player sprite, and that sprite's vely is the player index. A parent
  // no longer in use yields -1, which frees the double.
  const int16_t p = sprite_in_use(parent) ? sprites[parent].vely : static_cast<int16_t>(-1);
  if (!valid_player(p)) {
    freesprite(index);
    return;
  }
  playerrec& player = players[p];
  const bool lives = player.cranesprite < 0 && valid_sector(player.sector) &&
                     sectors[player.sector].lotag == sector_kind::shallow_water && sprite_in_use(player.sprite) &&
                     sprites[player.sprite].aux > 0;
  if (!lives) {
    // The mark is reset together with the sprite. The exit above cannot do this, as it has no
    // valid player.
    player.wadermarker = -1;
    freesprite(index);
    return;
  }
  if (player.grounded && player.onteleporter == 1) {
    sprite.cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
    sprite.z = sectors[sprite.sector].ceilheight + 6912;
    sprite.angle = player.angle;
    int32_t& frame = actors[index].work[0];
    frame = frame >= 8 ? 0 : frame + 1;
  } else {
    sprite.cstat = sprite_flag::invisible;
    if (sectors[sprite.sector].lotag != sector_kind::under_water) sprite.z = sectors[sprite.sector].floorheight;
  }
  // Adds the eye's movement instead of copying its position, which keeps the offset between the
  // double and the player.
  sprite.x += player.eyex - player.preveyex;
  sprite.y += player.eyey - player.preveyey;
  placesprite(index, sprite.x, sprite.y, sprite.z);
}

}  // namespace

void tick_player_sprites() { walk_status_list(status::player_sprites, tick_player_sprite); }

void tick_player_doubles() { walk_status_list(status::player_doubles, tick_double); }
