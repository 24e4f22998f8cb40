// Switches flip together on their channel and wake what listens to it.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_world.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"

namespace {

// Follows a channel number from the switch or trigger that sends it to the things that carry it:
// matching switches, activators that operate their sector, lights, locks and force fields. Walls
// and sprites keep the channel in lotag, except the lights, which listen by hitag. The door starts
// shut with floor and ceiling both at 0. No height tick is run, so a door once started stays under
// way for the rest of its test.
constexpr int16_t hall = 0, door = 1;
constexpr int16_t no_role = 500;  // a wall that is no switch

class Switches : public ::testing::Test {
 protected:
  void SetUp() override {
    starter::Room door_room = player_world::room(4096, 1024, 4608, 3072, 0, 0);
    door_room.sector.lotag = sector_kind::ceiling_door;
    door_room.sector.aux = 256;
    player_world::load_hall_beside(door_room);
    player_world::stand_player(2048, 2048);
    heightanimcount = 0;
    cycling_count = 0;
    activewallcount = 0;
  }
  static int16_t marker(int16_t sector, int16_t tile, int16_t status, int16_t lotag, int16_t hitag = 0) {
    const int16_t s = allocsprite(sector, status);
    sprites[s].tile = tile;
    sprites[s].lotag = lotag;
    sprites[s].hitag = hitag;
    // Clears work[0] too, so a light reads 0 until its channel is sent.
    actors[s] = {};
    return s;
  }
  static wallrec& wall_switch(int16_t w, int16_t tile, int16_t lotag, int16_t hitag = 0) {
    walls[w].tile = tile;
    walls[w].lotag = lotag;
    walls[w].hitag = hitag;
    return walls[w];
  }
  // The open bit is the sign bit and is set as soon as the door is operated, so this is true
  // before the ceiling has moved.
  static bool door_open() { return sectors[door].lotag < 0; }
};

TEST_F(Switches, PairsOfAChannelFlipTogetherAndOperateItsActivators) {
  wall_switch(0, tile::light_switch, 7);
  wall_switch(1, tile::sprite_only_switch, 7);  // this pair flips only as a sprite
  // Starts in the opposite position: flipping together means that each switch changes to its other
  // tile, not that all end up alike.
  const int16_t other = marker(hall, tile::light_switch + 1, status::static_sprites, 7);
  marker(door, control_tile::activator, status::activators, 7);
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 1);
  EXPECT_EQ(walls[0].tile, tile::light_switch + 1);
  EXPECT_EQ(walls[1].tile, tile::sprite_only_switch);
  EXPECT_EQ(sprites[other].tile, tile::light_switch);
  EXPECT_TRUE(door_open());
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 0);  // refused while the door moves
  EXPECT_EQ(walls[0].tile, tile::light_switch + 1);
}

TEST_F(Switches, RefusedWithoutChannelOrRole) {
  wall_switch(0, tile::light_switch, 0);
  wall_switch(1, no_role, 7);
  marker(door, control_tile::activator, status::activators, 7);
  // Three separate refusals: channel 0, a wall whose tile is no switch, and a wall index of -1.
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 0);
  EXPECT_EQ(useswitch(0, 1, switch_kind::wall), 0);
  EXPECT_EQ(useswitch(0, -1, switch_kind::wall), 0);
  EXPECT_FALSE(door_open());
}

TEST_F(Switches, FourStateSwitchSendsSuccessiveChannels) {
  wall_switch(0, tile::four_way_switch, 10);
  int16_t lights[4];
  // Light i listens on channel 10 + i. The first use sends 10, the next 11, and so on to 13, so
  // after use n the lights 0 to n are on. The fourth use also brings the tile back to its first
  // state.
  for (int16_t i = 0; i < 4; ++i)
    lights[i] = marker(hall, control_tile::effector, status::effectors, 12, static_cast<int16_t>(10 + i));
  for (int use = 0; use < 4; ++use) {
    EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(actors[lights[i]].work[0], i <= use ? 1 : 0) << use << " " << i;
  }
  EXPECT_EQ(walls[0].tile, tile::four_way_switch);
}

