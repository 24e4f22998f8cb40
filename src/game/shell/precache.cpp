// Precaching: the tiles a level can show are marked in the tile-used bits and loaded in one loop that keeps
// the network alive; sounds that are small enough are read straight into the cache.
#include <array>

#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/net/net_game.h"
#include "game/players/running_game.h"
#include "game/shell/level.h"
#include "game/sound/sound_layer.h"

namespace {

// The comparison is strict: a sound of 12287 bytes is read ahead, one of 12288 is not.
constexpr int32_t sound_preload_limit = 12288;  // shorter sounds are read ahead
// These are read ahead whatever their length, but only while curvolume and curlevel are both 0;
// precachesound makes the exception.
constexpr int16_t first_level_sounds[] = {sound::big_explosion, sound::opening_blast, sound::opening_roar,
                                          sound::wreck_falling, sound::opening_growl};

// Half-open, so {10, 13} covers 10, 11 and 12, and a value-initialised {0, 0} covers nothing.
struct tilerange {
  int16_t first, end;  // end excluded
};

// Marked whenever they are missing, in this order.
constexpr tilerange fixed_ranges_before[] = {{tile::medium_font_base + '!', tile::medium_font_base + '~' + 1},
                                             {tile::footprints[0], tile::footprints[0] + 3},
                                             {tile::big_font_letters, tile::big_font_apostrophe},
                                             {tile::fire, tile::fire + tile::fire_frames},
                                             {tile::fire_2, tile::cracking_knuckles},
                                             {tile::cracking_knuckles, tile::cracking_knuckles + 4},
                                             {tile::pistol_held, tile::pistol_held + 3},
                                             {tile::explosion, tile::explosion + 21}};
constexpr tilerange fixed_ranges_after[] = {{tile::pistol_lowered, tile::nailer_body}};
constexpr tilerange fixed_ranges_last[] = {
    {tile::body_pieces[0], tile::fire}, {tile::metal_scrap, tile::scrap + 29}, {tile::smoke, tile::smoke + 4}};

// What a sprite of a tile can show: the frames from its tile on, and further marks.
struct spriteframes {
  // Unused places are zero-filled by the initialiser, so frames_of must never let tile 0 match one
  // of them.
  std::array<int16_t, 6> tiles;  // 0 ends
  // Counted from the sprite's own tile, not from the entry's first one: a flame_fixture sprite
  // gets the five tiles from flame_fixture on. With 0 the entry relies on its ranges alone.
  int16_t frames;
  std::array<int16_t, 2> marks;  // 0 ends
  std::array<tilerange, 2> ranges;
};
// Searched from the top, and the first entry that lists the tile wins. A tile that needs only its
// own picture needs no entry, because precachespritetiles falls back to one frame.
constexpr spriteframes sprite_frames[] = {
    {{tile::double_health}, 14, {}, {}},
    {{tile::relief_fixture}, 1, {tile::relief_fixture_broken}, {{{tile::spray, tile::spray + 4}}}},
    {{tile::relief_fixture_2}, 1, {tile::relief_fixture_2_broken}, {{{tile::spray, tile::spray + 4}}}},
    {{tile::camera, tile::flame_fixture}, 5, {}, {}},
    {{tile::twin_fixture}, 5, {}, {{{tile::twin_fixture_other, tile::twin_fixture_other + 4}}}},
    {{tile::spray}, 4, {}, {}},
    {{tile::bursting_fixture}, 1, {tile::burst_fixture}, {{{tile::spray, tile::spray + 4}}}},
    {{tile::weak_fixture}, 2, {}, {}},
    {{tile::charge, tile::scripted_charge, tile::timed_charge}, 3, {}, {}},
    {{tile::locked_poster}, 44, {}, {}},
    {{tile::heavy, tile::large_walker, tile::deep_swimmer, tile::twin_gunner}, 30, {}, {}},
    {{tile::trooper, tile::trooper_turned, tile::trooper_crouching, tile::trooper_standing, tile::trooper_crouch_walk,
      tile::trooper_crouch_walk + 3},
     0,
     {},
     {{{tile::trooper, tile::trooper_pictures_end}, {tile::trooper_pieces[0], tile::trooper_pieces_end}}}},
    {{tile::swimmer, tile::swimmer_on_post, tile::floater, tile::floater_on_post}, 38, {}, {}},
    {{tile::drone}, 10, {}, {}},
    {{tile::flying_gun}, 13, {}, {}},
    {{tile::gun_pilot, tile::gun_pilot_on_post}, 61, {}, {}},
    {{tile::crawler, tile::crawler_poses[0], tile::crawler_poses[1], tile::crawler_poses[2]},
     80,
     {},
     {{{tile::crawler_pieces[0], tile::crawler_pieces_end}}}},
    {{tile::creature_food, tile::creature_food + 1}, 90, {}, {}},
};

// The bounds are 32-bit so that a tile plus its frame count cannot wrap. A range may run past the
// valid tiles, since marktileforcache drops those numbers, and one whose end is not above its
// first marks nothing.
void mark_range(int32_t first, int32_t end) {
  for (int32_t t = first; t < end; ++t) mark_tile_if_missing(t);
}

template <size_t n>
void mark_ranges(const tilerange (&ranges)[n]) {
  for (const tilerange& r : ranges) mark_range(r.first, r.end);
}

// The pointer leads into the constant table and stays good for the whole run; null means the tile
// has no entry.
const spriteframes* frames_of(int16_t tile) {
  for (const spriteframes& entry : sprite_frames)
    for (int16_t t : entry.tiles)
      if (t == tile && t != 0) return &entry;
  return nullptr;
}

}  // namespace

