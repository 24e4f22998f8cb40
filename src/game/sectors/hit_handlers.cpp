// What a shot, a blast or a touch does to what it meets: lights, screens, glass and force fields break or
// spark, objects topple or burst, and actors and players get a pending hit.
#include <algorithm>
#include <iterator>

#include "engine/files/tiles.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/compiled.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

// The four smoke puffs in the order that a bursting crate, and an enemy hit by pellets, shoots them.
constexpr int16_t crate_puffs[] = {tile::smoke_puff, tile::smoke_puff + 2, tile::smoke_puff + 1, tile::smoke_puff + 3};
constexpr int16_t pellet_puffs[] = {tile::smoke_puff + 1, tile::smoke_puff, tile::smoke_puff + 2, tile::smoke_puff + 3};

// A wall with none of these bits set does nothing to a player who touches it.
constexpr int16_t wall_flags_touch = 0x55;

// Decides what sets furniture alight and splinters the wooden object; other hits on those are
// absorbed without effect.
bool is_explosive(int16_t tile) {
  return tile == tile::thrown_bomb || tile == tile::bursting_fixture || tile == tile::tracer || tile == tile::blast ||
         tile == tile::rocket;
}

// Not the same list as is_explosive: the charges are added, and a tracer does not break a mirror.
bool breaks_mirror(int16_t tile) {
  return tile == tile::scripted_charge || tile == tile::thrown_bomb || tile == tile::bursting_fixture ||
         tile == tile::charge || tile == tile::timed_charge || tile == tile::blast || tile == tile::rocket;
}

bool is_light(int16_t tile) { return tile::one_of(tile::lamps, tile); }

// The static tiles are included so that a screen can also be broken while tickactivewalls has it
// showing static.
bool is_screen(int16_t tile) {
  return tile::one_of(tile::flickering_screens, tile) ||
         (tile >= tile::screen_static && tile <= tile::screen_static_last) || tile == tile::locked_screen ||
         tile == tile::locked_screen_2 || tile::one_of(tile::steady_screens, tile);
}

// Some numbers come from a sprite's lotag, so one outside the sound table is dropped silently.
void play(int32_t sound, int16_t sprite) {
  if (valid_sound(sound)) soundfromsprite(sound, sprite);
}

void not_blocking(spriterec& s) { s.cstat = static_cast<int16_t>(s.cstat & ~sprite_flag::blocking); }

// Every flicker effector of the channel starts to flicker.
void start_flicker(int16_t channel, int32_t darkest) {
  // Drawn once before the loop, so the lights of a channel start in the same phase.
  const int32_t phase = enginerand() & 1;
  for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
    if (sprites[j].lotag != effector::shot_out_light || sprites[j].hitag != channel) continue;
    actors[j].work[2] = phase;
    // A negative value leaves work[3] as it is, which ceilingwashit relies on.
    if (darkest >= 0) actors[j].work[3] = darkest;
    actors[j].work[4] = 1;
  }
}

int16_t in_sector_at(int32_t x, int32_t y) {
  // Sector 0 is just where the search starts; callers treat a negative result as a point outside
  // the sectors.
  int16_t sector = 0;
  findsector(x, y, &sector);
  return sector;
}

