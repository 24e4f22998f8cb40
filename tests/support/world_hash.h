// The world as two runs of the same inputs must reproduce it, as one number or record by record, for comparing
// the runs: a recording with its playback, a first game with a later one, one build with another.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/players/player_record.h"

// The world is every value that the ticks keep from one to the next and that is the same on every machine of
// a game: the map's sectors and walls; the sprites in use with their actor records, and both families of
// sprite lists in their order (the free lists too, which choose the next sprite to be made); the players in
// the game with their weapon orders and frags; the start spots; the machinery tables
// (cycling sectors, active walls, the moving sectors' wall offsets, height animations, the debris queue,
// mirrors and cloud ceilings); and the single values of the clocks, the random numbers, the rules of the game,
// the level's flow, the quake, the viewing screen that shows a camera, the typed toggles and the sky.
//
// Left out is what this machine alone writes or shows, since it follows the frames drawn, the sound played,
// the window or the local keys rather than the ticks:
// - what drawing writes: the tile the view last drew an actor with (`shown_tile`), the lift of a player's body
//   over the floor (the body sprite's `offy`), the drift of the clouds (`cloudx`, `cloudy`, `cloudtime` and the
//   panning of cloud ceilings), the view's light coming back after a flash (`viewvis`), the overhead map's
//   marks of what has been seen (`seensectorbits`, `seenwallbits`, `seenspritebits`), and the interpolation of
//   moving heights and wall points between ticks (`interp_ptrs`, `interp_old`, `interp_saved`, `interp_count`),
//   which drawing alone reads;
// - what the sound output writes: an ambient emitter's first two work words (whether its sound plays, and the
//   sound switch it last saw), and the wait between two taunts (`tauntcooldown`);
// - the screen points of a splat, drawn from the random numbers within the size of this machine's window;
// - the message shown (`quotenum`, `quotetime`, the message lines and their timers) and the glance of the
//   local look keys (`sideglance`, `screentilt`), the local player's mode byte (menus, typing, demo playback),
//   and the push of a conveyor on the local player (`floorpushx`, `floorpushy`), which goes into that
//   player's next input rather than into the world;
// - whether drawing shows the respawn markers (`markers`), which nothing else reads and a demo does not hold,
//   so that its playback shows them as this machine's own choice has it;
// - the look of a demo camera, shown only while a demo is recorded, and the mark of a computer player, which a
//   playback of its moves leaves off, with the computer players' own goals (`bottarget`, `botgoalx` and the
//   others), which steer them only where the computer makes their moves;
// - the colour of a flash and the count of splats once they have ended: a level start ends them and leaves
//   the values, which nothing reads again.
// Neither is the world what no tick writes or keeps, or what a loaded game starts again: the compiled script and
// the art, the settings and menus, the view and the camera shown, the buffers of the network and of demos, the
// lock-step's count of ticks (`gametickcount`, by which the tests match the ticks of two runs) with the inputs
// of the last tick, and the scratch values of a tick.
spriterec world_part_of_sprite(int16_t sprite);
actorrec world_part_of_actor(int16_t sprite);
sectorrec world_part_of_sector(int16_t sector);
playerrec world_part_of_player(int32_t player);

// CRC-32 over the whole world, record by record as `world_records` gives it.
uint32_t world_hash();

// The same world record by record: one CRC-32 for each, keyed by its kind and index, in a fixed order. A
// single value of the game is a `value` record, its index the value's place in a fixed list of them.
struct WorldRecord {
  enum kind : uint8_t {
    value,
    player,
    weapon_order,
    frags,
    start_spot,
    sprite,  // the sprite with its actor record
    sector_list,
    status_list,
    sector,
    wall,
    cycling_sector,
    active_wall,
    mover_wall,
    height_anim,
    debris,
    mirror,
    cloud_ceiling,
    kind_count
  };
  kind what;
  int16_t index;
  uint32_t crc;
  bool operator==(const WorldRecord&) const = default;
};
std::vector<WorldRecord> world_records();
// "sprite 12", "wall 301", "randstate", "sprites of status 2", "free sprites by sector".
std::string record_name(WorldRecord::kind what, int16_t index);

// The bytes that a record of a player, a sprite (with its actor record), a sector or a wall is hashed from, as
// its fields lie in them; empty for the other kinds.
std::vector<uint8_t> record_contents(WorldRecord::kind what, int16_t index);
// The fields in which two contents of one record differ, by name and in the order of the record: "x, prev_x",
// "work[3]"; empty when none does, or when either is not the contents of a record of kind `what`.
std::string differing_fields(WorldRecord::kind what, std::span<const uint8_t> a, std::span<const uint8_t> b);
