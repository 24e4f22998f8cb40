// A crowd of awake enemies with sixteen players in the first starter level: what the crowd benchmark times
// and the test of its world pins, so that both play the same fight.
#pragma once

#include <cstdint>

// The level afresh, with sixteen players at its start and `count` enemies awake, spread over its rooms, and
// the random numbers and the debris queue as a level starts them. Needs the starter archive mounted and the
// engine started; compiles the actor scripts the first time. False when the crowd does not fit.
bool set_up_crowd(int32_t count);

// One tick of the crowd's movers.
void tick_the_crowd();

// The crowd's first ticks, up to the tick before the whole crowd opens fire: its shots and their debris would
// fill the sprite table within three ticks and end the program.
inline constexpr int32_t ticks_per_fight = 40;