// Glass, a fence and a window that a shot breaks, or a force field that sparks. False when none applies.
bool hit_masked_wall(int16_t a, int16_t w, int32_t x, int32_t y, int32_t z, int16_t t) {
  wallrec& wall = walls[w];
  // The plain force field counts even without the masked flag; other pictures need it.
  if (!(wall.flags & wall_flag::masked) && wall.masktile != tile::force_field) return false;
  const int16_t behind = wall.othersector;
  // Heights grow downwards, so this refuses a hit at or below the floor behind, and also a closed
  // sector whose floor and ceiling meet.
  if (behind < 0 || z >= sectors[behind].floorheight || sectors[behind].floorheight == sectors[behind].ceilheight)
    return false;
  wallrec* other = wall.otherwall >= 0 ? &walls[wall.otherwall] : nullptr;
  const int16_t at = in_sector_at(x, y);
  switch (wall.masktile) {
    case tile::stained_glass:
      // The hit is used up although nothing breaks, so wallwashit does not go on to the wall's
      // main picture.
      if (at < 0) return true;
      spawncolouredshards(a, w, 80);
      // Clearing the flags on both sides opens the wall, and it also makes the masked test above
      // turn later shots away.
      wall.flags = 0;
      if (other) other->flags = 0;
      play(sound::breaking, a);
      play(sound::glass_shatter, a);
      return true;
    case tile::grille:
      wall.masktile = tile::shot_grille;
      // Clears the bits of 0x41 and keeps the others, where the glass cases clear the whole flag
      // word.
      wall.flags = static_cast<int16_t>(wall.flags & ~0x41);
      if (other) other->flags = static_cast<int16_t>(other->flags & ~0x41);
      play(sound::breaking, a);
      play(sound::glass_shatter, a);
      return true;
    case tile::window_glass: {
      if (at < 0) return true;
      wall.masktile = tile::cracked_glass;
      spawnwallshards(a, w, 10);
      wall.flags = 0;
      if (other) other->flags = 0;
      const int16_t e =
          createsprite(at, x, y, z, control_tile::effector, 0, 0, 0, players[0].angle, 0, 0, a, status::effectors);
      sprites[e].lotag = effector::breaking_masked_wall;
      actors[e].work[1] = 5;
      // The effector carries the wall's number, because the attacking sprite may be gone by the
      // time it runs.
      actors[e].work[2] = w;
      play(sound::glass_shatter, e);
      return true;
    }
    case tile::force_field_bright:
    case tile::force_field_bright + 1:
    case tile::force_field_last:
      // This is the mark that the shimmer in tickactivewalls looks for; it restarts the field's
      // animation and clears the mark.
      wall.aux = 1;
      [[fallthrough]];
    case tile::force_field: {
      if (at < 0) return true;
      // A touch, passed as -1, makes a small spark, a nail one that is 16 larger than itself (24
      // gives 40), and any other hit one of 32.
      const uint8_t scale = t == -1 ? 8 : t == tile::nail ? static_cast<uint8_t>(sprites[a].scalex + 16) : 32;
      const int16_t spark =
          createsprite(at, x, y, z, tile::force_field_spark, -127, scale, scale, 0, 0, 0, a, status::effects);
      sprites[spark].cstat = static_cast<int16_t>(sprites[spark].cstat | sprite_flag::centred |
                                                  sprite_flag::wall_aligned | sprite_flag::translucent);
      const wallrec& next = walls[wall.nextpoint];
      // Angles run from 0 to 2047, so 512 is a quarter turn: the spark is turned square to the
      // line of the wall and lies flat against it.
      sprites[spark].angle = static_cast<int16_t>((vectorangle(wall.x - next.x, wall.y - next.y) - 512) & 2047);
      play(sound::force_field_zap, spark);
      return true;
    }
    default:
      // Other masked pictures are left alone, and wallwashit goes on to the main tile.
      return false;
  }
}

void hit_light_wall(int16_t a, int16_t w) {
  wallrec& wall = walls[w];
  play((enginerand() >> 8) < 127 ? sound::glass_shatter : sound::smash, a);
  spawnwallshards(a, w, 30);
  // The picture after a lamp in the tile set is its broken one, here as in ceilingwashit.
  wall.tile = static_cast<int16_t>(wall.tile + 1);
  const int16_t behind = wall.othersector;
  // Without a tag there is no channel to flicker, and without a sector behind there are no walls
  // to take the shade from.
  if (wall.lotag == 0 || behind < 0) return;
  int32_t darkest = 0;
  const sectorrec& s = sectors[behind];
  // The highest shade value among the walls of the sector behind becomes the dark level of the
  // flicker, but never less than 0.
  for (int32_t v = s.firstwall; v < s.firstwall + s.wallcount; ++v)
    darkest = std::max<int32_t>(darkest, walls[v].shading);
  start_flicker(wall.lotag, darkest);
}

// The broken picture of each breakable wall tile, -1 for a tile that does not break.
int16_t broken_wall_tile(int16_t tile) {
  for (const auto& [whole, broken] : tile::breaking_walls)
    if (whole == tile) return broken;
  // wallwashit takes a result of 0 or more as a tile to change to, so -1 means that the wall stays
  // whole.
  return -1;
}

// Pieces flying from a sprite. Each draw has a statement of its own: the created sprite's arguments are
// drawn from the last to the first (vertical speed, speed, angle, tile, height).
struct piecedraw {
  // The masks are applied to random numbers with AND, so they should be one less than a power of
  // two: base 64 with mask 63 gives speeds of 64 to 127.
  int16_t first_tile;
  int32_t tile_mask;
  uint8_t scale;
  int32_t speed_base, speed_mask;
};

