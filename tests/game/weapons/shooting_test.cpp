// Shots of the player's weapons against walls, switches and skies.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/player_world.h"
#include "game/players/running_game.h"
#include "game/weapons/shooting.h"

namespace {

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    playerrec& p = player_world::stand_in_square_room(4096, 2048, 2048, -16384);  // facing +x, the wall at x 4096
    p.horizon = 100;
    p.eyez = -8192;
    p.autoaimlevel = 0;
    sprites[p.sprite].vely = 0;
    gametype = 0;
  }
  static int count(int16_t tile, int16_t status) {
    int n = 0;
    for (int16_t j = statusspritehead[status]; j >= 0; j = statusspritenext[j]) n += sprites[j].tile == tile;
    return n;
  }
  static int16_t facing_wall() {
    int16_t w = -1;
    lookhitwall(&players[0], &w);
    return w;
  }
};

TEST_F(Shots, PistolShotMarksThePlainWallAheadWithAHole) {
  const int16_t wall = facing_wall();
  ASSERT_GE(wall, 0);
  EXPECT_EQ(walls[wall].x, 4096);
  shoot(players[0].sprite, tile::bullet);
  ASSERT_EQ(count(tile::bullet, status::projectiles), 1);
  for (int16_t j = statusspritehead[status::projectiles]; j >= 0; j = statusspritenext[j]) {
    EXPECT_NEAR(sprites[j].x, 4096, 1);  // on the wall, whatever the spread
    EXPECT_EQ(sprites[j].scalex, 10);
  }
  EXPECT_EQ(count(tile::bullet_hole, status::effects) + count(tile::bullet_hole, status::static_sprites) +
                count(tile::bullet_hole, status::actors),
            1);
  EXPECT_EQ(players[0].idletime, 777);
  EXPECT_EQ(sprites[players[0].sprite].cstat & 0x101, 0x101);
}

TEST_F(Shots, ShootingASwitchOperatesItWithoutAHole) {
  const int16_t wall = facing_wall();
  walls[wall].tile = tile::combination_switches[0];
  walls[wall].lotag = 4;
  walls[wall].hitag = 1;
  shoot(players[0].sprite, tile::bullet);
  EXPECT_EQ(walls[wall].tile, tile::combination_switches[0] + 1);
  EXPECT_EQ(count(tile::bullet_hole, status::effects), 0);
}

TEST_F(Shots, BulletIntoASkyLeavesNoSpark) {
  sectors[0].ceilflags = plane_flag::sky;
  players[0].horizon = 100 + 199;  // looking steeply up
  shoot(players[0].sprite, tile::bullet);
  ASSERT_EQ(count(tile::bullet, status::projectiles), 1);
  for (int16_t j = statusspritehead[status::projectiles]; j >= 0; j = statusspritenext[j])
    EXPECT_EQ(sprites[j].scalex, 0);
  EXPECT_EQ(count(tile::smoke, status::effects), 0);
}

TEST_F(Shots, KickReachesOnlyNearWalls) {
  shoot(players[0].sprite, tile::kick_shot);
  EXPECT_EQ(count(tile::kick_shot, status::projectiles), 0);
  playerrec& p = players[0];
  p.eyex = 3500;
  shoot(p.sprite, tile::kick_shot);
  EXPECT_EQ(count(tile::kick_shot, status::projectiles), 1);
}

// The mine's beam is laid along its angle, so the mine must face back into the room, whichever wall it is on.
TEST_F(Shots, AMineOnAWallFacesIntoTheRoom) {
  playerrec& p = players[0];
  p.eyex = 3900;  // near the east wall
  p.ammo[weapon::wall_mine] = 1;
  shoot(p.sprite, tile::wall_mine_shot);
  ASSERT_EQ(count(tile::wall_mine, status::fixtures), 1);
  EXPECT_EQ(p.ammo[weapon::wall_mine], 0);
  for (int16_t j = statusspritehead[status::fixtures]; j >= 0; j = statusspritenext[j]) {
    EXPECT_EQ(sprites[j].angle, 1024);  // west, away from the wall at x 4096
    EXPECT_EQ(actors[j].work[5], 1024);
    EXPECT_LT(sprites[j].x, 4096);
  }
}

// A broken map: the west wall leads into a room far to the east that the beam never crosses, so a mine on the
// east wall would lay its beam along a ray that meets nothing once the player, who stands in it, has gone. The
// mine is not placed and costs nothing.
TEST_F(Shots, NoMineWhereItsBeamWouldMeetNothing) {
  starter::MapPlan plan;
  plan.start = {2048, 2048};
  plan.rooms.push_back(player_world::room(0, 0, 4096, 4096, 0, -16384));
  plan.rooms.push_back(player_world::room(100000, 0, 104096, 4096, 0, -16384));
  player_world::load(plan);
  playerrec& p = player_world::stand_player(3900, 2048);
  p.horizon = 100;
  p.eyez = -8192;
  p.ammo[weapon::wall_mine] = 1;
  const sectorrec& room = sectors[0];
  for (int16_t w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
    if (walls[w].x != 0 || walls[walls[w].nextpoint].x != 0) continue;
    walls[w].othersector = 1;
    walls[w].otherwall = sectors[1].firstwall;
    walls[w].flags = 0;
  }
  shoot(p.sprite, tile::wall_mine_shot);
  EXPECT_EQ(count(tile::wall_mine, status::fixtures), 0);
  EXPECT_EQ(p.ammo[weapon::wall_mine], 1);
}

TEST_F(Shots, AimAssistanceNeedsLeaveUnlessTheGameIsOld) {
  playversion = 0;
  EXPECT_EQ(findaimtarget(players[0].sprite, 48, 0), -1);
}

}  // namespace
