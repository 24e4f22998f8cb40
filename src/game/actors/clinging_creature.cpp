// The clinging creature: crawls on floors and ceilings, leaps between them, clings to a player's face and
// bites, eats other actors, and can be frozen and shattered.
#include <array>
#include <cstdlib>

#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/built_in_actors.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/palettes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/actor_movement.h"
#include "game/script/sound_requests.h"

namespace {

namespace state {
inline constexpr int32_t frozen = -5;
inline constexpr int32_t on_face = -4;
inline constexpr int32_t dying = -3;
inline constexpr int32_t eating = -2;
inline constexpr int32_t done_eating = -1;
// Starting a leap or a drop adds 1 to the state, so floor and leaping, and ceiling and dropping,
// must stay neighbours in this order.
inline constexpr int32_t floor = 0;
inline constexpr int32_t leaping = 1;
inline constexpr int32_t ceiling = 2;
inline constexpr int32_t dropping = 3;
}  // namespace state

constexpr std::array<int16_t, 8> bite_frames = {5, 5, 6, 6, 7, 7, 6, 5};

// One tick's view of a creature and its nearest player. It holds references and is rebuilt each
// tick, so it must not be kept. In work, slot 0 is the state, 1 a phase for the wobble, 2 the grip
// offset on a face, 3 either the frozen tick count or the bite frame, and 5 the prey's sprite
// index or -1.
struct Creature {
  int16_t index;
  spriterec& sprite;
  actorrec& record;
  std::array<int32_t, 6>& work;
  int16_t p;
  playerrec& player;
  int32_t distance;
};

bool player_alive(const playerrec& player) { return sprite_in_use(player.sprite) && sprites[player.sprite].aux > 0; }

// Clears the player's clinger only if it is this creature, since another one may be holding that
// player's face.
void let_go(Creature& c) {
  if (c.player.clinger == c.index) c.player.clinger = -1;
}

void burst_into_pieces(Creature& c) {
  for (int i = 0; i < 8; ++i) {
    const int32_t r1 = enginerand();
    const int32_t r2 = enginerand();
    const int32_t r3 = enginerand();
    const int32_t r4 = enginerand();
    const spriterec& s = c.sprite;
    const int16_t piece =
        createsprite(s.sector, s.x, s.y, s.z - 2048, static_cast<int16_t>(tile::wood_scrap + (r4 & 3)), -8, 48, 48,
                     static_cast<int16_t>(r3 & angle_mask), static_cast<int16_t>(64 + (r2 & 63)),
                     static_cast<int16_t>(-(r1 & 4095) - (s.velz >> 2)), c.index, status::effects);
    sprites[piece].spritepal = palette::glowing;
  }
}

void maybe_pool(Creature& c) {
  const int32_t chance = enginerand() & 255;
  if (chance < 32) sprites[spawn(c.index, tile::blood_pool)].spritepal = palette::base;
}

// Throws 17 shards, cycling through three tiles by k % 3, then frees the creature, so a caller
// must not touch the sprite afterwards.
void shatter(Creature& c) {
  for (int32_t k = 16; k >= 0; --k) {
    const int32_t lift = enginerand() & 1023;
    const int32_t speed = enginerand() & 63;
    const int32_t angle = enginerand() & angle_mask;
    const spriterec& s = c.sprite;
    const int16_t shard = createsprite(s.sector, s.x, s.y, s.z, static_cast<int16_t>(tile::glass_shard + k % 3), -32,
                                       36, 36, static_cast<int16_t>(angle), static_cast<int16_t>(32 + speed),
                                       static_cast<int16_t>(1024 - lift), c.index, status::effects);
    sprites[shard].spritepal = palette::frozen;
  }
  soundfromsprite(sound::glass_shatter, c.index);
  freesprite(c.index);
}

int32_t angle_to_eye(const Creature& c) { return vectorangle(c.sprite.x - c.player.eyex, c.sprite.y - c.player.eyey); }

void tick_frozen(Creature& c) {
  // Counted from 0, the 281st frozen tick thaws the creature back to the floor state. The 281
  // stays in work[3], and bite later resets it as out of range.
  if (++c.work[3] >= 281) {
    c.sprite.spritepal = palette::base;
    c.work[0] = state::floor;
    return;
  }
  sprite_fall(c.index);
  c.sprite.cstat = sprite_flag::blocks_move | sprite_flag::blocks_hitscan;
  c.sprite.tile = tile::clinging_creature + 2;
  c.sprite.aux = 1;
  c.sprite.spritepal = palette::frozen;
  const int32_t weapon = ifhitweapon(c.index);
  if (weapon < 0) {
    // A player within 1024 who faces the creature to less than 128 angle units starts a kick
    // automatically, unless one is already running.
    if (c.distance < 1024 && c.player.quickkicktime == 0 &&
        std::abs(angle_delta(c.player.angle, angle_to_eye(c))) < 128)
      c.player.quickkicktime = 14;
    return;
  }
  if (weapon != tile::arc_bolt) shatter(c);
}

// Tells whether the creature keeps its grip this tick. Firing or kicking shakes it off, but firing
// a detonator, bomb, wall mine or a weapon with negative ammo does not; a running kick works
// whatever the weapon.
bool holds_on(const Creature& c) {
  const playerrec& player = c.player;
  const bool fires = (tickinputs[c.p].actions & action::fire) != 0;
  if (!(fires || player.quickkicktime > 0) || !player_alive(player)) return true;
  const bool useless_weapon = player.weapon == weapon::detonator || player.weapon == weapon::bomb ||
                              player.weapon == weapon::wall_mine ||
                              (weapon::valid(player.weapon) && player.ammo[player.weapon] < 0);
  return player.quickkicktime <= 0 && useless_weapon;
}

// Frame 0 is the pause between bites and lasts until a random draw is high enough. Frames 1 to 7
// then pass one a tick, with 5 to 8 points of harm at frame 5, and wrap to 0.
void bite(Creature& c) {
  int32_t& frame = c.work[3];
  if (frame < 0 || frame > 7) frame = 0;
  if (frame < 1) {
    c.sprite.tile = tile::clinging_creature + 5;
    const int32_t chance = enginerand();
    if ((chance >> 8) > 222) frame = 1;
    return;
  }
  c.sprite.tile = static_cast<int16_t>(tile::clinging_creature + bite_frames[frame]);
  if (frame == 5 && valid_sprite(c.player.sprite)) {
    const int32_t harm = enginerand() & 3;
    sprites[c.player.sprite].aux = static_cast<int16_t>(sprites[c.player.sprite].aux - (harm + 5));
    soundfromsprite(sound::creature_bite, c.index);
  }
  frame = frame < 7 ? frame + 1 : 0;
}

void tick_on_face(Creature& c) {
  playerrec& player = c.player;
  if (!player_alive(player)) {
    c.work[0] = state::floor;
    return;
  }
  placesprite(c.index, c.sprite.x, c.sprite.y, c.sprite.z);
  c.sprite.angle = player.angle;
  if (!holds_on(c)) {
    burst_into_pieces(c);
    soundfromsprite(sound::creature_dies, c.index);
    soundfromsprite(sound::body_thud, c.index);
    maybe_pool(c);
    ++player.enemieskilled;
    c.work[0] = state::dying;
    let_go(c);
    freesprite(c.index);
    return;
  }
  int32_t& grip = c.work[2];
  c.sprite.z = player.eyez + player.gunbob - grip + 2048 + (100 - player.horizon) * 16;
  // Grip moves by 128 a tick to a resting value: from a ceiling it goes from 3072 down to 512 in
  // 20 ticks, from the floor from -3328 up to 384 in 29. As z decreases upward, the creature
  // slides onto the face from above or from below.
  if (grip > 512) grip -= 128;
  if (grip < 348) grip += 128;
  if (player.remoteview >= 0) end_camera_view(player);
  bite(c);
  c.sprite.scalex = static_cast<uint8_t>((sine(c.work[1]) >> 13) + 20);
  c.sprite.scaley = static_cast<uint8_t>((sine(c.work[1]) >> 13) + 15);
  c.sprite.x = player.eyex + (cosine(player.angle) >> 7);
  c.sprite.y = player.eyey + (sine(player.angle) >> 7);
}

// Brings the swollen creature back to crawling size. Height loses 0 to 7 a tick while it is 17 or
// more, so it cannot go below 10 and wrap the unsigned byte; once under 17, the size is reset to
// 40 by 16.
void shrink_back(Creature& c) {
  sprite_fall(c.index);
  c.sprite.cstat &= static_cast<int16_t>(~sprite_flag::flip_y);
  c.sprite.tile = tile::clinging_creature + 4;
  if (c.sprite.scalex > 32) {
    const int32_t shrink = enginerand() & 7;
    c.sprite.scalex = static_cast<uint8_t>(c.sprite.scalex - shrink);
  }
  if (c.sprite.scaley < 17) {
    c.sprite.scalex = 40;
    c.sprite.scaley = 16;
    c.work[5] = -1;
    c.work[0] = state::floor;
    return;
  }
  const int32_t shrink = enginerand() & 7;
  c.sprite.scaley = static_cast<uint8_t>(c.sprite.scaley - shrink);
}

void eat(Creature& c) {
  sprite_fall(c.index);
  const int16_t prey = static_cast<int16_t>(c.work[5]);
  if (!sprite_in_use(prey) || !is_creature_prey(sprites[prey].tile)) {  // eaten by another, or its slot reused
    c.work[5] = -1;
    c.work[0] = state::done_eating;
    return;
  }
  spriterec& v = sprites[prey];
  v.velx = 0;
  c.sprite.z = v.z;
  c.sprite.x = v.x + (cosine(v.angle) >> 11);
  c.sprite.y = v.y + (sine(v.angle) >> 11);
  c.sprite.tile = static_cast<int16_t>(tile::clinging_creature + 2 + (tickrandom & 1));
  // Growth is first upward, then sideways: from 16 tall and 28 wide it takes 24 ticks to reach 64,
  // one more to reach 32, and the tick after that ends the meal.
  if (c.sprite.scaley < 64) {
    c.sprite.scaley = static_cast<uint8_t>(c.sprite.scaley + 2);
  } else if (c.sprite.scalex < 32) {
    c.sprite.scalex = static_cast<uint8_t>(c.sprite.scalex + 4);
  } else {
    c.work[0] = state::done_eating;
    if (spritedist2d(&c.sprite, &v) < 768) v.scalex = 0;
  }
}

// Searches only the creature's own sector. A match sets the state to eating and tick_loose ends
// the tick, so the meal starts on the next one.
bool find_prey(Creature& c) {
  for (int16_t other = sectorspritehead[c.sprite.sector]; valid_sprite(other); other = sectorspritenext[other]) {
    const spriterec& o = sprites[other];
    if (!is_creature_prey(o.tile)) continue;
    if (spritedist2d(&c.sprite, &o) >= 768 || std::abs(c.sprite.z - o.z) >= 8192) continue;
    c.work[5] = other;
    c.work[0] = state::eating;
    c.work[1] = 0;
    return true;
  }
  return false;
}

void crawl_about(Creature& c) {
  spriterec& s = c.sprite;
  const int32_t st = c.work[0];
  s.tile = tile::clinging_creature;
  const int32_t chirp = enginerand() & 511;
  if (chirp == 0) soundfromsprite(sound::creature_chirp, c.index);
  if (st == state::ceiling) {
    s.velz = 0;
    s.cstat &= static_cast<int16_t>(~sprite_flag::flip_y);
    // leap parks the creature 4096 below the ceiling, so it lets go once that gap has grown by
    // more than 2048, or under an open sky.
    if ((sectors[s.sector].ceilflags & plane_flag::sky) || s.z > c.record.ceiling_above + 6144) {
      s.z += 2048;
      c.work[0] = state::dropping;
      return;
    }
  } else {
    s.cstat |= sprite_flag::flip_y;
    sprite_fall(c.index);
  }
  if (tickparity & 1) move_by_velocity(c.index, clipmask::movement);
  // Speed above the crawl range decays by 2 a tick with no steering. With cosine scaled to 1 <<
  // 14, the pulse below gives 32 to 96, so normal crawling does not enter here.
  if (s.velx > 96) {
    s.velx = static_cast<int16_t>(s.velx - 2);
    return;
  }
  s.velx = static_cast<int16_t>(64 - (cosine(c.work[1]) >> 9));
  const int32_t towards = vectorangle(c.player.eyex - s.x, c.player.eyey - s.y);
  s.angle = static_cast<int16_t>(s.angle + (angle_delta(s.angle, towards) >> 3));
  s.scalex = static_cast<uint8_t>((cosine(c.work[1]) >> 11) + 36);
  s.scaley = static_cast<uint8_t>((sine(c.work[1]) >> 13) + 16);
  const int32_t chance = enginerand();
  if ((chance >> 8) > 250 && !(sectors[s.sector].ceilflags & plane_flag::sky) &&
      c.record.floor_below - c.record.ceiling_above < 49152) {
    s.velz = 0;
    ++c.work[0];
  }
}

void leap(Creature& c) {
  spriterec& s = c.sprite;
  s.tile = tile::clinging_creature;
  if (s.scaley < 40) s.scaley = static_cast<uint8_t>(s.scaley + 8);
  if (s.scalex > 8) s.scalex = static_cast<uint8_t>(s.scalex - 4);
  // From rest the speed gains 348 a tick and settles at -3132 after nine ticks, the first value
  // past -3072.
  if (s.velz > -3072) s.velz = static_cast<int16_t>(s.velz - 348);
  s.z += s.velz;
  if (s.z < c.record.ceiling_above + 4096) {
    s.z = c.record.ceiling_above + 4096;
    s.velx = 0;
    c.work[0] = state::ceiling;
  }
}

void drop(Creature& c) {
  spriterec& s = c.sprite;
  s.tile = tile::clinging_creature + 1;
  sprite_fall(c.index);
  if (s.z > c.record.floor_below - 2048) {
    s.scaley = static_cast<uint8_t>(s.scaley - 4);
    s.scalex = static_cast<uint8_t>(s.scalex + 2);
    s.z = c.record.floor_below - 2048;
    c.work[0] = state::floor;
    s.velx = 0;
    return;
  }
  if (s.scaley < 36) s.scaley = static_cast<uint8_t>(s.scaley + 8);
  if (s.scalex > 8) s.scalex = static_cast<uint8_t>(s.scalex - 4);
}

// The order matters: the grab is tried first and a hit is taken next, so a creature that has just
// grabbed a face can still be shot, and let_go undoes the grab.
void tick_loose(Creature& c) {
  // One creature per player: a grab needs a free clinger slot. The speed limit of 64 allows it
  // only in the slower part of the crawling pulse.
  if (c.sprite.velx < 64 && c.distance < 768 && c.player.clinger < 0) {
    c.player.clinger = c.index;
    c.work[2] = c.work[0] == state::ceiling || c.work[0] == state::dropping ? 3072 : -3328;
    c.work[0] = state::on_face;
  }
  const int32_t weapon = ifhitweapon(c.index);
  if (weapon >= 0) {
    soundfromsprite(sound::creature_dies, c.index);
    // The kill is counted here for freezing too, so shattering a frozen creature adds nothing.
    ++c.player.enemieskilled;
    let_go(c);
    if (weapon == tile::arc_bolt) {
      soundfromsprite(sound::creature_frozen, c.index);
      c.work[0] = state::frozen;
      c.work[3] = 0;
      return;
    }
    maybe_pool(c);
    burst_into_pieces(c);
    c.work[0] = state::dying;
    freesprite(c.index);
    return;
  }
  if (c.work[0] == state::done_eating) {
    shrink_back(c);
    return;
  }
  // Crawling, leaping and dropping compare z with ceiling_above and floor_below, so these are
  // refreshed first; a meal follows the prey's position instead.
  if (c.work[0] != state::eating) probe_floor_ceiling(c.index);
  if (c.work[0] == state::eating) {
    eat(c);
    return;
  }
  const int32_t chance = enginerand();
  if ((chance >> 8) > 222 && find_prey(c)) return;
  switch (c.work[0]) {
    case state::floor:
    case state::ceiling:
      crawl_about(c);
      break;
    case state::leaping:
      leap(c);
      break;
    case state::dropping:
      drop(c);
      break;
    default:
      break;
  }
}

}  // namespace