// The caller draws velz before the call, and the height comes as a function so that its draw
// happens last. Computing the height early would shift the shared random sequence and change every
// later draw.
template <class HeightDraw>
int16_t fling_piece(int16_t i, const piecedraw& d, int32_t velz, HeightDraw height) {
  const int32_t speed = d.speed_base + (enginerand() & d.speed_mask);
  const int32_t angle = enginerand() & 2047;
  const int32_t tile = d.first_tile + (enginerand() & d.tile_mask);
  const int32_t z = height();
  const spriterec& s = sprites[i];
  return createsprite(s.sector, s.x, s.y, z, static_cast<int16_t>(tile), -8, d.scale, d.scale,
                      static_cast<int16_t>(angle), static_cast<int16_t>(speed), static_cast<int16_t>(velz), i,
                      status::effects);
}

// Does not use fling_piece because the position is drawn as well, after the height and y before x.
// Pieces start within 128 of the sprite and 2048 to 10239 above it.
void debris(int16_t i, int32_t count) {
  const spriterec& s = sprites[i];
  for (int32_t k = 0; k < count; ++k) {
    const int32_t velz = -512 - (enginerand() & 2047);
    const int32_t speed = 64 + (enginerand() & 63);
    const int32_t angle = enginerand() & 2047;
    const int32_t tile = tile::scrap + (enginerand() & 15);
    const int32_t z = s.z - 2048 - (enginerand() & 8191);
    const int32_t y = s.y + (enginerand() & 255) - 128;
    const int32_t x = s.x + (enginerand() & 255) - 128;
    createsprite(s.sector, x, y, z, static_cast<int16_t>(tile), -8, 48, 48, static_cast<int16_t>(angle),
                 static_cast<int16_t>(speed), static_cast<int16_t>(velz), i, status::effects);
  }
}

// A wall of -1 makes the shards come from the sprite itself.
void shards(int16_t i, int16_t count) { spawnwallshards(i, -1, count); }

// For a projectile aux is the damage it does; for a crate or a player the same field is the
// strength left.
int16_t damage_of(int16_t j) { return sprites[j].aux; }

// The strength that the script gives a tile's actor, 0 for a tile without one.
int32_t actor_strength(int16_t tile) { return script_word(actor_code[tile], 0); }

void topple_and_burst(int16_t i) {
  const spriterec& s = sprites[i];
  const int32_t floor = sectors[s.sector].floorheight;
  const piecedraw d{tile::metal_scrap, 15, 64, 64, 127};
  for (int32_t k = 0; k < 15; ++k) {
    const int32_t velz = -256 - (enginerand() & 511);
    // The start heights form a column: from 3072 above the floor for k = 0 to 10240 for k = 14.
    fling_piece(i, d, velz, [&] { return floor - 3072 - k * 512; });
  }
  spawn(i, tile::explosion);
  // Freed last, since the pieces and the explosion still read this sprite's position.
  freesprite(i);
}

// Pieces thrown up with the sprite's own fall: from 2048 above it, or from anywhere in 12288 above it.
void scatter_pieces(int16_t i, int16_t first_tile, int32_t tile_mask, int32_t count, bool from_above, uint8_t palette) {
  const spriterec& s = sprites[i];
  const piecedraw d{first_tile, tile_mask, 48, 64, 63};
  for (int32_t k = 0; k < count; ++k) {
    // A quarter of the sprite's vertical speed is taken off: one falling at 400 adds 100 to the
    // upward throw.
    const int32_t velz = -(enginerand() & 4095) - sprites[i].velz / 4;
    const int16_t piece = fling_piece(i, d, velz, [&] {
      // The unsigned conversion keeps the remainder between 0 and 12287, so a piece never starts
      // below the sprite.
      return from_above ? s.z - 2048 : s.z - static_cast<int32_t>(static_cast<uint32_t>(enginerand()) % 12288);
    });
    // Palette 0 means that the piece keeps the one it was created with.
    if (palette) sprites[piece].spritepal = palette;
  }
}

// The extras for money, coloured glass and large glass come first because they depend on the tile;
// then come the sound and 8 shards, and the sprite is freed. Callers must not use it afterwards.
void shatter_object(int16_t i) {
  spriterec& s = sprites[i];
  if (s.tile == tile::money_box) {
    // Gives 4 to 7 pieces of money.
    const int32_t count = 4 + (enginerand() & 3);
    money(i, static_cast<int16_t>(count));
  }
  if (tile::one_of(tile::coloured_glass_objects, s.tile)) {
    spawncolouredshards(i, -1, 40);
    play(sound::smash, i);
  }
  if (s.tile == tile::large_glass_object) shards(i, 40);
  play(sound::glass_shatter, i);
  s.angle = static_cast<int16_t>(enginerand() & 2047);
  shards(i, 8);
  freesprite(i);
}

