// The switches that typed codes turn on and off.
#pragma once

#include <cstdint>

extern uint8_t godmode;
extern uint8_t passwalls;  // players pass through walls
// The actor-show toggle, stepped by a typed code: 0 at first, then cycling from hidden to the third step.
namespace actor_show {
inline constexpr uint8_t unchanged = 0;
inline constexpr uint8_t hidden = 1;  // active actors hidden and standing still
inline constexpr uint8_t solid = 2;   // active actors shown and solid again
inline constexpr uint8_t last = 3;    // changes nothing
}  // namespace actor_show
extern uint8_t actorshowmode;
extern uint8_t moneymode;
extern uint8_t mapreveal;  // the whole map shown

// Turns every switch off.
void reset_typed_toggles();
