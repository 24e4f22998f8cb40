// Ammunition and weapons, the shown inventory item, open-space tests, and the burst of pieces from a sprite.
#include "game/actors/pieces.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

#include "engine/world/geometry.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_identity.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"

// Changes a player's ammunition, weapon and shown item, classifies sectors and switch tiles, and
// throws pieces into the effects list. The weapon functions share one path: picking up a weapon
// and taking a queued one both end in `select_weapon`, while running dry walks the player's order
// list. The piece functions draw their random numbers into named locals before `createsprite`,
// because C++ leaves the order of argument evaluation open and the draws would otherwise be handed
// out differently. The debris queue is a ring that limits how many pieces stay visible.
std::array<int16_t, 1024> debris_queue;
// The entry that the next piece takes over; once the ring has filled, that is the oldest one.
int16_t debris_queue_pos;

namespace {

constexpr int16_t effects_list = status::effects;
// Needs all three: the sky flag, the base palette and one of two sky tiles. An ordinary sky
// therefore does not count as space.
bool open_space(int16_t flags, uint8_t palette, int16_t tile) {
  if (!(flags & plane_flag::sky) || palette != palette::base) return false;
  return tile == tile::sky_ridges || tile == tile::sky_towers;
}

// Returns -1 for weapons that are picked up silently, which `addweapon` tests before it plays
// anything.
int16_t pickup_sound(int16_t weapon) {
  switch (weapon) {
    case weapon::kick:
    case weapon::bomb:
    case weapon::wall_mine:
    case weapon::detonator:
      return -1;
    case weapon::pistol:
      return sound::pistol_cock;
    case weapon::scattergun:
      return sound::scattergun_pump;
    default:
      return sound::pickup_chime;
  }
}

// A weapon in hand is remembered in `prevweapon` and gets `gunraise` -1. From the holster there is
// none to remember, so `prevweapon` is -1 and `gunraise` starts at 10.
void select_weapon(playerrec* player, int16_t weapon) {
  player->gunglow = 0;
  if (player->holstered == 0) {
    player->gunraise = -1;
    player->prevweapon = player->weapon;
  } else {
    player->gunraise = 10;
    player->holstered = 0;
    player->prevweapon = -1;
  }
  player->weaponanim = 0;
  player->weapon = weapon;
}

// Indexes both tables unchecked, so callers must have validated `weapon` first.
bool usable(const playerrec* player, int32_t weapon) {
  return player->hasweapon[weapon] != 0 && player->ammo[weapon] > 0;
}

struct PieceSize {
  uint8_t size;
  int32_t base_z;
};

// Chooses scale 8 for enemies with `scalex` up to 15 and 32 for everything else, and a start
// height at least 2048 above the floor. With the floor at 10000 and the sprite sunk to 13000,
// 10952 is cut to 7952. Smaller z is higher, so the floater's pieces start another 6144 up.
PieceSize piece_size(const spriterec& sprite) {
  const bool small_enemy = isenemysprite(&sprite) && sprite.scalex <= 15;
  int32_t base_z = sprite.z - 2048;
  const int32_t floor_limit = floorheightat(sprite.sector, sprite.x, sprite.y) - 2048;
  if (base_z > floor_limit) base_z = floor_limit;
  if (sprite.tile == tile::floater) base_z -= 6144;
  return {static_cast<uint8_t>(small_enemy ? 8 : 32), base_z};
}

// An invalid player number gives -1, which leaves the pieces without a player sprite as their
// parent.
int16_t player_sprite_of(int16_t player) {
  return valid_player(player) ? players[player].sprite : static_cast<int16_t>(-1);
}

// Sheets start at rest, up to 12031 above the source, each with a random angle.
void scatter_sheets(int16_t index, int16_t tile, int16_t count) {
  for (int16_t i = 0; i < count; ++i) {
    const spriterec& source = sprites[index];
    const int32_t angle = enginerand() & angle_mask;
    const int32_t height = enginerand() % 12032;
    const int16_t sheet = createsprite(source.sector, source.x, source.y, source.z - height, tile, -32, 8, 8,
                                       static_cast<int16_t>(angle), 0, 0, 0, effects_list);
    // The mask keeps bits 4 and 8 alone, so a sheet gets one of four flag combinations.
    const int32_t flips = enginerand() & 12;
    sprites[sheet].cstat = static_cast<int16_t>(flips);
  }
}

// The shard's height at a point along a wall, in the sector found there.
int32_t shard_height(int16_t sector, const spriterec& owner, int32_t& draw_into) {
  const sectorrec& s = sectors[sector];
  // An AND with the sector's height never exceeds that height, so the result lies between floor
  // and ceiling. It is not an even spread: a height of 4096 has one bit set and gives just the
  // floor or the ceiling.
  int32_t height = s.floorheight - (draw_into & std::abs(s.ceilheight - s.floorheight));
  // Results beyond 8192 either way are replaced by a height from 8192 above the owner to 8191
  // below it. This costs one more random draw, so the number of draws depends on the map.
  if (height < -8192 || height > 8192) {
    const int32_t spread = enginerand() & 16383;
    height = owner.z - 8192 + spread;
  }
  return height;
}

// Throws `count` glass shards evenly spaced along a wall from (x, y) on, back against the owner's facing, each
// with a lift under `lift_mask`; `dress` then sees each shard.
template <typename Dress>
void shards_along_wall(int16_t owner, const wallrec& w, int32_t x, int32_t y, int16_t count, int32_t lift_mask,
                       Dress dress) {
  const wallrec& next = walls[w.nextpoint];
  // Dividing by `count + 1` keeps shards off both corners: a wall 400 long with 3 shards gets them
  // at 100, 200 and 300. A `count` of 0 makes none, and -1 would divide by zero.
  const int32_t dx = (next.x - w.x) / (count + 1);
  const int32_t dy = (next.y - w.y) / (count + 1);
  int16_t sector = -1;
  for (int32_t k = count; k > 0; --k) {
    x += dx;
    y += dy;
    findsector(x, y, &sector);
    // A point outside every sector is skipped before any draw is made.
    if (sector < 0) continue;
    int32_t draw = enginerand();
    const spriterec& o = sprites[owner];
    const int32_t height = shard_height(sector, o, draw);
    const int32_t lift = enginerand() & lift_mask;
    const int32_t speed = enginerand() & 63;
    // The found sector serves for the height alone; the shard itself is created in the owner's
    // sector. `k % 3` cycles through three neighbouring glass tiles, and the negated lift sends
    // the shard upwards.
    const int16_t shard = createsprite(o.sector, x, y, height, static_cast<int16_t>(tile::glass_shard + k % 3), -32, 36,
                                       36, static_cast<int16_t>(o.angle - 1024), static_cast<int16_t>(32 + speed),
                                       static_cast<int16_t>(-lift), owner, effects_list);
    dress(shard);
  }
}

}  // namespace

