// The switches that typed codes turn on and off.
#include "game/players/typed_toggles.h"

uint8_t godmode;
uint8_t passwalls;
uint8_t actorshowmode;
uint8_t moneymode;
uint8_t mapreveal;

void reset_typed_toggles() { godmode = passwalls = actorshowmode = moneymode = mapreveal = 0; }
