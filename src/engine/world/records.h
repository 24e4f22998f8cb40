// The world: three fixed arrays of plain records (sectors, walls, sprites) and the sprite lists by sector
// and by status. The records are laid out exactly as in map files and saved games.
#pragma once

#include <array>
#include <cstdint>

#include "base/util.h"

inline constexpr int max_sectors = 1024;
inline constexpr int max_walls = 8192;
inline constexpr int max_sprites = 4096;
inline constexpr int16_t free_list = 1024;  // sector or status of a free sprite, and the free lists' head

// Sector and plane flags (`ceilflags`, `floorflags`).
namespace plane_flag {
inline constexpr int16_t sky = 0x1;
inline constexpr int16_t sloped = 0x2;
inline constexpr int16_t swap_xy = 0x4;
inline constexpr int16_t double_step = 0x8;
inline constexpr int16_t flip_x = 0x10;
inline constexpr int16_t flip_y = 0x20;
inline constexpr int16_t align_first_wall = 0x40;
inline constexpr int16_t masked = 0x80;
inline constexpr int16_t translucent = 0x100;
inline constexpr int16_t translucency_mask = 0x180;
}  // namespace plane_flag

namespace wall_flag {
inline constexpr int16_t blocks_move = 0x1;
inline constexpr int16_t lower_from_other = 0x2;
inline constexpr int16_t anchor_other = 0x4;
inline constexpr int16_t flip_x = 0x8;
inline constexpr int16_t masked = 0x10;
inline constexpr int16_t one_way = 0x20;
inline constexpr int16_t blocks_hitscan = 0x40;
inline constexpr int16_t translucent = 0x80;
inline constexpr int16_t flip_y = 0x100;
inline constexpr int16_t reverse_translucent = 0x200;
}  // namespace wall_flag

namespace sprite_flag {
inline constexpr int16_t blocks_move = 0x1;
inline constexpr int16_t translucent = 0x2;
inline constexpr int16_t flip_x = 0x4;
inline constexpr int16_t flip_y = 0x8;
inline constexpr int16_t kind_mask = 0x30;
inline constexpr int16_t wall_aligned = 0x10;
inline constexpr int16_t floor_aligned = 0x20;
inline constexpr int16_t one_sided = 0x40;
inline constexpr int16_t centred = 0x80;
inline constexpr int16_t blocks_hitscan = 0x100;
inline constexpr int16_t reverse_translucent = 0x200;
inline constexpr int16_t blocking = blocks_move | blocks_hitscan;  // a body: it stops movement and shots
inline constexpr int16_t invisible = static_cast<int16_t>(0x8000);
}  // namespace sprite_flag

// The status lists, by the role the game gives their sprites.
namespace status {
inline constexpr int16_t static_sprites = 0;
inline constexpr int16_t actors = 1;
inline constexpr int16_t dormant = 2;
inline constexpr int16_t effectors = 3;
inline constexpr int16_t projectiles = 4;
inline constexpr int16_t effects = 5;
inline constexpr int16_t fixtures = 6;
inline constexpr int16_t locators = 7;
inline constexpr int16_t activators = 8;
inline constexpr int16_t teleporters = 9;
inline constexpr int16_t player_sprites = 10;
inline constexpr int16_t ambient = 11;
inline constexpr int16_t fallers = 12;
inline constexpr int16_t player_doubles = 13;
inline constexpr int16_t see_through_links = 15;
}  // namespace status

// Hit codes of clipped movement and hit tests.
namespace hit {
inline constexpr int32_t kind_mask = 0xC000;
inline constexpr int32_t index_mask = 0x3FFF;
inline constexpr int32_t sector = 0x4000;
inline constexpr int32_t wall = 0x8000;
inline constexpr int32_t sprite = 0xC000;
}  // namespace hit

struct sectorrec {
  int16_t firstwall;
  int16_t wallcount;
  int32_t ceilheight;
  int32_t floorheight;
  int16_t ceilflags;
  int16_t floorflags;
  int16_t ceiltile;
  int16_t ceilslope;
  int8_t ceilshading;
  uint8_t ceilpalette;
  uint8_t ceilpanx;
  uint8_t ceilpany;
  int16_t floortile;
  int16_t floorslope;
  int8_t floorshading;
  uint8_t floorpalette;
  uint8_t floorpanx;
  uint8_t floorpany;
  uint8_t visfactor;
  uint8_t spare;
  int16_t lotag;
  int16_t hitag;
  int16_t aux;
};
static_assert(sizeof(sectorrec) == 40, "stored as is in maps and saved games");

