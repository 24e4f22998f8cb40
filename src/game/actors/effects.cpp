// The mover of short-lived effects and debris: pieces that fall, bounce, tumble, land and fade.
#include <array>

#include "engine/files/tiles.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/actors/tile_runs.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/actor_movement.h"
#include "game/script/interpreter.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"

namespace {

using EffectMover = void (*)(int16_t sprite);

bool underwater(const spriterec& sprite) { return sectors[sprite.sector].lotag == sector_kind::under_water; }

// Moves without clipping and leaves sprite.sector as it was, so callers have to refresh the sector
// separately.
void advance_along_angle(spriterec& sprite) {
  sprite.x += (sprite.velx * cosine(sprite.angle)) >> 14;
  sprite.y += (sprite.velx * sine(sprite.angle)) >> 14;
  sprite.z += sprite.velz;
}

void refind_sector(int16_t index) {
  const spriterec& sprite = sprites[index];
  placesprite(index, sprite.x, sprite.y, sprite.z);
}

// A piece gaining speed passes through this window in its fall, so its sector is looked up again
// around then instead of on every tick.
bool refinding_speed(int16_t velz) { return velz > 1024 && velz < 1280; }

void run_script(int16_t index) {
  int32_t distance = 0x7FFFFFFF;
  const int16_t player = nearestplayer(index, &distance);
  run_actor_script(index, player, distance);
}

void stay(int16_t) {}

// A pressed exit button goes down in four frames, in step with the punch that presses it.
void tick_exit_button(int16_t index) {
  spriterec& sprite = sprites[index];
  int32_t& count = actors[index].work[0];
  // A nonzero count runs the press: the button changes at 8 and 16, the player's punch starts at
  // 16, and the last tile appears when that punch reaches 26. The count goes on past 16, so one
  // press starts one punch.
  if (count != 0) {
    ++count;
    if (count == 8) sprite.tile = tile::exit_button + 1;
    if (count == 16) sprite.tile = tile::exit_button + 2;
  }
  if (!sprite_in_use(sprite.parent)) return;
  const int16_t player = sprites[sprite.parent].vely;
  if (!valid_player(player)) return;
  if (count == 16) players[player].punchanim = 1;
  if (players[player].punchanim == 26) sprite.tile = tile::exit_button + 3;
}

void tick_blinking_light(int16_t index) {
  spriterec& sprite = sprites[index];
  int32_t divisor = sprite.lotag + 1;
  // A lotag of -1 would otherwise divide by zero.
  if (divisor == 0) divisor = 1;
  // With lotag 3 the divisor is 4, so a tickrandom of 19 gives 4 and shading 127, while 20 gives 5
  // and shading -127.
  sprite.shading = ((tickrandom / divisor) & 31) < 5 ? 127 : -127;
}

// work[0] counts three ticks to a frame and work[1] the frames, so from zero the splash is freed
// on its 15th tick. As work[0] restarts, the water test and the sound test are repeated at the
// start of every frame.
void tick_splash(int16_t index) {
  const spriterec& sprite = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  ++work[0];
  if (work[0] == 1) {
    if (!sector_kind::is_water(sectors[sprite.sector].lotag)) {
      freesprite(index);
      return;
    }
    if (sound_instances(sound::small_splash) == 0) soundfromsprite(sound::small_splash, index);
  }
  if (work[0] == 3) {
    work[0] = 0;
    ++work[1];
  }
  if (work[1] == 5) freesprite(index);
}

void tick_glass_shard(int16_t index) {
  sprite_fall(index);
  spriterec& sprite = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  if (sprite.velz > 4096) sprite.velz = 4096;
  if (sprite.sector < 0) {
    freesprite(index);
    return;
  }
  // Landings are counted: the first three bounce and halve the size, the fourth frees the shard.
  // The bounces weaken, with upward speeds of 768 to 1279, then 512 to 1023, then 256 to 767,
  // halved under water.
  if (sprite.z == actors[index].floor_below - 256) {
    if (work[0] >= 3) {
      freesprite(index);
      return;
    }
    const int32_t spread = enginerand() & 511;
    sprite.velz = static_cast<int16_t>(-(3 - work[0]) * 256 - spread);
    if (underwater(sprite)) sprite.velz = static_cast<int16_t>(sprite.velz >> 1);
    sprite.scalex >>= 1;
    sprite.scaley >>= 1;
    const int32_t chance = enginerand();
    if ((chance >> 8) > 158) refind_sector(index);
    ++work[0];
  }
  if (sprite.velx > 0) {
    sprite.velx = static_cast<int16_t>(sprite.velx - 2);
    // Replaces all flags with bits 4 and 8 taken from the speed. As the speed drops by 2 a tick,
    // the value alternates: 62 gives 8 and 60 gives 0.
    sprite.cstat = static_cast<int16_t>((sprite.velx & 3) << 2);
  } else {
    sprite.velx = 0;
  }
  move_by_velocity(index, clipmask::movement);
}

// Growth lasts 32 ticks, counted in work[2], and stops on both axes once either reaches the limit.
// The last step may overshoot: 31 plus 3 makes 34.
void grow_pool(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  if (record.work[2] >= 32) return;
  ++record.work[2];
  const uint8_t limit = record.hit_tile == tile::blood_source ? 64 : 32;
  if (sprite.scalex < limit && sprite.scaley < limit) {
    const int32_t wide = enginerand() & 3;
    sprite.scalex = static_cast<uint8_t>(sprite.scalex + wide);
    const int32_t tall = enginerand() & 3;
    sprite.scaley = static_cast<uint8_t>(sprite.scaley + tall);
  }
}

void step_into_pool(int16_t index, playerrec& player) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  if (sprite.spritepal == palette::base) {
    const int32_t chance = enginerand() & 255;
    // On average one tick in 16 harms a player standing here, or takes one bootcharge instead
    // while there is any.
    if (chance < 16 && sprite.tile != tile::slime_pool) {
      if (player.bootcharge < 1) {
        if (valid_sprite(player.sprite)) --sprites[player.sprite].aux;
        hurt_flash(player, 16);
        if (sound_instances(sound::pain) == 0) soundfromsprite(sound::pain, player.sprite);
      } else {
        --player.bootcharge;
      }
    }
  }
  // work[1] marks that a player is already in the pool, so the print fields are set once per
  // visit; tick_pool clears it when the nearest player is out of reach.
  if (record.work[1] == 1) return;
  record.work[1] = 1;
  player.printcount = record.hit_tile == tile::blood_source ? 10 : 3;
  player.printpal = sprite.spritepal;
  player.printshade = sprite.shading;
  // A pool past its growth loses 6 from each side per visit. tick_pool calls this only when both
  // sides are above 6, so the bytes cannot wrap.
  if (record.work[2] == 32) {
    sprite.scalex = static_cast<uint8_t>(sprite.scalex - 6);
    sprite.scaley = static_cast<uint8_t>(sprite.scaley - 6);
  }
}

