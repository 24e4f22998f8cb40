// The clocks and counters of the game, with their start values.
#include "game/players/game_clock.h"

namespace {

constexpr int32_t start_tickrate = 120, start_ticksperframe = 26;

}  // namespace

int32_t lasttickclock;
int32_t gameclock;
int32_t gametickcount;
uint8_t levelrunning;
int32_t tickrate = start_tickrate;
int32_t ticksperframe = start_ticksperframe;
uint8_t tickparity;
int16_t tickrandom;
int32_t smoothratio;

void reset_game_clock() {
  lasttickclock = gameclock = gametickcount = 0;
  levelrunning = 0;
  tickrate = start_tickrate;
  ticksperframe = start_ticksperframe;
  tickparity = 0;
  tickrandom = 0;
  smoothratio = 0;
}