// Marking only sets a bit, so marking a tile twice, or one already loaded, costs nothing:
// load_marked_tiles passes over tiles in memory.
void marktileforcache(int32_t tile) {
  if (!valid_tile(tile)) return;
  set_bit(tileusedbits.data(), tile);
}

// The validity test has to come first, as it guards the index into tilepixels. An invalid number
// counts as not in memory.
bool tile_in_memory(int32_t tile) { return valid_tile(tile) && tilepixels[tile] != nullptr; }

void mark_tile_if_missing(int32_t tile) {
  if (!tile_in_memory(tile)) marktileforcache(tile);
}

void precachefixedtiles() {
  if (ScreenSize >= 8) {
    mark_tile_if_missing(tile::status_bar);
    if (gameplayers > 1) {
      mark_tile_if_missing(tile::frag_bar);
      // The end is excluded, so this covers the 63 characters from '!' (33) to '_' (95), without
      // lower-case letters.
      mark_range(tile::small_font_base + '!', tile::small_font_base + '`');  // the players' names
    }
  }
  marktileforcache(tile::viewing_screen_2);
  mark_ranges(fixed_ranges_before);
  marktileforcache(tile::bullet_hole);
  mark_ranges(fixed_ranges_after);
  marktileforcache(tile::footprints[0]);
  mark_ranges(fixed_ranges_last);
}

// Marks what one sprite may show during play, not just its present picture. Monsters are left out
// when the game runs without them.
void precachespritetiles(int16_t index) {
  const spriterec& sprite = sprites[index];
  if (monstersoff && isenemysprite(&sprite)) return;
  int32_t frames = 1;
  if (sprite.tile == tile::player) {
    // With a single player the count of 0 makes the final mark_range empty, so the player's sprite
    // marks nothing.
    frames = gameplayers > 1 ? 5 : 0;
    if (gameplayers > 1) mark_range(tile::player_walking, tile::player_figures_end);
  } else if (const spriteframes* entry = frames_of(sprite.tile)) {
    frames = entry->frames;
    for (int16_t mark : entry->marks)
      if (mark != 0) marktileforcache(mark);
    for (const tilerange& r : entry->ranges)
      if (r.end != 0) mark_range(r.first, r.end);
  }
  // A drone, with 10 frames, marks its tile and the nine after it; a sprite without an entry marks
  // just its own.
  mark_range(sprite.tile, sprite.tile + frames);
}

