// Cut-scenes: an ANM file played full screen through a screen tile at its kind's pace, with sounds started
// at given frames, until its end or the first key.
#include "game/screens/cutscenes.h"

#include <array>
#include <new>
#include <span>

#include "audio/fx.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/running_game.h"
#include "game/screens/anm_player.h"
#include "game/screens/waiting.h"
#include "game/sound/sound_layer.h"
#include "os/clock.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"

namespace {

// Plays one film per call: playcutscene opens the file, reads it into a cache block behind the
// player's state, and show draws its frames through a work tile until the last frame, a key or a
// decoding failure. The kind number ties everything together, as it indexes the table of paces and
// cues, the array of cache blocks and, counted down from film_frames, the tile. The tile's lock
// byte also guards the cache block, so it is set before the block is looked up and released after
// the player and the tile have let go of it.
constexpr int kinds = 12;
// Takes the place of a sound number in a cue; run_cues tests for it before it treats the value as
// a sound.
constexpr int32_t stop_all = -1;

struct cue {
  int32_t frame;
  std::array<int32_t, 2> sounds;  // 0 ends the list
};

using namespace sound;
constexpr std::array<cue, 9> episode_2_cues{{{1, {second_episode_end_film[0], 0}},
                                             {26, {second_episode_end_film[1], 0}},
                                             {36, {second_episode_end_film[2], 0}},
                                             {54, {second_episode_end_film[3], 0}},
                                             {62, {second_episode_end_film[4], 0}},
                                             {75, {second_episode_end_film[5], 0}},
                                             {81, {second_episode_end_film[6], 0}},
                                             {115, {second_episode_end_film[7], 0}},
                                             {124, {second_episode_end_film[8], 0}}}};
constexpr std::array<cue, 6> episode_3_cues{{{1, {third_episode_end_film[0], 0}},
                                             {98, {third_episode_end_film[1], 0}},
                                             {102, {third_episode_end_film[2], third_episode_end_film[3]}},
                                             {124, {third_episode_end_film[4], 0}},
                                             {134, {third_episode_end_film[5], 0}},
                                             {158, {third_episode_end_film[6], 0}}}};
constexpr std::array<cue, 2> animcueslogo{{{1, {logo_film[0], 0}}, {19, {logo_film[1], 0}}}};
constexpr std::array<cue, 4> animcuesvol41a{{{1, {fourth_episode_opening_film[0], 0}},
                                             {7, {fourth_episode_opening_film[1], 0}},
                                             {12, {fourth_episode_opening_film[2], 0}},
                                             {26, {fourth_episode_opening_film[3], 0}}}};
constexpr std::array<cue, 4> animcuesvol42a{{{1, {fourth_episode_opening_film_2[0], 0}},
                                             {12, {fourth_episode_opening_film_2[1], 0}},
                                             {18, {fourth_episode_opening_film_2[2], 0}},
                                             {34, {fourth_episode_opening_film_2[1], 0}}}};
constexpr std::array<cue, 1> animcuesvol43a{{{10, {fourth_episode_opening_film_3, 0}}}};
constexpr std::array<cue, 2> animcuesvol4e1{
    {{3, {fourth_episode_end_film[0], 0}}, {35, {fourth_episode_end_film[1], 0}}}};
constexpr std::array<cue, 4> animcuesvol4e2{{{11, {fourth_episode_end_film_2[0], 0}},
                                             {20, {fourth_episode_end_film_2[1], 0}},
                                             {39, {fourth_episode_end_film_2[2], 0}},
                                             {50, {stop_all, 0}}}};
constexpr std::array<cue, 3> animcuesvol4e3{{{1, {fourth_episode_end_film_3[0], 0}},
                                             {40, {fourth_episode_end_film_3[1], fourth_episode_end_film_3[2]}},
                                             {50, {fourth_episode_end_film_3[3], 0}}}};

// The episode table goes by the episode being played, not by the kind.
std::span<const cue> animcuesepisode() {
  if (curvolume == 1) return episode_2_cues;
  if (curvolume == 2) return episode_3_cues;
  return {};
}

struct cutscenekind {
  int32_t pace;  // clock units per frame; 0 the episode pace
  std::span<const cue> (*cues)();
};

// The position is the kind, so the order must match the constants in namespace film: entry 8 is an
// ending and entry 9 the third opening film. The cues are functions because the episode's list
// depends on curvolume at the time of playing.
const std::array<cutscenekind, kinds> kind_table{{
    {0, animcuesepisode},
    {0, animcuesepisode},
    {0, animcuesepisode},
    {0, animcuesepisode},
    {0, [] { return std::span<const cue>{}; }},
    {9, [] { return std::span<const cue>(animcueslogo); }},
    {14, [] { return std::span<const cue>(animcuesvol41a); }},
    {18, [] { return std::span<const cue>(animcuesvol42a); }},
    {0, [] { return std::span<const cue>(animcuesvol4e1); }},
    {10, [] { return std::span<const cue>(animcuesvol43a); }},
    {14, [] { return std::span<const cue>(animcuesvol4e2); }},
    {0, [] { return std::span<const cue>(animcuesvol4e3); }},
}};

// Kind 6 gives 14 whatever the episode. Kind 1 has 0 in the table and gives 18 when curvolume is
// 1, otherwise 10.
int32_t pace_of(uint8_t kind) {
  const int32_t pace = kind_table[kind].pace;
  return pace != 0 ? pace : curvolume == 1 ? 18 : 10;
}

// Matches the exact frame number, so it must be called once for each frame shown; a second call
// would start the sounds again.
void run_cues(uint8_t kind, int32_t frame) {
  for (const cue& c : kind_table[kind].cues()) {
    if (c.frame != frame) continue;
    for (int32_t sound : c.sounds) {
      if (sound == stop_all)
        FX_StopAll();
      else if (sound != 0)
        soundatlistener(sound);
    }
  }
}

// Each kind owns its block of the cache: the player's state with the file image behind it.
struct animblock {
  uint8_t* data = nullptr;
  int32_t bytes = 0;
};
// The cache keeps the address of each data pointer as the owner's handle, so these entries must
// stay at a fixed place.
std::array<animblock, kinds> blocks;
uint8_t* orphaned = nullptr;  // owner of blocks given up for larger ones, until the cache evicts them

// Hands the old allocation to another owner. Otherwise two cache entries would carry the same
// handle once the kind gets its larger block.
void give_up_block(animblock& block) {
  for (int32_t i = 0; i < cacnum; ++i)
    if (cacheentries[i].handle == &block.data) cacheentries[i].handle = &orphaned;
  block = {};
}

// The kind's block, large enough for the file; null when the file cannot fit the cache.
animrec* block_for(uint8_t kind, int32_t file_length) {
  animblock& block = blocks[kind];
  // Summed in 64 bits, since state plus file length could pass the 32-bit range; the narrowing
  // casts below come after the check against cachesize.
  const int64_t needed = int64_t{sizeof(animrec)} + file_length;
  if (needed > cachesize) return nullptr;
  // A block left from an earlier showing is used again if it is large enough; its contents are
  // still rebuilt.
  if (!block.data || block.bytes < needed) {
    if (block.data) give_up_block(block);
    allocache(&block.data, static_cast<int32_t>(needed), &tilelock[tile::film_frames - kind]);
    block.bytes = static_cast<int32_t>(needed);
  }
  // Leaves the members unset. ANIMLIB_Load fills what the player needs at the start, and the page
  // buffer is filled when a page is loaded.
  return new (block.data) animrec;
}

// Returns true at once when the deadline has passed, without looking at the keys; false means that
// a key ended the wait.
bool wait_for(int32_t deadline) {
  while (timerclock < deadline) {
    if (kbd_any_key_hit()) return false;
    take_packets_while_waiting();
    clock_advance();
    os_sleep_ms(1);
  }
  return true;
}

void set_cutscene_palette(const uint8_t* palette) {
  std::array<uint8_t, 1024> request{};
  for (int32_t i = 0; i < 256; ++i) {
    // Entries are blue, green, red and an unused zero, cut from 8 to 6 bits: 255 becomes 63.
    request[4 * i] = static_cast<uint8_t>(palette[3 * i + 2] >> 2);
    request[4 * i + 1] = static_cast<uint8_t>(palette[3 * i + 1] >> 2);
    request[4 * i + 2] = static_cast<uint8_t>(palette[3 * i] >> 2);
  }
  if (display_calls().set_palette) display_calls().set_palette(0, 256, request.data());
}

void show(int16_t tile, uint8_t kind) {
  const int32_t frames = ANIMLIB_NumFrames();
  set_cutscene_palette(ANIMLIB_GetPalette());
  lasttickclock = timerclock + 10;
  // Frame i needs records 0 to i - 1, so counting starts at 1; a file of 10 frames shows 1 to 9.
  for (int32_t i = 1; i < frames; ++i) {
    if (!wait_for(lasttickclock)) return;
    // Counted from the last deadline and not from the present time, so a late frame does not delay
    // the rest. From clock 100 at pace 14 the deadlines are 110, 124 and 138.
    lasttickclock += pace_of(kind);
    const uint8_t* picture = ANIMLIB_DrawFrame(i);
    if (!picture) return;
    tilepixels[tile] = const_cast<uint8_t*>(picture);
    // Tile pixels run down columns while the picture is stored by rows, so the quarter turn (512
    // of 2048) and the flip set it upright.
    drawscreentile(0, 0, 65536, 512, tile, 0, 0, tile_flag::on_screen_top_left | tile_flag::opaque | tile_flag::flip_y,
                   0, 0, screenwidth - 1, screenheight - 1);
    presentframe();
    run_cues(kind, i);
  }
}

}  // namespace