// Adds in 32 bits and caps the sum before narrowing it. With a limit of 200, 190 plus 20 is stored
// as 200. There is no lower bound, so a negative `amount` can take the count below zero.
void addammo(int16_t weapon, playerrec* player, int16_t amount) {
  if (!weapon::valid(weapon)) return;
  int32_t ammo = player->ammo[weapon] + amount;
  if (ammo > ammo_limit[weapon]) ammo = ammo_limit[weapon];
  player->ammo[weapon] = static_cast<int16_t>(ammo);
}

void addweapon(playerrec* player, int16_t weapon) {
  if (!weapon::valid(weapon)) return;
  // Must be worked out before ownership is set below, or every new weapon would look already
  // owned. An owned weapon is always selected; a new one only when `autoswitch` is 0 or the game
  // is an old version.
  const bool selects = player->hasweapon[weapon] != 0 || player->autoswitch == 0 || old_version_game();
  if (player->hasweapon[weapon] == 0) {
    player->hasweapon[weapon] = 1;
    // The two share ownership, so the second mode never has to be picked up separately.
    if (weapon == weapon::shard_cannon) player->hasweapon[weapon::shard_spread] = 1;
  }
  if (selects) select_weapon(player, weapon);
  const int16_t sound = pickup_sound(weapon);
  if (sound >= 0) soundfromsprite(sound, player->sprite);
  refresh_view_window();
}

