// The world as two runs of the same inputs must reproduce it, as one number or record by record, for comparing
// the runs: a recording with its playback, a first game with a later one, one build with another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/players/player_record.h"

// Each record as far as it belongs to the world. Left out is what this machine alone writes or shows, since
// it follows the frames drawn, the sound played, the window or the local keys rather than the ticks:
// - what drawing writes: the tile the view last drew an actor with (`shown_tile`), the lift of a player's body
//   over the floor (the body sprite's `offy`), the drift of the clouds in the panning of cloud ceilings, and the
//   view's light coming back after a flash (`viewvis`);
// - what the sound output writes: an ambient emitter's first two work words (whether its sound plays, and the
//   sound switch it last saw);
// - the screen points of a splat, drawn from the random numbers within the size of this machine's window;
// - the message shown (`quotenum`, `quotetime`) and the glance of the local look keys (`sideglance`,
//   `screentilt`), and the local player's mode byte (menus, typing, demo playback);
// - the look of a demo camera, shown only while a demo is recorded, and the mark of a computer player, which a
//   playback of its moves leaves off;
// - the colour of a flash and the count of splats once they have ended: a level start ends them and leaves
//   the values, which nothing reads again.
spriterec world_part_of_sprite(int16_t sprite);
actorrec world_part_of_actor(int16_t sprite);
sectorrec world_part_of_sector(int16_t sector);
playerrec world_part_of_player(int32_t player);

// CRC-32 over the sector and wall records of the map, the sprites in use with their actor records, the
// records of the players in the game and `randstate`, each record as its `world_part_of_` function gives it.
uint32_t world_hash();

// The same world record by record: one CRC-32 for each, keyed by its kind and index, in a fixed order.
struct WorldRecord {
  enum kind : uint8_t { random_state, player, sprite, sector, wall, kind_count };
  kind what;
  int16_t index;
  uint32_t crc;  // a sprite's covers its actor record too
  bool operator==(const WorldRecord&) const = default;
};
std::vector<WorldRecord> world_records();
// "sprite 12", "wall 301", "randstate".
std::string record_name(WorldRecord::kind what, int16_t index);
