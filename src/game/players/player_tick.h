// The player logic of one tick, and the few player services the shell uses.
#pragma once

#include <cstdint>

#include "engine/world/records.h"
#include "game/players/player_record.h"

void playeractionkeys(int16_t player);
void playertick(int16_t player);
void playersectoruse(int16_t player);
void killplayernow(playerrec* player);
void setplayerpalette(playerrec* player);
int32_t spritedist2d(const spriterec* a, const spriterec* b);
void gatherlocalinput(int16_t player);

extern uint8_t mapscroll;
extern int32_t mapscrollvel;
extern int32_t mapscrollturn;