// Tries the queued weapon, then keeps the current one if it has ammunition, then searches the
// player's order list.
void pick_next_weapon(playerrec* player) {
  const int16_t queued = player->queuedweapon;
  if (queued >= 0) {
    // Cleared before it is judged, so a request that cannot be met is dropped and not tried again
    // on later calls.
    player->queuedweapon = -1;
    if (queued == player->weapon) return;
    if (weapon::valid(queued) && usable(player, queued)) {
      // `usable` has shown that the weapon is owned, so `addweapon` is certain to select it, and
      // it also plays the pickup sound.
      addweapon(player, queued);
      return;
    }
  }
  if (weapon::valid(player->weapon) && usable(player, player->weapon)) return;

  int16_t owner = 0;
  // A player's sprite carries the player number in `vely`; anything that is not a valid player
  // falls back to the order list of player 0.
  if (valid_sprite(player->sprite)) owner = sprites[player->sprite].vely;
  if (!valid_player(owner)) owner = 0;
  int16_t choice = weapon::kick;
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t digit = playerweaponorder[owner][i];
    // Entries outside 0 to 9 are passed over, not treated as the end of the list.
    if (digit < 0 || digit > 9) continue;
    const int16_t weapon = weapon::from_order_digit(digit);
    // The kick needs no ammunition, so wherever it stands in the order it ends the search, and
    // weapons listed after it are not reached.
    if (weapon == weapon::kick || usable(player, weapon)) {
      choice = weapon;
      break;
    }
  }
  player->prevweapon = player->weapon;
  player->gunglow = 0;
  player->weapon = choice;
  player->weaponanim = 0;
  // Unlike `select_weapon`, this branch leaves `prevweapon` at the weapon just given up, even when
  // it was holstered.
  if (player->holstered == 1) {
    player->gunraise = 10;
    player->holstered = 0;
  } else {
    player->gunraise = -1;
  }
}

// The order of the array is both the priority and the numbering: the first charge above zero wins
// and its position plus one is stored. With only jet fuel left, index 3 gives item 4.
void pick_shown_item(playerrec* player) {
  const std::array<int16_t, 7> amounts = {player->firstaidcharge, player->steroidcharge, player->decoycharge,
                                          player->jetfuel,        player->nightcharge,   player->scubacharge,
                                          player->bootcharge};
  player->invitem = shown_item::none;
  for (size_t i = 0; i < amounts.size(); ++i) {
    if (amounts[i] > 0) {
      player->invitem = static_cast<uint8_t>(i + 1);
      return;
    }
  }
}

// Looks at the ceiling, whereas `ifinouterspace` looks at the floor. An invalid sector counts as
// neither.
int32_t ifinspace(int16_t sector) {
  if (!valid_sector(sector)) return 0;
  const sectorrec& s = sectors[sector];
  return open_space(s.ceilflags, s.ceilpalette, s.ceiltile) ? 1 : 0;
}

int32_t ifinouterspace(int16_t sector) {
  if (!valid_sector(sector)) return 0;
  const sectorrec& s = sectors[sector];
  return open_space(s.floorflags, s.floorpalette, s.floortile) ? 1 : 0;
}

int32_t is_switch_sprite(int16_t sprite) {
  const int16_t t = sprites[sprite].tile;
  // A switch takes two neighbouring tiles, so a listed tile also matches the one after it.
  const auto either_of_pair = [t](int16_t off) { return t == off || t == off + 1; };
  const bool listed =
      t == tile::card_slot || t == tile::card_slot_2 ||
      (t >= tile::four_way_switch && t <= tile::four_way_switch_last) ||
      std::any_of(std::begin(tile::switch_pairs), std::end(tile::switch_pairs), either_of_pair) ||
      std::any_of(std::begin(tile::combination_switches), std::end(tile::combination_switches), either_of_pair) ||
      either_of_pair(tile::dead_switch);
  return listed ? 1 : 0;
}

