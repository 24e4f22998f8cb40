// The world's sound requests, passed to the sound layer.
#include "game/script/sound_requests.h"

namespace {

soundcallsrec calls{};

}  // namespace

void set_sound_calls(const soundcallsrec& set) { calls = set; }

int32_t soundfrompoint(int32_t sound, int16_t sprite, int32_t x, int32_t y, int32_t z) {
  return calls.from_point != nullptr ? calls.from_point(sound, sprite, x, y, z) : -1;
}

int32_t soundfromsprite(int32_t sound, int16_t sprite) {
  return calls.from_sprite != nullptr ? calls.from_sprite(sound, sprite) : -1;
}

void soundatlistener(int32_t sound) {
  if (calls.at_listener != nullptr) calls.at_listener(sound);
}

void killsound(int32_t sound) {
  if (calls.stop != nullptr) calls.stop(sound);
}

void killspritesound(int32_t sound, int16_t sprite) {
  if (calls.stop_from_sprite != nullptr) calls.stop_from_sprite(sound, sprite);
}

void releaseallsounds() {
  if (calls.release_all != nullptr) calls.release_all();
}

int32_t sound_instances(int32_t sound) { return calls.instances != nullptr ? calls.instances(sound) : 0; }

int16_t first_sound_source(int32_t sound) { return calls.first_source != nullptr ? calls.first_source(sound) : -1; }

int32_t placed_ambient_count() { return calls.placed_ambient != nullptr ? calls.placed_ambient() : 0; }