void blow_up_crate(int16_t i, int16_t j) {
  spriterec& s = sprites[i];
  // The sound in lotag and the object in hitag come with every hit on such a crate, not just with
  // the one that destroys it.
  if (s.tile != tile::plain_crate) {
    play(s.lotag, i);
    if (valid_tile(s.hitag)) spawn(i, s.hitag);
  }
  // The crate's aux is its strength: at 20, a hit of 12 leaves 8 and a second one brings it to -4,
  // which bursts it.
  s.aux = static_cast<int16_t>(s.aux - damage_of(j));
  if (s.aux > 0) return;
  // Two rounds of four puffs, each shot in a fresh random direction because shoot works from the
  // sprite's angle.
  for (int pass = 0; pass < 2; ++pass) {
    for (int16_t tile : crate_puffs) {
      s.angle = static_cast<int16_t>(enginerand() & 2047);
      shoot(i, tile);
    }
  }
  constexpr auto& piece = tile::body_pieces;
  constexpr struct {
    int16_t tile, count;
  } body[] = {{piece[0], 1}, {piece[1], 2}, {piece[2], 3}, {piece[3], 4}, {piece[4], 1}, {piece[2], 6}};
  // Throws 17 pieces in all; the third kind appears twice, as 3 and again as 6.
  for (const auto& part : body) guts(i, part.tile, part.count, playerlisthead);
  soundatlistener(sound::body_thud);
  freesprite(i);
}

void knock_ball(int16_t i, int16_t j) {
  spriterec& ball = sprites[i];
  spriterec& by = sprites[j];
  if (by.tile == tile::ball || by.tile == tile::striped_ball) {
    by.velx = static_cast<int16_t>((ball.velx >> 1) + (ball.velx >> 2));
    by.angle = static_cast<int16_t>((by.angle - (2 * ball.angle + 1024)) & 2047);
    ball.angle = static_cast<int16_t>((vectorangle(ball.x - by.x, ball.y - by.y) - 512) & 2047);
    // No further knock starts while two are already sounding, so a cluster of balls does not flood
    // the mixer.
    if (sound_instances(sound::ball_knock) < 2) play(sound::ball_knock, i);
    return;
  }
  // Three hits in four send the ball off at speed 164 in the attacker's direction; the fourth
  // breaks it.
  if ((enginerand() & 3) != 0) {
    ball.velx = 164;
    ball.angle = by.angle;
  } else {
    shards(i, 3);
    freesprite(i);
  }
}

// Besides the listed tiles, an actor with a nonzero useractor_kind does not bleed either.
bool is_blood_free_enemy(int16_t tile) {
  return tile == tile::drone || tile == tile::floater || tile == tile::free_mover || tile::is_clinging_creature(tile) ||
         useractor_kind[tile] != 0;
}

// Enemies listed here are neither turned towards the attacker nor thrown back by a hit.
bool keeps_its_facing(int16_t tile) {
  return tile == tile::flying_gun || tile == tile::steady_target || tile == tile::free_mover ||
         tile == tile::large_walker || tile == tile::deep_swimmer || tile == tile::twin_gunner || tile == tile::brute;
}

// An enemy reacts to the hit at once; false when the hit ends there.
bool enemy_reacts(int16_t i, int16_t j) {
  spriterec& s = sprites[i];
  spriterec& by = sprites[j];
  // Doubled on the rocket itself before anything reads it, so the push back and the recorded
  // damage both use the higher value.
  if (by.tile == tile::rocket) by.aux = static_cast<int16_t>(by.aux * 2);
  if (!is_blood_free_enemy(s.tile) && by.tile != tile::arc_bolt) {
    const int16_t blood = spawn(j, tile::gibs);
    if (blood >= 0) {
      spriterec& b = sprites[blood];
      if (by.spritepal == palette::glowing) b.spritepal = palette::glowing;
      b.z += 1024;
      b.velx = 16;
      b.scalex = b.scaley = 24;
      // Turns the blood by -31 to 32 units, so repeated hits do not look alike.
      const int32_t turn = 32 - (enginerand() & 63);
      b.angle = static_cast<int16_t>(b.angle + turn);
    }
  }
  const int16_t shooter = by.parent;
  if (sprite_in_use(shooter) && sprites[shooter].tile == tile::player && s.tile != tile::drone &&
      s.tile != tile::free_mover) {
    // A player's sprite keeps its player number in vely; it is checked before it is used as an
    // index.
    const int16_t p = sprites[shooter].vely;
    if (valid_player(p) && players[p].weapon == weapon::scattergun) {
      for (int16_t tile : pellet_puffs) shoot(i, tile);
    }
  }
  if (!keeps_its_facing(s.tile)) {
    // Half a turn from the projectile's direction makes the enemy face the shot, so the negative
    // speed set next drives it away: a damage of 20 gives -80.
    if ((s.cstat & sprite_flag::kind_mask) == 0) s.angle = static_cast<int16_t>((by.angle + 1024) & 2047);
    s.velx = static_cast<int16_t>(-damage_of(j) * 4);
    int16_t sector = s.sector;
    // The push may carry the sprite across a sector border, so its sector list is updated when the
    // result is valid and different.
    pushoutofwalls(&s.x, &s.y, &s.z, &sector, 128, 1024, 1024, clipmask::movement);
    if (valid_sector(sector) && sector != s.sector) switchspritesector(i, sector);
  }
  // Waking has to happen before record_hit, which ignores a dormant sprite; otherwise the first
  // hit would do no damage.
  if (s.status == status::dormant) {
    switchspritestatus(i, status::actors);
    actors[i].sleeptime = 1536;
  }
  // A shard burst does not damage a heavy enemy or one scaled below 24: the false result keeps
  // record_hit from being called.
  return !((s.scalex < 24 || s.tile == tile::heavy) && by.tile == tile::shard_burst);
}