void tick_pool(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  if (record.work[0] == 0) {
    record.work[0] = 1;
    record.work[1] = 0;
    // The flat pool does not fit a sloped floor, so there it is freed before it enters the debris
    // queue.
    if (sectors[sprite.sector].floorflags & plane_flag::sloped) {
      freesprite(index);
      return;
    }
    debris_queue_add(index);
  }
  sprite_fall(index);
  sprite.z = record.floor_below - 256;
  int32_t distance = 0x7FFFFFFF;
  const int16_t player = nearestplayer(index, &distance);
  grow_pool(index);
  if (distance < 844 && sprite.scalex > 6 && sprite.scaley > 6) {
    step_into_pool(index, players[player]);
  } else {
    record.work[1] = 0;
  }
}

// The callback returns nothing that could end the walk, so once found is set the remaining visits
// skip the distance test.
bool pool_near(int16_t index) {
  bool found = false;
  walk_status_list(status::effects, [&](int16_t other) {
    if (!found && sprites[other].tile == tile::blood_pool && spritedist2d(&sprites[other], &sprites[index]) < 348)
      found = true;
  });
  return found;
}

void tick_floating_paper(int16_t index) {
  spriterec& sprite = sprites[index];
  int32_t& phase = actors[index].work[0];
  const int32_t flutter = enginerand() & 7;
  sprite.velx = static_cast<int16_t>(flutter + (sinelookup[phase & angle_mask] >> 9));
  const int32_t step = enginerand() & 63;
  phase += step;
  // Fall speed grows only in this part of the phase, and only while it is below 64 under water or
  // 144 in air, so the paper sinks unevenly.
  if ((phase & angle_mask) > 512 && (phase & angle_mask) < 1596) {
    const int32_t fall = gravity >> 5;
    if (underwater(sprite)) {
      if (sprite.velz < 64) {
        const int32_t drift = enginerand() & 7;
        sprite.velz = static_cast<int16_t>(sprite.velz + fall + drift);
      }
    } else if (sprite.velz < 144) {
      const int32_t drift = enginerand() & 7;
      sprite.velz = static_cast<int16_t>(sprite.velz + fall + drift);
    }
  }
  move_by_velocity(index, clipmask::movement);
  const int32_t chance = enginerand() & 3;
  if (chance == 0) refind_sector(index);
  if (sprite.sector < 0) {
    freesprite(index);
    return;
  }
  const int32_t floor = floorheightat(sprite.sector, sprite.x, sprite.y);
  if (sprite.z <= floor) return;
  sprite.z = floor;
  debris_queue_add(index);
  // The next tile is the landed one, for which the table holds tick_landed_paper, so this mover
  // does not run again.
  ++sprite.tile;
  if (pool_near(index)) sprite.spritepal = palette::blood;
}

