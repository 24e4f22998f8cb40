// The world hash.
#include "support/world_hash.h"

#include <algorithm>

#include "base/crc.h"
#include "engine/world/trig.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/running_game.h"
#include "game/sectors/level_tables.h"
#include "transport/player_list.h"

namespace {

template <typename T>
uint32_t add(uint32_t crc, const T& value) {
  return crc32update(&value, sizeof value, crc);
}

bool is_cloud_ceiling(int16_t sector) {
  for (int32_t i = 0; i < cloudsectorcount && i < static_cast<int32_t>(cloudsectors.size()); ++i)
    if (cloudsectors[i] == sector) return true;
  return false;
}

// The counts clamped to the records' room; each fits the 16-bit index of its record.
int16_t players_in_game() { return static_cast<int16_t>(std::clamp<int32_t>(gameplayers, 1, max_players)); }
int16_t sectors_in_map() { return static_cast<int16_t>(std::clamp<int32_t>(mapsectorcount, 0, max_sectors)); }
int16_t walls_in_map() { return static_cast<int16_t>(std::clamp<int32_t>(mapwallcount, 0, max_walls)); }

uint32_t sprite_crc(int16_t i) { return add(add(add(0, i), world_part_of_sprite(i)), world_part_of_actor(i)); }

}  // namespace

spriterec world_part_of_sprite(int16_t index) {
  spriterec sprite = sprites[index];
  if (sprite.tile == tile::player) sprite.offy = 0;
  if (sprite.tile == control_tile::effector && sprite.lotag == effector::demo_camera)
    sprite.cstat = sprite.scalex = sprite.scaley = 0;
  return sprite;
}

actorrec world_part_of_actor(int16_t sprite) {
  actorrec actor = actors[sprite];
  actor.shown_tile = 0;
  if (sprites[sprite].tile == control_tile::sector_sound && sprites[sprite].status == status::ambient)
    actor.work[0] = actor.work[1] = 0;
  return actor;
}

sectorrec world_part_of_sector(int16_t index) {
  sectorrec sector = sectors[index];
  if (is_cloud_ceiling(index)) sector.ceilpanx = sector.ceilpany = 0;
  return sector;
}

playerrec world_part_of_player(int32_t index) {
  playerrec player = players[index];
  player.viewvis = 0;
  player.splatx = {}, player.splaty = {};
  if (player.splattime == 0) player.splatcount = 0;
  if (player.flashtime <= 0) player.flashrgb = {};
  player.quotenum = player.quotetime = 0;
  player.sideglance = player.screentilt = 0;
  if (index == myconnectindex) player.mode = 0;
  player.isbot = 0;
  return player;
}

uint32_t world_hash() {
  uint32_t crc = 0;
  crc = add(crc, mapsectorcount);
  crc = add(crc, mapwallcount);
  for (int16_t s = 0; s < sectors_in_map(); ++s) crc = add(crc, world_part_of_sector(s));
  for (int w = 0; w < walls_in_map(); ++w) crc = add(crc, walls[w]);
  for (int16_t i = 0; i < max_sprites; ++i)
    if (sprites[i].sector != free_list) crc = add(crc, sprite_crc(i));
  for (int16_t p = 0; p < players_in_game(); ++p) crc = add(crc, world_part_of_player(p));
  return add(crc, randstate);
}

std::vector<WorldRecord> world_records() {
  std::vector<WorldRecord> records;
  records.reserve(1 + players_in_game() + max_sprites + sectors_in_map() + walls_in_map());
  records.push_back({WorldRecord::random_state, 0, static_cast<uint32_t>(randstate)});
  for (int16_t p = 0; p < players_in_game(); ++p)
    records.push_back({WorldRecord::player, p, add(0, world_part_of_player(p))});
  for (int16_t i = 0; i < max_sprites; ++i)
    if (sprites[i].sector != free_list) records.push_back({WorldRecord::sprite, i, sprite_crc(i)});
  for (int16_t s = 0; s < sectors_in_map(); ++s)
    records.push_back({WorldRecord::sector, s, add(0, world_part_of_sector(s))});
  for (int16_t w = 0; w < walls_in_map(); ++w) records.push_back({WorldRecord::wall, w, add(0, walls[w])});
  return records;
}

std::string record_name(WorldRecord::kind what, int16_t index) {
  static constexpr const char* names[WorldRecord::kind_count] = {"randstate", "player", "sprite", "sector", "wall"};
  const std::string name = what < WorldRecord::kind_count ? names[what] : "record";
  return what == WorldRecord::random_state ? name : name + " " + std::to_string(index);
}
