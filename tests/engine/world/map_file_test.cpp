// Map files: what a load makes of the world, the checksum peers compare, and the files it refuses.
#include "engine/world/map_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/files/files_fixture.h"
#include "engine/world/records.h"

namespace {

// One map as a test wants it on disk: the start position and angle, the start sector the file
// names, and the three record arrays. Tests alter a copy before map_bytes turns it into a file, so
// the counts written follow the vectors. The default start (512, 512) lies in the first room of
// two_rooms.
struct MapSpec {
  int32_t x = 512, y = 512, z = -4096;
  int16_t angle = 1536, sector = 0;
  std::vector<sectorrec> sectors;
  std::vector<wallrec> walls;
  std::vector<spriterec> sprites;
};

// The records go in as their bytes in memory, which is the file's layout on a little-endian machine.
template <typename Record>
void put_records(ByteWriter& out, const std::vector<Record>& records) {
  // The count is 16 bits wide and is written even for an empty vector, which then takes just these
  // two bytes.
  out.s16(static_cast<int16_t>(records.size()));
  for (const Record& r : records) out.bytes(&r, sizeof r);
}

// The header takes 20 bytes: 4 for the version, 12 for the position, 2 each for angle and sector.
// The sector count therefore sits at offset 20 and the first sector at 22, which the damage tests
// rely on for their offsets.
Bytes map_bytes(const MapSpec& map, int32_t version = 7) {
  ByteWriter out;
  out.s32(version);
  out.s32(map.x), out.s32(map.y), out.s32(map.z), out.s16(map.angle), out.s16(map.sector);
  put_records(out, map.sectors);
  put_records(out, map.walls);
  put_records(out, map.sprites);
  return out.data();
}

// -1 in otherwall and othersector marks a solid wall; two_rooms overwrites both for its portal.
// next is an index into the whole wall array, not one relative to the sector.
wallrec wall_at(int32_t x, int32_t y, int16_t next) {
  wallrec w{};
  w.x = x, w.y = y, w.nextpoint = next, w.otherwall = -1, w.othersector = -1, w.tile = 3, w.repeatx = 8;
  return w;
}

// x is derived from the tile, so sprites with different tiles also differ in position.
spriterec sprite_in(int16_t sector, int16_t status, int16_t tile) {
  spriterec s{};
  s.x = 100 + tile, s.y = 200, s.z = 0, s.tile = tile, s.sector = sector, s.status = status, s.scalex = 64;
  return s;
}

// Two rooms of 1024 x 1024 side by side, joined through the wall x = 1024.
MapSpec two_rooms() {
  MapSpec map;
  sectorrec room{};
  room.wallcount = 4, room.ceilheight = -8192, room.floorheight = 0, room.floortile = 12, room.lotag = 7;
  map.sectors = {room, room};
  // The second room owns walls 4 to 7. The first keeps firstwall 0 from the zeroed record.
  map.sectors[1].firstwall = 4;
  map.sectors[1].floorheight = 256;
  map.walls = {wall_at(0, 0, 1),    wall_at(1024, 0, 2), wall_at(1024, 1024, 3), wall_at(0, 1024, 0),
               wall_at(1024, 0, 5), wall_at(2048, 0, 6), wall_at(2048, 1024, 7), wall_at(1024, 1024, 4)};
  // Walls 1 and 7 run along the same edge in opposite directions, and each names the other wall
  // and its sector.
  map.walls[1].otherwall = 7, map.walls[1].othersector = 1;
  map.walls[7].otherwall = 1, map.walls[7].othersector = 0;
  // Sector 0 holds sprites 0 and 1, while status 0 holds sprites 0 and 2, so the sector and status
  // lists cannot be mistaken for each other.
  map.sprites = {sprite_in(0, 0, 20), sprite_in(0, 1, 21), sprite_in(1, 0, 22)};
  return map;
}

// X-25 worked bit by bit, its two bytes exchanged, apart from the program's table.
uint16_t reference_crc16(const void* data, size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < length; ++i) {
    crc ^= p[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only when a one is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>((crc >> 1) ^ (0x8408 & (0 - (crc & 1))));
  }
  crc = static_cast<uint16_t>(~crc);
  // For "123456789" the CRC before the exchange is 0x906E; the cast drops the bits shifted above
  // 16, leaving 0x6E90.
  return static_cast<uint16_t>(crc << 8 | crc >> 8);
}

// The length wraps at 65536, so an array of exactly that many bytes, or a multiple, counts as
// empty. An empty input gives 0, since 0xFFFF is inverted with nothing mixed in.
template <typename Record>
uint16_t reference_crc16(const std::vector<Record>& records) {
  return reference_crc16(records.data(), records.size() * sizeof(Record) % 65536);
}

// The three CRCs are added as ints and the sum is cut to 16 bits, so a carry out of the top is
// lost.
uint16_t reference_checksum(const MapSpec& map) {
  return static_cast<uint16_t>(reference_crc16(map.sectors) + reference_crc16(map.walls) +
                               reference_crc16(map.sprites));
}

// The outputs start at values the tests do not expect from a load, so one that was never written
// shows up. The sector starts at -7 because -1 is a real result, meaning no sector holds the
// start.
class MapFile : public ::testing::Test {
 protected:
  int32_t load(const MapSpec& map) {
    folder.write("test.map", map_bytes(map));
    return load_named("test.map");
  }
  int32_t load_named(const char* name) { return loadmapfile(name, &x, &y, &z, &angle, &sector); }