void tick_landed_paper(int16_t index) {
  spriterec& sprite = sprites[index];
  sprite.z = floorheightat(sprite.sector, sprite.x, sprite.y);
  actors[index].floor_below = sprite.z;
}

int32_t body_piece_frames(int16_t tile) { return tile::one_of(tile::player_pieces, tile) ? 8 : 4; }

// The first landing turns the piece into gibs and restarts its counters; then a frame passes every
// 4 ticks until it is freed at 21. A piece that was gibs already keeps its flight frame and adds
// to it, which is where the cap of 7 matters.
void land_body_piece(int16_t index) {
  spriterec& sprite = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  if (sprite.tile != tile::gibs) {
    sprite.tile = tile::gibs;
    work[0] = work[1] = 0;
    return;
  }
  ++work[1];
  if ((work[1] & 3) == 0 && work[0] < 7) ++work[0];
  if (work[1] > 20) freesprite(index);
}

void tick_body_piece(int16_t index) {
  spriterec& sprite = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // Limits the life of a piece to 300 ticks, whether it has landed or not.
  if (work[5] >= 300) {
    freesprite(index);
    return;
  }
  ++work[5];
  if (sprite.velx > 0) sprite.velx = static_cast<int16_t>(sprite.velx - 1);
  if (refinding_speed(sprite.velz)) refind_sector(index);
  if (!valid_sector(sprite.sector)) {
    freesprite(index);
    return;
  }
  const int32_t floor = floorheightat(sprite.sector, sprite.x, sprite.y);
  const int32_t ceiling = ceilheightat(sprite.sector, sprite.x, sprite.y);
  if (floor == ceiling) {
    freesprite(index);
    return;
  }
  if (sprite.z < floor - 512) {
    if (++work[1] > 2) {
      work[1] = 0;
      // Three ticks to a frame. Under water the condition fails before the increment, so the piece
      // does not spin there.
      if (!underwater(sprite) && ++work[0] >= body_piece_frames(sprite.tile)) work[0] = 0;
    }
    if (sprite.velz < fall_speed_limit) {
      if (underwater(sprite)) {
        // Under water the speed climbs by 48 a tick and is then held at 1024, which also brakes a
        // piece that enters faster.
        sprite.velz = static_cast<int16_t>(sprite.velz < 1024 ? sprite.velz + 48 : 1024);
      } else {
        sprite.velz = static_cast<int16_t>(sprite.velz + gravity - 50);
      }
    }
    advance_along_angle(sprite);
    return;
  }
  if (work[2] == 0) {
    if (sectors[sprite.sector].floorflags & plane_flag::sloped) {
      freesprite(index);
      return;
    }
    work[2] = 1;
  }
  sprite.z = floor - 512;
  sprite.velx = 0;
  land_body_piece(index);
}

void tick_trail_piece(int16_t index) {
  spriterec& sprite = sprites[index];
  constexpr int16_t shown = 999;  // marks a piece on its first tick; it goes on its second
  if (sprite.aux == shown) {
    freesprite(index);
    return;
  }
  sprite.aux = shown;
}

// Runs on both ticks of the piece's life, so a player within 512 can lose 4 twice. The harm comes
// first, since tick_trail_piece may free the sprite.
void tick_chain_end(int16_t index) {
  int32_t distance = 0x7FFFFFFF;
  const int16_t player = nearestplayer(index, &distance);
  if (distance < 512) {
    playerrec& p = players[player];
    hurt_flash(p, 32);
    if (valid_sprite(p.sprite)) sprites[p.sprite].aux = static_cast<int16_t>(sprites[p.sprite].aux - 4);
  }
  tick_trail_piece(index);
}

