// The switches that typed codes turn on and off.
#pragma once

#include <cstdint>

extern uint8_t godmode;
extern uint8_t passwalls;      // players pass through walls
extern uint8_t actorshowmode;  // 0, then cycling 1, 2, 3
extern uint8_t moneymode;
extern uint8_t mapreveal;  // the whole map shown

// Turns every switch off.
void reset_typed_toggles();
