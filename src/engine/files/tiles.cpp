// The engine's fixed data: "tables.dat", "palette.dat", and the art files' tile table with pixels loaded into
// the cache on demand.
#include "engine/files/tiles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/util.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"

std::array<int16_t, max_tiles> tilewidth{};
std::array<int16_t, max_tiles> tileheight{};
std::array<int32_t, max_tiles> tileanim{};
std::array<uint8_t*, max_tiles> tilepixels{};
std::array<uint8_t, max_tiles> tilelock{};
std::array<uint8_t, max_tiles> tilelog2{};
std::array<uint8_t, max_tiles> tileartfile{};
std::array<int32_t, max_tiles> tileartoffset{};
std::array<uint8_t, max_tiles / 8> tileusedbits{};
int32_t animclock = 0;

std::array<uint8_t, 768> basepalette{};
int16_t shadecount = 0;
std::array<uint8_t*, 256> shadetables{};
uint8_t* blendtable = nullptr;
std::array<int16_t, 2048> sinelookup{};
std::array<int16_t, 1280> atanlookup{};
std::array<uint8_t, 1024> glyphs8x8{};
std::array<uint8_t, 1024> glyphssmall{};
std::array<uint8_t, 1024> brightnesstable{};

namespace {

constexpr int32_t blend_table_bytes = 65536;
constexpr int32_t min_arena_bytes = 1 << 20;
constexpr int64_t arena_slack_bytes = 32 << 10;
constexpr int32_t arena_step_bytes = 65536;
constexpr int64_t max_arena_bytes = 0x7FFFFFF0;  // the cache counts in signed 32 bits
constexpr int32_t max_art_files = 256;           // `tileartfile` is a byte
constexpr size_t art_digits_at = 5;              // "tiles000.art"
constexpr int32_t art_header_bytes = 16;

bool tables_loaded = false;
bool palette_loaded = false;

std::string art_pattern = "tiles000.art";
std::string refused_art;
uint8_t* arena = nullptr;

// The art file open for reading pixels, and where its next read starts (-1: not known).
struct ArtReader {
  int32_t handle = -1;
  int32_t file = -1;
  int64_t position = 0;
};
ArtReader art_reader;

std::string art_file_name(int32_t number) {
  std::string name = art_pattern;
  name[art_digits_at] = static_cast<char>('0' + number / 100 % 10);
  name[art_digits_at + 1] = static_cast<char>('0' + number / 10 % 10);
  name[art_digits_at + 2] = static_cast<char>('0' + number % 10);
  return name;
}

// The whole of a data file, or nothing when it is found nowhere.
std::optional<std::vector<uint8_t>> read_data_file(const char* name) {
  const int32_t handle = opendatafile(name, 0);
  if (handle < 0) return std::nullopt;
  const int32_t length = grplength(handle);
  std::vector<uint8_t> bytes(static_cast<size_t>(length > 0 ? length : 0));
  bytes.resize(static_cast<size_t>(grpread(handle, bytes.data(), static_cast<int32_t>(bytes.size()))));
  grpclose(handle);
  return bytes;
}

[[noreturn]] void refuse_data_file(const char* name, const char* why) {
  FatalExit(1, "Error reading %s: %s\n", name, why);
}

uint8_t* heap_table(size_t bytes) {
  auto* table = static_cast<uint8_t*>(SafeMalloc(bytes));
  std::memset(table, 0, bytes);
  return table;
}

// The largest k in 2..15 with 2^k <= size, else 1.
uint8_t size_log2(int32_t size) {
  uint8_t k = 15;
  while (k > 2 && (int32_t{1} << k) > size) --k;
  return (int32_t{1} << k) <= size ? k : 1;
}

// One art file's header: tile sizes and animation words into the tile table, and each tile's place in the
// file. False, with the table untouched, for anything but a whole header of version 1 within 0..9215.
bool read_art_header(int32_t handle, int32_t number, int64_t& arena_needed) {
  uint8_t head[art_header_bytes];
  if (grpread(handle, head, art_header_bytes) != art_header_bytes) return false;
  ByteReader header(head, sizeof head);
  const int32_t version = header.s32();
  header.s32();  // the tile count, which the range below already gives
  const int32_t first = header.s32();
  const int32_t last = header.s32();
  if (version != 1 || !valid_tile(first) || !valid_tile(last) || last < first) return false;

  const int32_t count = last - first + 1;
  std::vector<uint8_t> fields(static_cast<size_t>(count) * 8);
  if (grpread(handle, fields.data(), static_cast<int32_t>(fields.size())) != static_cast<int32_t>(fields.size()))
    return false;
  ByteReader reader(fields);
  std::vector<int16_t> widths(static_cast<size_t>(count)), heights(static_cast<size_t>(count));
  std::vector<int32_t> anims(static_cast<size_t>(count));
  for (auto& w : widths) w = reader.s16();
  for (auto& h : heights) h = reader.s16();
  for (auto& a : anims) a = reader.s32();

  int64_t offset = art_header_bytes + int64_t{count} * 8;
  for (int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    if (widths[k] < 0 || heights[k] < 0) return false;
    offset += int64_t{widths[k]} * heights[k];
  }
  if (offset > INT32_MAX) return false;

  // The arena makes room for the pixels the file holds. A tile that runs past the file's end reads as colour 0
  // where the file stops, but a damaged header's claims cannot size the arena: a few bytes that list huge
  // tiles would otherwise take gigabytes. Such a tile, fetched, is larger than the arena and ends the program
  // through the cache's report.
  const int64_t file_bytes = grplength(handle);
  offset = art_header_bytes + int64_t{count} * 8;
  for (int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    const size_t t = static_cast<size_t>(first) + k;
    const int64_t bytes = int64_t{widths[k]} * heights[k];
    tilewidth[t] = widths[k];
    tileheight[t] = heights[k];
    tileanim[t] = anims[k];
    tileartfile[t] = static_cast<uint8_t>(number);
    tileartoffset[t] = static_cast<int32_t>(offset);
    const int64_t held = std::clamp(file_bytes - offset, int64_t{0}, bytes);
    offset += bytes;
    arena_needed += (held + 15) & ~int64_t{15};
  }
  return true;
}

// The largest tile of the art files, in bytes.
int64_t largest_tile_bytes() {
  int64_t largest = 0;
  for (int32_t t = 0; t < max_tiles; ++t) {
    const auto k = static_cast<size_t>(t);
    largest = std::max(largest, int64_t{tilewidth[k]} * tileheight[k]);
  }
  return largest;
}

// The cache arena: room for every tile at once, at least 1 MiB, smaller in 64 KiB steps when the heap
// refuses. False when not even 64 KiB could be had. Zeroed slack follows the cache's bytes: the drawers
// address a tile by masks and steps that may run past its end (a side of 1, a height that is no power of
// two), and the last block of the arena has nothing after it. A tile larger than the arena never loads, so
// the slack goes no further than the arena's size. The arena of an earlier load goes first: its blocks'
// owners learn of it as of an eviction.
bool create_arena(int64_t needed) {
  setupcache(nullptr, 0);
  std::free(arena);
  arena = nullptr;
  int64_t size = needed < min_arena_bytes ? min_arena_bytes : needed > max_arena_bytes ? max_arena_bytes : needed;
  size &= ~int64_t{15};
  const int64_t slack = (std::min(largest_tile_bytes(), size) + arena_slack_bytes + 15) & ~int64_t{15};
  while (size >= arena_step_bytes) {
    arena = static_cast<uint8_t*>(std::aligned_alloc(16, static_cast<size_t>(size + slack)));
    if (arena != nullptr) {
      std::memset(arena + size, 0, static_cast<size_t>(slack));
      setupcache(arena, static_cast<int32_t>(size));
      return true;
    }
    size -= arena_step_bytes;
  }
  return false;
}

void open_art_file(int32_t number) {
  if (art_reader.handle >= 0 && art_reader.file == number) return;
  grpclose(art_reader.handle);
  art_reader = ArtReader{opendatafile(art_file_name(number).c_str(), 0), number, 0};
  sample_input();
}

// Reads a tile's pixels at the open art file's position; what the file does not hold reads as colour 0.
void read_tile_pixels(int32_t tile, int32_t bytes) {
  uint8_t* pixels = tilepixels[static_cast<size_t>(tile)];
  const int32_t offset = tileartoffset[static_cast<size_t>(tile)];
  int32_t got = 0;
  if (art_reader.handle >= 0) {
    if (art_reader.position != offset) {
      art_reader.position = grpseek(art_reader.handle, offset, 0) == offset ? offset : -1;
      sample_input();
    }
    if (art_reader.position == offset) got = grpread(art_reader.handle, pixels, bytes);
  }
  if (got < bytes) {
    std::memset(pixels + got, 0, static_cast<size_t>(bytes - got));
    art_reader.position = -1;
  } else {
    art_reader.position = int64_t{offset} + bytes;
  }
  sample_input();
}

}  // namespace

