// The second episode's pump station played by keys through the game: the sliding door opens by its wall
// points, the light switch lights the gallery, the monitor shows the yard's camera, the ramp carries the
// player up to the balcony, and the door out opens onto the yard. With BRAX_FRAMES set, a picture of each
// sight is kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/players/player_record.h"
#include "game/shell/game_state.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

playerrec& me() { return players[myconnectindex]; }

void hold(uint8_t key, bool down) {
  if (down && !kbd_state[key]) GameRun::press(key);
  if (!down) kbd_state[key] = 0;
}

int16_t turn_to(int16_t angle) { return static_cast<int16_t>(((angle - me().angle + 1024) & angle_mask) - 1024); }

// Holds the turning keys toward the angle; true once the player faces it.
bool face(int16_t angle) {
  const int16_t turn = turn_to(angle);
  const bool turning = std::abs(turn) > 300 || (std::abs(turn) > 12 && gametickcount % 4 == 0);
  hold(key::right, turning && turn > 0);
  hold(key::left, turning && turn < 0);
  return std::abs(turn) <= 24;
}

// Walks toward the point; true on arrival.
bool walk_to(int32_t x, int32_t y) {
  const int32_t dx = x - me().eyex, dy = y - me().eyey;
  if (std::abs(dx) + std::abs(dy) <= 96) {
    hold(key::up, false);
    return true;
  }
  const int16_t angle = vectorangle(dx, dy);
  face(angle);
  // Near the point it walks in steps, so as not to run past it.
  const bool near = std::abs(dx) + std::abs(dy) < 384;
  hold(key::up, std::abs(turn_to(angle)) < 128 && (!near || gametickcount % 3 == 0));
  return false;
}

int16_t sector_at(int32_t x, int32_t y) {
  int16_t sector = -1;
  findsector(x, y, &sector);
  return sector;
}

void keep_frame(const std::string& name) {
  if (const char* folder = std::getenv("BRAX_FRAMES")) save_frame_png(std::string(folder) + "/pump-" + name + ".png");
}

// A step of the walk: runs each tick until it returns true.
struct Step {
  std::string what;
  std::function<bool(int32_t ticks)> run;
};

// Faces the angle, taps the open key once and waits the given ticks.
Step use_facing(const std::string& what, int16_t angle, int32_t wait) {
  return {what, [angle, wait, pressed = -1](int32_t ticks) mutable {
            if (pressed < 0) {
              if (face(angle)) pressed = ticks;
              return false;
            }
            hold(key::space, ticks - pressed < 2);
            return ticks - pressed > wait;
          }};
}

Step go(int32_t x, int32_t y) {
  return {"walk to " + std::to_string(x) + "," + std::to_string(y), [x, y](int32_t) { return walk_to(x, y); }};
}

Step look(const std::string& name, int16_t angle) {
  return {"look at " + name, [name, angle](int32_t) {
            if (!face(angle)) return false;
            keep_frame(name);
            return true;
          }};
}

}  // namespace

TEST(PumpStation, ItsMachineryWorksAlongTheWalk) {
  TestFolder folder;
  link_starter_archive();
  int16_t door = -1, gallery = -1;
  int32_t door_tip_y = 0;
  int8_t dark_shade = 0, lit_shade = 0;
  int16_t remote = -1;
  int32_t start_eye = 0, balcony_eye = 0;
  const std::vector<Step> steps = {
      {"start",
       [&](int32_t ticks) {
         door = sector_at(2060, 1024);
         gallery = sector_at(3000, 1500);
         start_eye = me().eyez;
         return ticks > 30;
       }},
      look("hall", 0),
      go(1900, 1024),
      use_facing("open the sliding door", 0, 45),
      {"door open",
       [&](int32_t) {
         // Both pointed panels have left the middle of the passage.
         const sectorrec& d = sectors[door];
         door_tip_y = 1024;
         for (int16_t w = d.firstwall; w < d.firstwall + d.wallcount; ++w)
           if (walls[w].x == 2112 && walls[w].y != 1024) door_tip_y = walls[w].y;
         keep_frame("door-open");
         return true;
       }},
      go(2400, 1024),
      go(2300, 400),
      {"dark",
       [&](int32_t ticks) {
         dark_shade = sectors[gallery].floorshading;
         return ticks > 2;
       }},
      use_facing("press the light switch", 1024, 60),
      {"lit",
       [&](int32_t) {
         lit_shade = sectors[gallery].floorshading;
         return true;
       }},
      go(2432, 240),
      use_facing("watch the monitor", 1536, 20),
      {"camera view",
       [&](int32_t) {
         remote = me().remoteview;
         keep_frame("camera");
         return true;
       }},
      {"leave the camera",
       [](int32_t ticks) {
         hold(key::space, ticks < 2);
         return ticks > 40 && me().remoteview < 0;
       }},
      go(2432, 900),
      look("monitor", 1536),
      go(2800, 256),
      go(3600, 256),
      go(4000, 256),
      {"balcony",
       [&](int32_t ticks) {
         balcony_eye = me().eyez;
         return ticks > 10;
       }},
      look("glass", 0),
      look("ramp", 1024),
      go(3200, 1600),
      look("mirror", 512),
      look("sprites", 1536),
      go(4100, 1024),
      use_facing("open the way out", 0, 60),
      go(5000, 1024),
      look("yard", 0),
  };
  size_t step = 0;
  int32_t step_started = 0, last = -1;
  std::string stuck;
  std::string log;
  {
    OutputCapture output;
    GameRun game;
    levelrunning = 0;
    game.run({"/v2", "/l1", "/m"}, [&] {
      if (!levelrunning || !GameRun::frame_shown() || gametickcount == last) return false;
      last = gametickcount;
      if (step == 0 && step_started == 0) step_started = gametickcount;
      if (gametickcount - step_started > 30 * 30) {
        stuck = steps[step].what + " at " + std::to_string(me().eyex) + "," + std::to_string(me().eyey);
        keep_frame("stuck");
        return true;
      }
      if (steps[step].run(gametickcount - step_started)) {
        for (uint8_t key : {key::up, key::left, key::right, key::space}) hold(key, false);
        step_started = gametickcount;
        if (++step == steps.size()) return true;
      }
      return false;
    });
    log = output.text();
  }
  EXPECT_EQ(stuck, "") << log;
  ASSERT_GE(door, 0);
  EXPECT_NE(door_tip_y, 1024) << "the sliding door's panels stayed in the middle";
  EXPECT_LT(lit_shade, dark_shade) << "the gallery's light did not come on";
  EXPECT_GE(remote, 0) << "the monitor showed no camera";
  EXPECT_LT(balcony_eye, start_eye - 3000) << "the ramp did not carry the player up";
  EXPECT_EQ(step, steps.size());
}