// After 182 ticks the puff is left where it is, not freed; by then scaley has grown by 20.
void tick_rising_smoke(int16_t index) {
  spriterec& sprite = sprites[index];
  int32_t& age = actors[index].work[0];
  if (age == 182) return;
  const int32_t rise = enginerand() & 15;
  sprite.z += 16 + rise;
  ++age;
  if (age % 9 == 0) ++sprite.scaley;
}

void tick_tumbling_piece(int16_t index) {
  move_by_velocity(index, clipmask::movement);
  spriterec& sprite = sprites[index];
  if (sprite.sector < 0 || sprite.z > sectors[sprite.sector].floorheight + 6144) {
    freesprite(index);
    return;
  }
  std::array<int32_t, 6>& work = actors[index].work;
  if (underwater(sprite)) {
    if (++work[1] > 8) {
      work[1] = 0;
      work[0] = (work[0] + 1) & 3;
    }
    // Sinking speed hovers around 128, as each tick at or above it takes 64 off.
    sprite.velz = static_cast<int16_t>(sprite.velz < 128 ? sprite.velz + gravity / 13 : sprite.velz - 64);
    sprite.velx = static_cast<int16_t>(sprite.velx > 4 ? sprite.velx - 4 : 0);
    return;
  }
  if (++work[1] > 3) {
    work[1] = 0;
    work[0] = (work[0] + 1) & 3;
  }
  if (sprite.velz < 512) sprite.velz = static_cast<int16_t>(sprite.velz + gravity / 3);
  sprite.velx = static_cast<int16_t>(sprite.velx - 1);
  // In air the starting velx sets the longest life: a piece thrown at 40 is freed on its 40th
  // tick.
  if (sprite.velx < 1) freesprite(index);
}

void tick_burst_child(int16_t index) {
  spriterec& sprite = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // Worked on as int32_t, so that a step past 0 or 255 is caught by the clamp below and does not
  // wrap the byte.
  int32_t size = sprite.scalex;
  if (work[1] >= 1 && --work[1] == 0) {
    freesprite(index);
    return;
  }
  if (!sprite_in_use(sprite.parent)) return;
  const spriterec& parent = sprites[sprite.parent];
  const actorrec& parent_record = actors[sprite.parent];
  if (parent_record.work[1] == 0) {
    if (work[0] < 64) {
      ++work[0];
      size += 3;
    }
  } else if (work[0] > 64) {
    --work[0];
    size -= 3;
  }
  sprite.x = parent.x;
  sprite.y = parent.y;
  sprite.z = parent.z;
  sprite.angle = static_cast<int16_t>(sprite.angle + parent_record.work[0]);
  if (size < 1) size = 1;
  if (size > 64) size = 64;
  sprite.scalex = sprite.scaley = static_cast<uint8_t>(size);
  sprite.shading = static_cast<int8_t>(size / 2 - 48);
  // The child is put back at the parent's position each tick and walks out work[0] clipped steps
  // from there, so its distance grows with work[0] and walls hold it in.
  for (int32_t i = 0; i < work[0]; ++i) move_by_velocity(index, clipmask::movement);
}

// A copy fades out over its source's place; one whose source was freed meanwhile fades all the same.
void tick_trail_copy(int16_t index) {
  spriterec& sprite = sprites[index];
  if (!valid_sprite(sprite.parent)) return;
  int32_t& age = actors[index].work[0];
  // Ages 3 and 4 are translucent, 5 to 7 get both flags, and 8 frees the copy. The source's
  // offsets are followed only while it is in use.
  ++age;
  if (age == 8) {
    freesprite(index);
    return;
  }
  if (age == 3 || age == 4) sprite.cstat |= sprite_flag::translucent;
  if (age >= 5) sprite.cstat |= sprite_flag::translucent | sprite_flag::reverse_translucent;
  if (!sprite_in_use(sprite.parent)) return;
  sprite.offx = sprites[sprite.parent].offx;
  sprite.offy = sprites[sprite.parent].offy;
}

