// The spawn set-up of decorations, fixtures, effects, debris and the invisible control sprites.
#include <array>
#include <cstdio>

#include "engine/files/tiles.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/actors/spawn_rules.h"
#include "game/actors/tile_runs.h"
#include "game/content/effector_kinds.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/actor_movement.h"
#include "game/script/program_end.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

namespace {

// Holds one small set-up function for each sort of decoration, fixture, effect and control sprite,
// and a compile-time table that maps tiles to them. decoration_set_up hands out the entries, and
// the general spawn calls them with the sprite's index and its creator, if there is one. Each
// changes the sprite and its record in place, and many finish by calling a simpler one that picks
// the status list, so values set before that call must be ones it does not overwrite. Random
// values come from the shared engine generator, so the number and order of draws affect what
// follows. lotsofglass stands apart from the table and creates its shards directly.
spriterec& sprite_of(const Spawned& s) { return s.sprite(); }
// A reference into the record's work entries, so the set-ups can assign through it. What an entry
// means differs from one tile to the next, and n is not range-checked.
int32_t& work(const Spawned& s, int n) { return actors[s.index].work[n]; }
void to_list(const Spawned& s, int16_t list) { switchspritestatus(s.index, list); }
void size(spriterec& sprite, uint8_t scale) { sprite.scalex = sprite.scaley = scale; }
// A palette other than none marks a sprite that several set-ups keep out of single-player games.
// This is the test they share.
bool single_player_coloured(const spriterec& sprite) {
  return gameplayers < 2 && sprite.spritepal != palette_mark::none;
}

// Static decorations and props.
void blocking_prop(const Spawned& s) {
  sprite_of(s).clipdist = 32;
  sprite_of(s).cstat |= sprite_flag::blocking;
  to_list(s, status::static_sprites);
}
// Keeps flips and alignment and drops every other flag, among them the shot-blocking one that
// prepare_map_sprite adds to map sprites that block movement. The result blocks movement alone.
void solid_prop(const Spawned& s) {
  constexpr int16_t kept = sprite_flag::flip_x | sprite_flag::flip_y | sprite_flag::kind_mask;
  sprite_of(s).cstat = static_cast<int16_t>((sprite_of(s).cstat & kept) | sprite_flag::blocks_move);
  to_list(s, status::static_sprites);
}
void plain_static(const Spawned& s) { to_list(s, status::static_sprites); }
void open_prop(const Spawned& s) {
  sprite_of(s).cstat &= static_cast<int16_t>(~sprite_flag::blocking);
  to_list(s, status::static_sprites);
}
// Names no list, so the sprite stays on the one it came with. It is its own parent, so that field
// holds a valid index before anything has touched the prop.
void pushable_prop(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.lotag = 1;
  sprite.cstat |= sprite_flag::blocking;
  sprite.clipdist = 8;
  sprite.parent = s.index;
}
// In a single-player game a coloured one is removed. Otherwise the palette has done its work as a
// marker and is reset, so the sprite is drawn in its normal colours. It stays on its present list.
void team_coloured(const Spawned& s) {
  if (single_player_coloured(sprite_of(s))) {
    remove_spawned(s.index);
    return;
  }
  sprite_of(s).spritepal = palette::base;
}
void bolt_target(const Spawned& s) {
  sprite_of(s).cstat = static_cast<int16_t>((sprite_of(s).cstat & ~sprite_flag::blocking) | sprite_flag::invisible);
}
// Keeps the starting x and y in the record, so the place can still be found after the sprite has
// been moved.
void remembers_spot(const Spawned& s) {
  work(s, 0) = sprite_of(s).x;
  work(s, 1) = sprite_of(s).y;
}

// Invisible control sprites.
void activator(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.cstat = sprite_flag::invisible;
  if (sprite.tile == control_tile::lock) sectors[sprite.sector].lotag |= sector_kind::locked;
  to_list(s, status::activators);
}
void touch_plate(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sectorrec& sector = sectors[sprite.sector];
  // The old floor height has to be saved before the next line replaces it with the plate's own z.
  // In water sectors the floor stays where it is, and the saved value equals the current one.
  work(s, 2) = sector.floorheight;
  if (!sector_kind::is_water(sectors[sprite.sector].lotag)) sector.floorheight = sprite.z;
  // The reverse of the rule for coloured props: a plate with a palette works in single-player
  // games and is removed when two or more play.
  if (sprite.spritepal == palette_mark::none || gameplayers < 2) {
    sprite.cstat |= sprite_flag::invisible;
    to_list(s, status::fixtures);
    return;
  }
  remove_spawned(s.index);
}
// Just the multiplayer_only mark removes this sprite from a single-player game. Other palettes are
// let through, unlike in single_player_coloured.
void ambient(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (gameplayers < 2 && sprite.spritepal == palette_mark::multiplayer_only) {
    remove_spawned(s.index);
    return;
  }
  sprite.cstat = sprite_flag::invisible;
  to_list(s, status::ambient);
}
void delayed_spawner(const Spawned& s) {
  sprite_of(s).aux = 53;
  ambient(s);
}
void locator(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::invisible;
  to_list(s, status::locators);
}
void master_switch(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::invisible;
  sprite_of(s).vely = 0;
  to_list(s, status::fixtures);
}
// Stores the size given in the map, so that the scale can vary later and still be brought back to
// it.
void breathing_prop(const Spawned& s) {
  work(s, 0) = sprite_of(s).scalex;
  work(s, 1) = sprite_of(s).scaley;
  sprite_of(s).vely = 0;
  to_list(s, status::fixtures);
}
void hidden_fixture(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::invisible;
  to_list(s, status::fixtures);
}
void marked_fixture(const Spawned& s) {
  sprite_of(s).lotag = 9999;
  to_list(s, status::fixtures);
}
void removed(const Spawned& s) { remove_spawned(s.index); }
// Sorts the map's player starts. The spot is shrunk to nothing, then kept on the player list if
// two or more play and its lotag names the start set of this game type. deathmatch_no_spawn shares
// set 0, and any other type uses its own number: type 1 keeps spots with lotag 1. The rest go to
// the effects list at zero size, the same end that remove_spawned gives.
void start_spot(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  size(sprite, 0);
  const int16_t start_set = gametype == game_type::deathmatch_no_spawn ? 0 : static_cast<int16_t>(gametype);
  to_list(s, gameplayers >= 2 && sprite.lotag == start_set ? status::player_sprites : status::effects);
}
// Takes its creator's size so that the two match. It is drawn just when its sector is under water
// and is hidden anywhere else.
void player_double(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) {
    sprite.scalex = s.from().scalex;
    sprite.scaley = s.from().scaley;
  }
  sprite.velz = 128;
  if (sectors[sprite.sector].lotag != sector_kind::under_water) sprite.cstat |= sprite_flag::invisible;
  to_list(s, status::player_doubles);
}