bool is_creature_prey(int16_t t) {
  return t == tile::crawler || t == tile::trooper || t == tile::gun_pilot || t == tile::creature_food;
}

void tick_clinging_creature(int16_t index) {
  spriterec& sprite = sprites[index];
  if (held_by_freeze(index)) return;
  actorrec& record = actors[index];
  record.work[1] += 128;
  if (sectors[sprite.sector].floorflags & plane_flag::sky) {
    freesprite(index);
    return;
  }
  int32_t distance = 0x7FFFFFFF;
  const int16_t p = nearestplayer(index, &distance);
  Creature c{index, sprite, record, record.work, p, players[p], distance};
  // After 1537 ticks beyond 20480 the creature goes dormant. Nearer ticks do not clear the count
  // here, so the far ticks need not be consecutive.
  if (distance > 20480 && ++record.sleeptime >= 1537) {
    record.sleeptime = 0;
    switchspritestatus(index, status::dormant);
    return;
  }
  if (record.work[0] == state::frozen) {
    tick_frozen(c);
    return;
  }
  // Within 1596 it stops blocking, so it can come close enough for the grab at 768. This
  // overwrites all flags, which is why crawl_about sets the flip again on each floor tick.
  sprite.cstat =
      distance < 1596 ? int16_t{0} : static_cast<int16_t>(sprite_flag::blocks_move | sprite_flag::blocks_hitscan);
  if (record.work[0] == state::on_face) {
    tick_on_face(c);
    return;
  }
  tick_loose(c);
}