// Each scrap starts within 128 of the sprite sideways and 2048 to 10239 above it, moving up at 512
// to 2559. `index` must still be in use, so callers that delete the sprite do so afterwards.
void spawnscrap(int16_t index, int16_t count) {
  for (int16_t i = 0; i < count; ++i) {
    const int32_t r1 = enginerand();
    const int32_t r2 = enginerand();
    const int32_t r3 = enginerand();
    const int32_t r4 = enginerand();
    const int32_t r5 = enginerand();
    const int32_t r6 = enginerand();
    const int32_t r7 = enginerand();
    const spriterec& s = sprites[index];
    // The draws are used in reverse, the last for x and the first for the lift; reordering them
    // changes the burst that a given random sequence produces.
    createsprite(s.sector, s.x - 128 + (r7 & 255), s.y - 128 + (r6 & 255), s.z - 2048 - (r5 & 8191),
                 static_cast<int16_t>(tile::scrap + (r4 & 15)), -8, 48, 48, static_cast<int16_t>(r3 & 2047),
                 static_cast<int16_t>(64 + (r2 & 63)), static_cast<int16_t>(-512 - (r1 & 2047)), index, effects_list);
  }
}

// Spreads slow pieces, speed 48 to 79, around and above the start height. The size and glow are
// read once before the loop and hold for all the pieces.
void guts(int16_t index, int16_t tile, int16_t count, int16_t player) {
  const PieceSize size = piece_size(sprites[index]);
  const bool glowing = isenemysprite(&sprites[index]) && sprites[index].spritepal == palette::glowing;
  const int16_t parent = player_sprite_of(player);
  for (int16_t i = 0; i < count; ++i) {
    const int32_t angle = enginerand() & angle_mask;
    const int32_t r2 = enginerand();
    const int32_t r3 = enginerand();
    const int32_t r4 = enginerand();
    const int32_t r5 = enginerand();
    const int32_t r6 = enginerand();
    const spriterec& s = sprites[index];
    const int16_t piece =
        createsprite(s.sector, s.x - 128 + (r6 & 255), s.y - 128 + (r5 & 255), size.base_z - (r4 & 8191), tile, -32,
                     size.size, size.size, static_cast<int16_t>(angle), static_cast<int16_t>(48 + (r3 & 31)),
                     static_cast<int16_t>(-512 - (r2 & 2047)), parent, effects_list);
    if (tile == tile::small_body_piece) {
      // Quarters the scale that was just set: 32 becomes 8, and a small enemy's 8 becomes 2.
      sprites[piece].scalex >>= 2;
      sprites[piece].scaley >>= 2;
    }
    if (glowing) sprites[piece].spritepal = palette::glowing;
  }
}

// All pieces leave from a single point at speed 256 to 383, so the throw itself scatters them,
// where `guts` relies on scattered starting places.
void guts_burst(int16_t index, int16_t tile, int16_t count, int16_t player) {
  const PieceSize size = piece_size(sprites[index]);
  const int16_t parent = player_sprite_of(player);
  for (int16_t i = 0; i < count; ++i) {
    const int32_t angle = enginerand() & angle_mask;
    const int32_t r2 = enginerand();
    const int32_t r3 = enginerand();
    const spriterec& s = sprites[index];
    createsprite(s.sector, s.x, s.y, size.base_z, tile, -32, size.size, size.size, static_cast<int16_t>(angle),
                 static_cast<int16_t>(256 + (r3 & 127)), static_cast<int16_t>(-512 - (r2 & 2047)), parent,
                 effects_list);
  }
}

void money(int16_t sprite, int16_t count) { scatter_sheets(sprite, tile::money, count); }
void mail(int16_t sprite, int16_t count) { scatter_sheets(sprite, tile::mail, count); }
void paper(int16_t sprite, int16_t count) { scatter_sheets(sprite, tile::paper, count); }

void spawnceilingshards(int16_t owner, int16_t sector, int16_t count) {
  if (!valid_sector(sector)) return;
  const sectorrec& s = sectors[sector];
  // Each wall is paired with the next index, not with `nextpoint`, so the last wall of the sector
  // gets no shards: 4 walls with a `count` of 10 give 30.
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount - 1; ++w) {
    if (!valid_wall(w + 1)) break;
    const int32_t dx = (walls[w + 1].x - walls[w].x) / (count + 1);
    const int32_t dy = (walls[w + 1].y - walls[w].y) / (count + 1);
    int32_t x = walls[w].x;
    int32_t y = walls[w].y;
    for (int32_t k = count; k > 0; --k) {
      x += dx;
      y += dy;
      const int32_t angle = enginerand() & angle_mask;
      const int32_t height = enginerand() & 15;
      const int32_t speed = enginerand() & 31;
      // Shards start 0 to 3840 below the ceiling, in steps of 256, with no vertical speed.
      createsprite(sector, x, y, s.ceilheight + height * 256, static_cast<int16_t>(tile::glass_shard + k % 3), -32, 36,
                   36, static_cast<int16_t>(angle), static_cast<int16_t>(speed), 0, owner, effects_list);
    }
  }
}

