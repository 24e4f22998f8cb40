// The shared list walk and the clipped movement of actors.
#include <gtest/gtest.h>

#include <vector>

#include "actor_world.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"

using actor_world::place;

// Gives each test two freshly built rooms and a frame clock of 120 over 26, which is 4 in whole
// numbers. That 4 is the factor behind the distances expected below. Moves are made by direct
// calls, so nothing changes between two checks except what the test does itself.
class Movers : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_world::build_rooms(2);
    tickrate = 120;
    ticksperframe = 26;
  }
};

// The first sprite handled disturbs the one after it: a sprite that leaves the list before its turn is passed
// over, even when its slot is back on the list by then, and the walk goes on with the rest; one that joins the
// list meanwhile waits for the next walk.
TEST_F(Movers, WalkPassesOverWhatLeftTheListAndGoesOnWithTheRest) {
  // The disturb function gets the index of the sprite after the first one handled; next_handled
  // says whether the walk should still reach it.
  struct Case {
    const char* what;
    void (*disturb)(int16_t next);
    bool next_handled;
  };
  const Case cases[] = {
      {"freed", [](int16_t next) { freesprite(next); }, false},
      {"moved to another list", [](int16_t next) { switchspritestatus(next, status::actors); }, false},
      {"moved away and back",
       [](int16_t next) {
         // By its turn the sprite carries the effects status again, so looking at its present list
         // cannot show that it was away.
         switchspritestatus(next, status::actors);
         switchspritestatus(next, status::effects);
       },
       false},
      {"freed, its slot taken again",
       [](int16_t next) {
         freesprite(next);
         // The case means something only if the new sprite gets the very index just freed, hence
         // the assertion. It leaves only this lambda when it fails.
         ASSERT_EQ(place(0, 100, 100, 0, tile::scrap, status::effects), next);
       },
       false},
      {"left alone while a new sprite joins", [](int16_t) { place(0, 100, 100, 0, tile::scrap, status::effects); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    actor_world::build_rooms(1);
    for (int i = 0; i < 4; ++i) place(0, 100, 100, 0, tile::scrap, status::effects);
    std::vector<int16_t> expected;
    // The order is read from the list before the walk, so the test does not depend on which end
    // new sprites join, and a sprite that joins later is not expected.
    for (int16_t s = statusspritehead[status::effects]; s >= 0; s = statusspritenext[s]) expected.push_back(s);
    // The second entry is the one handed to the disturb function.
    if (!c.next_handled) expected.erase(expected.begin() + 1);
    std::vector<int16_t> handled;
    walk_status_list(status::effects, [&](int16_t sprite) {
      handled.push_back(sprite);
      // Runs once, during the first callback, while the first sprite's link still names its
      // neighbour.
      if (handled.size() == 1) c.disturb(statusspritenext[sprite]);
    });
    EXPECT_EQ(handled, expected);
  }
}

TEST_F(Movers, WalkGoesOnPastAFreedCurrentSprite) {
  for (int i = 0; i < 3; ++i) place(0, 100, 100, 0, tile::scrap, status::effects);
  int handled = 0;
  // Each callback frees the sprite it was given, so the walk cannot rely on that sprite's links
  // afterwards.
  walk_status_list(status::effects, [&](int16_t sprite) {
    ++handled;
    freesprite(sprite);
  });
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(statusspritehead[status::effects], -1);
}

TEST_F(Movers, EffectsMoveWithoutClippingAtTheTickScale) {
  const int16_t piece = place(0, 1000, 1000, -2000, tile::scrap, status::effects);
  // All three axes use the same scale here: (4 * 120) >> 2 is 120, so z goes from -2000 to -1880.
  EXPECT_EQ(move_actor_clipped(piece, 40, -80, 120, 0x10001), 0);
  EXPECT_EQ(sprites[piece].x, 1040);  // (4 * 40) >> 2
  EXPECT_EQ(sprites[piece].y, 920);
  EXPECT_EQ(sprites[piece].z, -1880);
  // 120 / 60 halves the factor: (2 * 40) >> 2 is 20, taking x from 1040 to 1060.
  ticksperframe = 60;  // f = 2
  move_actor_clipped(piece, 40, 0, 0, 0x10001);
  EXPECT_EQ(sprites[piece].x, 1060);
}

TEST_F(Movers, ClippedMoveCrossesIntoTheNextSector) {
  const int16_t thing = place(0, 4080, 2048, -1024, actor_world::plain_tile, status::fixtures);
  sprites[thing].clipdist = 16;
  const int32_t hit = move_actor_clipped(thing, 64, 0, 0, 0x10001);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(sprites[thing].x, 4080 + 32);  // (4 * 64) << 11 is 32 units
  EXPECT_EQ(sprites[thing].sector, 1);
  // The sprite must be relinked into the new sector's list as well as have its sector field
  // changed.
  EXPECT_EQ(sectorspritehead[1], thing);
}

TEST_F(Movers, VerticalMoveOutOfTheBandKeepsHeightAndReportsTheSector) {
  const int16_t thing = place(1, 6000, 2048, -256, actor_world::plain_tile, status::fixtures);
  // This is the lower limit of the height band. Since z grows downwards, -256 + 512 = 256 lies
  // beyond it and the height is refused.
  actors[thing].floor_below = 0;
  const int32_t hit = move_actor_clipped(thing, 0, 0, 1024, 0x10001);  // z + (4 * 1024) >> 3 = +512
  EXPECT_EQ(hit, hit::sector + 1);
  EXPECT_EQ(sprites[thing].z, -256);
  // Upwards the step is (4 * -1024) >> 3 = -512, which stays inside the band and gives -768.
  EXPECT_EQ(move_actor_clipped(thing, 0, 0, -1024, 0x10001), 0);
  EXPECT_EQ(sprites[thing].z, -768);
}

TEST_F(Movers, ClippedMoveStopsAtAWallAndNamesIt) {
  const int16_t shot = place(0, 2048, 200, -4096, actor_world::plain_tile, status::projectiles);
  sprites[shot].clipdist = 200;  // a projectile clips at 8 whatever its own size
  int32_t hit = 0;
  // Stops at the first move that reports a hit; the count of ten only bounds the loop.
  for (int i = 0; i < 10 && hit == 0; ++i) hit = move_actor_clipped(shot, 0, -64, 0, 0x10001);
  // The result packs the kind of thing hit and its index into one number, so each part is masked
  // out separately.
  EXPECT_EQ(hit & hit::kind_mask, hit::wall);
  EXPECT_EQ(hit & hit::index_mask, 0);
  EXPECT_GE(sprites[shot].y, 1);
  // Clipping by the sprite's own 200 would have held it far from the wall and failed this limit.
  EXPECT_LE(sprites[shot].y, 16);
}

TEST_F(Movers, VelocityMoveFollowsTheAngle) {
  const int16_t thing = place(0, 1000, 1000, -1024, actor_world::plain_tile, status::fixtures);
  sprites[thing].angle = 512;  // +y
  sprites[thing].velx = 64;
  EXPECT_EQ(move_by_velocity(thing, 0x10001), 1);
  // A heading of 512 has no x component, so x must be exactly unchanged, not merely close.
  EXPECT_EQ(sprites[thing].x, 1000);
  EXPECT_GT(sprites[thing].y, 1000);
}

TEST_F(Movers, DraggedEffectorCarriesItsWallsTurned) {
  const int16_t effector = place(0, 2048, 2048, 0, control_tile::effector, status::effectors);
  // work[1] is where the effector's run of wall offsets starts in the mover tables, and work[2] is
  // the angle they are turned by.
  actors[effector].work[1] = 10;
  actors[effector].work[2] = 512;  // a quarter turn
  // Offsets are stored relative to the effector's starting place, so the walls can be rebuilt
  // around wherever it goes.
  for (int i = 0; i < 4; ++i) {
    mover_wall_dx[10 + i] = walls[i].x - 2048;
    mover_wall_dy[10 + i] = walls[i].y - 2048;
  }
  sprites[effector].velx = 256;  // along angle 0
  drag_effector_walls(effector);
  EXPECT_EQ(sprites[effector].x, 2048 + 256);
  // (-2048, -2048) turned a quarter is (2048, -2048) about the effector's new place.
  EXPECT_EQ(walls[0].x, 2304 + 2048);
  // The turned y offset of -2048 is added to the effector's unchanged y of 2048.
  EXPECT_EQ(walls[0].y, 0);

  // Four walls from here would need two entries more than remain. The effector keeps its place
  // too, although velx is still 256, so the run is checked before anything moves.
  actors[effector].work[1] = max_mover_walls - 2;  // a run past the table's end: nothing moves
  drag_effector_walls(effector);
  EXPECT_EQ(sprites[effector].x, 2048 + 256);
}