// Fixtures.
void viewing_screen(const Spawned& s) {
  sprite_of(s).parent = s.index;
  sprite_of(s).lotag = 1;
  sprite_of(s).aux = 1;
  to_list(s, status::fixtures);
}
// Clears alignment and flips, since the flags are assigned and not added. aux is the field that
// take_actor_head fills with an actor's strength, and here it is set to 1.
void hittable_fixture(const Spawned& s) {
  sprite_of(s).cstat = sprite_flag::blocking;
  sprite_of(s).aux = 1;
  to_list(s, status::fixtures);
}
void tagged_hittable_fixture(const Spawned& s) {
  sprite_of(s).lotag = 1;
  hittable_fixture(s);
}
void lit_fixture(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::blocking;
  sprite_of(s).shading = -12;
  to_list(s, status::fixtures);
}
void shaded_fixture(int8_t shade, const Spawned& s) {
  sprite_of(s).shading = shade;
  to_list(s, status::fixtures);
}
void dim_fixture(const Spawned& s) { shaded_fixture(-16, s); }
void glowing_fixture(const Spawned& s) { shaded_fixture(-127, s); }
// A charge placed at a scale below 9 is hidden: it has no size and does not block, but is still a
// live fixture with full strength. Scale 8 gives a hidden one, scale 9 a visible one that blocks.
void charge(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.shading = -16;
  if (sprite.scalex < 9) {
    sprite.cstat = sprite_flag::invisible;
    size(sprite, 0);
  } else {
    sprite.cstat = sprite_flag::blocking;
  }
  sprite.aux = static_cast<int16_t>(4 * collision_damage);
  sprite.parent = s.index;
  to_list(s, status::fixtures);
}
// Shared ending for doors and barrels. Once the palette rule is passed, the sprite gets a small
// speed and is moved one step with collision, so its blocking flags must be set before this is
// called.
void sliding_fixture(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (single_player_coloured(sprite)) {
    remove_spawned(s.index);
    return;
  }
  sprite.spritepal = palette::base;
  sprite.parent = s.index;
  to_list(s, status::fixtures);
  sprite.velx = 8;
  move_by_velocity(s.index, clipmask::movement);
}
void door_fixture(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::wall_aligned | sprite_flag::blocks_move;
  sprite_of(s).aux = 1;
  sliding_fixture(s);
}
void exploding_barrel(const Spawned& s) {
  sprite_of(s).cstat = sprite_flag::blocking;
  sprite_of(s).aux = static_cast<int16_t>(4 * collision_damage);
  sliding_fixture(s);
}
// A created chunk starts at the smallest size and is pushed one step with negative speed, which is
// backwards from its creator's angle. One from the map just joins the fixtures.
void falling_chunk(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) {
    sprite.angle = s.from().angle;
    sprite.cstat = sprite_flag::centred | sprite_flag::wall_aligned | sprite_flag::translucent;
    size(sprite, 1);
    sprite.velx = -8;
    move_by_velocity(s.index, clipmask::movement);
  }
  to_list(s, status::fixtures);
}
void plain_fixture(const Spawned& s) { to_list(s, status::fixtures); }
void spinning_fixture(const Spawned& s) {
  sprite_of(s).angle = static_cast<int16_t>(enginerand() & angle_mask);
  size(sprite_of(s), 24);
  to_list(s, status::fixtures);
}
void small_fixture(const Spawned& s) {
  size(sprite_of(s), 24);
  to_list(s, status::fixtures);
}

// A drip: from an actor it falls from the actor's eye level towards the first player; in the map it hangs.
void drip(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  // A drip created by something on another list skips both branches, and gets just its size and
  // list.
  if (s.created() && (s.from().status == status::player_sprites || s.from().status == status::actors)) {
    sprite.shading = 32;
    if (s.from().spritepal == palette::frozen) {
      sprite.z -= 3328;
    } else {
      sprite.spritepal = palette::blood;
      sprite.z -= 4608;
    }
    // Aims at the first player in the list, not the local one, because every machine of a network
    // game has to work out the same angle.
    if (valid_player(playerlisthead)) {
      const playerrec& player = players[playerlisthead];
      sprite.angle = static_cast<int16_t>(vectorangle(player.eyex - sprite.x, player.eyey - sprite.y));
    }
    const int32_t slow = enginerand() & 31;
    // Gives a speed from 17 to 48, as the draw lies between 0 and 31.
    sprite.velx = static_cast<int16_t>(48 - slow);
    move_by_velocity(s.index, clipmask::movement);
  } else if (!s.created()) {
    // A map drip hangs slightly below its placed spot. Its home height is stored after the shift,
    // and the random value from 0 to 127 keeps neighbouring drips from starting in step.
    sprite.z += 1024;
    work(s, 0) = sprite.z;
    work(s, 1) = enginerand() & 127;
  }
  size(sprite, 24);
  to_list(s, status::fixtures);
}

