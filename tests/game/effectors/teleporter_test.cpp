// Teleporter pads and the pulsing light of cycling sectors.
#include "effector_fixture.h"

using namespace world_fixture;

// Two rooms stand apart, each with a teleporter pad on channel 2, and a player put on one pad
// shows what a tick does with the links. Both pads are placed before either is set up, so each
// set-up runs with the other already in the world. The cycling-sector test needs no rooms and
// fills the sector, wall and sine tables itself.
class Teleporters : public EffectorWorld {
 protected:
  void SetUp() override {
    EffectorWorld::SetUp();
    here = add_box(0, 0, 1024, 1024);
    there = add_box(4096, 0, 5120, 1024);
    pad = place_effector(here, 512, 512, 8192, effector::teleporter, 2);
    other = place_effector(there, 4600, 500, 8192, effector::teleporter, 2, 1024);
    set_up_effector(pad);
    set_up_effector(other);
  }
  int16_t here{}, there{}, pad{}, other{};
};

TEST_F(Teleporters, PadsLinkedBothWaysDoNotBounceAPlayerBack) {
  place_player(here, 500, 500);
  tick_teleporters();
  EXPECT_EQ(players[0].sector, there);
  EXPECT_EQ(players[0].eyex, 4600);
  EXPECT_EQ(players[0].eyez, 8192 - 9728);
  EXPECT_EQ(players[0].angle, 1024);
  EXPECT_EQ(players[0].teleporthold, 13);
  EXPECT_EQ(actors[pad].work[0], 13);
  EXPECT_EQ(actors[other].work[0], 13);
  EXPECT_EQ(sprites[players[0].sprite].sector, there);
  // The player now stands on a pad that leads back; with the holds of 13 still running, this tick
  // must leave it there.
  tick_teleporters();
  EXPECT_EQ(players[0].sector, there);
}

TEST_F(Teleporters, AReceivingEndSendsNothing) {
  // Both pads name the second one as parent, so that pad is its own target and only receives.
  sprites[other].parent = other;
  sprites[pad].parent = other;
  place_player(there, 4600, 500);
  tick_teleporters();
  EXPECT_EQ(players[0].sector, there);
}

TEST(CyclingSectors, DisabledCyclerKeepsItsPhaseMovingAndBoundsTestLowFirst) {
  sectors.fill({});
  walls.fill({});
  for (int a = 0; a < 2048; ++a) sinelookup[a] = 0;
  sectors[1].aux = 100;
  sectors[1].wallcount = 0;
  cycling_count = 1;
  cycling_sectors[0] = {1, 0, 30, 20, 0, 0};  // the limit (30) above the base shade (20)
  tick_cycling_sectors();
  // The phase moves by the sector's aux: 0 to 100 here, 200 after the next tick.
  EXPECT_EQ(cycling_sectors[0].phase, 100);
  EXPECT_EQ(sectors[1].floorshading, 0);  // not enabled: nothing written
  cycling_sectors[0].enabled = 1;
  tick_cycling_sectors();
  EXPECT_EQ(cycling_sectors[0].phase, 200);
  // With each sine at 0 the phase cannot alter the shade, so only the two bounds decide it.
  EXPECT_EQ(sectors[1].floorshading, 20);
  EXPECT_EQ(sectors[1].ceilshading, 20);
  cycling_count = 0;
}
