// Doors and lifts: what operating each kind does to its sector, and how the height table moves and carries.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_world.h"
#include "game/sectors/machinery.h"

namespace {

// Operates one sector through actuatesector and steps tickheightanims by hand, so that heights,
// riders, lotags and sound can be checked after an exact number of ticks. Heights grow downward: a
// ceiling at -16384 is above a floor at 0. Starting a door puts entries into the shared height
// table, and a tick that finds a value at its target ends its entry. The table's own tests call
// startheightanim directly, with wall coordinates as targets.
constexpr int16_t hall = 0, door = 1;

class Doors : public ::testing::Test {
 protected:
  // A hall with its floor at 0 and ceiling at -16384, and beside it the sector under test.
  void enter(int16_t kind, int32_t floor, int32_t ceiling, int16_t speed = 256) {
    // The last argument is the ceiling measured from the floor, not its height in the world: floor
    // -2048 and ceiling -16384 pass -14336.
    starter::Room door_room = player_world::room(4096, 1024, 4608, 3072, floor, ceiling - floor);
    door_room.sector.lotag = kind;
    door_room.sector.aux = speed;
    player_world::load_hall_beside(door_room);
    heightanimcount = 0;
    interp_count = 0;
    skipnextsectorsound = 0;
  }
  int16_t sound_sprite() {
    const int16_t s = allocsprite(door, 0);
    sprites[s].tile = control_tile::sector_sound;
    sprites[s].x = 4352;
    sprites[s].y = 2048;
    return s;
  }
  static void run_ticks(int n) {
    for (int i = 0; i < n; ++i) tickheightanims();
  }
};

TEST_F(Doors, CeilingDoorOpensAtItsSpeedThenStopsItsSound) {
  enter(sector_kind::ceiling_door, 0, 0);
  const int16_t sound = sound_sprite();
  actuatesector(door, -1);
  // The kind is 0x14 and opening adds the top bit. The lotag is a signed 16-bit value and now
  // negative, so it needs the cast to compare equal to 0x8014.
  EXPECT_EQ(static_cast<uint16_t>(sectors[door].lotag), 0x8014);
  EXPECT_EQ(actors[sound].work[0], 1);
  run_ticks(8);
  EXPECT_EQ(sectors[door].ceilheight, -8 * 1024);  // 4 clock units a tick at speed 256
  run_ticks(8);
  EXPECT_EQ(sectors[door].ceilheight, -16384);
  // Sixteen ticks of 1024 cover the 16384, but arriving does not end the entry: the next tick
  // finds nothing left to move, removes it and stops the sound.
  EXPECT_EQ(heightanimcount, 1);
  EXPECT_EQ(actors[sound].work[0], 1);
  run_ticks(1);
  EXPECT_EQ(heightanimcount, 0);
  EXPECT_EQ(actors[sound].work[0], 0);

  actuatesector(door, -1);  // closing goes back down to the floor
  run_ticks(17);
  EXPECT_EQ(sectors[door].ceilheight, 0);
  EXPECT_EQ(sectors[door].lotag, sector_kind::ceiling_door);
}

TEST_F(Doors, FloorCarriesRidersByTheWholeStep) {
  enter(sector_kind::floor_lift, -2048, -16384, 300);  // the hall's floor lies 2048 lower
  const int16_t crate = allocsprite(door, 1);
  sprites[crate].z = -2048;
  actuatesector(door, -1);
  run_ticks(1);
  EXPECT_EQ(sectors[door].floorheight, -2048 + 1200);
  EXPECT_EQ(sprites[crate].z, -2048 + 1200);
  EXPECT_EQ(actors[crate].prev_z, -2048);
  // From -848 a whole step of 1200 leads to 352. The floor stops at its target 0, while the crate
  // and its floor_below both take the step to 352.
  run_ticks(1);
  EXPECT_EQ(sectors[door].floorheight, 0);
  EXPECT_EQ(sprites[crate].z, -2048 + 2400);  // the last step is clamped for the floor, not for the crate
  EXPECT_EQ(actors[crate].floor_below, -848 + 1200);
}

TEST_F(Doors, FloorLiftWithoutAHigherOrLowerNeighbourStays) {
  enter(sector_kind::floor_lift_2, 0, -16384);
  actuatesector(door, -1);
  EXPECT_EQ(heightanimcount, 0);
}

TEST_F(Doors, FloorDoorReversesWhileMovingWithoutChangingItsState) {
  enter(sector_kind::floor_door, -16384, -16384);  // closed: the floor is up at the ceiling
  sectors[hall].floorheight = 0;
  const int16_t crate = allocsprite(door, 1);
  sprites[crate].z = -16384;
  actuatesector(door, -1);
  // The open bit is the sign bit. It is set when the door starts and stays set through the
  // reversals below, so the lotag does not tell which way the floor is going.
  EXPECT_LT(sectors[door].lotag, 0);
  run_ticks(2);  // sinking 1024 a tick
  ASSERT_EQ(sectors[door].floorheight, -14336);

  // Each use turns the floor where it stands; it and its rider go on one step a tick the other way.
  for (const int32_t floor_after_a_tick : {-15360, -14336, -15360}) {
    // From -14336 the floor goes up to -15360, down to -14336 and up to -15360 again. A count of 1
    // shows that a reversal reuses the entry; a second one would move the same floor twice a tick.
    actuatesector(door, -1);
    EXPECT_LT(sectors[door].lotag, 0);
    ASSERT_EQ(heightanimcount, 1);
    run_ticks(1);
    EXPECT_EQ(sectors[door].floorheight, floor_after_a_tick);
    EXPECT_EQ(sprites[crate].z, floor_after_a_tick);
  }
  run_ticks(1);
  EXPECT_EQ(sectors[door].floorheight, -16384);
  actuatesector(door, -1);  // back at the ceiling before its entry ends: it sinks again from there
  run_ticks(1);
  EXPECT_EQ(sectors[door].floorheight, -15360);
  EXPECT_EQ(sprites[crate].z, -15360);
  EXPECT_LT(sectors[door].lotag, 0);
}

TEST_F(Doors, FloorDoorWithNothingBelowDoesNothing) {
  enter(sector_kind::floor_door, 0, 0);
  sectors[hall].floorheight = -8192;  // higher than the door
  actuatesector(door, -1);
  EXPECT_EQ(sectors[door].lotag, sector_kind::floor_door);
  EXPECT_EQ(heightanimcount, 0);
}

TEST_F(Doors, SplitDoorClosesToTheIntegerMiddle) {
  // The open bit is set beforehand so that this use closes the door. The middle of 0 and -1001 is
  // rounded down to -501; C++ integer division by 2 would cut toward zero and give -500.
  enter(static_cast<int16_t>(sector_kind::split_door | sector_kind::open), 0, -1001);
  actuatesector(door, -1);
  run_ticks(4);
  EXPECT_EQ(sectors[door].floorheight, -501);
  EXPECT_EQ(sectors[door].ceilheight, -501);
  EXPECT_EQ(sectors[door].lotag, sector_kind::split_door);
}

TEST_F(Doors, SplitDoorWithoutNeighboursLeavesTheNextSoundAlone) {
  enter(sector_kind::combined_door, 0, 0);
  sectors[hall].floorheight = sectors[hall].ceilheight = 0;
  const int16_t sound = sound_sprite();
  actuatesector(door, -1);
  EXPECT_EQ(sectors[door].lotag, sector_kind::combined_door);
  // This global would carry over to the next sector operated, so a door that cannot start must not
  // leave it set.
  EXPECT_EQ(skipnextsectorsound, 0);
  EXPECT_EQ(actors[sound].work[0], 0);
}

TEST_F(Doors, TwoWayTrainStartsOnceAndTogglesItsSoundEveryTime) {
  enter(sector_kind::two_way_train, 0, -16384);
  const int16_t sound = sound_sprite();
  const int16_t train = allocsprite(door, status::effectors);
  // The hitag of a train sector is the index of its effector sprite, whose work[4] becomes 1 when
  // the train starts.
  sectors[door].hitag = train;
  actuatesector(door, -1);
  EXPECT_EQ(actors[train].work[4], 1);
  EXPECT_EQ(actors[sound].work[0], 1);
  actuatesector(door, -1);  // already under way: only the sound answers
  EXPECT_EQ(actors[train].work[4], 1);
  EXPECT_EQ(actors[sound].work[0], 0);

  sectors[door].hitag = sound;  // no effector there: nothing at all
  actuatesector(door, -1);
  EXPECT_EQ(actors[sound].work[0], 0);
}

TEST_F(Doors, TableTakesSixtyThreeEntriesAndRestartsInPlace) {
  enter(sector_kind::inert, 0, -16384);
  for (int w = 0; w < 63; ++w) ASSERT_EQ(startheightanim(door, wall_x(w), 100, 8), w);
  EXPECT_EQ(startheightanim(door, wall_x(63), 100, 8), -1);
  EXPECT_EQ(startheightanim(door, wall_x(5), 100, 8), -1);  // refused even as a restart
  // The count alone decides which slots are in use. Slots from 10 up keep their data but no longer
  // belong to the table, so wall_x(40) is not found below.
  heightanimcount = 10;
  walls[5].x = 500;
  EXPECT_EQ(startheightanim(door, wall_x(5), 100, 8), 5);
  EXPECT_EQ(heightanimcount, 10);
  // Callers pass the speed as a size. The sign comes from the direction: from 500 down to 100 it
  // is stored as -8.
  EXPECT_EQ(heightanimspeed[5], -8);
  EXPECT_EQ(findheightanim(wall_x(5)), 5);
  EXPECT_EQ(findheightanim(wall_x(40)), -1);
}

TEST_F(Doors, EndedEntryIsReplacedByTheLast) {
  enter(sector_kind::inert, 0, -16384);
  walls[0].x = 0, walls[1].x = 0, walls[2].x = 0;
  startheightanim(door, wall_x(0), 4096, 1);
  startheightanim(door, wall_x(1), 0, 1);  // already there: ends on the first tick
  startheightanim(door, wall_x(2), 4096, 1);
  run_ticks(1);
  ASSERT_EQ(heightanimcount, 2);
  // The last entry moves into the freed slot 1 during the tick. Wall 2 must still move exactly
  // once, 4 units at speed 1, neither skipped nor stepped twice.
  EXPECT_EQ(heightanimtarget[1], wall_x(2));
  EXPECT_EQ(walls[0].x, 4);
  EXPECT_EQ(walls[2].x, 4);
}

TEST(HeightTable, LoadedTablesAreChecked) {
  constexpr int32_t map_sectors = 2;
  std::array<int16_t, max_height_anims> sector{};
  std::array<worldvalue, max_height_anims> target{};
  target[0] = sector_floor(1);
  EXPECT_TRUE(heightanims_valid(1, sector, target, map_sectors));
  EXPECT_TRUE(heightanims_valid(0, sector, target, map_sectors));
  EXPECT_FALSE(heightanims_valid(64, sector, target, map_sectors));
  EXPECT_FALSE(heightanims_valid(-1, sector, target, map_sectors));
  struct Case {
    int16_t sector;
    worldvalue target;
    bool valid;
  };
  // A target must name a height or wall coordinate exactly, so numbers just beside one fail. The
  // map has sectors 0 and 1, so 2 is refused both as the entry's sector and inside its target. No
  // wall count is passed in, and wall_y(8191) is accepted.
  for (const Case c : {Case{0, wall_y(8191), true}, Case{0, wall_x(3) + 2, false}, Case{0, sector_floor(0) + 1, false},
                       Case{0, world_values_end, false}, Case{0, -40, false}, Case{2, sector_ceiling(0), false},
                       Case{0, sector_floor(2), false}, Case{-1, sector_ceiling(0), false}}) {
    sector[0] = c.sector;
    target[0] = c.target;
    EXPECT_EQ(heightanims_valid(1, sector, target, map_sectors), c.valid) << c.sector << " " << c.target;
  }
}

TEST(SectorKinds, OperatedByKeyAndByFoot) {
  struct Case {
    int16_t lotag;
    int32_t use, foot;
  };
  // Only the low byte is the kind: 0x8016 answers like 22 (0x16) and 0x4114 like 20 (0x14), so
  // state bits do not change how a sector is operated.
  for (const Case c : {Case{9, 1, 0}, Case{15, 1, 1}, Case{19, 1, 1}, Case{20, 1, 0}, Case{22, 1, 1}, Case{24, 0, 0},
                       Case{26, 1, 1}, Case{27, 0, 0}, Case{29, 1, 0}, Case{static_cast<int16_t>(0x8016), 1, 1},
                       Case{static_cast<int16_t>(0x4114), 1, 0}}) {
    EXPECT_EQ(isuseoperated(c.lotag), c.use) << c.lotag;
    EXPECT_EQ(isfootoperated(c.lotag), c.foot) << c.lotag;
  }
  EXPECT_EQ(isdoortile(tile::door_walls[0]), 1);
  EXPECT_EQ(isdoortile(tile::door_walls[21]), 1);
  EXPECT_EQ(isdoortile(tile::light_shaft), 0);
}

}  // namespace