constexpr char too_many_movers[] = "Too many moving sectors at (%ld,%ld).\n";

// The crane keeps its drop spot, its top height and its chain's pickup spot in three entries of the moving
// walls' tables.
void crane(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  const int32_t k = mover_wall_count;
  // Three entries must fit: 2045 still passes with 2048 entries, 2046 does not. The test comes
  // before any write, and the game ends with the position in the message so that the map spot can
  // be found.
  if (k < 0 || k + 3 > max_mover_walls) {
    static char message[80];
    std::snprintf(message, sizeof message, too_many_movers, static_cast<long>(sprite.x), static_cast<long>(sprite.y));
    endprogram_failure(message);
  }
  sprite.cstat |= sprite_flag::blocking | sprite_flag::one_sided;
  // The crane hangs at a fixed distance below the ceiling, whatever height it was placed at. Entry
  // k keeps its x and y, k + 1 the chain's x and y, and k + 2 the top height and the chain's
  // index.
  sprite.tile = tile::crane_closed;
  sprite.z = sectors[sprite.sector].ceilheight + 12288;
  work(s, 4) = k;
  mover_wall_dx[k] = sprite.x;
  mover_wall_dy[k] = sprite.y;
  mover_wall_dx[k + 2] = sprite.z;
  // -1 means no chain. It stays if the search below finds none.
  mover_wall_dy[k + 2] = -1;
  // Finds the first chain with the same hitag as the crane. Just the static list is searched, so
  // the chain must be on it when the crane is set up. Its sector and position are saved before
  // placesprite moves it to the crane, or the pickup spot would be lost.
  for (int16_t chain = statusspritehead[status::static_sprites]; valid_sprite(chain); chain = statusspritenext[chain]) {
    spriterec& partner = sprites[chain];
    if (partner.tile != tile::crane_chain || partner.hitag != sprite.hitag) continue;
    mover_wall_dy[k + 2] = chain;
    work(s, 1) = partner.sector;
    mover_wall_dx[k + 1] = partner.x;
    mover_wall_dy[k + 1] = partner.y;
    partner.scalex = 48;
    partner.scaley = 128;
    partner.shading = sprite.shading;
    placesprite(chain, sprite.x, sprite.y, sprite.z);
    break;
  }
  // The three entries are claimed even when there is no chain, because k and k + 2 are in use in
  // either case. The next mover then starts after them.
  mover_wall_count += 3;
  sprite.parent = -1;
  sprite.aux = 8;
  to_list(s, status::fixtures);
}

// Dormant sprites.
void hard_target(const Spawned& s) {
  sprite_of(s).aux = 20;
  sprite_of(s).cstat |= sprite_flag::blocking;
  to_list(s, status::dormant);
}
// A mine is its own parent, and its index also serves as its hitag, which gives each mine a tag of
// its own. It is moved one step with collision from where it was put.
void wall_mine(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (sprite.lotag > curskill) {
    remove_spawned(s.index);
    return;
  }
  sprite.scalex = 4;
  sprite.scaley = 5;
  sprite.parent = sprite.hitag = s.index;
  sprite.velx = 16;
  move_by_velocity(s.index, clipmask::movement);
  work(s, 0) = 17;
  work(s, 2) = 0;
  // tripwire_beam reads the mine's angle from this entry of its creator, so the two set-ups must
  // agree on where it is kept.
  work(s, 5) = sprite.angle;
  to_list(s, status::dormant);
}
// One from the map waits unseen on the dormant list. One created in play appears at the smallest
// size and runs as an effect at once.
void burst(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (!s.created()) {
    sprite.cstat = sprite_flag::invisible;
    to_list(s, status::dormant);
    return;
  }
  size(sprite, 1);
  to_list(s, status::effects);
}
void solid_target(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::blocking;
  sprite_of(s).clipdist = 32;
  to_list(s, status::dormant);
}
// The map's hitag is a channel here. It moves to vely, and the hitag is set to -1, so it no longer
// holds a number that could match another sprite's tag. The tough kind doubles the strength it
// came with, so 30 becomes 60.
void channel_target(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.vely = sprite.hitag;
  sprite.hitag = -1;
  if (sprite.tile == tile::tough_channel_target) sprite.aux = static_cast<int16_t>(sprite.aux * 2);
  solid_target(s);
}
// Shots hit it, but it does not stop movement: the assignment drops whatever other flags the map
// gave it.
void ball(const Spawned& s) {
  sprite_of(s).cstat = sprite_flag::blocks_hitscan;
  sprite_of(s).clipdist = 8;
  to_list(s, status::dormant);
}
// Also the last step for thrown bombs and flying guns, which means that the palette rule can still
// remove those. Strength is set here for the two machine tiles, and other callers keep what they
// set before.
void bobbing_marker(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (sprite.tile == tile::machine || sprite.tile == tile::machine_2)
    sprite.aux = static_cast<int16_t>(collision_damage);
  sprite.cstat |= sprite_flag::blocking;
  if (single_player_coloured(sprite)) {
    remove_spawned(s.index);
    return;
  }
  sprite.spritepal = palette::base;
  sprite.shading = -17;
  to_list(s, status::dormant);
}
void stuck_bomb(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.parent = s.index;
  sprite.cstat |= sprite_flag::blocking;
  size(sprite, 24);
  sprite.shading = -127;
  sprite.aux = static_cast<int16_t>(4 * collision_damage);
  to_list(s, status::dormant);
}
void thrown_bomb(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  // The thrower is remembered as the parent. A bomb from the map has none and names itself, which
  // avoids an invalid index.
  sprite.parent = s.created() ? s.source : s.index;
  size(sprite, 9);
  sprite.vely = 4;
  bobbing_marker(s);
}
void flying_gun(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  // Treated like an enemy: it goes when its lotag is above the skill or when monsters are off, and
  // it raises the enemy total. Both tests come before the count.
  if (sprite.lotag > curskill || monstersoff) {
    remove_spawned(s.index);
    return;
  }
  ++local_player().enemiestotal;
  work(s, 5) = 0;
  sprite.aux = 130;
  bobbing_marker(s);
}
// Also the last step for the waking fixtures. The lurker counts as a monster, so it goes when
// monsters are off, and it gets a narrower clip distance than the 72 those fixtures set.
void sleeping_prop(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (monstersoff && sprite.tile == tile::lurker) {
    remove_spawned(s.index);
    return;
  }
  if (sprite.tile == tile::lurker) sprite.clipdist = 24;
  // The draw is either 0 or 4, a single flag bit, so about half of these sprites appear flipped.
  const int32_t flip = enginerand() & 4;
  sprite.cstat = static_cast<int16_t>(flip | sprite_flag::blocking);
  to_list(s, status::dormant);
}
// Created ones have no size yet and get one here, while map ones keep theirs. The sprite is
// dropped to the floor before it goes to sleep on the dormant list.
void waking_fixture(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) size(sprite, 32);
  sprite.clipdist = 72;
  sprite_fall(s.index);
  sprite.parent = s.created() ? s.source : s.index;
  sleeping_prop(s);
}
void unpowered_waking_fixture(const Spawned& s) {
  sprite_of(s).aux = 0;
  waking_fixture(s);
}