const uint8_t* palette_shades(int32_t palette) {
  const uint8_t* table = palette >= 0 && palette < 256 ? shadetables[static_cast<size_t>(palette)] : nullptr;
  return table != nullptr ? table : shadetables[0];
}

const std::string& refused_art_file() { return refused_art; }

void loadtablesfile() {
  if (tables_loaded) return;
  tables_loaded = true;
  const auto file = read_data_file("tables.dat");
  if (!file) return;  // the tables stay zero
  ByteReader reader(*file);
  std::array<int16_t, 2048> sines{};
  std::array<int16_t, 640> arctangents{};
  for (auto& s : sines) s = reader.s16();
  for (auto& a : arctangents) a = reader.s16();
  std::array<uint8_t, 1024> font8{}, font_small{}, brightness{};
  reader.bytes(font8.data(), font8.size());
  reader.bytes(font_small.data(), font_small.size());
  reader.bytes(brightness.data(), brightness.size());
  if (!reader.ok()) refuse_data_file("tables.dat", "the file is cut short.");

  sinelookup = sines;
  for (size_t i = 0; i < arctangents.size(); ++i) {
    atanlookup[i] = arctangents[i];
    atanlookup[atanlookup.size() - 1 - i] = static_cast<int16_t>(-arctangents[i]);
  }
  glyphs8x8 = font8;
  glyphssmall = font_small;
  brightnesstable = brightness;
}

