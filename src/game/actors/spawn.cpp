// The general spawn: every sprite's initial state, for sprites created in play and for those of the map.
#include "game/actors/spawn.h"

#include <array>

#include "engine/files/tiles.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/actors/spawn_rules.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_spawn.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/actor_movement.h"
#include "game/script/compiled.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

// Gives a sprite its starting state, either by creating it at another sprite or by taking over one
// the map already holds. spawn() finds or makes the sprite, runs map sprites through
// prepare_map_sprite, which may end the work early, then calls the function that set_ups() holds
// for the tile. That function sets size, flags and palette, and as a rule ends by moving the
// sprite to the status list whose mover takes over, or by calling remove_spawned. The steps share
// the global sprites, actors and sectors arrays and read the game's settings: skill, player count,
// game type and monstersoff.
uint8_t tripwire_mode;

namespace {

// Bits of useractor_kind. Either one sends a scripted tile down the enemy branch of
// set_up_script_actor, so a tile with the value 2 alone is still counted, and still removed when
// monsters are off.
constexpr uint8_t useractor_enemy = 0x1;
constexpr uint8_t useractor_stays_put = 0x2;

// Wall and floor sprites that keep their own set-up whatever their tags.
bool aligned_exception(int16_t tile) {
  return tile == tile::flat_fixture || tile == tile::shootable_target || tile == tile::shootable_switch_2 ||
         tile == tile::shootable_switch || tile == tile::wall_mine || tile == tile::viewing_screen_2 ||
         tile == tile::viewing_screen || (tile >= tile::explosive_object && tile <= tile::explosive_object + 3);
}

// Brings a map sprite's record to a known start. The clear comes first because it would wipe
// anything set before it. Damage of -1 stands for no hit, since 0 could be a real amount, and the
// sprite is entered as its own hit source and parent, so both hold a valid index. Floor and
// ceiling are the sector's plain heights, not a probe at the sprite's spot.
void reset_map_record(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  record = {};  // the direction of a hit too: a slot keeps it from an earlier level otherwise
  record.hit_tile = sprite.tile;
  record.hit_damage = -1;
  record.hit_source = index;
  record.stayput_sector = -1;
  record.floor_below = sectors[sprite.sector].floorheight;
  record.ceiling_above = sectors[sprite.sector].ceilheight;
  remember_position(index);
  sprite.parent = index;
}

// Decides whether a wall switch exists in this game. It stays if it is a card slot, has no palette
// mark, or the game has two or more players and is not cooperative. Otherwise it loses its size,
// tags and flags but stays on its list: a coloured plain switch in a single-player game ends up
// with scale 0 and lotag 0. Card slots keep their palette, while other switches that stay go back
// to the base one.
void take_switch(spriterec& sprite) {
  const bool fixed_colour = sprite.tile == tile::card_slot || sprite.tile == tile::card_slot_2;
  if (fixed_colour || sprite.spritepal == palette_mark::none ||
      (gameplayers >= 2 && gametype != game_type::cooperative)) {
    sprite.cstat |= sprite_flag::blocking;
    if (!fixed_colour) sprite.spritepal = palette::base;
    return;
  }
  sprite.scalex = sprite.scaley = 0;
  sprite.lotag = sprite.hitag = 0;
  sprite.cstat = 0;
}

// Wall and floor sprites of the map: switches, fallers, and lit ones that want nothing more. False when the
// set-up ends here.
bool set_up_aligned(int16_t index) {
  spriterec& sprite = sprites[index];
  // Sprites that sprite_kind gives zero for, and the exceptions, go on to the script head and the
  // table untouched by the tests below.
  if (!sprite_kind(sprite) || aligned_exception(sprite.tile)) return true;
  if (sprite.shading == 127) return false;
  // Tested before the hitag, so a wall switch that carries one is set up as a switch and not as a
  // faller. A switch that is not wall-aligned goes on to the hitag test.
  if (is_switch_sprite(index) && (sprite.cstat & sprite_flag::wall_aligned)) {
    take_switch(sprite);
    return false;
  }
  if (sprite.hitag != 0) {
    switchspritestatus(index, status::fallers);
    sprite.cstat |= sprite_flag::blocking;
    sprite.aux = static_cast<int16_t>(collision_damage);
    return false;
  }
  return true;
}

// Copies strength, first action and first move from the tile's compiled script into the sprite and
// its record. A tile without a script gets zeros in both work entries, and its aux stays as the
// map set it. The script's flags fill the hitag just when the map left it at 0, so a value placed
// in the map wins.
void take_actor_head(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& record = actors[index];
  const int32_t head = actor_code[sprite.tile];
  if (head == 0) {
    record.work[4] = record.work[1] = 0;
    return;
  }
  const actorheadrec actor = read_actorhead(head);
  sprite.aux = static_cast<int16_t>(actor.strength);
  record.work[4] = actor.action;
  record.work[1] = actor.move;
  if (actor.flags != 0 && sprite.hitag == 0) sprite.hitag = static_cast<int16_t>(actor.flags);
}

// False when the map sprite is finished before its tile's set-up.
bool prepare_map_sprite(int16_t index) {
  // The tile is settled first because reset_map_record copies it into hit_tile and later steps
  // look things up by it. The script head is read last: its flags can fill an empty hitag, and
  // set_up_aligned would then take that for a faller's tag.
  spriterec& sprite = sprites[index];
  sprite.tile = known_tile(sprite.tile);
  reset_map_record(index);
  if (!set_up_aligned(index)) return false;
  if (sprite.cstat & sprite_flag::blocks_move) sprite.cstat |= sprite_flag::blocks_hitscan;  // blocks shots too
  take_actor_head(index);
  return true;
}

void count_enemy() { ++local_player().enemiestotal; }

// The fallback for tiles without a built-in set-up. A tile with no script is left as it is, on the
// list it is already on. Plain actors go straight to the actors list. Enemies fall to the floor
// and are counted, then sleep on the dormant list if they came with the map, or start at once if
// created in play.
void set_up_script_actor(const Spawned& spawned) {
  spriterec& sprite = spawned.sprite();
  actorrec& record = actors[spawned.index];
  if (actor_code[sprite.tile] == 0) return;
  // For map sprites the lotag is the lowest skill they appear at: lotag 3 at curskill 2 is
  // removed. Created sprites skip this test.
  if (!spawned.created() && sprite.lotag > curskill) {
    remove_spawned(spawned.index);
    return;
  }
  if (sprite.scalex == 0 || sprite.scaley == 0) sprite.scalex = sprite.scaley = 1;
  const uint8_t kind = useractor_kind[sprite.tile];
  if ((kind & (useractor_enemy | useractor_stays_put)) == 0) {
    sprite.clipdist = 40;
    sprite.parent = spawned.index;
    switchspritestatus(spawned.index, status::actors);
  } else {
    if (monstersoff) {
      remove_spawned(spawned.index);
      return;
    }
    sprite_fall(spawned.index);
    if (kind & useractor_stays_put) record.stayput_sector = sprite.sector;
    count_enemy();
    sprite.clipdist = 80;
    if (!spawned.created()) {
      switchspritestatus(spawned.index, status::dormant);
    } else {
      // An enemy made by a respawn point takes on that point's palette, and keeps a copy in
      // scratch that later changes to spritepal do not touch.
      if (spawned.from().tile == control_tile::respawn_point) {
        sprite.spritepal = spawned.from().spritepal;
        record.scratch = spawned.from().spritepal;
      }
      switchspritestatus(spawned.index, status::actors);
    }
  }
  record.sleeptime = 0;
  if (spawned.created()) sprite.angle = spawned.from().angle;
}

constexpr int16_t large_enemies[] = {tile::large_walker, tile::large_walker_on_post,
                                     tile::deep_swimmer, tile::twin_gunner,
                                     tile::brute,        tile::brute_on_post};
// These are held to the sector they start in, through stayput_sector. The large walker and the
// brute on posts are in the table above as well, so they get both treatments.
constexpr int16_t enemies_on_posts[] = {tile::trooper_on_post,          tile::swimmer_on_post,   tile::floater_on_post,
                                        tile::silent_gun_pilot_on_post, tile::gun_pilot_on_post, tile::crawler_on_post,
                                        tile::large_walker_on_post,     tile::brute_on_post};
// Drawn in the troopers' colours unless placed with a palette of their own.
constexpr int16_t trooper_poses[] = {
    tile::trooper,          tile::trooper_turned,      tile::trooper_on_post,         tile::trooper_crouching,
    tile::trooper_standing, tile::trooper_crouch_walk, tile::trooper_crouch_walk + 1, tile::trooper_crouch_walk + 3};

// Sets up enemies that have their own code. Palette and size are settled first, then the skill and
// monstersoff tests may remove the sprite, and what follows is for those that stay. The count
// therefore leaves out the ones removed here.
void set_up_enemy(const Spawned& spawned) {
  spriterec& sprite = spawned.sprite();
  actorrec& record = actors[spawned.index];
  const int16_t tile = sprite.tile;
  if (tile::one_of(enemies_on_posts, tile)) record.stayput_sector = sprite.sector;
  if (tile == tile::clinging_creature) sprite.aux = 1;
  if (sprite.spritepal == palette::base && tile::one_of(trooper_poses, tile)) sprite.spritepal = palette::trooper;
  if (tile::one_of(large_enemies, tile)) {
    if (spawned.created() && spawned.from().tile == control_tile::respawn_point)
      sprite.spritepal = spawned.from().spritepal;
    // Size follows the palette: unmarked large enemies get scale 80 and clipdist 164, coloured
    // ones 40 and 80. The respawn point's palette has to be copied before this line, or a coloured
    // respawn would come out at full size.
    const bool plain = sprite.spritepal == palette_mark::none;
    sprite.scalex = sprite.scaley = plain ? 80 : 40;
    sprite.clipdist = plain ? 164 : 80;
  } else if (tile == tile::heavy) {
    sprite.scalex = sprite.scaley = 60;
    sprite.clipdist = 40;
  } else {
    sprite.scalex = sprite.scaley = 40;
    sprite.clipdist = 80;
  }
  // Cleared before the skill test, so an enemy created in play is not turned away by a leftover
  // lotag.
  if (spawned.created()) sprite.lotag = 0;
  if (sprite.lotag > curskill || monstersoff) {
    remove_spawned(spawned.index);
    return;
  }
  sprite_fall(spawned.index);
  // Critters override the size given above, do not block and are left out of the enemy total. The
  // heavy blocks but is not counted either.
  if (tile == tile::critter) {
    sprite.angle = static_cast<int16_t>(enginerand() & angle_mask);
    sprite.scalex = sprite.scaley = 48;
    sprite.cstat = 0;
  } else {
    sprite.cstat |= sprite_flag::blocking;
    if (tile != tile::heavy) count_enemy();
  }
  if (tile == tile::free_climber) sprite.cstat |= sprite_flag::centred;
  if (!spawned.created()) {
    switchspritestatus(spawned.index, status::dormant);
  } else {
    record.sleeptime = 0;
    playsightsound(spawned.index);
    switchspritestatus(spawned.index, status::actors);
  }
  // Done after the fall and the list change, so whatever vertical speed those leave behind is
  // dropped.
  if (tile == tile::free_mover) sprite.velz = 0;
}

// Gives a pickup its final size and list. Access cards are removed from games of two or more
// players that are not cooperative. Map items sleep as dormant and drop to the floor, while
// created ones become actors at once and so can move.
void size_and_keep_item(const Spawned& spawned) {
  spriterec& sprite = spawned.sprite();
  if (sprite.tile == tile::double_health) sprite.cstat |= sprite_flag::centred;
  if (gameplayers < 2 || gametype == game_type::cooperative || sprite.tile != tile::access_card) {
    sprite.scalex = sprite.scaley = sprite.tile == tile::scatter_shells ? 16 : 32;
    sprite.shading = -17;
    if (!spawned.created()) {
      switchspritestatus(spawned.index, status::dormant);
      sprite_fall(spawned.index);
    } else {
      switchspritestatus(spawned.index, status::actors);
    }
    return;
  }
  remove_spawned(spawned.index);
}

// Items created in play are lifted and given upward speed, since z grows downward, and lose their
// lotag, so the skill test passes them. In a single-player game an item with a palette mark is
// removed. With two or more players it stays, and its mark is replaced by the base palette.
void set_up_item(const Spawned& spawned) {
  spriterec& sprite = spawned.sprite();
  if (!spawned.created()) {
    sprite.parent = spawned.index;
    sprite.cstat = 0;
  } else {
    sprite.lotag = 0;
    sprite.z -= 8192;
    sprite.velz = -1024;
    move_by_velocity(spawned.index, clipmask::movement);
    sprite.cstat = static_cast<int16_t>(enginerand() & sprite_flag::flip_x);
  }
  if ((gameplayers >= 2 || sprite.spritepal == palette_mark::none) && sprite.lotag <= curskill) {
    sprite.spritepal = palette::base;
    size_and_keep_item(spawned);
    return;
  }
  remove_spawned(spawned.index);
}

void set_up_effector_sprite(const Spawned& spawned) { set_up_effector(spawned.index); }

constexpr int16_t built_in_enemies[] = {tile::critter,
                                        tile::heavy,
                                        tile::trooper,
                                        tile::trooper_turned,
                                        tile::trooper_on_post,
                                        tile::trooper_crouching,
                                        tile::trooper_standing,
                                        tile::trooper_crouch_walk,
                                        tile::trooper_crouch_walk + 1,
                                        tile::trooper_crouch_walk + 3,
                                        tile::swimmer,
                                        tile::swimmer_on_post,
                                        tile::drone,
                                        tile::floater,
                                        tile::floater_on_post,
                                        tile::gun_pilot,
                                        tile::silent_gun_pilot_on_post,
                                        tile::gun_pilot_on_post,
                                        tile::crawler,
                                        tile::crawler_on_post,
                                        tile::crawler_poses[0],
                                        tile::crawler_poses[1],
                                        tile::crawler_poses[2],
                                        tile::free_mover,
                                        tile::clinging_creature,
                                        tile::free_climber,
                                        tile::large_walker,
                                        tile::large_walker_on_post,
                                        tile::deep_swimmer,
                                        tile::twin_gunner,
                                        tile::brute,
                                        tile::brute_on_post};

bool pickup_item(int16_t tile) {
  return (tile >= tile::pistol_pickup && tile <= tile::shard_cannon_pickup) ||
         (tile >= tile::wall_mine_pickup && tile <= tile::twin_howler_pickup) || tile == tile::arc_cells ||
         (tile >= tile::scatter_shells && tile <= tile::twin_rockets) ||
         (tile >= tile::howler_rockets && tile <= tile::pellet_box) ||
         (tile >= tile::medpatch && tile <= tile::thruster_pack) || tile == tile::night_goggles ||
         tile == tile::mag_boots || tile == tile::double_health || tile == tile::decoy_puppet;
}

// Built on first use: the decorations' rows live in their own file.
const std::array<SpawnSetUp, max_tiles>& set_ups() {
  static const std::array<SpawnSetUp, max_tiles> table = [] {
    std::array<SpawnSetUp, max_tiles> table{};
    for (int32_t tile = 0; tile < max_tiles; ++tile) {
      const SpawnSetUp decoration = decoration_set_up(static_cast<int16_t>(tile));
      table[tile] = decoration ? decoration : set_up_script_actor;
      if (pickup_item(static_cast<int16_t>(tile))) table[tile] = set_up_item;
    }
    // Goes straight to the second half of the item set-up, so the skill and palette tests of
    // set_up_item do not apply to this tile.
    table[60] = size_and_keep_item;
    for (const int16_t tile : built_in_enemies) table[tile] = set_up_enemy;
    table[control_tile::effector] = set_up_effector_sprite;
    return table;
  }();
  return table;
}

}  // namespace