// Actors with built-in movers.
void active_target(const Spawned& s) {
  sprite_of(s).aux = 1;
  sprite_of(s).cstat |= sprite_flag::blocking;
  to_list(s, status::actors);
}
// Returns false when the sprite was removed. A caller that goes on to choose a list has to test
// for that, or it would undo the removal.
bool palette_rule(const Spawned& s) {
  if (single_player_coloured(sprite_of(s))) {
    remove_spawned(s.index);
    return false;
  }
  sprite_of(s).spritepal = palette::base;
  return true;
}
void camera_screen_sprite(const Spawned& s) {
  sprite_of(s).aux = 1;
  sprite_of(s).cstat = cameras_shootable ? sprite_flag::blocking : int16_t{0};
  palette_rule(s);
}
void camera(const Spawned& s) {
  camera_screen_sprite(s);
  // camera_screen_sprite does not report whether the palette rule removed the sprite, so the list
  // is checked here. Without this line a removed camera would go to the actors list and stay in
  // the game.
  if (!sprite_in_use(s.index) || sprite_of(s).status == status::effects) return;
  sprite_of(s).tile = tile::camera;
  to_list(s, status::actors);
}
void coloured_only(const Spawned& s) { palette_rule(s); }
// Just the tagged tile copies its hitag to vely. The others keep the speed field as it is, which
// reactor and falling_wreck rely on passing through here.
void active_actor(const Spawned& s) {
  if (sprite_of(s).tile == tile::tagged_actor) sprite_of(s).vely = sprite_of(s).hitag;
  to_list(s, status::actors);
}
void wreck_body(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::blocking;
  sprite_of(s).clipdist = 128;
  active_actor(s);
}
// Flags are cleared first because wreck_body then adds the blocking ones. Positive velz is
// downward, so the wreck starts out moving forward and falling.
void falling_wreck(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.cstat = 0;
  sprite.aux = 1;
  sprite.velx = 292;
  sprite.velz = 360;
  wreck_body(s);
}
void reactor(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  // One made by a player takes on that player's size, shade and colour. A player sprite keeps its
  // player number in vely, and the number is checked before it is used as an index.
  if (s.created() && s.from().tile == tile::player) {
    sprite.scalex = s.from().scalex;
    sprite.scaley = s.from().scaley;
    sprite.shading = s.from().shading;
    const int16_t p = s.from().vely;
    if (valid_player(p)) sprite.spritepal = static_cast<uint8_t>(players[p].colour);
  }
  falling_wreck(s);
}
void respawn_marker(const Spawned& s) {
  size(sprite_of(s), 24);
  // Uses the floor height known for the creator, so the marker lies on the ground even when the
  // creator was in the air.
  if (s.created()) sprite_of(s).z = actors[s.source].floor_below;
  active_actor(s);
}
void flame_column(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.shading = -12;
  if (s.created()) {
    if (s.from().tile == tile::flame_fixture) sprite.spritepal = palette::murky;
    debris_queue_add(s.index);
  }
  to_list(s, status::actors);
  // Must run before the heights are read: they are what size the column. With 16384 units between
  // floor and ceiling the height is 32, so scaley is 32 and scalex 25 - 16 = 9. Taller columns
  // come out thinner.
  probe_floor_ceiling(s.index);
  const actorrec& record = actors[s.index];
  const int32_t height = (record.floor_below - record.ceiling_above) >> 9;
  sprite.scaley = static_cast<uint8_t>(height);
  sprite.scalex = static_cast<uint8_t>(25 - (height >> 1));
  const int32_t flip = enginerand() & 4;
  sprite.cstat |= static_cast<int16_t>(flip);
}

// A projectile of chain.
void chain_link(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) {
    sprite.angle = s.from().angle;
    sprite.z -= 9728;
    const int32_t lift = enginerand() & 511;
    sprite.velz = static_cast<int16_t>(256 - lift);
    const int32_t speed = enginerand() & 127;
    sprite.velx = static_cast<int16_t>(64 - speed);
  }
  to_list(s, status::projectiles);
}

