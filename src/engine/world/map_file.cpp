// Map files: the start position and the sector, wall and sprite arrays, read into a local copy, checked,
// and only then made the world.
#include "engine/world/map_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "base/crc.h"
#include "engine/files/group_files.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"

uint16_t mapchecksum = 0;

namespace {

constexpr int32_t map_version = 7;
constexpr int32_t header_bytes = 22;  // version, start x, y, z, angle, sector and the sector count
constexpr int32_t largest_map_bytes = header_bytes + 40 * max_sectors + 2 + 32 * max_walls + 2 + 44 * max_sprites;

struct MapContents {
  int32_t x, y, z;
  int16_t angle, sector;
  int16_t sector_count, wall_count, sprite_count;
  std::array<sectorrec, max_sectors> sectors;
  std::array<wallrec, max_walls> walls;
  std::array<spriterec, max_sprites> sprites;
};

sectorrec read_sector(ByteReader& in) {
  sectorrec s{};
  s.firstwall = in.s16(), s.wallcount = in.s16(), s.ceilheight = in.s32(), s.floorheight = in.s32();
  s.ceilflags = in.s16(), s.floorflags = in.s16(), s.ceiltile = in.s16(), s.ceilslope = in.s16();
  s.ceilshading = in.s8(), s.ceilpalette = in.u8(), s.ceilpanx = in.u8(), s.ceilpany = in.u8();
  s.floortile = in.s16(), s.floorslope = in.s16();
  s.floorshading = in.s8(), s.floorpalette = in.u8(), s.floorpanx = in.u8(), s.floorpany = in.u8();
  s.visfactor = in.u8(), s.spare = in.u8(), s.lotag = in.s16(), s.hitag = in.s16(), s.aux = in.s16();
  return s;
}

wallrec read_wall(ByteReader& in) {
  wallrec w{};
  w.x = in.s32(), w.y = in.s32(), w.nextpoint = in.s16(), w.otherwall = in.s16(), w.othersector = in.s16();
  w.flags = in.s16(), w.tile = in.s16(), w.masktile = in.s16(), w.shading = in.s8(), w.palette = in.u8();
  w.repeatx = in.u8(), w.repeaty = in.u8(), w.panx = in.u8(), w.pany = in.u8();
  w.lotag = in.s16(), w.hitag = in.s16(), w.aux = in.s16();
  return w;
}

spriterec read_sprite(ByteReader& in) {
  spriterec s{};
  s.x = in.s32(), s.y = in.s32(), s.z = in.s32(), s.cstat = in.s16(), s.tile = in.s16();
  s.shading = in.s8(), s.spritepal = in.u8(), s.clipdist = in.u8(), s.spare = in.u8();
  s.scalex = in.u8(), s.scaley = in.u8(), s.offx = in.s8(), s.offy = in.s8();
  s.sector = in.s16(), s.status = in.s16(), s.angle = in.s16(), s.parent = in.s16();
  s.velx = in.s16(), s.vely = in.s16(), s.velz = in.s16(), s.lotag = in.s16(), s.hitag = in.s16(), s.aux = in.s16();
  return s;
}

bool within(int32_t value, int32_t first, int32_t end) { return value >= first && value < end; }

// Every index that the queries and drawers follow stays inside the arrays: each sector owns at least one
// wall inside the wall count, every loop closes inside its own sector's walls, and every portal names a
// real wall and sector or none.
bool indices_consistent(std::span<const sectorrec> secs, std::span<const wallrec> ws) {
  const auto wall_count = static_cast<int32_t>(ws.size());
  const auto sector_count = static_cast<int32_t>(secs.size());
  std::vector<bool> checked(ws.size(), false);
  for (const sectorrec& s : secs) {
    const int32_t end = s.firstwall + s.wallcount;
    if (s.firstwall < 0 || s.wallcount < 1 || end > wall_count) return false;
    for (int32_t w = s.firstwall; w < end; ++w) {
      if (!within(ws[static_cast<size_t>(w)].nextpoint, s.firstwall, end)) return false;
      checked[static_cast<size_t>(w)] = true;
    }
  }
  for (int32_t w = 0; w < wall_count; ++w) {
    const wallrec& wall = ws[static_cast<size_t>(w)];
    if (!checked[static_cast<size_t>(w)] && !within(wall.nextpoint, 0, wall_count)) return false;
    if (wall.otherwall != -1 && !within(wall.otherwall, 0, wall_count)) return false;
    if (wall.othersector != -1 && !within(wall.othersector, 0, sector_count)) return false;
  }
  return true;
}

bool counts_fit(int32_t sector_count, int32_t wall_count) {
  return within(sector_count, 0, max_sectors + 1) && within(wall_count, 0, max_walls + 1);
}

// Parses a map file into `map`; false when it is not version 7, ends early or breaks an index rule.
bool parse_map(std::span<const uint8_t> bytes, MapContents& map) {
  ByteReader in(bytes);
  if (in.s32() != map_version) return false;
  map.x = in.s32(), map.y = in.s32(), map.z = in.s32();
  map.angle = in.s16(), map.sector = in.s16();

  map.sector_count = in.s16();
  if (!within(map.sector_count, 0, max_sectors + 1)) return false;
  for (int32_t i = 0; i < map.sector_count; ++i) map.sectors[static_cast<size_t>(i)] = read_sector(in);
  map.wall_count = in.s16();
  if (!within(map.wall_count, 0, max_walls + 1)) return false;
  for (int32_t i = 0; i < map.wall_count; ++i) map.walls[static_cast<size_t>(i)] = read_wall(in);
  map.sprite_count = in.s16();
  if (!within(map.sprite_count, 0, max_sprites + 1)) return false;
  for (int32_t i = 0; i < map.sprite_count; ++i) {
    const spriterec& s = map.sprites[static_cast<size_t>(i)] = read_sprite(in);
    if (!valid_sector(s.sector) || !valid_sector(s.status)) return false;
  }
  if (!in.ok()) return false;
  return indices_consistent(std::span(map.sectors).first(static_cast<size_t>(map.sector_count)),
                            std::span(map.walls).first(static_cast<size_t>(map.wall_count)));
}

// The bytes of a map file, at most as many as the largest map holds; nothing when it is found nowhere.
std::optional<std::vector<uint8_t>> read_map_file(const char* name) {
  const int32_t handle = grpopen(name, 0);
  if (handle < 0) return std::nullopt;
  const int32_t length = grplength(handle);
  std::vector<uint8_t> bytes(static_cast<size_t>(length < 0 ? 0 : std::min(length, largest_map_bytes)));
  bytes.resize(static_cast<size_t>(grpread(handle, bytes.data(), static_cast<int32_t>(bytes.size()))));
  grpclose(handle);
  return bytes;
}

// Makes the parsed map the world: records, lists with sprite i at index i, counts and seen marks.
void install_map(const MapContents& map) {
  resetspritelists();  // the sprites past the file's marked free
  seensectorbits.fill(0);
  seenwallbits.fill(0);
  seenspritebits.fill(0);
  mapsectorcount = map.sector_count;
  mapwallcount = map.wall_count;
  sectors = map.sectors;
  walls = map.walls;
  // Right after the reset, allocations hand out 0, 1, 2 ... so every sprite keeps its place in the file.
  for (int32_t i = 0; i < map.sprite_count; ++i) {
    const spriterec& s = sprites[static_cast<size_t>(i)] = map.sprites[static_cast<size_t>(i)];
    allocsprite(s.sector, s.status);
  }
}

}  // namespace

