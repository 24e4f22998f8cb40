// The clocks and counters of the game. A game tick is tickrate / ticksperframe clock units.
#pragma once

#include <cstdint>

extern int32_t lasttickclock;
extern int32_t gameclock;
extern int32_t gametickcount;
extern uint8_t levelrunning;
extern int32_t tickrate;       // console variable, 120
extern int32_t ticksperframe;  // console variable, 26
extern uint8_t tickparity;     // ticks of the level, from the game clock; bit 0 picks the every-second-tick work
extern int16_t tickrandom;
extern int32_t smoothratio;  // 0..65536: where the frame lies between the last two ticks

inline int32_t tick_units() { return tickrate / ticksperframe; }

// Puts every value above back to its start value.
void reset_game_clock();