// Effects and debris.
void plain_effect(const Spawned& s) { to_list(s, status::effects); }
void blocking_effect(const Spawned& s) {
  sprite_of(s).cstat |= sprite_flag::blocking;
  to_list(s, status::effects);
}
void tiny_effect(const Spawned& s) {
  if (s.created()) size(sprite_of(s), 1);
  to_list(s, status::effects);
}
// Copies the creator's size and keeps its tile in work[1], so the copy knows what it was made
// from. One placed in the map has nothing to copy and gets no size.
void trail_copy(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (!s.created()) {
    size(sprite, 0);
  } else {
    sprite.scalex = s.from().scalex;
    sprite.scaley = s.from().scaley;
    work(s, 1) = s.from().tile;
  }
  to_list(s, status::effects);
}
void tripwire_beam(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.scalex = 32;
  sprite.scaley = 6;
  // Plain and night-vision beams look alike at this point. A value that is none of the three modes
  // leaves the beam with no size, which hides it.
  if (tripwire_mode == tripwire_show::see_through) {
    sprite.cstat = sprite_flag::wall_aligned | sprite_flag::translucent;
  } else if (tripwire_mode == tripwire_show::plain || tripwire_mode == tripwire_show::night_vision) {
    sprite.cstat = sprite_flag::wall_aligned;
  } else {
    size(sprite, 0);
  }
  // The mine's stored angle plus a quarter turn of 512, so the beam's sprite stands at right
  // angles to the way the mine faces. It depends on wall_mine having filled work[5].
  if (s.created()) sprite.angle = static_cast<int16_t>(actors[s.source].work[5] + 512);
  to_list(s, status::effects);
}
// Just the glowing palette is passed on. From any other creator the sprite keeps the colours it
// has.
void copy_gore_palette(const Spawned& s) {
  if (s.created() && s.from().spritepal == palette::glowing) sprite_of(s).spritepal = palette::glowing;
}
void blood_spray(const Spawned& s) {
  size(sprite_of(s), 16);
  sprite_of(s).z -= 6656;
  copy_gore_palette(s);
  to_list(s, status::effects);
}
// Width and height are drawn separately, each from 7 to 14, so puffs differ in shape as well as in
// size.
void rising_smoke(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  sprite.cstat |= sprite_flag::wall_aligned;
  const int32_t wide = enginerand() & 7;
  sprite.scalex = static_cast<uint8_t>(wide + 7);
  const int32_t tall = enginerand() & 7;
  sprite.scaley = static_cast<uint8_t>(tall + 7);
  sprite.z -= 4096;
  copy_gore_palette(s);
  debris_queue_add(s.index);
  to_list(s, status::effects);
}
void splinter(const Spawned& s) {
  size(sprite_of(s), 3);
  // Gives 0, 4, 8 or 12, two flag bits in every combination, so the flags below end up as 16, 20,
  // 24 or 28.
  const int32_t flips = enginerand() & 12;
  sprite_of(s).cstat = static_cast<int16_t>(flips + 16);
  debris_queue_add(s.index);
  to_list(s, status::effects);
}
// Two separate random angles are drawn: one is kept in work[0], the other is the way the sheet
// faces at the start. The flags hold just the random bits, so it never blocks.
void sheet(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  work(s, 0) = enginerand() & angle_mask;
  const int32_t flips = enginerand() & 12;
  sprite.cstat = static_cast<int16_t>(flips);
  size(sprite, 8);
  sprite.angle = static_cast<int16_t>(enginerand() & angle_mask);
  to_list(s, status::effects);
}
void bubbles(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) {
    sprite.angle = s.from().angle;
    if (s.from().tile == tile::player) sprite.z -= 4096;
  }
  size(sprite, 4);
  to_list(s, status::effects);
}
void explosion(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) {
    sprite.angle = s.from().angle;
    sprite.shading = -64;
    const int32_t flip = enginerand() & 4;
    // An assignment, so it has to come before the switch, where the explosion cases add to the
    // flags. Map sprites skip it and keep their own.
    sprite.cstat = static_cast<int16_t>(flip | sprite_flag::centred);
  }
  switch (sprite.tile) {
    case tile::explosion:
    case tile::small_explosion_ring:
      size(sprite, 48);
      sprite.shading = -127;
      sprite.cstat |= sprite_flag::centred;
      break;
    case tile::shard_splash:
      size(sprite, 32);
      break;
    case tile::smoke:
      size(sprite, 24);
      break;
    case tile::fire:
    case tile::fire_2:
      size(sprite, 4);
      break;
    // Other tiles that share this set-up keep the size they came with.
    default:
      break;
  }
  if (s.created()) {
    // Keeps a created blast at least 3072 above the floor, as z grows downward: with the floor at
    // 0, a z of -1000 becomes -3072, while -5000 stays.
    const int32_t lowest = floorheightat(sprite.sector, sprite.x, sprite.y) - 3072;
    if (sprite.z > lowest) sprite.z = lowest;
  }
  to_list(s, status::effects);
}
void splash(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (!s.created()) {
    const int32_t grow = enginerand() & 15;
    size(sprite, static_cast<uint8_t>(grow + 16));
  } else {
    // The splash is put at its creator before the water's surface is worked out, because the
    // heights below are taken at the splash's own x and y.
    placesprite(s.index, s.from().x, s.from().y, s.from().z);
    const int32_t grow = enginerand() & 7;
    size(sprite, static_cast<uint8_t>(grow + 8));
  }
  sprite.shading = -16;
  sprite.cstat |= sprite_flag::centred;
  if (s.created()) {
    // The creator's sector decides where the surface is. Under water it is the ceiling, so the
    // splash hangs just below it upside down, and in shallow water it is the floor. In any other
    // sector the splash stays at the creator's height.
    const int16_t from_sector = s.from().sector;
    if (sectors[from_sector].lotag == sector_kind::under_water) {
      sprite.z = ceilheightat(sprite.sector, sprite.x, sprite.y) + 4096;
      sprite.cstat |= sprite_flag::flip_y;
    } else if (sectors[from_sector].lotag == sector_kind::shallow_water) {
      sprite.z = floorheightat(sprite.sector, sprite.x, sprite.y);
    }
  }
  const sectorrec& in = sectors[sprite.sector];
  if (in.floortile == tile::night_ceiling || in.ceiltile == tile::night_ceiling) sprite.spritepal = palette::stain;
  to_list(s, status::effects);
}
void spark(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  // One from the map is left exactly as placed, on its present list.
  if (!s.created()) return;
  if (sprite.tile == tile::teleport_flash) {
    sprite.scalex = 31;
    sprite.scaley = 1;
    sprite.z = sectors[s.from().sector].floorheight - 10240;
  } else if (s.from().status == status::projectiles) {
    size(sprite, 8);
  } else {
    sprite.scalex = 48;
    sprite.scaley = 64;
    if (s.from().status == status::player_sprites || isenemysprite(&s.from())) sprite.z -= 8192;
  }
  sprite.shading = -127;
  sprite.cstat = sprite_flag::centred | sprite_flag::translucent;
  sprite.angle = s.from().angle;
  // Takes one step along the creator's angle, so that it does not start exactly on the creator,
  // and is then placed again at the position that step left it in.
  sprite.velx = 128;
  to_list(s, status::effects);
  move_by_velocity(s.index, clipmask::movement);
  placesprite(s.index, sprite.x, sprite.y, sprite.z);
}

