// The sector machinery: height animations of doors and lifts, animated walls, force fields, operating sectors,
// and the distances by which movers find players.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world/world_value.h"
#include "game/content/sector_kinds.h"
#include "game/players/player_record.h"

// The height animations: each entry moves one world value towards its goal by a signed speed per tick unit.
// Entries are unordered; a finished one is replaced by the last.
inline constexpr int max_height_anims = 64;
inline constexpr int height_anims_in_use = 63;  // the last slot stays free
extern int32_t heightanimcount;
extern std::array<int16_t, max_height_anims> heightanimsector;
extern std::array<worldvalue, max_height_anims> heightanimtarget;
extern std::array<int32_t, max_height_anims> heightanimgoal;
extern std::array<int32_t, max_height_anims> heightanimspeed;
extern uint8_t skipnextsectorsound;  // makes the next `togglesectorsound` do nothing

// Slot of the entry, or -1 with the table full. A value already moving is restarted in its slot.
int32_t startheightanim(int16_t sector, worldvalue value, int32_t goal, int32_t speed);
int32_t findheightanim(worldvalue value);  // -1 when the value is not moving
// Sends a running entry to a new goal at the same pace, turning it when the goal lies the other way.
void retarget_heightanim(int32_t slot, int32_t goal);
void tickheightanims();
// True when a table read from a file may replace the running one: a count in 0..63 and, for each entry in
// use, a sector of a map of `sectorcount` sectors and a handle naming a sector height or a wall point.
bool heightanims_valid(int32_t count, const std::array<int16_t, max_height_anims>& sector,
                       const std::array<worldvalue, max_height_anims>& target, int32_t sectorcount);

// Starts or stops the sector's sound sprite, played from `source` (-1: the sound sprite itself). Returns the
// start sound of the sprite handled, -1 when the sector has none, 1 when the call was skipped.
int32_t togglesectorsound(int16_t sector, int16_t source);
// Runs the sector's kind on behalf of the sprite that operates it. The lock bit is the callers' test.
void actuatesector(int16_t sector, int16_t sprite);
// 0 when the elevators of the effector's group were sent in the direction (-1, +1; 0 stops them), 1 when none
// can go that way.
int32_t startlinkedelevators(int16_t effector, int32_t direction);
void alignlinkedelevators();

int32_t isuseoperated(int16_t lotag);   // 1 for the kinds that the Open key operates
int32_t isfootoperated(int16_t lotag);  // 1 for the kinds operated by standing in them
int32_t isdoortile(int16_t tile);       // 1 for the tiles of door walls that switch their own lotag

// Operates a sector through its activators, or directly when it has none.
void triggersector(int16_t sector, int16_t sprite);
// What a switch is drawn on.
namespace switch_kind {
inline constexpr int16_t wall = 0;
inline constexpr int16_t sprite = 1;
}  // namespace switch_kind
// Operates a switch wall or sprite; 1 when it worked.
int32_t useswitch(int16_t player, int16_t index, int16_t kind);
// What a player's clipped move ran into (its hit code).
void playertouchwall(playerrec* player, int32_t hit);
void triggerrespawns(int16_t lotag);
void toggleforcefields(int16_t sprite, int16_t lotag);
void armmasterswitches(int16_t lotag);             // arms every master switch of the channel
void triggerlotag(int16_t lotag, int16_t player);  // every machine of one channel; player -1 for none
int32_t activatorsbusy(int16_t lotag);             // 1 while an activator of the channel has a moving sector

// Hit handlers: what a shot or a blast does to a ceiling, a wall and a sprite.
int32_t ceilingwashit(int16_t sector);  // 1 when the ceiling's light broke
void wallwashit(int16_t attacker, int16_t wall, int32_t x, int32_t y, int32_t z, int16_t weapon_tile);
void spritewashit(int16_t hit_sprite, int16_t attacker);
// Sets the wall's tile to its broken picture with the crack and smash sounds and ten shards.
void breakwalltile(int16_t tile, int16_t sprite, int16_t wall);

// Viewing screens that flicker to static, force fields that shimmer; run on every second tick.
void tickactivewalls();

// The first locator sprite of the lotag in the sector (-1: in any sector); -1 when there is none.
int16_t findlocator(int16_t lotag, int16_t sector);
int16_t playerinsector(int16_t sector);  // first player whose sprite is in the sector, -1 none
