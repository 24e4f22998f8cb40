// The interpreter: one actor's compiled code for one tick, then its scripted move.
#pragma once

#include <cstdint>

// Runs the code of the sprite's tile (nothing when the script defines no actor for it) with the nearest
// player and the distance to it, then moves the actor and counts its idle time towards the dormant list.
void run_actor_script(int16_t sprite, int16_t player, int32_t distance);

// How this tick's run ends.
namespace killit {
inline constexpr uint8_t run_on = 0;
inline constexpr uint8_t delete_actor = 1;  // "killit" and every opcode without a meaning
inline constexpr uint8_t stop = 2;          // stop this tick's code and keep the actor
}  // namespace killit

// The state of the run in progress, read by the commands and the scripted movement. The sprite index starts
// at 0, so the shared routines that read the running actor's count are safe before any script has run.
extern int16_t script_sprite;
extern int16_t script_player;
extern int32_t script_dist;
extern uint8_t killit_state;
