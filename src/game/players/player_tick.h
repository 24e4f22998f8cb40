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
void wackplayer(playerrec* player);
void tossweapon(playerrec* player);
// Picks the level that follows a level's end: the level to return to, else the next one of the volume.
void next_level_after_exit_sector();
// Takes the player's view back from a camera to the eye of the tick before, frees every camera and forgets
// a held Escape key.
void end_camera_view(playerrec& p);
void shoot(int16_t sprite, int16_t tile);
int32_t lookhitsprite(int16_t sprite, int16_t* hitsprite);  // distance to what the sprite faces
int32_t lookhitdist(int16_t sprite);
// Distance along the player's view to the wall in front, which goes to `hitwall` (-1 for none).
int32_t lookhitwall(playerrec* player, int16_t* hitwall);
int32_t spritedist2d(const spriterec* a, const spriterec* b);
int32_t spritedist3d(const spriterec* a, const spriterec* b);
// The nearest living player to the sprite (the local one with fewer than two players) and the distance.
int16_t nearestplayer(int16_t sprite, int32_t* distance);
// The nearest other living player to the player (the player itself when there is none) and the distance.
int16_t nearestotherplayer(int16_t player, int32_t* distance);
void gatherlocalinput(int16_t player);
// A computer-controlled player's input of the tick: the record is zeroed, then filled from the world.
void botmakeinput(int16_t player, inputrec* input);

extern int32_t mapscrollvel;
extern int32_t mapscrollturn;
