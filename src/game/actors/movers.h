// The per-tick movers of the status lists, in the order the game tick runs them.
#pragma once

#include <cstdint>

void tick_player_doubles();
void tick_dormant();
void tick_projectiles();
void tick_teleporters();
void tick_player_sprites();
void tick_fallers();
void tick_effects();
void tick_actors();
void tick_effectors();
void tick_fixtures();
void tick_ambient();
void tick_cycling_sectors();

// Clipped movement of an actor by a per-tick displacement: the hit code, 0 when the move was free.
int32_t move_actor_clipped(int16_t sprite, int32_t dx, int32_t dy, int32_t dz, int32_t clipmask);
// The same, also giving the sector that the clipped move reached (negative outside every sector).
int32_t move_actor_clipped_to(int16_t sprite, int32_t dx, int32_t dy, int32_t dz, int32_t clipmask, int16_t* reached);
// Moves the sprite by its own velocity; 1 when nothing was hit.
int32_t move_by_velocity(int16_t sprite, int32_t clipmask);
// The angle mirrored on the wall's line, not reduced to 0..2047.
int32_t mirrored_angle(int32_t angle, int16_t wall);
// Reflects a sprite's velocity off the slope of its sector's floor or ceiling, whichever it is nearer.
void bounce_off_slope(int16_t sprite);
// Moves a sector effector along its angle by its `velx` and carries its sector's wall points with it, turned
// by its work[2].
void drag_effector_walls(int16_t effector);
// The player whose player sprite's script is running (the nearest other living player in a network game).
extern int16_t playersprite_owner;

// Radius damage and the pending hit.
void hitradius(int16_t sprite, int32_t radius, int32_t d1, int32_t d2, int32_t d3, int32_t d4);
int32_t ifhitweapon(int16_t sprite);                 // the pending hit's tile, -1 without a hit
int32_t ifsquished(int16_t sprite, int16_t player);  // 1 when crushed
// The first explosion among the effects in the sector, -1 when none.
int16_t find_explosion_in_sector(int16_t sector);

// The sound by which a waking actor recognises the player.
void playsightsound(int16_t sprite);