TEST_F(Switches, CombinationOperatesOnlyWhenEverySwitchIsRight) {
  wall_switch(0, tile::combination_switches[0], 9, 1);      // wants position 1, stands at 0
  wall_switch(1, tile::combination_switches[0] + 1, 9, 1);  // right
  wall_switch(2, tile::combination_switches[0], 9, 1);      // wrong
  marker(door, control_tile::activator, status::activators, 9);
  // The switch flips although the result is 0. Wall 0 is now right, but wall 2 still stands at 0
  // and wants 1, so nothing is sent.
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 0);  // the other wrong one keeps it shut
  EXPECT_EQ(walls[0].tile, tile::combination_switches[0] + 1);
  EXPECT_FALSE(door_open());
  EXPECT_EQ(useswitch(0, 2, switch_kind::wall), 1);
  EXPECT_EQ(walls[2].tile, tile::combination_switches[0] + 1);
  EXPECT_TRUE(door_open());
}

TEST_F(Switches, CardSlotWaitsForTheCard) {
  wall_switch(0, tile::card_slot, 5).palette = 21;
  marker(door, control_tile::activator, status::activators, 5);
  playerrec& p = players[0];
  p.keycards = 1;  // blue only
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 0);
  EXPECT_EQ(p.cardanim, 0);
  // Palette 21 asks for the card with bit 2. With it the first use only starts the card animation
  // and notes the wall; the tile flips and the channel is sent when the slot is used again with
  // cardanim at 1.
  p.keycards = 1 | 2;
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 0);
  EXPECT_EQ(p.cardanim, 1);
  EXPECT_EQ(p.cardwall, 0);
  EXPECT_EQ(walls[0].tile, tile::card_slot);
  EXPECT_EQ(useswitch(0, 0, switch_kind::wall), 1);  // the card animation's second use
  EXPECT_EQ(walls[0].tile, tile::card_slot + 1);
  EXPECT_TRUE(door_open());
}

TEST_F(Switches, ActivatorHitagsAndLocks) {
  const int16_t when_closed = marker(door, control_tile::activator, status::activators, 3, 1);
  // Only the ceiling is moved and the lotag has no open bit, so the activator judges by the gap
  // between floor and ceiling. Hitag 1 acts on a closed door and does nothing here; hitag 2 acts
  // on an open one.
  sectors[door].ceilheight = -4096;  // stands open
  triggerlotag(3, -1);
  EXPECT_EQ(heightanimcount, 0);
  sprites[when_closed].hitag = 2;
  triggerlotag(3, -1);
  EXPECT_EQ(heightanimcount, 1);

  marker(door, control_tile::lock, status::activators, 4);
  // A lock flips the locked bit each time its channel is sent, so the second call undoes the
  // first. It has channel 4 to itself, which leaves the activator on 3 out of it.
  triggerlotag(4, 0);
  EXPECT_NE(sectors[door].lotag & sector_kind::locked, 0);
  triggerlotag(4, 0);
  EXPECT_EQ(sectors[door].lotag & sector_kind::locked, 0);
}

TEST_F(Switches, TriggerSectorWithoutActivatorsOperatesItDirectly) {
  triggersector(door, players[0].sprite);
  EXPECT_TRUE(door_open());
}

TEST_F(Switches, ForceFieldsAndMasterSwitches) {
  activewalls[0] = {2, 0, 640};
  activewallcount = 1;
  walls[2].masktile = tile::force_field_bright;
  walls[2].lotag = 6;
  walls[2].flags = 0x55;
  toggleforcefields(-1, 6);
  EXPECT_EQ(walls[2].flags, 0);
  EXPECT_EQ(activewalls[0].state, 0);
  // Channel -1 reaches the field although its own channel is 6. The flags come back as 0x55, so
  // switching a field off has to keep them and not just clear them.
  toggleforcefields(-1, -1);
  EXPECT_EQ(walls[2].flags, 0x55);
  const int16_t master = marker(hall, control_tile::master_switch, status::fixtures, 6);
  armmasterswitches(6);
  EXPECT_EQ(sprites[master].vely, 1);
}

}  // namespace