// Nothing is taken from the victim's strength here; the hit is left in its actor record as
// pending.
void record_hit(int16_t i, int16_t j) {
  spriterec& s = sprites[i];
  spriterec& by = sprites[j];
  if (s.status == status::dormant) return;
  // An arc bolt spares a frozen player, and also its own shooter while hurts_owner_1641 is 0.
  const bool spares = by.tile == tile::arc_bolt && ((s.tile == tile::player && s.spritepal == palette::frozen) ||
                                                    (hurts_owner_1641 == 0 && i == by.parent));
  if (!spares) {
    actorrec& a = actors[i];
    a.hit_tile = by.tile;
    // Damage adds up, so hits of 10 and 15 leave 25 pending, while tile, angle and source are
    // those of the latest hit.
    a.hit_damage = static_cast<int16_t>(a.hit_damage + by.aux);
    a.hit_angle = by.angle;
    a.hit_source = by.parent;
  }
  if (s.status != status::player_sprites) return;
  const int16_t p = s.vely;
  if (!valid_player(p)) return;
  // Reached even when the damage was spared: being hit takes a player out of a camera view.
  if (players[p].remoteview >= 0) end_camera_view(players[p]);
  if (s.scalex < 24 && by.tile == tile::shard_burst) return;
  const bool from_player = sprite_in_use(by.parent) && sprites[by.parent].tile == tile::player;
  if (!from_player && curskill >= skill::stinging_shots) by.aux = static_cast<int16_t>(by.aux + (by.aux >> 1));
}

void hit_actor_or_player(int16_t i, int16_t j) {
  const spriterec& s = sprites[i];
  // An untagged wall-aligned sprite of status 0 is treated as decoration and takes no hit.
  if ((s.cstat & sprite_flag::wall_aligned) && s.lotag == 0 && s.hitag == 0 && s.status == 0) return;
  // A shot passes over its own shooter except for the arc bolt, which record_hit judges by
  // hurts_owner_1641. Projectiles do not hit one another.
  if ((i == sprites[j].parent && sprites[j].tile != tile::arc_bolt) || s.status == status::projectiles) return;
  if (isenemysprite(&s) && !enemy_reacts(i, j)) return;
  record_hit(i, j);
}

// One face of a sprite that breaks: new tile, cstat cleared of blocking, a sound.
void turn_into(int16_t i, int16_t tile, int32_t sound, bool unblock = true) {
  // A negative sound means silence, for callers that play their own.
  sprites[i].tile = tile;
  if (unblock) not_blocking(sprites[i]);
  if (sound >= 0) play(sound, i);
}

void random_flip(spriterec& s) {
  if (enginerand() & 1) s.cstat = static_cast<int16_t>(s.cstat ^ sprite_flag::flip_x);
}

// A hanging object lets go of what it holds, which falls from just above the floor.
void drop_what_it_holds(int16_t i) {
  spriterec& s = sprites[i];
  for (const auto& [holding, empty] : tile::hanging_objects)
    if (s.tile == holding) {
      s.tile = empty;
      // Stops at the first match, because the tile has just changed and could match a later pair.
      break;
    }
  const int16_t made = spawn(i, tile::released_hidden);
  // The released object starts 8192 above the floor of its own sector; a negative result from
  // spawn is skipped.
  if (made >= 0) sprites[made].z = sectors[sprites[made].sector].floorheight - 8192;
}

// Furniture that an explosive hit sets burning, once.
void set_alight(int16_t i) {
  // work[0] remembers that it already burns, so further explosions add no second fire.
  if (actors[i].work[0] != 0) return;
  not_blocking(sprites[i]);
  actors[i].work[0] = 1;
  spawn(i, tile::fire);
}

