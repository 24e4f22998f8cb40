// The key walker of the starter levels' tests.
#include "starter/walk_by_keys.h"

#include <cstdlib>

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/shell/game_state.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "transport/player_list.h"

namespace walk {
namespace {

int16_t turn_to(int16_t angle) { return static_cast<int16_t>(((angle - me().angle + 1024) & angle_mask) - 1024); }

}  // namespace

playerrec& me() { return players[myconnectindex]; }

void hold(uint8_t key, bool down) {
  if (down && !kbd_state[key]) GameRun::press(key);
  if (!down) kbd_state[key] = 0;
}

bool face(int16_t angle) {
  const int16_t turn = turn_to(angle);
  const bool turning = std::abs(turn) > 300 || (std::abs(turn) > 12 && gametickcount % 4 == 0);
  hold(key::right, turning && turn > 0);
  hold(key::left, turning && turn < 0);
  return std::abs(turn) <= 24;
}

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
  if (const char* folder = std::getenv("BRAX_FRAMES")) save_frame_png(std::string(folder) + "/" + name + ".png");
}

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

Walked walk_level(const std::vector<std::string>& arguments, const std::vector<Step>& steps) {
  Walked walked;
  int32_t step_started = 0, last = -1;
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  kbd_release_all();  // nothing held over from an earlier run in this process
  game.run(arguments, [&] {
    if (!levelrunning || !GameRun::frame_shown() || gametickcount == last) return false;
    last = gametickcount;
    if (walked.steps_done == 0 && step_started == 0) step_started = gametickcount;
    if (gametickcount - step_started > 30 * 30) {
      walked.stuck =
          steps[walked.steps_done].what + " at " + std::to_string(me().eyex) + "," + std::to_string(me().eyey);
      keep_frame("stuck");
      return true;
    }
    if (steps[walked.steps_done].run(gametickcount - step_started)) {
      for (uint8_t key : {key::up, key::left, key::right, key::space, key::lctrl}) hold(key, false);
      step_started = gametickcount;
      if (++walked.steps_done == steps.size()) return true;
    }
    return false;
  });
  kbd_release_all();
  walked.log = output.text();
  return walked;
}

}  // namespace walk
