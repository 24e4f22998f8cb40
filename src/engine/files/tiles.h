// Tiles, palette and tables: the art files, "palette.dat" and "tables.dat".
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int max_tiles = 9216;

extern std::array<int16_t, max_tiles> tilewidth;
extern std::array<int16_t, max_tiles> tileheight;
extern std::array<int32_t, max_tiles> tileanim;
extern std::array<uint8_t*, max_tiles> tilepixels;  // owner pointers of the cache; null when not loaded
extern std::array<uint8_t, max_tiles> tilelock;     // lock bytes: use the cache's atomic helpers
extern std::array<uint8_t, max_tiles> tilelog2;
extern std::array<uint8_t, max_tiles> tileartfile;
extern std::array<int32_t, max_tiles> tileartoffset;
extern std::array<uint8_t, max_tiles / 8> tileusedbits;
extern int32_t animclock;

extern std::array<uint8_t, 768> basepalette;  // 6-bit components
extern int16_t shadecount;
extern std::array<uint8_t*, 256> shadetables;  // per palette number, null when not made
extern uint8_t* blendtable;                    // 65536 bytes: [a * 256 + b]
// The tables of "tables.dat".
extern std::array<int16_t, 2048> sinelookup;
extern std::array<int16_t, 1280> atanlookup;
extern std::array<uint8_t, 1024> glyphs8x8;
extern std::array<uint8_t, 1024> glyphssmall;
extern std::array<uint8_t, 1024> brightnesstable;

constexpr bool valid_tile(int32_t tile) { return tile >= 0 && tile < max_tiles; }
// The tile, or tile 0 in place of a number that names none.
constexpr int16_t known_tile(int32_t tile) { return valid_tile(tile) ? static_cast<int16_t>(tile) : int16_t{0}; }

// The shade table of a palette number, palette 0's for a number that has none.
const uint8_t* palette_shades(int32_t palette);

void loadtablesfile();
void loadpalettefile();
// 0, or -1 when an art file is damaged (not version 1, tiles outside 0..9215, a cut header) or no arena could
// be had; `refused_art_file` then names the damaged file (empty for the arena).
int32_t loadartfiles(const char* pattern, const char* gamefolder);
const std::string& refused_art_file();
void fetchtile(int16_t tile);
void marktileused(int16_t tile);
int32_t tileanimoffset(int16_t tile, int32_t object);
void createshadetable(int32_t palette, const uint8_t* remap, int32_t red, int32_t green, int32_t blue, int32_t make);
// Frees the shade and blend tables, the art and the cache's arena, so that a later load reads everything again.
void release_engine_files();