// Broken once already, it goes off in 48 sparks round the compass and is gone.
void burst_into_sparks(int16_t i) {
  spriterec& s = sprites[i];
  for (int k = 0; k < 48; ++k) {
    shoot(i, tile::smoke_puff);
    // 333 shares no factor with the 2048 units of a circle, so the 48 sparks go in 48 different
    // directions.
    s.angle = static_cast<int16_t>((s.angle + 333) & 2047);
  }
  play(sound::smash, i);
  play(sound::body_thud, i);
  play(sound::glass_shatter, i);
  shards(i, 10);
  freesprite(i);
}

// A pusher's hit point vanishes and sets its parent going again, its direction turned.
void push_parent(int16_t i) {
  spriterec& s = sprites[i];
  // A width of 0 hides the sprite without freeing it, so it stays in place for its parent.
  s.scalex = 0;
  const int16_t parent = s.parent;
  if (sprite_in_use(parent)) {
    actors[parent].work[0] = 32;
    // Flips between 0 and 1, reversing the direction with every hit, while work[2] counts the
    // hits.
    actors[parent].work[1] = actors[parent].work[1] == 0 ? 1 : 0;
    ++actors[parent].work[2];
  }
  spawn(i, tile::explosion);
}

// A grille that a shot breaks, and the floor grille under it opens.
void shoot_out_grille(int16_t i) {
  spriterec& s = sprites[i];
  // Passes -1 because the smash is played below, after the floor has been changed.
  turn_into(i, tile::shot_grille, -1);
  if (sectors[s.sector].floortile == tile::floor_grille) sectors[s.sector].floortile = tile::open_floor_grille;
  play(sound::smash, i);
  debris(i, 16);
}

void break_relief(int16_t i) {
  spriterec& s = sprites[i];
  // The tile changes first, and the sound at the end is chosen by the new, broken tile.
  s.tile = s.tile == tile::relief_fixture ? tile::relief_fixture_broken : tile::relief_fixture_2_broken;
  random_flip(s);
  not_blocking(s);
  spawn(i, tile::spray);
  play(s.tile == tile::relief_fixture_broken ? sound::glass_shatter : sound::smash, i);
}

// Only an explosive splinters the wooden object, leaving its wreck.
void wreck_wooden_object(int16_t i, int16_t j) {
  spriterec& s = sprites[i];
  if (!is_explosive(sprites[j].tile)) return;
  // Throws 64 pieces of four kinds in palette 8, from heights spread over the 12288 units above
  // the object.
  scatter_pieces(i, tile::wood_scrap, 3, 64, false, 8);
  s.tile = tile::wooden_object_wreck;
  not_blocking(s);
}

// A cracked cabinet that still blocks drops a little, shattered, and no longer blocks.
void knock_down_cabinet(int16_t i) {
  spriterec& s = sprites[i];
  // The first knock clears cstat, so later hits end here and the cabinet does not sink further.
  if (!(s.cstat & sprite_flag::blocks_move)) return;
  play(sound::glass_shatter, i);
  // Adding to z moves the sprite down.
  s.z += 4096;
  s.cstat = 0;
  shards(i, 5);
}

// An object of one of the listed kinds reacts as its kind does; false for a sprite of none of them.
bool hit_listed_object(int16_t i, int16_t j) {
  // The lists are tried in turn and the first match decides. A match uses up the hit even when
  // nothing visible happens, so spritewashit does not treat the object as an actor.
  spriterec& s = sprites[i];
  if (tile::one_of(tile::shattering_objects, s.tile)) {
    shatter_object(i);
    return true;
  }
  if (tile::one_of(tile::bursting_objects, s.tile)) {
    play(sound::smash, i);
    debris(i, 16);
    freesprite(i);
    return true;
  }
  for (const auto& [whole, cracked] : tile::cracking_objects)
    if (s.tile == whole) {
      turn_into(i, cracked, sound::breaking);
      return true;
    }
  if (tile::one_of(tile::toppling_objects, s.tile)) {
    // A hit with exactly the strength that the script gives a bullet does not topple the object;
    // any other damage does.
    if (damage_of(j) != actor_strength(tile::bullet)) topple_and_burst(i);
    return true;
  }
  if (tile::one_of(tile::tipping_objects, s.tile)) {
    s.tile = tile::tipped_object;
    s.cstat = 0;
    return true;
  }
  // This just tests for membership; drop_what_it_holds searches the list again for the empty
  // picture.
  if (std::any_of(std::begin(tile::hanging_objects), std::end(tile::hanging_objects),
                  [&s](const tile::tile_change& h) { return h.from == s.tile; })) {
    drop_what_it_holds(i);
    return true;
  }
  if (tile::one_of(tile::burnable_objects, s.tile)) {
    if (is_explosive(sprites[j].tile)) set_alight(i);
    return true;
  }
  if (tile::one_of(tile::smoking_objects, s.tile)) {
    spawn(i, tile::smoke);
    freesprite(i);
    return true;
  }
  if (tile::one_of(tile::crates, s.tile)) {
    blow_up_crate(i, j);
    return true;
  }
  return false;
}