// The four corners around a flat sprite, probed in order: the first that fails, or 4 when all pass.
int32_t first_failed_corner(const spriterec& sprite, int32_t reach) {
  const int32_t corners[4][2] = {{reach, reach}, {-reach, -reach}, {reach, -reach}, {-reach, reach}};
  const int32_t floor = sectors[sprite.sector].floorheight;
  for (int32_t c = 0; c < 4; ++c) {
    // Each search starts again from the sprite's own sector, so a corner that ended up outside the
    // map does not spoil the next one.
    int16_t sector = sprite.sector;
    findsector(sprite.x + corners[c][0], sprite.y + corners[c][1], &sector);
    if (sector < 0 || sectors[sector].floorheight != floor) return c;
  }
  return 4;
}

void pool(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  // A pool needs level floor 108 units out on all four corners, or it would hang over an edge.
  if (first_failed_corner(sprite, 108) < 4) {
    remove_spawned(s.index);
    return;
  }
  // In shallow water it gets no colour, alignment or size. A created one still has the zero size
  // from spawn(), so it is not seen.
  if (sectors[sprite.sector].lotag == sector_kind::shallow_water) {
    to_list(s, status::effects);
    return;
  }
  // The colour comes from what spilled it: a frozen creator leaves a frozen pool, a glowing one, a
  // flame fixture or a blood source leaves the base palette, a stain source a stain, and anything
  // else blood. Slime pools keep their own palette.
  if (s.created() && sprite.tile != tile::slime_pool) {
    const spriterec& from = s.from();
    if (from.spritepal == palette::frozen) {
      sprite.spritepal = palette::frozen;
    } else if (from.spritepal == palette::glowing || from.tile == tile::flame_fixture ||
               from.tile == tile::blood_source) {
      sprite.spritepal = palette::base;
    } else if (from.tile == tile::stain_source) {
      sprite.spritepal = palette::stain;
    } else {
      sprite.spritepal = palette::blood;
    }
    if (from.tile == tile::blood_source) sprite.shading = 127;
  }
  sprite.cstat |= sprite_flag::floor_aligned;
  if (s.created()) size(sprite, 1);
  to_list(s, status::effects);
}

void floor_print(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (s.created()) {
    const int32_t failed = first_failed_corner(sprite, 84);
    // A failure at corners 0 to 2 leaves the print at zero size on its present list, while one at
    // corner 3 hands it over for deletion. A print on level floor gets 4 and goes on.
    if (failed < 3) {
      size(sprite, 0);
      return;
    }
    if (failed == 3) {
      remove_spawned(s.index);
      return;
    }
    const int16_t p = s.from().vely;
    // Alternates with the player's print count to mirror every other print: a count of 7 gives
    // step 1 and flags 36, and 8 gives 32. A creator that is not a valid player leaves unmirrored
    // ones.
    const int32_t step = valid_player(p) ? players[p].printcount & 1 : 0;
    sprite.cstat = static_cast<int16_t>(32 + 4 * step);
    sprite.angle = s.from().angle;
  }
  sprite.z = sectors[sprite.sector].floorheight;
  // In water the size is left alone, so a created print keeps its zero size and does not show.
  if (!sector_kind::is_water(sectors[sprite.sector].lotag)) size(sprite, 32);
  debris_queue_add(s.index);
  to_list(s, status::effects);
}

void shell_casing(const Spawned& s) {
  spriterec& sprite = sprite_of(s);
  if (!s.created()) return;
  const spriterec& from = s.from();
  int32_t angle;
  const int16_t p = from.vely;
  // The tile is tested along with the number, because vely holds a player number just on player
  // sprites. Other creators use it for other things.
  if (from.tile == tile::player && valid_player(p)) {
    const playerrec& player = players[p];
    const int32_t spread = enginerand() & 63;
    // Spreads the casing from 55 units below to 8 units above the player's view angle.
    angle = player.angle - spread + 8;
    const int32_t tumble = enginerand() & 1;
    work(s, 0) = tumble;
    const int32_t drop = sprite.tile == tile::pellet_casing ? 1536 : 768;
    // Starts at the player's eye, shifted by the gun's bob, and follows the view up or down: a
    // horizon of 100 adds nothing, and 140 lifts the casing by 16 * 40 = 640.
    sprite.z = player.gunbob + player.eyez + drop - 16 * (player.horizon + player.horizonadj - 100);
    const int32_t toss = enginerand() & 255;
    sprite.velz = static_cast<int16_t>(-toss);
  } else {
    angle = sprite.angle;
    sprite.z = from.z - 8960;
  }
  // Places the casing a short way from the creator along the angle. Adding 512, a quarter turn, to
  // the sine index gives the cosine, and the mask keeps the index inside the table.
  sprite.x = from.x + (sinelookup[(angle + 512) & angle_mask] >> 7);
  sprite.y = from.y + (sinelookup[angle & angle_mask] >> 7);
  sprite.shading = -8;
  sprite.angle = static_cast<int16_t>(angle - 512);
  sprite.velx = 20;
  size(sprite, 4);
  to_list(s, status::effects);
}