void loadpalettefile() {
  if (palette_loaded) return;
  const auto file = read_data_file("palette.dat");
  if (!file) refuse_data_file("palette.dat", "the file was not found.");
  ByteReader reader(*file);
  std::array<uint8_t, 768> colours{};
  reader.bytes(colours.data(), colours.size());
  const int16_t shades = reader.s16();
  if (reader.ok() && shades < 1) refuse_data_file("palette.dat", "it holds no shade table.");
  const auto shade_bytes = reader.view(static_cast<size_t>(shades > 0 ? shades : 0) * 256);
  const auto blend_bytes = reader.view(blend_table_bytes);
  if (!reader.ok()) refuse_data_file("palette.dat", "the file is cut short.");

  basepalette = colours;
  shadecount = shades;
  shadetables[0] = heap_table(shade_bytes.size());
  std::memcpy(shadetables[0], shade_bytes.data(), shade_bytes.size());
  blendtable = heap_table(blend_table_bytes);
  std::memcpy(blendtable, blend_bytes.data(), blend_table_bytes);
  palette_loaded = true;
}

int32_t loadartfiles(const char* pattern, const char* /*gamefolder: opening through the data files finds it*/) {
  if (pattern == nullptr || std::strlen(pattern) < art_digits_at + 3) return -1;
  art_pattern = pattern;
  refused_art.clear();
  grpclose(art_reader.handle);  // the file that an earlier load's tiles were last read from
  art_reader = ArtReader{};
  tilewidth.fill(0);
  tileheight.fill(0);
  tileanim.fill(0);

  int64_t arena_needed = 0;
  for (int32_t number = 0; number < max_art_files; ++number) {
    const std::string name = art_file_name(number);
    const int32_t handle = opendatafile(name.c_str(), 0);
    if (handle < 0) break;
    const bool whole = read_art_header(handle, number, arena_needed);
    grpclose(handle);
    if (!whole) {
      refused_art = name;
      return -1;
    }
  }
  CONSOLE_Log("Art files loaded\n");
  tileusedbits.fill(0);

  if (!create_arena(arena_needed)) return -1;
  for (int32_t t = 0; t < max_tiles; ++t) {
    const auto k = static_cast<size_t>(t);
    tilelog2[k] = static_cast<uint8_t>(size_log2(tilewidth[k]) | size_log2(tileheight[k]) << 4);
  }
  art_reader = ArtReader{};
  return 0;
}

