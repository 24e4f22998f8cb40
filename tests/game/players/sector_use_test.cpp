// What the player's sector does (level end, timed exit, secret place, one-shot sound) and the Open key at a
// camera monitor, with the ways a camera view ends.
#include <gtest/gtest.h>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "platform/keyboard.h"
#include "player_world.h"

using namespace player_world;

namespace {

// Each call builds the world afresh and returns players[0], so a second call in one test also
// resets the record that an earlier reference names.
playerrec& in_room_with_lotag(int16_t lotag, int16_t hitag = 0) {
  starter::MapPlan plan;
  plan.rooms.push_back(room(0, 0, 8192, 8192));
  plan.rooms[0].sector.lotag = lotag;
  plan.rooms[0].sector.hitag = hitag;
  plan.start = {4096, 4096};
  load(plan);
  return stand_player(4096, 4096);
}

// Only the sector and Open key step runs, not the whole tick, so a timer set by it can be read
// before anything counts it down.
void use(uint32_t actions, int16_t movex = 0) {
  tickinputs[0] = {};
  tickinputs[0].actions = actions;
  tickinputs[0].movex = movex;
  playersectoruse(0);
}

}  // namespace

TEST(SectorUse, ALevelEndSectorChoosesTheNextLevelByVolume) {
  struct Case {
    int32_t volume, level, next;
  };
  // The last level depends on the volume: index 5 goes back to 0 in volume 0 but on to 6 in volume
  // 1, where index 10 is the one that goes back to 0.
  for (const Case c : {Case{0, 5, 0}, Case{0, 4, 5}, Case{1, 5, 6}, Case{1, 10, 0}}) {
    playerrec& p = in_room_with_lotag(-1);
    returnlevel = 0;
    curvolume = c.volume;
    curlevel = c.level;
    use(0);
    EXPECT_EQ(p.mode, player_mode::level_ended);
    EXPECT_EQ(curlevel, c.next) << c.volume << " " << c.level;
    EXPECT_EQ(menulevel, c.next);
    // The tag is cleared as it is used, so the sector cannot end the level a second time.
    EXPECT_EQ(sectors[0].lotag, 0);
  }
  // load does not reset the volume or the level, so they are put back here.
  curvolume = curlevel = 0;
}

TEST(SectorUse, TimedExitSecretPlaceAndOneShotSoundAreSpentOnce) {
  playerrec& p = in_room_with_lotag(-2, 77);
  use(0);
  EXPECT_EQ(p.exittimer, 208);
  // The sector's hitag names the sound that goes with the timed exit.
  EXPECT_EQ(p.exitsound, 77);
  EXPECT_EQ(sectors[0].lotag, 0);

  playerrec& q = in_room_with_lotag(32767);
  use(0);
  use(0);
  // The second call finds the tag already spent, so the place counts once.
  EXPECT_EQ(q.secretsfound, 1);

  // The tag is 10000 plus the number of the sound, here 3.
  in_room_with_lotag(10000 + 3);
  gametype = 0;
  viewedplayer = 5;  // nobody here hears it: it is spent all the same
  use(0);
  EXPECT_EQ(sectors[0].lotag, 0);
}

TEST(SectorUse, OutsideTheMapNoLotagIsRead) {
  playerrec& p = in_room_with_lotag(-2);
  // With the sector at -1 there is no record to look up. The tag of -2 left in sector 0 shows that
  // nothing fell back to that sector either.
  p.sector = -1;
  use(0);
  EXPECT_EQ(p.exittimer, 0);
  EXPECT_EQ(sectors[0].lotag, -2);
}

// The latch is set by the press, stays set while the key is held, and is cleared by the first call
// without the key.
TEST(SectorUse, OpenActsOncePerPress) {
  playerrec& p = in_room_with_lotag(0);
  use(action::open);
  EXPECT_EQ(p.uselatch, 1);
  use(action::open);
  EXPECT_EQ(p.uselatch, 1);
  use(0);
  EXPECT_EQ(p.uselatch, 0);
}

namespace {

// A monitor on the far wall in front of the player, and a free camera of the monitor's channel.
struct MonitorRoom {
  int16_t monitor, camera;
};

MonitorRoom monitor_room() {
  in_room_with_lotag(0);
  // load gives a size to the player's tile only, and a screen of no size could not be found in
  // front of the player.
  tilewidth[tile::viewing_screen] = tileheight[tile::viewing_screen] = 32;
  MonitorRoom r{};
  r.monitor = allocsprite(0, 0);
  spriterec& m = sprites[r.monitor];
  // The monitor stands 700 east of the player, who looks that way at angle 0.
  m.x = 4096 + 700;
  m.y = 4096;
  // A larger z is lower, so the screen sits 1024 below the eye's height.
  m.z = players[0].eyez + 1024;
  m.tile = tile::viewing_screen;
  m.scalex = m.scaley = 32;
  m.lotag = 1;
  // This is the channel: it equals the camera's lotag of 5 set below, and that match links the two
  // sprites.
  m.hitag = 5;
  m.cstat = 0x10;  // wall-aligned, across the view
  m.angle = 512;
  r.camera = allocsprite(0, 1);
  spriterec& c = sprites[r.camera];
  c.x = 1000;
  c.y = 1000;
  c.z = -8000;
  c.tile = tile::camera;
  c.lotag = 5;
  c.angle = 300;
  return r;
}

}  // namespace

TEST(SectorUse, AMonitorShowsItsCameraUntilThePlayerRuns) {
  const MonitorRoom r = monitor_room();
  playerrec& p = players[0];
  use(action::open);
  ASSERT_EQ(p.remoteview, r.camera);
  // vely marks the camera as being watched, and the monitor's parent remembers which camera it
  // shows.
  EXPECT_EQ(sprites[r.camera].vely, 1);
  EXPECT_EQ(sprites[r.monitor].parent, r.camera);
  // A push of 500 is too weak to end the view, while 800 is enough.
  use(0, 500);
  EXPECT_EQ(p.remoteview, r.camera);
  p.eyex = 1000;  // the tick looks through the camera
  use(0, 800);
  EXPECT_EQ(p.remoteview, -1);
  // Leaving the view brings the eye back from the camera's place to the player's own.
  EXPECT_EQ(p.eyex, p.preveyex);
  EXPECT_EQ(sprites[r.camera].vely, 0);
}

TEST(SectorUse, EscapeEndsACameraViewAndIsConsumed) {
  const MonitorRoom r = monitor_room();
  playerrec& p = players[0];
  use(action::open);
  ASSERT_EQ(p.remoteview, r.camera);
  // A call without keys lets go of the Open key, so its latch is clear before Escape is pressed.
  use(0);
  kbd_state[key::escape] = 1;
  use(action::escape);
  EXPECT_EQ(p.remoteview, -1);
  // The key's state is cleared too, so the same press cannot go on to act elsewhere.
  EXPECT_EQ(kbd_state[key::escape], 0);
}