// Each row gives the first tile, the last tile, which is included, and the set-up. A row for a
// single tile names it twice.
constexpr TileRun<SpawnSetUp> decorations[] = {
    // Static decorations and props; most of those that a hit breaks are added from their lists below.
    {tile::creaky_floor, tile::creaky_floor + 1, blocking_prop},
    {tile::grille, tile::grille, blocking_prop},
    {tile::cracking_prop, tile::cracking_prop, blocking_prop},
    {tile::wooden_object, tile::wooden_object, blocking_prop},
    {tile::wooden_object_wreck, tile::wooden_object_wreck, blocking_prop},
    {tile::metal_prop, tile::metal_prop, blocking_prop},
    {tile::bursting_fixture, tile::bursting_fixture, blocking_prop},
    {tile::glass_object, tile::glass_object, blocking_prop},
    {tile::glass_globe, tile::cracked_globe, blocking_prop},
    {tile::smoking_ornament, tile::smoking_ornament, plain_static},
    {tile::relief_fixture, tile::relief_fixture, pushable_prop},
    {tile::relief_fixture_2, tile::relief_fixture_2, pushable_prop},
    {tile::lightning_bolt, tile::lightning_bolt, bolt_target},
    {tile::anchored_prop, tile::anchored_prop, remembers_spot},
    // Invisible control sprites.
    {control_tile::activator, control_tile::activator, activator},
    {control_tile::lock, control_tile::lock, activator},
    {control_tile::touch_plate, control_tile::touch_plate, touch_plate},
    {control_tile::sector_sound, control_tile::sector_sound, ambient},
    {control_tile::respawn_point, control_tile::respawn_point, delayed_spawner},
    {control_tile::locator, control_tile::locator, locator},
    {control_tile::master_switch, control_tile::master_switch, master_switch},
    {tile::shaded_flicker, tile::shaded_flicker + 3, breathing_prop},
    {tile::flicker, tile::flicker + 3, breathing_prop},
    {tile::hidden_fixture, tile::hidden_fixture, hidden_fixture},
    {tile::shocking_fixture, tile::shocking_fixture, marked_fixture},
    {tile::link_plane, tile::link_plane, removed},
    {tile::player, tile::player, start_spot},
    {tile::wading_marker, tile::wading_marker, player_double},
    // Fixtures.
    {tile::viewing_screen, tile::viewing_screen, viewing_screen},
    {tile::viewing_screen_2, tile::viewing_screen_2, viewing_screen},
    {tile::fountain, tile::fountain, tagged_hittable_fixture},
    {tile::furniture, tile::furniture, hittable_fixture},
    {tile::furniture_2, tile::furniture_2, hittable_fixture},
    {tile::wooden_crate, tile::wooden_crate, hittable_fixture},
    {tile::stool, tile::stool, hittable_fixture},
    {tile::blood_source, tile::blood_source, hittable_fixture},
    {tile::light_shaft, tile::light_shaft, lit_fixture},
    {tile::spray, tile::spray, dim_fixture},
    {tile::glowing_fixture, tile::glowing_fixture, glowing_fixture},
    {tile::charge, tile::charge, charge},
    {tile::timed_charge, tile::timed_charge, charge},
    {tile::explosive_object, tile::explosive_object + 3, door_fixture},
    {tile::canister, tile::canister, exploding_barrel},
    {tile::released_hidden, tile::released_hidden, falling_chunk},
    {tile::released_hidden_2, tile::released_hidden_2, plain_fixture},
    {tile::drifter, tile::drifter, spinning_fixture},
    {tile::small_prop, tile::small_prop, small_fixture},
    {tile::drip, tile::drip, drip},
    {tile::crane, tile::crane, crane},
    // Dormant sprites.
    {tile::plain_crate, tile::plain_crate, hard_target},
    {tile::wall_mine, tile::wall_mine, wall_mine},
    {tile::burst, tile::burst, burst},
    {tile::silent_channel_target, tile::silent_channel_target, channel_target},
    {tile::ball, tile::striped_ball, ball},
    {tile::solid_target, tile::solid_target, solid_target},
    {tile::stuck_bomb, tile::stuck_bomb, stuck_bomb},
    {tile::thrown_bomb, tile::thrown_bomb, thrown_bomb},
    {tile::flying_gun, tile::flying_gun, flying_gun},
    {tile::machine, tile::machine, bobbing_marker},
    {tile::machine_2, tile::machine_2, bobbing_marker},
    {tile::weak_fixture, tile::weak_fixture, unpowered_waking_fixture},
    {tile::lurker, tile::lurker, sleeping_prop},
    // Actors with built-in movers.
    {tile::shootable_switch, tile::shootable_switch, active_target},
    {tile::shootable_switch_2, tile::shootable_switch_2, active_target},
    {tile::shootable_target, tile::shootable_target, active_target},
    {tile::camera, tile::camera_last, camera},
    {tile::camera_screen, tile::camera_screen, camera_screen_sprite},
    {tile::coloured_prop, tile::coloured_prop, coloured_only},
    {tile::reactor, tile::reactor, reactor},
    {tile::falling_wreck, tile::falling_wreck, falling_wreck},
    {tile::falling_wreck_2, tile::falling_wreck_2, falling_wreck},
    {tile::respawn_marker, tile::respawn_marker, respawn_marker},
    {tile::blimp, tile::blimp, wreck_body},
    {tile::tagged_actor, tile::tagged_actor, active_actor},
    {tile::plain_actor, tile::plain_actor, active_actor},
    {tile::flame_column, tile::flame_column, flame_column},
    {tile::flame_column_tall, tile::flame_column_tall, flame_column},
    // Projectile.
    {tile::chain, tile::chain, chain_link},
    // Effects and debris.
    {tile::exit_button, tile::exit_button, plain_effect},
    {tile::blocking_debris, tile::blocking_debris, blocking_effect},
    {tile::blinking_light, tile::blinking_light + 1, blocking_effect},
    {tile::blinking_light_2, tile::blinking_light_2 + 2, blocking_effect},
    {tile::blinking_light_3, tile::blinking_light_3, blocking_effect},
    {tile::stain_source, tile::stain_source, tiny_effect},
    {tile::trail_copy_2, tile::trail_copy_2, trail_copy},
    {tile::trail_copy, tile::trail_copy, trail_copy},
    {tile::tripwire_beam, tile::tripwire_beam, tripwire_beam},
    {tile::blood_spurt, tile::blood_spurt, blood_spray},
    {tile::smoke_puff, tile::smoke_puff + 3, rising_smoke},
    {tile::bullet_hole, tile::bullet_hole, splinter},
    {tile::money, tile::money, sheet},
    {tile::mail, tile::mail, sheet},
    {tile::paper, tile::paper, sheet},
    {tile::bubble, tile::bubble, bubbles},
    {tile::spit, tile::spit, explosion},
    {tile::shard_splash, tile::shard_splash, explosion},
    {tile::explosion, tile::explosion, explosion},
    {tile::small_explosion_ring, tile::small_explosion_ring, explosion},
    {tile::fire, tile::fire, explosion},
    {tile::fire_2, tile::fire_2, explosion},
    {tile::smoke, tile::smoke, explosion},
    {tile::splash, tile::splash, splash},
    {tile::teleport_flash, tile::teleport_flash, spark},
    {tile::sparkle, tile::sparkle, spark},
    {tile::blood_pool, tile::blood_pool, pool},
    {tile::slime_pool, tile::slime_pool, pool},
    {tile::footprints[0], tile::footprints[0], floor_print},
    {tile::footprints[1], tile::footprints[3], floor_print},
    {tile::pistol_casing, tile::pistol_casing, shell_casing},
    {tile::pellet_casing, tile::pellet_casing, shell_casing},
};

