// The enemy and inventory-item tests that the actors, the sounds, the view and the script share.
#include "game/content/kinds.h"
#include "game/content/tiles.h"
#include "game/script/compiled.h"

namespace {

// Those on posts for the swimmer, the crawler, the large walker and the brute are not among them.
constexpr int16_t enemy_tiles[] = {tile::lurker,
                                   tile::critter,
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
                                   tile::drone,
                                   tile::floater,
                                   tile::floater_on_post,
                                   tile::flying_gun,
                                   tile::gun_pilot,
                                   tile::silent_gun_pilot_on_post,
                                   tile::gun_pilot_on_post,
                                   tile::crawler,
                                   tile::crawler_poses[0],
                                   tile::crawler_poses[1],
                                   tile::crawler_poses[2],
                                   tile::free_mover,
                                   tile::free_climber,
                                   tile::large_walker,
                                   tile::deep_swimmer,
                                   tile::twin_gunner,
                                   tile::brute};
// These seven tiles, and no others, count as inventory items for isinventorysprite.
constexpr int16_t inventory_tiles[] = {tile::field_surgeon, tile::adrenal_shot, tile::rebreather,  tile::thruster_pack,
                                       tile::night_goggles, tile::mag_boots,    tile::decoy_puppet};

}  // namespace

// Answers 1 or 0 from three sources in turn: the fixed table above, the clinging creatures, then
// the kind that the script gave the tile. A new enemy built into the game belongs in the table;
// one that the script declares is found through useractor_kind without a change here.
int32_t isenemytile(int16_t tile) {
  if (tile::one_of(enemy_tiles, tile)) return 1;
  if (tile::is_clinging_creature(tile)) return 1;
  // The range test must come first, since a tile number outside the table would otherwise index
  // useractor_kind. Any kind but 0 counts as an enemy.
  return valid_tile(tile) && useractor_kind[tile] != 0 ? 1 : 0;
}

// Only the tile is looked at, so a dead enemy still passes as long as it keeps an enemy tile.
// Callers that want a live one test aux as well.
int32_t isenemysprite(const spriterec* sprite) { return isenemytile(sprite->tile); }

// Takes the sprite's tile alone; its status and owner play no part.
int32_t isinventorysprite(const spriterec* sprite) { return tile::one_of(inventory_tiles, sprite->tile) ? 1 : 0; }
