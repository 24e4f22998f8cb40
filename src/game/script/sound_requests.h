// The sounds the world asks for, and the few questions it asks about them. The sound layer answers through the
// calls it sets here before the program starts.
#pragma once

#include <cstdint>

#include "base/upward_call.h"

struct soundcallsrec {
  int32_t (*from_point)(int32_t sound, int16_t sprite, int32_t x, int32_t y, int32_t z);
  int32_t (*from_sprite)(int32_t sound, int16_t sprite);
  void (*at_listener)(int32_t sound);
  void (*stop)(int32_t sound);
  void (*stop_from_sprite)(int32_t sound, int16_t sprite);
  void (*release_all)();
  int32_t (*instances)(int32_t sound);
  int16_t (*first_source)(int32_t sound);
  int32_t (*placed_ambient)();
};
extern upward_calls<soundcallsrec> sound_calls;

// A voice handle above 0, 0 when the sound could not be loaded, -1 when it is not played.
int32_t soundfrompoint(int32_t sound, int16_t sprite, int32_t x, int32_t y, int32_t z);
int32_t soundfromsprite(int32_t sound, int16_t sprite);
void soundatlistener(int32_t sound);
void killsound(int32_t sound);
void killspritesound(int32_t sound, int16_t sprite);
void releaseallsounds();
// The instance count of a sound as the game logic sees it (the script's "ifnosounds" and its kin), with the
// ended voices accounted first.
int32_t sound_instances(int32_t sound);
int16_t first_sound_source(int32_t sound);  // the source in the sound's first instance slot, -1 none
int32_t placed_ambient_count();             // instances of ambient emitters found by the last pan update