// Worked out at compile time. The runs above come first, then the lists overwrite single entries,
// so for a tile named in several places the last assignment wins.
constexpr std::array<SpawnSetUp, max_tiles> decoration_table = [] {
  std::array<SpawnSetUp, max_tiles> table = tile_table(decorations);
  // What a hit topples, tips, empties, bursts, shatters or burns to smoke stands in the way.
  for (const int16_t t : tile::toppling_objects) table[t] = blocking_prop;
  for (const int16_t t : tile::tipping_objects) table[t] = blocking_prop;
  // Just the tile that still holds something gets the blocking set-up here. The empty one keeps
  // whatever entry it had.
  for (const auto& [holding, empty] : tile::hanging_objects) table[holding] = blocking_prop;
  for (const int16_t t : tile::bursting_objects) table[t] = blocking_prop;
  for (const int16_t t : tile::shattering_props) table[t] = blocking_prop;
  // The smoking ornament is skipped so that it keeps plain_static from its run. The plain crate
  // below is skipped for the same reason and stays a hard_target.
  for (const int16_t t : tile::smoking_objects)
    if (t != tile::smoking_ornament) table[t] = blocking_prop;
  for (const int16_t t : tile::crates)
    if (t != tile::plain_crate) table[t] = blocking_prop;
  for (const int16_t t : tile::solid_props) table[t] = solid_prop;
  for (const int16_t t : tile::passable_props) table[t] = open_prop;
  for (const int16_t t : tile::team_props) table[t] = team_coloured;
  for (const int16_t t : tile::channel_targets) table[t] = channel_target;
  for (const int16_t t : tile::waking_fixtures) table[t] = waking_fixture;
  for (const int16_t t : tile::breakable_fixtures) table[t] = unpowered_waking_fixture;
  // Runs last, so a body piece is a plain effect even if a run or list above had claimed its tile.
  for (int32_t t = 0; t < max_tiles; ++t)
    if (tile::is_body_piece(t)) table[t] = plain_effect;
  return table;
}();

}  // namespace

// Null, for a tile out of range or one without an entry, makes set_ups() fall back to the script
// actor.
SpawnSetUp decoration_set_up(int16_t tile) { return valid_tile(tile) ? decoration_table[tile] : nullptr; }

// Throws count shards out of the sprite; zero or less makes none. Three shard tiles take turns
// through n % 3, so a count of 3 uses offsets 0, 2 and 1. Each shard flies upward with velz from
// -512 to -2559 and speed from 32 to 95, and takes the palette of the sprite it came from.
void lotsofglass(int16_t index, int16_t count) {
  for (int16_t n = count; n > 0; --n) {
    // Each value is drawn in a statement of its own. C++ does not fix the order in which a call's
    // arguments are evaluated, so drawing inside createsprite could hand out the random numbers
    // differently from one build to another.
    const int32_t angle = enginerand() & angle_mask;
    // The mask leaves either 0 or 16, which the shift by 8 turns into 0 or 4096, so shards start
    // at one of two heights.
    const int32_t rise = enginerand() & 16;
    const int32_t lift = enginerand() & 2047;
    const int32_t speed = enginerand() & 63;
    const int32_t shade = enginerand() & 15;
    const spriterec& s = sprites[index];
    const int16_t shard =
        createsprite(s.sector, s.x, s.y, s.z - (rise << 8), static_cast<int16_t>(tile::glass_shard + n % 3),
                     static_cast<int8_t>(shade), 36, 36, static_cast<int16_t>(angle), static_cast<int16_t>(32 + speed),
                     static_cast<int16_t>(-512 - lift), index, status::effects);
    sprites[shard].spritepal = sprites[index].spritepal;
  }
}