void playcutscene(const char* name, uint8_t kind) {
  if (kind >= kinds) return;
  const bool follows_another = kind == film::fourth_episode_opening_2 || kind == film::fourth_episode_opening_3 ||
                               kind == film::fourth_episode_end_2 || kind == film::fourth_episode_end_3;
  // Clearing first means that only a fresh key skips this film. A following film leaves a pending
  // key in place, and the test below then also silences the sounds still playing.
  if (!follows_another) kbd_pump_and_clear();
  if (kbd_any_key_hit()) {
    FX_StopAll();
    return;
  }
  const int32_t handle = opendatafile(name, 0);
  if (handle < 0) return;
  const int16_t tile = static_cast<int16_t>(tile::film_frames - kind);
  const int32_t length = grplength(handle);
  // Set before block_for, which passes this same lock byte to the cache, so the block is held
  // while the file is read and shown.
  lock_write(tilelock[tile], static_cast<uint8_t>(219 + kind));
  animrec* anim = length > 0 ? block_for(kind, length) : nullptr;
  if (!anim) {
    grpclose(handle);
    lock_write(tilelock[tile], lock_evictable);
    return;
  }
  uint8_t* image = blocks[kind].data + sizeof(animrec);
  const int32_t read = grpread(handle, image, length);
  grpclose(handle);
  // A short read is refused here, since the decoder's bounds rely on the full length being
  // present.
  if (read == length && ANIMLIB_Load(anim, image, length)) {
    // Width and height are swapped against the 320 x 200 picture, so that one picture row is one
    // tile column.
    tilewidth[tile] = 200;
    tileheight[tile] = 320;
    show(tile, kind);
  }
  ANIMLIB_Release();
  // The pixels lie inside the cache block, so the tile must drop them before the lock lets the
  // cache reuse that memory.
  tilepixels[tile] = nullptr;
  tilewidth[tile] = tileheight[tile] = 0;
  lock_write(tilelock[tile], lock_evictable);
}
