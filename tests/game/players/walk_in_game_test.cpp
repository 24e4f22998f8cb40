// The shipped program in the first starter level, driven by its keys: the player walks, turns, jumps and
// crouches, and the view follows. With BRAX_FRAMES set, frames of the walk are written there as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

void hold(int32_t function, bool down) { GameRun::hold_function(function, down); }

// The keys a configuration would bind (the program reads none here).
void bind_keys() {
  ctl_assign_keys(gamefunc::move_forward, 0x11, 0);
  ctl_assign_keys(gamefunc::turn_right, 0x20, 0);
  ctl_assign_keys(gamefunc::jump, 0x1E, 0);
  ctl_assign_keys(gamefunc::crouch, 0x2C, 0);
}

struct Seen {
  int32_t x0 = 0, y0 = 0, z0 = 0;
  int16_t angle0 = 0;
  int32_t walked = 0;
  int16_t turned_angle = 0;
  int32_t highest = 0x7FFFFFFF;
  int32_t crouched = 0;
  int32_t after_landing = 0;
};

}  // namespace

TEST(WalkInGame, KeysWalkTurnJumpAndCrouchInTheFirstLevel) {
  TestFolder folder;
  link_starter_archive();
  Seen seen;
  int32_t start = -1;
  {
    OutputCapture output;
    GameRun game;
    levelrunning = 0;  // a level of an earlier run in this process is over
    game.run({"/v1", "/l1"}, [&] {
      if (start < 0) bind_keys();
      if (!levelrunning) return false;
      const playerrec& p = local_player();
      if (start < 0) {
        start = timerclock;
        seen.x0 = p.eyex, seen.y0 = p.eyey, seen.z0 = p.eyez, seen.angle0 = p.angle;
        keep_frame("walk-0-start");
      }
      const int32_t t = timerclock - start;
      if (t < 120) {  // a second of walking forward
        hold(gamefunc::move_forward, true);
      } else if (t < 130) {
        hold(gamefunc::move_forward, false);
        seen.walked = intabs(p.eyex - seen.x0) + intabs(p.eyey - seen.y0);
        keep_frame("walk-1-walked");
      } else if (t < 250) {  // a second of turning right
        hold(gamefunc::turn_right, true);
      } else if (t < 260) {
        hold(gamefunc::turn_right, false);
        seen.turned_angle = p.angle;
        keep_frame("walk-2-turned");
      } else if (t < 360) {  // a jump
        hold(gamefunc::jump, t < 270);
        seen.highest = std::min(seen.highest, p.eyez);
        if (t == 280) keep_frame("walk-3-jumping");
      } else if (t < 380) {
        seen.after_landing = p.eyez;
      } else if (t < 440) {
        hold(gamefunc::crouch, true);
      } else {
        seen.crouched = p.eyez;
        hold(gamefunc::crouch, false);
        keep_frame("walk-4-crouched");
        return true;
      }
      return false;
    });
  }
  ASSERT_GE(start, 0);
  EXPECT_GT(seen.walked, 1000);
  EXPECT_NE(seen.turned_angle, seen.angle0);
  EXPECT_LT(seen.highest, seen.after_landing - 2048);
  EXPECT_GT(seen.crouched, seen.after_landing + 1024);
}

TEST(WalkInGame, StepsOffTheYardIntoThePoolFallsAndStandsAgain) {
  TestFolder folder;
  link_starter_archive();
  int32_t start = -1;
  int16_t yard = -1, pool = -1;
  bool fell = false;
  int32_t landed_eye = 0, landed_floor = 0;
  {
    OutputCapture output;
    GameRun game;
    levelrunning = 0;  // a level of an earlier run in this process is over
    game.run({"/v1", "/l1"}, [&] {
      if (start < 0) bind_keys();
      if (!levelrunning || gametickcount < 2) return false;  // once the level's own set-up is done
      playerrec& p = local_player();
      if (start < 0) {
        // Put the player in the yard, west of the pool and clear of the guard there, facing the pool.
        start = timerclock;
        p.eyex = p.preveyex = p.stridex = 1900;
        p.eyey = p.preveyey = p.stridey = -1500;
        yard = p.sector;
        findsector(p.eyex, p.eyey, &yard);
        pool = yard;
        findsector(2400, -1500, &pool);
        p.sector = yard;
        p.eyez = p.preveyez = sectors[yard].floorheight - 10240;
        p.angle = p.prevangle = 0;
        placesprite(p.sprite, p.eyex, p.eyey, p.eyez + 9728);
        keep_frame("pool-0-edge");
      }
      const int32_t t = timerclock - start;
      hold(gamefunc::move_forward, t < 24);  // a few steps, then the push carries on
      if (p.sector == pool && !p.grounded) fell = true;
      if (t == 40) keep_frame("pool-1-falling");
      if (t < 240) return false;
      landed_eye = p.eyez;
      landed_floor = sectors[p.sector].floorheight;
      keep_frame("pool-2-landed");
      return true;
    });
  }
  ASSERT_GE(yard, 0);
  ASSERT_NE(pool, yard);
  EXPECT_GT(sectors[pool].floorheight, sectors[yard].floorheight);
  EXPECT_TRUE(fell);
  // The push carries the player across the shallow pool and up its far side: standing again, on a floor. A
  // player who stops on the rim stands on the yard's floor while the centre is still over the pool.
  const int32_t yard_floor = sectors[yard].floorheight;
  const int32_t nearer = std::abs(landed_eye - (landed_floor - 10240)) < std::abs(landed_eye - (yard_floor - 10240))
                             ? landed_floor
                             : yard_floor;
  EXPECT_NEAR(landed_eye, nearer - 10240, 511);
}