// The index stays usable after this call, but the caller should return: a later switch to another
// list would take the sprite away from the mover that deletes it.
void remove_spawned(int16_t index) {
  sprites[index].scalex = sprites[index].scaley = 0;
  switchspritestatus(index, status::effects);
}

// Returns the sprite's index on every path, even when the set-up was cut short or the sprite was
// just removed, so a returned index does not prove that the sprite will stay.
int16_t spawn(int16_t source, int16_t tile_or_sprite) {
  int16_t index;
  if (source >= 0) {
    const spriterec& from = sprites[source];
    // The new sprite starts with zero size, angle and speed, owned by the source and on the static
    // list. It stays unseen until its set-up gives it a size, and a set-up that names no list
    // leaves it static.
    index = createsprite(from.sector, from.x, from.y, from.z, known_tile(tile_or_sprite), 0, 0, 0, 0, 0, 0, source,
                         status::static_sprites);
    // A created sprite records its creator's tile here, whereas reset_map_record stores a map
    // sprite's own tile.
    actors[index].hit_tile = sprites[source].tile;
  } else {
    index = tile_or_sprite;
    if (!sprite_in_use(index) || !valid_sector(sprites[index].sector)) return index;
    if (!prepare_map_sprite(index)) return index;
  }
  // The tile is read again from the sprite because known_tile may have replaced the one asked for.
  // The lookup has no range test, so it relies on both paths having passed the tile through
  // known_tile.
  set_ups()[sprites[index].tile](Spawned{index, source});
  return index;
}
