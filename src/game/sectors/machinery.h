// The sector machinery: height animations of doors and lifts, animated walls, force fields, operating sectors.
#pragma once

#include <cstdint>

#include "engine/world/world_value.h"
#include "game/players/player_record.h"

void tickheightanims();
void tickactivewalls();
void updatecamerascreen();
void alignlinkedelevators();
void actuatesector(int16_t sector, int16_t sprite);
int32_t isuseoperated(int16_t lotag);  // 1 for the kinds that the Open key operates
int32_t isfootoperated(int16_t lotag);
int32_t isdoortile(int16_t tile);  // 1 for the tiles of door walls that switch their own lotag
                                   // 1 for the kinds operated by standing in them
// Operates a sector through its activators, or directly when it has none.
void triggersector(int16_t sector, int16_t sprite);
// Operates a switch wall (kind 0) or sprite (kind 1); 1 when it worked.
int32_t useswitch(int16_t player, int16_t index, int16_t kind);
// What a player's clipped move ran into (its hit code).
void playertouchwall(playerrec* player, int32_t hit);
void triggerrespawns(int16_t lotag);
void toggleforcefields(int16_t sprite, int16_t lotag);
// Starts or stops the sector's sound sprite: its start sound, -1 when the sector has none, 1 when skipped.
int32_t togglesectorsound(int16_t sector, int16_t sprite);
int32_t findheightanim(worldvalue value);  // the height animation moving the value, or -1
// Starts the elevators of the effector's group in a direction (0 stops them): 0 when started, 1 when none can go.
int32_t startlinkedelevators(int16_t effector, int32_t direction);
void armmasterswitches(int16_t lotag);             // arms every master switch of the channel
void triggerlotag(int16_t lotag, int16_t player);  // every machine of one channel; player -1 for none
int32_t activatorsbusy(int16_t lotag);             // 1 while an activator of the channel has a moving sector

// Hit handlers: what a shot or a blast does to a ceiling, a wall and a sprite.
int32_t ceilingwashit(int16_t sector);  // 1 when the ceiling's light broke
void wallwashit(int16_t attacker, int16_t wall, int32_t x, int32_t y, int32_t z, int16_t weapon_tile);
void spritewashit(int16_t hit_sprite, int16_t attacker);

extern int32_t heightanimcount;
