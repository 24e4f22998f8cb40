// The world's sound requests, passed to the sound layer.
#include "game/script/sound_requests.h"

// Forwards each sound request unchanged through a table of function pointers that the sound layer
// fills in, so game code needs no direct call into that layer; constinit guarantees constant
// initialisation, so the table is ready before start-up code elsewhere sets its calls.
constinit upward_calls<soundcallsrec> sound_calls{"sound_calls"};

int32_t soundfrompoint(int32_t sound, int16_t sprite, int32_t x, int32_t y, int32_t z) {
  return sound_calls->from_point(sound, sprite, x, y, z);
}

int32_t soundfromsprite(int32_t sound, int16_t sprite) { return sound_calls->from_sprite(sound, sprite); }
void soundatlistener(int32_t sound) { sound_calls->at_listener(sound); }
void killsound(int32_t sound) { sound_calls->stop(sound); }
void killspritesound(int32_t sound, int16_t sprite) { sound_calls->stop_from_sprite(sound, sprite); }
void releaseallsounds() { sound_calls->release_all(); }
int32_t sound_instances(int32_t sound) { return sound_calls->instances(sound); }
int16_t first_sound_source(int32_t sound) { return sound_calls->first_source(sound); }
int32_t placed_ambient_count() { return sound_calls->placed_ambient(); }