// Tiles are only marked here and wait for load_marked_tiles to fetch them, whereas the sounds are
// read at once.
void mark_level_tiles() {
  precacheallsounds();
  precachefixedtiles();
  for (int16_t i = 0; i < mapwallcount; ++i) {
    const wallrec& wall = walls[i];
    if (tile_in_memory(wall.tile)) continue;
    marktileforcache(wall.tile);
    if (wall.masktile >= 0) mark_tile_if_missing(wall.masktile);
  }
  for (int16_t s = 0; s < mapsectorcount; ++s) {
    const sectorrec& sector = sectors[s];
    mark_tile_if_missing(sector.floortile);
    if (!tile_in_memory(sector.ceiltile)) {
      marktileforcache(sector.ceiltile);
      // This sky takes three consecutive tiles, but the sector names only the first, so the other
      // two are marked along with it.
      if (sector.ceiltile == tile::sky_dunes) {
        marktileforcache(tile::sky_dunes + 1);
        marktileforcache(tile::sky_dunes + 2);
      }
    }
    for (int16_t i = sectorspritehead[s]; i >= 0; i = sectorspritenext[i]) {
      const spriterec& sprite = sprites[i];
      // A sprite with a zero scale or the invisible flag shows nothing at this point, so its
      // frames are not marked.
      if (sprite.scalex != 0 && sprite.scaley != 0 && !(sprite.cstat & sprite_flag::invisible) &&
          !tile_in_memory(sprite.tile))
        precachespritetiles(i);
    }
  }
}

// Goes through the tiles in ascending number, so the order in which they were marked has no
// effect.
void load_marked_tiles() {
  int32_t loaded = 0;
  for (int32_t t = 0; t < max_tiles; ++t) {
    if (!test_bit(tileusedbits.data(), t) || tile_in_memory(t)) continue;
    fetchtile(static_cast<int16_t>(t));
    // Only real fetches count, so packets are served after the 8th, 16th and so on, however many
    // tiles are skipped between.
    if (++loaded % 8 == 0) processnetpackets();
  }
  // The marks are cleared only after the whole pass, so the next level starts from an empty set.
  tileusedbits.fill(0);
}

void precacheallsounds() {
  if (FXDevice == no_sound_device) return;
  int32_t handled = 0;
  for (int16_t s = 0; s < max_sounds; ++s) {
    // Passing over cached sounds keeps a later level from allocating and reading them again.
    if (soundslot[s].cached) continue;
    if (++handled % 8 == 0) processnetpackets();
    precachesound(s);
  }
}

// Returns 1 once the sound's file was opened, even if it was too long to read ahead or got no
// memory; 0 means nothing was opened.
int32_t precachesound(int16_t sound) {
  if (!valid_sound(sound) || !sound_effects_on()) return 0;
  // An undefined sound has no name, and an empty name finds nothing.
  if (sound_files[sound][0] == '\0') return 0;
  const int32_t handle = opendatafile(sound_files[sound].data(), 0);
  if (handle == -1) return 0;
  const int32_t length = grplength(handle);
  // The length is recorded before the choice below, so sounds that are not read ahead have theirs
  // too.
  sound_bytes[sound] = length;

  bool wanted = length < sound_preload_limit;
  if (curvolume == 0 && curlevel == 0)
    for (int16_t s : first_level_sounds) wanted = wanted || s == sound;
  // A reference, not a copy: allocache is handed the addresses of this slot's own fields.
  soundslotrec& slot = soundslot[sound];
  // An empty file passes the length limit, so it is excluded here and no zero-byte block is asked
  // for.
  if (wanted && length > 0) {
    lock_write(slot.hold, 2);
    allocache(&slot.cached, length, &slot.hold);
    if (slot.cached) grpread(handle, slot.cached, length);
  }
  // Every path after a successful open comes through here, whether or not the sound was read.
  grpclose(handle);
  return 1;
}
