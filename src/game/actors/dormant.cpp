// Dormant actors wake when a player comes into sight, with the sound by which they recognise the player.
#include <optional>

#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/status_walk.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/sound_requests.h"

namespace {

constexpr int32_t sight_range = 30000;

// The match is on the exact tile, so poses of the same actor have entries of their own that share
// one sound.
struct SightSound {
  int16_t tile;
  int16_t sound;
};

// Cries played at the sprite; the large enemies' are played for everyone below.
constexpr SightSound sprite_sounds[] = {
    {tile::trooper, sound::trooper_sighting},
    {tile::trooper_turned, sound::trooper_sighting},
    {tile::trooper_crouching, sound::trooper_sighting},
    {tile::trooper_standing, sound::trooper_sighting},
    {tile::trooper_crouch_walk, sound::trooper_sighting},
    {tile::trooper_crouch_walk + 1, sound::trooper_sighting},
    {tile::trooper_crouch_walk + 3, sound::trooper_sighting},
    {tile::swimmer, sound::swimmer_sighting},
    {tile::swimmer_on_post, sound::swimmer_sighting},
    {tile::drone, sound::drone_sighting},
    {tile::floater, sound::floater_sighting},
    {tile::floater_on_post, sound::floater_sighting},
    {tile::flying_gun, sound::flying_gun_sighting},
    {tile::gun_pilot, sound::gun_pilot_sighting},
    {tile::gun_pilot_on_post, sound::gun_pilot_sighting},
    {tile::crawler, sound::crawler_sighting},
    {tile::crawler_poses[0], sound::crawler_sighting},
    {tile::crawler_poses[1], sound::crawler_sighting},
    {tile::crawler_poses[2], sound::crawler_sighting},
    {tile::clinging_creature, sound::clinging_creature_sighting},
    {tile::free_climber, sound::free_climber_sighting},
};

// Fixtures that sleep on the dormant list until seen, then join the fixtures.
bool wakes_as_fixture(int16_t tile) { return tile::one_of(tile::sleeping_fixtures, tile); }

// Whether the player can see the sleeper this tick; nothing when no sector holds the player's jittered eye.
std::optional<bool> sees(int16_t index, const playerrec& player) {
  // An enemy's check jitters both ends: each x and y shifts by -63 to 64 and the heights rise by
  // up to 8191 and 13311, so repeated checks try different lines past an obstacle. Other sprites
  // vary the heights only, by 0 to 31 steps of 256.
  const spriterec& s = sprites[index];
  if (!isenemysprite(&s)) {
    const int32_t a = enginerand();
    const int32_t b = enginerand();
    return lineofsight(s.x, s.y, s.z - (b & 31) * 256, s.sector, player.preveyex, player.preveyey,
                       player.preveyez - (a & 31) * 256, player.sector) != 0;
  }
  const int32_t jitter_x = enginerand() & 127;
  const int32_t px = player.preveyex + 64 - jitter_x;
  const int32_t jitter_y = enginerand() & 127;
  const int32_t py = player.preveyey + 64 - jitter_y;
  int16_t eye_sector = player.sector;
  findsector(px, py, &eye_sector);
  // The jittered eye may fall outside every sector. That is no answer rather than a no, and
  // tick_sleeper treats the two differently.
  if (eye_sector < 0) return std::nullopt;
  const int32_t own_x = enginerand() & 127;
  const int32_t sx = s.x + 64 - own_x;
  const int32_t own_y = enginerand() & 127;
  const int32_t sy = s.y + 64 - own_y;
  const int32_t za = enginerand() & 8191;
  const int32_t zb = enginerand() % 13312;
  return lineofsight(sx, sy, s.z - zb, s.sector, px, py, player.preveyez - za, player.sector) != 0;
}

void take_sector_shade(spriterec& sprite) { sprite.shading = sector_shade(sectors[sprite.sector]); }

// Only the nearest player counts, and only while alive. The wait between sight checks grows with
// distance: at 25600 it is 100 ticks, at 2560 it is 10.
void tick_sleeper(int16_t index) {
  int32_t distance = 0x7FFFFFFF;
  const int16_t p = nearestplayer(index, &distance);
  const playerrec& player = players[p];
  if (!valid_sprite(player.sprite) || sprites[player.sprite].aux <= 0) return;
  actorrec& record = actors[index];
  if (distance >= sight_range) return;
  ++record.sleeptime;
  if (record.sleeptime < (distance >> 8)) return;

  const std::optional<bool> visible = sees(index, player);
  // Returns with sleeptime kept, so the check is tried again on the next tick in range instead of
  // after a full wait.
  if (!visible) return;
  record.sleeptime = 0;
  spriterec& sprite = sprites[index];
  if (*visible) {
    // Fixtures wake without a cry and take the sector's shade here, as the line at the end does
    // this for enemies only.
    if (wakes_as_fixture(sprite.tile)) {
      take_sector_shade(sprite);
      switchspritestatus(index, status::fixtures);
    } else {
      playsightsound(index);
      switchspritestatus(index, status::actors);
    }
  }
  // Runs whether or not the enemy woke, so a sleeper's shade follows its sector at each completed
  // check.
  if (isenemysprite(&sprite)) take_sector_shade(sprite);
}

}  // namespace

// Sprites with aux at or below 0 stay silent. The table is tried first and its first match ends
// the call; only tiles not in it reach the switch.
void playsightsound(int16_t index) {
  const spriterec& sprite = sprites[index];
  if (sprite.aux <= 0) return;
  for (const SightSound& entry : sprite_sounds) {
    if (sprite.tile == entry.tile) {
      soundfromsprite(entry.sound, index);
      return;
    }
  }
  const bool variant = sprite.spritepal == palette_mark::variant;
  switch (sprite.tile) {
    case tile::large_walker:
      soundatlistener(sound::large_walker_sighting);
      break;
    case tile::deep_swimmer:
      soundatlistener(variant ? sound::deep_swimmer_variant_sighting : sound::deep_swimmer_sighting);
      break;
    case tile::twin_gunner:
      soundatlistener(variant ? sound::twin_gunner_variant_sighting : sound::twin_gunner_sighting);
      break;
    case tile::brute:
    case tile::brute_on_post:
      // A variant brute sounds two cries, its own and the common one.
      if (variant) soundatlistener(sound::brute_variant_sighting);
      soundatlistener(sound::brute_sighting);
      break;
    default:
      break;
  }
}

// tick_sleeper may move the current sprite to another status list, so the walk must cope with its
// entry leaving the list.
void tick_dormant() { walk_status_list(status::dormant, tick_sleeper); }
