// The key walker of the starter levels' tests.
#include "starter/walk_by_keys.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/effector_kinds.h"
#include "game/shell/game_state.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "transport/player_list.h"

namespace walk {
namespace {

int16_t turn_to(int16_t angle) { return static_cast<int16_t>(((angle - me().angle + 1024) & angle_mask) - 1024); }

// The starter's enemies: scrapper, sentry post, warden, husk and colossus.
constexpr int16_t boss_tile = 2630;
constexpr int16_t enemy_tiles[] = {1680, 1682, 2000, 2120, boss_tile};

bool live_enemy(int16_t i, int16_t tile) {
  if (!sprite_in_use(i) || sprites[i].aux < 0) return false;  // at 0 an actor still stands
  if (tile >= 0) return sprites[i].tile == tile;
  return std::find(std::begin(enemy_tiles), std::end(enemy_tiles), sprites[i].tile) != std::end(enemy_tiles);
}

// Enemies that a fight gave up on, until the tick given: one out of reach of every shot does not hold up the walk.
std::array<int32_t, max_sprites> ignored_until{};

// The live enemy of the tile (any enemy for -1) nearest the eye that it sees within the reach.
int16_t nearest_in_sight(int32_t reach, int16_t tile) {
  const playerrec& p = me();
  if (p.remoteview >= 0) return -1;  // the eye is the camera's
  int16_t nearest = -1;
  int32_t best = reach;
  for (int16_t i = 0; i < max_sprites; ++i) {
    if (!live_enemy(i, tile) || (tile < 0 && ignored_until[i] > gametickcount)) continue;
    const spriterec& s = sprites[i];
    const int32_t distance = std::abs(s.x - p.eyex) + std::abs(s.y - p.eyey);
    if (distance >= best) continue;
    if (!lineofsight(p.eyex, p.eyey, p.eyez, p.sector, s.x, s.y, s.z - 8192, s.sector)) continue;
    // Seen through glass or a grate is not within a shot.
    rayhit hit{};
    castray(p.eyex, p.eyey, p.eyez, p.sector, s.x - p.eyex, s.y - p.eyey, 0, &hit, clipmask::shots);
    if (hit.sprite != i && std::abs(hit.x - p.eyex) + std::abs(hit.y - p.eyey) + 256 < distance) continue;
    nearest = i, best = distance;
  }
  return nearest;
}

// The fight that breaks into a walk: how long it may last before the walk counts as stuck.
constexpr int32_t longest_fight = 30 * 30;
constexpr int32_t fight_reach = 4500;

// The weapons that the fights choose among, by their slot.
constexpr int16_t pistol = 1, nailer = 3, howler = 4;
constexpr int32_t rocket_safe_distance = 2400;

}  // namespace

playerrec& me() { return players[myconnectindex]; }

void hold(uint8_t key, bool down) {
  if (down && !kbd_state[key]) GameRun::press(key);
  if (!down) kbd_state[key] = 0;
}

bool face(int16_t angle) {
  const int16_t turn = turn_to(angle);
  const bool turning = std::abs(turn) > 96 || (std::abs(turn) > 12 && gametickcount % 2 == 0);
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

int16_t enemy_in_sight(int32_t reach) { return nearest_in_sight(reach, -1); }

namespace {

bool holds_teleporter(int16_t sector) {
  if (sector < 0) return false;
  for (int16_t i = sectorspritehead[sector]; i >= 0; i = sectorspritenext[i])
    if (sprites[i].tile == control_tile::effector && sprites[i].lotag == effector::teleporter) return true;
  return false;
}

// Walks toward the point as `walk_to` does, but never onto a teleporter, which would take a fight far away.
bool approach(int32_t x, int32_t y) {
  const int16_t angle = vectorangle(x - me().eyex, y - me().eyey);
  const int32_t ahead_x = me().eyex + (cosine(angle) >> 5), ahead_y = me().eyey + (sine(angle) >> 5);
  if (holds_teleporter(sector_at(ahead_x, ahead_y)) && !holds_teleporter(me().sector)) {
    hold(key::up, false);
    return true;
  }
  return walk_to(x, y);
}

void close_in_on(int16_t enemy) {
  hold(key::lctrl, false);
  approach(sprites[enemy].x, sprites[enemy].y);
}

}  // namespace

bool shoot_at(int16_t sprite) {
  const spriterec& s = sprites[sprite];
  playerrec& p = me();
  hold(key::up, false);
  // Rockets only at the boss, and only where their blast cannot reach the player: the target and whatever the
  // shot meets far off, a little to either side of the line too, since rockets stray.
  const int16_t toward = vectorangle(s.x - p.eyex, s.y - p.eyey);
  int32_t clear = std::abs(s.x - p.eyex) + std::abs(s.y - p.eyey);
  for (const int16_t stray : {-32, 0, 32}) {
    const int32_t a = toward + stray;
    rayhit hit{};
    castray(p.eyex, p.eyey, p.eyez, p.sector, cosine(a), sine(a), 0, &hit, clipmask::shots);
    if (hit.sector >= 0 && hit.sprite != sprite)
      clear = std::min(clear, std::abs(hit.x - p.eyex) + std::abs(hit.y - p.eyey));
  }
  const bool rockets_safe = s.tile == boss_tile && clear > rocket_safe_distance;
  int16_t wanted = p.weapon;
  if (rockets_safe && p.hasweapon[howler] && p.ammo[howler] > 0) {
    wanted = howler;
  } else if (p.weapon == howler || p.ammo[p.weapon] == 0) {
    for (const int16_t w : {nailer, pistol})
      if (p.hasweapon[w] && p.ammo[w] > 0) {
        wanted = w;
        break;
      }
  }
  const bool switching = wanted != p.weapon;
  hold(static_cast<uint8_t>(0x02 + wanted), switching && gametickcount % 8 == 0);  // the weapon's number key
  const bool facing = face(vectorangle(s.x - p.eyex, s.y - p.eyey));
  hold(key::lctrl, facing && !switching);
  return facing;
}

int16_t sector_at(int32_t x, int32_t y) {
  int16_t sector = -1;
  findsector(x, y, &sector);
  return sector;
}

void keep_frame(const std::string& name) {
  if (const char* folder = std::getenv("BRAX_FRAMES")) save_frame_png(std::string(folder) + "/" + name + ".png");
}

Step use_at(const std::string& what, int32_t x, int32_t y, int16_t angle, int32_t wait) {
  return {what, [x, y, angle, wait, there = false, pressed = -1](int32_t ticks) mutable {
            if (!there) {
              // There once the player stands still on the point: momentum carries a walker on.
              const bool still = std::abs(me().velx) + std::abs(me().vely) < 4096;
              there = walk_to(x, y) && still;
              return false;
            }
            if (pressed < 0) {
              if (face(angle)) pressed = ticks;
              return false;
            }
            hold(key::space, ticks - pressed < 2);
            return ticks - pressed > wait;
          }};
}

Step go(int32_t x, int32_t y) {
  // Held up for a second, the walker taps the open key, as at a door that closed again during a fight.
  return {"walk to " + std::to_string(x) + "," + std::to_string(y),
          [x, y, from = 0, last_x = 0, last_y = 0](int32_t ticks) mutable {
            if (std::abs(me().eyex - last_x) + std::abs(me().eyey - last_y) > 64 || ticks < from)
              from = ticks, last_x = me().eyex, last_y = me().eyey;
            if (walk_to(x, y)) return true;
            hold(key::space, ticks - from > 30 && (ticks - from) % 30 < 2);
            return false;
          },
          true};
}

Step dash(int32_t x, int32_t y) {
  return {"dash to " + std::to_string(x) + "," + std::to_string(y), [x, y](int32_t) { return walk_to(x, y); }};
}

Step kill(const std::string& name, int16_t tile) {
  return {"kill " + name,
          [name, tile, shot = false](int32_t) mutable {
            const int16_t target = nearest_in_sight(0x7FFFFFFF, tile);
            if (target >= 0) {
              shot = true;
              shoot_at(target);
              return false;
            }
            if (!shot) return false;
            keep_frame(name);
            return true;
          },
          false, true};
}

Step toward_the_boss(Step step) {
  step.ends_with_level = true;
  return step;
}

Step level_ends(const std::string& name) {
  return {name, [](int32_t) { return false; }, false, true};
}

Step look(const std::string& name, int16_t angle) {
  return {"look at " + name,
          [name, angle](int32_t) {
            if (!face(angle)) return false;
            keep_frame(name);
            return true;
          },
          true};
}

Walked walk_level(const std::vector<std::string>& arguments, const std::vector<Step>& steps) {
  Walked walked;
  int32_t step_started = 0, last = -1, fight_started = -1, ending_frames = 0, ending_readings = 0;
  int32_t hurt_at = 0, damaged_at = 0, return_since = -1;
  ignored_until.fill(0);
  std::pair<int32_t, int32_t> fought_from{};
  bool boss_seen = false;
  int16_t target = -1, target_health = 0;
  bool ran = false;
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  episodeended = 0;
  kbd_release_all();  // nothing held over from an earlier run in this process
  game.run(arguments, [&] {
    if (walked.steps_done == steps.size()) {
      // The ending's pictures, a few seconds apart, until the title's demo; a key now and then passes on.
      ++ending_readings;
      hold(key::space, ending_readings % 1000 > 990);
      if (GameRun::frame_shown() && ending_readings / 250 > ending_frames)
        keep_frame(steps.back().what + "-" + std::to_string(ending_frames++));
      return ending_readings > 4000 || levelrunning;
    }
    if (!GameRun::frame_shown()) return false;
    if (ran && !levelrunning) {
      // The level is over: the last step, which waits for this, is done; the ending's pictures are kept.
      // A fight on the way may fell the boss before its own step.
      const bool rest_wait = std::all_of(steps.begin() + static_cast<std::ptrdiff_t>(walked.steps_done) + 1,
                                         steps.end(), [](const Step& s) { return s.ends_with_level; });
      if (walked.episode_ended && rest_wait) {
        walked.steps_done = steps.size();
        return false;
      }
      walked.stuck = "the level ended at " + steps[walked.steps_done].what;
      return true;
    }
    if (!levelrunning || gametickcount == last) return false;
    ran = true;
    last = gametickcount;
    if (episodeended && !walked.episode_ended) {
      walked.episode_ended = true;
      keep_frame("boss-down");
    }
    if (walked.steps_done == 0 && step_started == 0) step_started = gametickcount;
    const Step& step = steps[walked.steps_done];
    const int16_t enemy = step.may_fight && me().prevhealth > 0 ? enemy_in_sight(fight_reach) : -1;
    if (enemy >= 0 || (fight_started >= 0 && gametickcount - fight_started < 8)) {
      if (fight_started < 0) {
        fight_started = gametickcount;
        if (return_since < 0) fought_from = {me().eyex, me().eyey};  // a fight on the way back keeps the spot
        return_since = -1;
      }
      if (gametickcount - fight_started > longest_fight) {
        walked.stuck = "a fight at " + std::to_string(me().eyex) + "," + std::to_string(me().eyey);
        keep_frame("stuck");
        return true;
      }
      if (enemy >= 0) {
        // A fight that hurts nobody for two seconds closes in on its enemy for a second and a half.
        if (enemy != target || sprites[enemy].aux != target_health) {
          target = enemy, target_health = sprites[enemy].aux, hurt_at = damaged_at = gametickcount;
        }
        if (gametickcount - damaged_at > 300) {
          ignored_until[enemy] = gametickcount + 450;
          target = -1;
        }
        const int32_t stalled = gametickcount - hurt_at;
        if (stalled >= 60 && stalled < 105) {
          close_in_on(enemy);
        } else {
          if (stalled >= 105) hurt_at = gametickcount;
          if (shoot_at(enemy) && sprites[enemy].tile == boss_tile && !boss_seen) {
            boss_seen = true;
            keep_frame("boss");
          }
        }
      } else {
        hold(key::lctrl, false);
      }
      step_started = gametickcount;  // the step starts over once the fight is won
      return false;
    }
    if (fight_started >= 0) {
      fight_started = -1;
      return_since = gametickcount;
      hold(key::lctrl, false);
    }
    // Back to where the fight began, so that the step goes on from its own route.
    if (return_since >= 0) {
      // Not across the map, though: a fight that ends on the far side of a teleporter goes on from there.
      const bool near = std::abs(me().eyex - fought_from.first) + std::abs(me().eyey - fought_from.second) < 2500;
      if (near && !approach(fought_from.first, fought_from.second) && gametickcount - return_since < 150) return false;
      hold(key::up, false);
      return_since = -1;
      step_started = gametickcount;
    }
    if (gametickcount - step_started > 30 * 30) {
      walked.stuck = step.what + " at " + std::to_string(me().eyex) + "," + std::to_string(me().eyey);
      keep_frame("stuck");
      return true;
    }
    if (step.run(gametickcount - step_started)) {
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