void spawncolouredshards(int16_t owner, int16_t wall, int16_t count) {
  // A negative `wall` means there is no wall, so the shards burst from the owner itself; otherwise
  // they are spread along that wall.
  if (wall < 0) {
    for (int32_t k = count - 1; k >= 0; --k) {
      const int32_t angle = enginerand() & angle_mask;
      const int32_t lift = enginerand() & 2047;
      const int32_t speed = enginerand() & 63;
      const int32_t height = enginerand() & 16128;
      const spriterec& o = sprites[owner];
      const int16_t shard =
          createsprite(o.sector, o.x, o.y, o.z - height, static_cast<int16_t>(tile::glass_shard + k % 3), -32, 36, 36,
                       static_cast<int16_t>(angle), static_cast<int16_t>(32 + speed), static_cast<int16_t>(1024 - lift),
                       owner, effects_list);
      const int32_t palette = enginerand() & 15;
      sprites[shard].spritepal = static_cast<uint8_t>(palette);
    }
    return;
  }
  // The far corner is checked here because `shards_along_wall` reads it without a test.
  if (!valid_wall(wall) || !valid_wall(walls[wall].nextpoint)) return;
  const wallrec& w = walls[wall];
  shards_along_wall(owner, w, w.x, w.y, count, 2047, [](int16_t shard) {
    const int32_t palette = enginerand() & 7;
    sprites[shard].spritepal = static_cast<uint8_t>(palette);
  });
}

void spawnwallshards(int16_t owner, int16_t wall, int16_t count) {
  if (wall < 0) {
    for (int32_t k = count - 1; k >= 0; --k) {
      const int32_t turn = enginerand() & 511;
      const int32_t lift = enginerand() & 1023;
      const int32_t speed = enginerand() & 63;
      const spriterec& o = sprites[owner];
      createsprite(o.sector, o.x, o.y, o.z, static_cast<int16_t>(tile::glass_shard + k % 3), -32, 36, 36,
                   static_cast<int16_t>(o.angle + 768 + turn), static_cast<int16_t>(32 + speed),
                   static_cast<int16_t>(1024 - lift), owner, effects_list);
    }
    return;
  }
  if (!valid_wall(wall) || !valid_wall(walls[wall].nextpoint)) return;
  const wallrec& w = walls[wall];
  const wallrec& next = walls[w.nextpoint];
  const int32_t wx = next.x - w.x;
  const int32_t wy = next.y - w.y;
  // One unit off the line of the wall.
  const int32_t x = w.x - ((wy > 0) - (wy < 0));
  const int32_t y = w.y + ((wx > 0) - (wx < 0));
  shards_along_wall(owner, w, x, y, count, 1023, [](int16_t) {});
}

void debris_queue_add(int16_t sprite) {
  // With the queue switched off the new piece is shrunk to nothing, which hides it without freeing
  // it here.
  if (debris_queue_size <= 0) {
    sprites[sprite].scaley = sprites[sprite].scalex = 0;
    return;
  }
  // Brings the position back into range if the queue size has been lowered since the last call.
  // The size must not exceed the array's 1024 entries, as nothing here limits it.
  if (debris_queue_pos < 0 || debris_queue_pos >= debris_queue_size) debris_queue_pos = 0;
  const int16_t previous = debris_queue[debris_queue_pos];
  // The piece pushed out is only made invisible by its zero width.
  if (sprite_in_use(previous)) sprites[previous].scalex = 0;  // a freed piece left its entry empty
  debris_queue[debris_queue_pos] = sprite;
  // Wraps at the configured size, not the array's: with size 3, position 2 is followed by 0.
  debris_queue_pos = static_cast<int16_t>((debris_queue_pos + 1) % debris_queue_size);
}