struct wallrec {
  int32_t x;
  int32_t y;
  int16_t nextpoint;
  int16_t otherwall;
  int16_t othersector;
  int16_t flags;
  int16_t tile;
  int16_t masktile;
  int8_t shading;
  uint8_t palette;
  uint8_t repeatx;
  uint8_t repeaty;
  uint8_t panx;
  uint8_t pany;
  int16_t lotag;
  int16_t hitag;
  int16_t aux;
};
static_assert(sizeof(wallrec) == 32, "stored as is in maps and saved games");

struct spriterec {
  int32_t x;
  int32_t y;
  int32_t z;
  int16_t cstat;
  int16_t tile;
  int8_t shading;
  uint8_t spritepal;
  uint8_t clipdist;
  uint8_t spare;
  uint8_t scalex;
  uint8_t scaley;
  int8_t offx;
  int8_t offy;
  int16_t sector;
  int16_t status;
  int16_t angle;
  int16_t parent;
  int16_t velx;
  int16_t vely;
  int16_t velz;
  int16_t lotag;
  int16_t hitag;
  int16_t aux;
};
static_assert(sizeof(spriterec) == 44, "stored as is in maps and saved games");
// Facing the viewer (0), wall-aligned or floor-aligned: `cstat` AND `sprite_flag::kind_mask`.
inline int32_t sprite_kind(const spriterec& sprite) { return sprite.cstat & sprite_flag::kind_mask; }

extern std::array<sectorrec, max_sectors> sectors;
extern std::array<wallrec, max_walls> walls;
extern std::array<spriterec, max_sprites> sprites;
extern int16_t mapsectorcount;
extern int16_t mapwallcount;

// Index-linked lists; heads 0..1023 belong to a sector or status, head 1024 to the free list; -1 ends.
extern std::array<int16_t, max_sectors + 1> sectorspritehead;
extern std::array<int16_t, max_sprites> sectorspritenext;
extern std::array<int16_t, max_sprites> sectorspriteprev;
extern std::array<int16_t, max_sectors + 1> statusspritehead;
extern std::array<int16_t, max_sprites> statusspritenext;
extern std::array<int16_t, max_sprites> statusspriteprev;

// Seen marks of the overhead map: bit i & 7 of byte i >> 3.
extern std::array<uint8_t, max_sectors / 8> seensectorbits;
extern std::array<uint8_t, max_walls / 8> seenwallbits;
extern std::array<uint8_t, max_sprites / 8> seenspritebits;

constexpr bool valid_sector(int32_t sector) { return sector >= 0 && sector < max_sectors; }
constexpr bool valid_wall(int32_t wall) { return wall >= 0 && wall < max_walls; }
constexpr bool valid_sprite(int32_t sprite) { return sprite >= 0 && sprite < max_sprites; }
inline bool sprite_in_use(int32_t sprite) { return valid_sprite(sprite) && sprites[sprite].sector != free_list; }
// The shade of what stands in a sector: its ceiling's under an open sky, else its floor's.
constexpr int8_t sector_shade(const sectorrec& s) {
  return (s.ceilflags & plane_flag::sky) ? s.ceilshading : s.floorshading;
}

void resetspritelists();
int16_t allocsprite(int16_t sector, int16_t status);
int32_t freesprite(int16_t sprite);
int32_t switchspritesector(int16_t sprite, int16_t sector);
int32_t switchspritestatus(int16_t sprite, int16_t status);
int32_t placesprite(int16_t sprite, int32_t x, int32_t y, int32_t z);
int16_t sectorlistadd(int16_t sector);
int16_t statuslistadd(int16_t status);
int32_t sectorlistremove(int16_t sprite);
int32_t statuslistremove(int16_t sprite);

// Checks that the lists and the records' sector and status fields agree and that the two free lists hold
// the same sprites in the same order (a saved game's lists come from a file). False when any list is broken.
bool spritelists_consistent();
// The same over copies of the records and lists (a saved game's, before they replace the world's).
struct spritelistcopy {
  const std::array<spriterec, max_sprites>& sprites;
  const std::array<int16_t, max_sectors + 1>& sectorhead;
  const std::array<int16_t, max_sprites>& sectorprev;
  const std::array<int16_t, max_sprites>& sectornext;
  const std::array<int16_t, max_sectors + 1>& statushead;
  const std::array<int16_t, max_sprites>& statusprev;
  const std::array<int16_t, max_sprites>& statusnext;
};
bool spritelists_consistent(const spritelistcopy& lists);