void tick_scrap(int16_t index) {
  spriterec& sprite = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  if (sprite.velx > 0) sprite.velx = static_cast<int16_t>(sprite.velx - 1);
  if (refinding_speed(sprite.velz)) refind_sector(index);
  if (!valid_sector(sprite.sector)) {
    freesprite(index);
    return;
  }
  if (sprite.z < sectors[sprite.sector].floorheight - 512) {
    if (++work[1] > 1) {
      work[1] = 0;
      // Tiles before scrap + 8 turn through 8 frames and the others through 4, with two ticks to a
      // frame.
      const int32_t frames = sprite.tile < tile::scrap + 8 ? 8 : 4;
      if (++work[0] >= frames) work[0] = 0;
    }
    if (sprite.velz < 4096) sprite.velz = static_cast<int16_t>(sprite.velz + gravity - 50);
    advance_along_angle(sprite);
    return;
  }
  // On landing, carried scrap leaves behind a sprite whose tile number is in vely; an invalid
  // number falls back to tile 0. The scrap is freed last because spawn uses it as the source.
  if (sprite.tile == tile::carried_scrap && sprite.vely > 0) {
    const int16_t carried = spawn(index, valid_tile(sprite.vely) ? sprite.vely : 0);
    placesprite(carried, sprite.x, sprite.y, sprite.z);
    probe_floor_ceiling(carried);
    sprites[carried].lotag = 0;
    sprites[carried].hitag = 0;
  }
  freesprite(index);
}

constexpr TileRun<EffectMover> built_in_effects[] = {
    {tile::scrap, tile::scrap + 29, tick_scrap},
    {tile::bubble, tile::bubble, run_script},
    {tile::teleport_flash, tile::teleport_flash, run_script},
    {tile::blood_spurt, tile::blood_spurt, run_script},
    {tile::sparkle, tile::sparkle, run_script},
    {tile::shard_splash, tile::shard_splash, run_script},
    {tile::force_field_spark, tile::force_field_spark, run_script},
    {tile::explosion, tile::explosion, run_script},
    {tile::stain_source, tile::stain_source, run_script},
    {tile::small_explosion_ring, tile::small_explosion_ring, run_script},
    {tile::fire, tile::fire, run_script},
    {tile::fire_2, tile::fire_2, run_script},
    {tile::smoke, tile::smoke, run_script},
    {tile::teleport_flare, tile::teleport_flare, run_script},
    {tile::exit_button, tile::exit_button + 3, tick_exit_button},
    {tile::blinking_light, tile::blinking_light + 1, tick_blinking_light},
    {tile::blinking_light_2, tile::blinking_light_2 + 2, tick_blinking_light},
    {tile::blinking_light_3, tile::blinking_light_3, tick_blinking_light},
    {tile::splash, tile::splash, tick_splash},
    {tile::glass_shard, tile::glass_shard + 2, tick_glass_shard},
    {tile::blood_pool, tile::blood_pool, tick_pool},
    {tile::slime_pool, tile::slime_pool, tick_pool},
    {tile::money, tile::money, tick_floating_paper},
    {tile::mail, tile::mail, tick_floating_paper},
    {tile::paper, tile::paper, tick_floating_paper},
    {tile::money + 1, tile::money + 1, tick_landed_paper},
    {tile::mail + 1, tile::mail + 1, tick_landed_paper},
    {tile::paper + 1, tile::paper + 1, tick_landed_paper},
    {tile::tracer, tile::tracer, tick_trail_piece},
    {tile::chain, tile::chain, [](int16_t chain) { freesprite(chain); }},
    {tile::chain_end, tile::chain_end + 1, tick_chain_end},
    {tile::smoke_puff, tile::smoke_puff + 3, tick_rising_smoke},
    {tile::pistol_casing, tile::pistol_casing, tick_tumbling_piece},
    {tile::pellet_casing, tile::pellet_casing, tick_tumbling_piece},
    {tile::burst_child, tile::burst_child, tick_burst_child},
    {tile::trail_copy_2, tile::trail_copy_2, tick_trail_copy},
    {tile::trail_copy, tile::trail_copy, tick_trail_copy},
};

constexpr std::array<EffectMover, max_tiles> effect_movers = [] {
  std::array<EffectMover, max_tiles> movers = tile_table(built_in_effects, EffectMover{stay});
  for (int32_t t = 0; t < max_tiles; ++t)
    if (tile::is_body_piece(t)) movers[t] = tick_body_piece;
  return movers;
}();

}  // namespace

void hurt_flash(playerrec& player, uint8_t red) {
  player.flashrgb = {red, 0, 0};
  player.flashtime = 32;
}

// Sprites without a sector or width are freed first, so a mover may index sectors on entry. The
// position is remembered before the mover changes it. A tile number out of range uses the entry of
// tile 0.
void tick_effects() {
  walk_status_list(status::effects, [](int16_t index) {
    spriterec& sprite = sprites[index];
    if (sprite.sector < 0 || sprite.scalex == 0) {
      freesprite(index);
      return;
    }
    remember_position(index);
    effect_movers[valid_tile(sprite.tile) ? sprite.tile : 0](index);
  });
}