// A fixture of its own kind reacts in its own way; false for a sprite that is none of them.
bool hit_fixture(int16_t i, int16_t j) {
  // Several cases free the sprite, so they return at once and s must not be used after them.
  spriterec& s = sprites[i];
  switch (s.tile) {
    case tile::grille:
      shoot_out_grille(i);
      return true;
    case tile::fountain:
    case tile::fountain + 1:
    case tile::fountain + 2:
    case tile::fountain + 3:
      s.tile = tile::broken_fountain;
      spawn(i, tile::spray);
      return true;
    case tile::relief_fixture:
    case tile::relief_fixture_2:
      break_relief(i);
      return true;
    case tile::ball:
    case tile::striped_ball:
      knock_ball(i, j);
      return true;
    case tile::blood_source:
      // Reported as handled even when the hit is no explosive, which then has no effect.
      if (is_explosive(sprites[j].tile)) set_alight(i);
      return true;
    case tile::wooden_object:
      wreck_wooden_object(i, j);
      return true;
    case tile::glass_cabinet:
      s.tile = tile::cracked_glass_cabinet;
      play(sound::glass_shatter, i);
      shards(i, 10);
      return true;
    case tile::cracked_glass_cabinet:
      knock_down_cabinet(i);
      return true;
    case tile::metal_prop:
    case tile::metal_objects[1]:
      scatter_pieces(i, tile::metal_scrap, 15, 6, true, 0);
      play(sound::smash, i);
      freesprite(i);
      return true;
    case tile::bursting_fixture:
      s.tile = tile::burst_fixture;
      spawn(i, tile::spray);
      play(sound::smash, i);
      return true;
    case tile::glass_object:
      play(sound::glass_shatter, i);
      shards(i, 10);
      freesprite(i);
      return true;
    case tile::glass_globe:
      s.tile = tile::cracked_globe;
      play(sound::glass_shatter, i);
      shards(i, 10);
      return true;
    // The second stage of the globe: the first hit cracked it into this tile, the next one bursts
    // it.
    case tile::cracked_globe:
      burst_into_sparks(i);
      return true;
    case tile::wading_marker:
      // The marker takes no damage itself and passes the hit on to the sprite that owns it.
      if (sprite_in_use(s.parent)) hit_actor_or_player(s.parent, j);
      return true;
    case tile::burst_child:
      push_parent(i);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Changes the picture without checking either index, so the caller must pass a valid wall and
// tile.
void breakwalltile(int16_t tile, int16_t sprite, int16_t wall) {
  walls[wall].tile = tile;
  play(sound::breaking, sprite);
  play(sound::smash, sprite);
  spawnwallshards(sprite, wall, 10);
}

// Returns 1 if a ceiling light broke, and 0 for an invalid sector or a ceiling without a lamp. A
// light breaks once, provided that its next tile is no lamp.
int32_t ceilingwashit(int16_t sector) {
  if (!valid_sector(sector)) return 0;
  sectorrec& s = sectors[sector];
  if (!is_light(s.ceiltile)) return 0;
  spawnceilingshards(players[playerlisthead].sprite, sector, 10);
  play(sound::glass_shatter, players[viewedplayer].sprite);
  s.ceiltile = static_cast<int16_t>(s.ceiltile + 1);
  // Without a channel on the sector, the first switched light found in it supplies one: every
  // effector that shares its hitag gets work[3] set to 1.
  if (s.hitag == 0) {
    int16_t light = -1;
    for (int16_t j = sectorspritehead[sector]; j >= 0 && light < 0; j = sectorspritenext[j]) {
      if (sprites[j].tile == control_tile::effector && sprites[j].lotag == effector::switched_light) light = j;
    }
    if (light >= 0) {
      for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
        if (sprites[j].hitag == sprites[light].hitag) actors[j].work[3] = 1;
      }
    }
  }
  // -1 keeps start_flicker from overwriting work[3], including the values set just above.
  start_flicker(s.hitag, -1);
  return 1;
}

void wallwashit(int16_t attacker, int16_t wall, int32_t x, int32_t y, int32_t z, int16_t weapon) {
  if (!valid_wall(wall)) return;
  wallrec& w = walls[wall];
  // Tried in order: mirror, masked picture, main tile. The first that reacts ends the hit, so a
  // shot that breaks a window does not also break the wall around it.
  if (w.masktile == tile::mirror && breaks_mirror(weapon)) {
    spawnwallshards(attacker, wall, 70);
    w.flags = static_cast<int16_t>(w.flags & ~wall_flag::masked);
    w.masktile = tile::broken_mirror;
    play(sound::smash, attacker);
    return;
  }
  if (hit_masked_wall(attacker, wall, x, y, z, weapon)) return;
  if (is_light(w.tile)) {
    hit_light_wall(attacker, wall);
  } else if (is_screen(w.tile)) {
    spawnwallshards(attacker, wall, 30);
    // Picks one of the broken screens; the unsigned conversion keeps the offset from going
    // negative.
    w.tile = static_cast<int16_t>(tile::broken_screen + static_cast<uint32_t>(enginerand()) %
                                                            (tile::broken_screen_last - tile::broken_screen + 1));
    play(sound::smash, attacker);
  } else if (w.tile == tile::money_wall) {
    w.tile = tile::broken_money_wall;
    // Gives 1 to 8 pieces of money.
    const int32_t count = 1 + (enginerand() & 7);
    money(attacker, static_cast<int16_t>(count));
    play(sound::smash, attacker);
  } else if (const int16_t broken = broken_wall_tile(w.tile); broken >= 0) {
    // Kept because breakwalltile overwrites the tile that the test below needs.
    const int16_t old = w.tile;
    breakwalltile(broken, attacker, wall);
    if (old == tile::breaking_walls[0].from || old == tile::breaking_walls[1].from) play(sound::breaking, attacker);
  }
}

void spritewashit(int16_t hit_sprite, int16_t attacker) {
  // The low 12 bits are the sprite number; the mask removes the kind bits that a hit code carries
  // above them.
  const int16_t i = static_cast<int16_t>(hit_sprite & 0xFFF);
  const int16_t j = attacker;
  if (!sprite_in_use(i) || !sprite_in_use(j)) return;
  // Listed objects come first, then single fixtures; a sprite that neither knows is hit as an
  // actor or player.
  if (hit_listed_object(i, j) || hit_fixture(i, j)) return;
  hit_actor_or_player(i, j);
}

// The hit code holds its kind in the upper bits and the index in the lower ones, 12 bits for a
// sprite and 13 for a wall. Other kinds do nothing.
void playertouchwall(playerrec* player, int32_t hit) {
  playerrec& p = *player;
  const int32_t code = hit & 0xFFFF;
  int16_t& health = sprites[p.sprite].aux;
  const auto hurt = [&] {
    // Costs 5 points of strength, starts the waiting time and sets a red flash.
    health = static_cast<int16_t>(health - 5);
    p.hurtcooldown = 16;
    p.flashtime = 32;
    p.flashrgb = {32, 0, 0};
  };
  if ((code & hit::kind_mask) == hit::sprite) {
    const int16_t touched = static_cast<int16_t>(code & 0xFFF);
    // hurt sets the waiting time to 16, so the object hurts again when it has dropped below 8, not
    // on every touch.
    if (sprites[touched].tile == tile::wooden_object && p.hurtcooldown < 8) {
      hurt();
      play(sound::pain, p.sprite);
    }
    return;
  }
  if ((code & hit::kind_mask) != hit::wall) return;
  const int16_t w = static_cast<int16_t>(code & 0x1FFF);
  // While the wait lasts, a wall touch just counts it down by one and has no other effect.
  if (p.hurtcooldown > 0) {
    --p.hurtcooldown;
    return;
  }
  if (!(walls[w].flags & wall_flags_touch)) return;
  const int32_t x = p.eyex + (cosine(p.angle) >> 9);
  const int32_t y = p.eyey + (sine(p.angle) >> 9);
  const int16_t m = walls[w].masktile;
  if (m == tile::force_field) {
    // The plain field does not hurt; it sparks, then ignores the next 26 wall touches.
    p.hurtcooldown = 26;
    wallwashit(p.sprite, w, x, y, p.eyez, -1);
  } else if (m >= tile::force_field_bright && m <= tile::force_field_last) {
    hurt();
    // Replaces the player's speed with one directly opposite to the view direction, which throws
    // the player back from the field.
    p.velx = -256 * cosine(p.angle);
    p.vely = -256 * sine(p.angle);
    play(sound::pain, p.sprite);
    // The -1 stands for a touch: it breaks no mirror and gives the small spark.
    wallwashit(p.sprite, w, x, y, p.eyez, -1);
  }
}