int32_t loadmapfile(const char* name, int32_t* x, int32_t* y, int32_t* z, int16_t* angle, int16_t* sector) {
  sprites.fill({});
  sectors.fill({});
  walls.fill({});

  const auto bytes = read_map_file(name);
  if (!bytes) return -1;
  const auto map = std::make_unique<MapContents>();
  if (!parse_map(*bytes, *map)) return -1;
  install_map(*map);

  *x = map->x;
  *y = map->y;
  *z = map->z;
  *angle = map->angle;
  int16_t start = map->sector;
  findsector(map->x, map->y, &start);
  *sector = start;

  // Each array's CRC covers its first (length mod 65536) bytes; network peers compare the sum.
  mapchecksum =
      static_cast<uint16_t>(crc16block(sectors.data(), sizeof(sectorrec) * static_cast<size_t>(map->sector_count)) +
                            crc16block(walls.data(), sizeof(wallrec) * static_cast<size_t>(map->wall_count)) +
                            crc16block(sprites.data(), sizeof(spriterec) * static_cast<size_t>(map->sprite_count)));
  return 0;
}

bool map_records_consistent(std::span<const sectorrec> sector_records, std::span<const wallrec> wall_records) {
  return counts_fit(static_cast<int32_t>(sector_records.size()), static_cast<int32_t>(wall_records.size())) &&
         indices_consistent(sector_records, wall_records);
}

bool map_records_consistent(int32_t sector_count, int32_t wall_count) {
  if (!counts_fit(sector_count, wall_count)) return false;
  return indices_consistent(std::span(sectors).first(static_cast<size_t>(sector_count)),
                            std::span(walls).first(static_cast<size_t>(wall_count)));
}
