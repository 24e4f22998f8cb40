// The game's side of sound effects: sounds loaded into the cache on demand, sounds placed in the world around a
// listener, up to four playing instances per sound, and the bookkeeping when a voice ends.
#pragma once

#include <array>
#include <cstdint>

#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"

// The run-time state of one sound. `hold` is the cache lock byte of its block (see the cache's atomic
// helpers): 200 and up while voices use it, one more per further voice.
struct soundslotrec {
  uint8_t* cached;
  uint8_t hold;
  int32_t instances;
};
extern std::array<soundslotrec, max_sounds> soundslot;

struct soundinstrec {
  int16_t sprite;   // the source, -1 after removal
  int32_t fxvoice;  // the voice handle
};
extern std::array<std::array<soundinstrec, max_sound_instances>, max_sounds> soundinst;
// Placed instances of ambient emitters found by the last pan update; the emitters give up voices by it.
extern int32_t ambientcount;

// Sound effects are switched on and have a device to play on.
bool sound_effects_on();
void opensoundfx();
void closesoundfx();
int32_t fetchsound(int32_t sound);
void sounddone(int32_t sound);
void onsounddone(int32_t callback_value);  // the mixer's end-of-voice callback, on either thread
void updatesoundpans();
void menuentrysound();

extern uint8_t lowsoundmode;  // reduced sound and no music in a game of more than one player