  TestFolder folder;
  int32_t x = -1, y = -1, z = -1;
  int16_t angle = -1, sector = -7;
};

int32_t free_sprites() {
  int32_t count = 0;
  // The bound on count ends the walk if the list loops back on itself; the result is then
  // max_sprites + 1, which matches no expected count.
  for (int16_t s = statusspritehead[free_list]; s >= 0 && count <= max_sprites; s = statusspritenext[s]) ++count;
  return count;
}

}  // namespace

// Checks the reference by itself, so that a checksum mismatch in the later tests can be laid to
// the load.
TEST(Crc16Reference, MatchesTheCheckValue) { EXPECT_EQ(reference_crc16("123456789", 9), 0x6E90); }

TEST_F(MapFile, ALoadMakesTheFileTheWorld) {
  MapSpec map = two_rooms();
  map.x = 1500, map.y = 300;  // in the second room, while the file names the first
  // Stale bits from an earlier map, which the load has to clear.
  seensectorbits[0] = 0xFF;
  ASSERT_EQ(load(map), 0);
  EXPECT_EQ(x, 1500);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(z, -4096);
  EXPECT_EQ(angle, 1536);
  EXPECT_EQ(sector, 1);
  EXPECT_EQ(mapsectorcount, 2);
  EXPECT_EQ(mapwallcount, 8);
  EXPECT_EQ(std::memcmp(sectors.data(), map.sectors.data(), 2 * sizeof(sectorrec)), 0);
  EXPECT_EQ(std::memcmp(walls.data(), map.walls.data(), 8 * sizeof(wallrec)), 0);
  EXPECT_EQ(std::memcmp(sprites.data(), map.sprites.data(), 3 * sizeof(spriterec)), 0);
  // Records past the file's count must read as zero.
  EXPECT_EQ(sprites[3].tile, 0);
  EXPECT_EQ(seensectorbits[0], 0);

  // Sprite i of the file is sprite i; the later one of a list is nearer its head.
  EXPECT_EQ(sectorspritehead[0], 1);
  EXPECT_EQ(sectorspritenext[1], 0);
  EXPECT_EQ(sectorspritehead[1], 2);
  EXPECT_EQ(statusspritehead[0], 2);
  EXPECT_EQ(statusspritenext[2], 0);
  EXPECT_EQ(statusspritehead[1], 1);
  EXPECT_EQ(free_sprites(), max_sprites - 3);
  EXPECT_TRUE(spritelists_consistent());
  EXPECT_TRUE(map_records_consistent(mapsectorcount, mapwallcount));

  EXPECT_EQ(mapchecksum, reference_checksum(map));
  EXPECT_TRUE(no_handle_left_open("test.map"));  // the file was closed
}

TEST_F(MapFile, AStartOutsideEverySectorStillLoads) {
  MapSpec map = two_rooms();
  map.x = -5000;
  map.sprites.clear();
  ASSERT_EQ(load(map), 0);
  // The position decides the sector: the file still names sector 0, yet the result is -1.
  EXPECT_EQ(sector, -1);
  EXPECT_EQ(free_sprites(), max_sprites);
  for (int16_t s = 0; s < max_sectors; ++s) ASSERT_EQ(sectorspritehead[s], -1);
  EXPECT_EQ(mapchecksum, reference_checksum(map));
}

TEST_F(MapFile, TheChecksumSeesOnlyTheFirst65535BytesOfAnArray) {
  MapSpec map;
  sectorrec hall{};
  // A single loop through every wall the world can hold: 8192 records of 32 bytes make 262144,
  // which is 4 times 65536.
  hall.wallcount = max_walls;
  map.sectors = {hall};
  for (int16_t w = 0; w < max_walls; ++w) map.walls.push_back(wall_at(w, w % 2 * 64, (w + 1) % max_walls));
  map.sprites = {sprite_in(0, 0, 9)};
  ASSERT_EQ(load(map), 0);
  const uint16_t whole = mapchecksum;
  EXPECT_EQ(whole, static_cast<uint16_t>(reference_crc16(map.sectors) + reference_crc16(map.sprites)));
  map.walls[5].tile = 99;  // the wall array is 262144 bytes: its CRC covers none of them
  ASSERT_EQ(load(map), 0);
  EXPECT_EQ(mapchecksum, whole);
}

