// The game's side of sound effects: the sound table that the actor script fills, sounds loaded into the cache
// on demand, sounds placed in the world around a listener, up to four playing instances per sound, and the
// bookkeeping when a voice ends.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int max_sounds = 450;
constexpr bool valid_sound(int32_t sound) { return sound >= 0 && sound < max_sounds; }
inline constexpr int max_sound_instances = 4;

// Flag bits of `sound_kind`.
namespace sound_flag {
inline constexpr uint8_t looped = 0x01;
inline constexpr uint8_t scripted = 0x02;
inline constexpr uint8_t speech = 0x04;
inline constexpr uint8_t adult = 0x08;
inline constexpr uint8_t full_volume = 0x10;
inline constexpr uint8_t unplaced = 0x80;
}  // namespace sound_flag

// The sound table, filled by "definesound".
extern std::array<std::array<char, 14>, max_sounds> sound_files;
extern std::array<int16_t, max_sounds> sound_pitch_start;  // cents
extern std::array<int16_t, max_sounds> sound_pitch_end;    // cents
extern std::array<uint8_t, max_sounds> sound_priority;
extern std::array<uint8_t, max_sounds> sound_kind;
extern std::array<int16_t, max_sounds> sound_volume;  // added to the distance
extern std::array<int32_t, max_sounds> sound_bytes;   // file length, from loading or precaching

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
int32_t soundfrompoint(int32_t sound, int16_t sprite, int32_t x, int32_t y, int32_t z);
int32_t soundfromsprite(int32_t sound, int16_t sprite);
void soundatlistener(int32_t sound);
void killsound(int32_t sound);
void killspritesound(int32_t sound, int16_t sprite);
void sounddone(int32_t sound);
void onsounddone(int32_t callback_value);  // the mixer's end-of-voice callback, on either thread
void releaseallsounds();
void updatesoundpans();
void menuentrysound();

// The instance count of a sound as the game logic sees it (the script's "ifnosounds" and its kin), with the
// ended voices accounted first.
int32_t sound_instances(int32_t sound);

extern uint8_t lowsoundmode;  // reduced sound and no music in a game of more than one player
