// Scripted movement and the actor routines that the interpreter shares with the movers and the players:
// turning and easing by the move flags, the floor and ceiling probe, gravity, the open-direction scan, the
// cover search and the dodge.
#pragma once

#include <cstdint>

// Move flags (the actor sprite's `hitag`).
namespace move_flag {
inline constexpr int32_t face_player = 0x1;
inline constexpr int32_t ease_speed = 0x2;
inline constexpr int32_t ease_vertical = 0x4;
inline constexpr int32_t random_angle = 0x8;
inline constexpr int32_t turn_to_player = 0x10;
inline constexpr int32_t wobble = 0x20;
inline constexpr int32_t lead_player = 0x40;
inline constexpr int32_t open_space = 0x80;
inline constexpr int32_t jump = 0x100;  // with face_player: a jump arc
inline constexpr int32_t seek_player = 0x200;
inline constexpr int32_t open_space_target = 0x400;
inline constexpr int32_t dodge = 0x1000;
}  // namespace move_flag

// Moves the running actor (`script_sprite`) by its move record and flags.
void actor_move_step();
// The seeking turns and the speed easing of a running actor that is no player sprite. The seek measures
// how far the goal lies from the angle the move step began with, before the flags turned the actor.
void steer_actor(int32_t flags, int32_t start_angle);

// Signed difference from angle a to angle b, -1024..1024.
int16_t angle_delta(int32_t a, int32_t b);
// The direction, of `steps` around the sprite, that is open the farthest; the reverse of its angle (not
// masked) when the running actor's count says it is not time to look.
int32_t farthest_open_angle(int16_t sprite, int32_t steps);
// A spot near the target that the actor can see: its sector, with the point stored; -1 when none.
int16_t find_cover_spot(int16_t actor, int16_t target, int32_t* goal_x, int32_t* goal_y);
// Turns the sprite away from a projectile flying at it; 1 when it turned.
int32_t dodge_projectiles(int16_t sprite);
// Refreshes the actor record's `floor_below` and `ceiling_above`.
void probe_floor_ceiling(int16_t sprite);
// The gravity step of the movers.
void sprite_fall(int16_t sprite);
