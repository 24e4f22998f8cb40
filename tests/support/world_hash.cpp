// The world hash.
#include "support/world_hash.h"

#include "base/crc.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/effector_kinds.h"
#include "game/players/player_record.h"

namespace {

template <typename T>
uint32_t add(uint32_t crc, const T& value) {
  return crc32update(&value, sizeof value, crc);
}

}  // namespace

actorrec world_part_of_actor(int16_t sprite) {
  actorrec actor = actors[sprite];
  actor.shown_tile = 0;
  if (sprites[sprite].tile == control_tile::sector_sound && sprites[sprite].status == status::ambient)
    actor.work[0] = actor.work[1] = 0;
  return actor;
}

uint32_t world_hash() {
  uint32_t crc = 0;
  crc = add(crc, mapsectorcount);
  crc = add(crc, mapwallcount);
  for (int s = 0; s < mapsectorcount && s < max_sectors; ++s) crc = add(crc, sectors[s]);
  for (int w = 0; w < mapwallcount && w < max_walls; ++w) crc = add(crc, walls[w]);
  for (int i = 0; i < max_sprites; ++i) {
    if (sprites[i].sector == free_list) continue;
    crc = add(crc, i);
    crc = add(crc, sprites[i]);
    crc = add(crc, world_part_of_actor(static_cast<int16_t>(i)));
  }
  for (const playerrec& player : players) crc = add(crc, player);
  crc = add(crc, randstate);
  return crc;
}