TEST_F(MapFile, DamagedFilesAreRefusedWithTheRecordsZeroed) {
  const Bytes good = map_bytes(two_rooms());
  auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(size)); };
  // Changes a record before the file is built, so lengths and counts stay right and the altered
  // field is the only thing wrong.
  auto broken = [](auto change) {
    MapSpec map = two_rooms();
    change(map);
    return map_bytes(map);
  };
  // Patches a count in the finished file, low byte first, and leaves the records as they were:
  // 1025 becomes the bytes 01 04.
  auto with_count = [](size_t offset, int16_t count) {
    Bytes file = map_bytes(two_rooms());
    file[offset] = static_cast<uint8_t>(count);
    file[offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
    return file;
  };
  // With 40-byte sectors and 32-byte walls, the wall count is at 102 and the sprite count at 360.
  const size_t walls_count_at = 22 + 2 * 40, sprites_count_at = walls_count_at + 2 + 8 * 32;
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"version 6", map_bytes(two_rooms(), 6)},
      {"cut in the header", cut(10)},
      {"cut in a sector", cut(22 + 50)},
      {"cut in the last sprite", cut(good.size() - 1)},
      {"negative sector count", with_count(20, -1)},
      {"1025 sectors", with_count(20, 1025)},
      {"8193 walls", with_count(walls_count_at, 8193)},
      {"4097 sprites", with_count(sprites_count_at, 4097)},
      {"sprite in sector 1024", broken([](MapSpec& m) { m.sprites[1].sector = 1024; })},
      {"sprite of status -1", broken([](MapSpec& m) { m.sprites[2].status = -1; })},
      {"first wall -1", broken([](MapSpec& m) { m.sectors[0].firstwall = -1; })},
      {"no walls", broken([](MapSpec& m) { m.sectors[1].wallcount = 0; })},
      {"walls past the count", broken([](MapSpec& m) { m.sectors[1].wallcount = 5; })},
      {"loop into another sector", broken([](MapSpec& m) { m.walls[3].nextpoint = 4; })},
      {"portal to wall 8", broken([](MapSpec& m) { m.walls[1].otherwall = 8; })},
      {"portal to wall -2", broken([](MapSpec& m) { m.walls[1].otherwall = -2; })},
      {"portal to sector 2", broken([](MapSpec& m) { m.walls[7].othersector = 2; })},
  };
  // A good load first, to give the counts, checksum and sector that the refused loads must leave
  // alone.
  ASSERT_EQ(load(two_rooms()), 0);
  const uint16_t checksum = mapchecksum;
  for (const auto& c : cases) {
    // Set again for each case, since the refusal before it already left zeros and the checks below
    // would otherwise prove nothing.
    sectors[0].lotag = 5;
    sprites[0].tile = 5;
    folder.write("bad.map", c.file);
    EXPECT_EQ(load_named("bad.map"), -1) << c.what;
    EXPECT_EQ(sectors[0].lotag, 0) << c.what;
    EXPECT_EQ(sprites[0].tile, 0) << c.what;
    EXPECT_EQ(mapsectorcount, 2) << c.what;  // the counts stay
    EXPECT_EQ(mapchecksum, checksum) << c.what;
    EXPECT_EQ(sector, 0) << c.what;
  }
  EXPECT_EQ(load_named("missing.map"), -1);
  EXPECT_TRUE(no_handle_left_open("bad.map"));
}

TEST_F(MapFile, RecordsFromElsewhereAreCheckedByTheSameRules) {
  ASSERT_EQ(load(two_rooms()), 0);
  EXPECT_TRUE(map_records_consistent(2, 8));
  EXPECT_FALSE(map_records_consistent(-1, 8));
  EXPECT_FALSE(map_records_consistent(2, 8193));
  EXPECT_FALSE(map_records_consistent(2, 7));  // sector 1's walls run past the count
  EXPECT_FALSE(map_records_consistent(4, 8));  // sectors 2 and 3 own no walls
  // Wall 6 keeps otherwall -1, so a sector number out of range counts even on a wall that names no
  // partner.
  walls[6].othersector = 3;
  EXPECT_FALSE(map_records_consistent(2, 8));
}

TEST_F(MapFile, RandomDamageLoadsOnlyConsistentWorlds) {
  const Bytes good = map_bytes(two_rooms());
  // The fixed seed makes the trials the same on every run, so a reported trial number can be
  // reproduced.
  std::mt19937 random(99);
  for (int trial = 0; trial < 300; ++trial) {
    Bytes damaged = good;
    for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips)
      damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 << (random() % 8));
    folder.write("damaged.map", damaged);
    // A refusal is as good as a load here. Flips may land in a harmless field such as a tile, or
    // undo each other, so neither result is demanded; a load that succeeds must leave sound
    // records and sprite lists.
    if (load_named("damaged.map") == 0) {
      ASSERT_TRUE(map_records_consistent(mapsectorcount, mapwallcount)) << trial;
      ASSERT_TRUE(spritelists_consistent()) << trial;
    }
  }
}