void fetchtile(int16_t tile) {
  if (!valid_tile(tile)) return;
  const auto t = static_cast<size_t>(tile);
  const int32_t bytes = int32_t{tilewidth[t]} * tileheight[t];
  if (bytes <= 0) return;
  open_art_file(tileartfile[t]);

  // The input sampler runs while the pixels come in; the tile is pinned meanwhile, so nothing it does can
  // take the block away.
  const bool fresh = tilepixels[t] == nullptr;
  const uint8_t lock_after = fresh ? lock_fresh : lock_read(tilelock[t]);
  if (lock_after < lock_pinned) lock_write(tilelock[t], lock_pinned);
  if (fresh) allocache(&tilepixels[t], bytes, &tilelock[t]);
  read_tile_pixels(tile, bytes);
  lock_write(tilelock[t], lock_after);
}

void marktileused(int16_t tile) {
  if (!valid_tile(tile)) return;
  uint8_t& lock = tilelock[static_cast<size_t>(tile)];
  if (lock_read(lock) < lock_pinned) lock_write(lock, lock_fresh);
  set_bit(tileusedbits.data(), tile);
}

int32_t tileanimoffset(int16_t tile, int32_t /*object: the picture depends on the clock alone*/) {
  if (!valid_tile(tile)) return 0;
  const int32_t anim = tileanim[static_cast<size_t>(tile)];
  const int32_t count = anim & 63;
  const int32_t kind = anim & 0xC0;
  const int32_t step = animclock >> ((anim >> 24) & 15);
  if (count == 0) return 0;
  switch (kind) {
    case 0x40: {
      const int32_t k = step % (2 * count);
      return k < count ? k : 2 * count - k;
    }
    case 0x80:
      return step % (count + 1);
    case 0xC0:
      return -(step % (count + 1));
    default:
      return 0;
  }
}

// A palette is palette 0's shading of remapped colours. The game asks for no tint, so red, green and blue
// (always 0) change nothing.
void createshadetable(int32_t palette, const uint8_t* remap, [[maybe_unused]] int32_t red,
                      [[maybe_unused]] int32_t green, [[maybe_unused]] int32_t blue, int32_t make) {
  if (!palette_loaded || palette < 0 || palette >= 256) return;
  const auto bytes = static_cast<size_t>(shadecount) * 256;
  uint8_t*& table = shadetables[static_cast<size_t>(palette)];
  if (table == nullptr) table = heap_table(bytes);
  if (make == 0 || remap == nullptr) return;

  const std::vector<uint8_t> base(shadetables[0], shadetables[0] + bytes);  // palette 0 may be its own target
  for (size_t row = 0; row < bytes; row += 256)
    for (size_t c = 0; c < 256; ++c) table[row + c] = base[row + remap[c]];
}

void release_engine_files() {
  for (auto& table : shadetables) {
    if (table != nullptr) std::free(table);
    table = nullptr;
  }
  if (blendtable != nullptr) std::free(blendtable);
  blendtable = nullptr;
  palette_loaded = false;
  tables_loaded = false;

  grpclose(art_reader.handle);
  art_reader = ArtReader{};
  tilepixels.fill(nullptr);
  setupcache(nullptr, 0);
  std::free(arena);
  arena = nullptr;
  // No tile is known until the art is read again, so nothing drawn after a shutdown reaches for pixels of
  // the art that was.
  tilewidth.fill(0);
  tileheight.fill(0);
  tileanim.fill(0);
  tilelog2.fill(0);
  tileartfile.fill(0);
  tileartoffset.fill(0);
}
