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
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/steering.h"
#include "transport/player_list.h"

namespace walk {
namespace {

int16_t turn_to(int16_t angle) { return GameRun::turn_to(angle); }

// The starter's enemies that the walk fights on its way: scrapper, sentry post, warden and husk. The colossus
// is fought in a step of its own.
constexpr int16_t boss_tile = tile::large_walker;
constexpr int16_t enemy_tiles[] = {tile::trooper, tile::trooper_on_post, tile::gun_pilot, tile::crawler};

bool live_enemy(int16_t i, int16_t tile) {
  if (!sprite_in_use(i) || sprites[i].aux < 0) return false;  // at 0 an actor still stands
  if (tile >= 0) return sprites[i].tile == tile;
  return std::find(std::begin(enemy_tiles), std::end(enemy_tiles), sprites[i].tile) != std::end(enemy_tiles);
}

// Enemies that a fight gave up on, until the tick given: one out of reach of every shot does not hold up the walk.
std::array<int32_t, max_sprites> ignored_until{};

// The live enemy of the tile (any on the way for -1) nearest the eye that it sees within the reach.
int16_t nearest_in_sight(int32_t reach, int16_t tile) {
  const playerrec& p = local_player();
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

void hold(uint8_t key, bool down) { GameRun::hold(key, down); }

bool face(int16_t angle) {
  const Steering steering = steer(angle, 96, 2);
  hold(key::right, steering.right);
  hold(key::left, steering.left);
  return steering.facing;
}

namespace {

constexpr uint8_t strafe_left_key = 0x33, strafe_right_key = 0x34;  // , and .

// A walker pressed against a corner or a crowd for half a second side-steps for a while, each time the
// other way.
struct Sidestep {
  int32_t x = 0, y = 0, since = 0, until = 0;
  bool left = false;
};
Sidestep sidestep;

void keep_moving(bool walking) {
  hold(key::down, false);
  if (!walking || std::abs(local_player().eyex - sidestep.x) + std::abs(local_player().eyey - sidestep.y) > 16 ||
      gametickcount < sidestep.since) {
    sidestep.x = local_player().eyex, sidestep.y = local_player().eyey, sidestep.since = gametickcount;
  } else if (gametickcount - sidestep.since > 15 && gametickcount >= sidestep.until) {
    sidestep.until = gametickcount + 12;
    sidestep.left = !sidestep.left;
    sidestep.since = gametickcount;
  }
  const bool stepping = walking && gametickcount < sidestep.until;
  hold(strafe_left_key, stepping && sidestep.left);
  hold(strafe_right_key, stepping && !sidestep.left);
}

// The ceiling door just ahead of the player that stands too low to walk under, or -1.
int16_t closed_door_ahead() {
  const int32_t x = local_player().eyex + (cosine(local_player().angle) >> 6),
                y = local_player().eyey + (sine(local_player().angle) >> 6);
  int16_t s = -1;
  findsector(x, y, &s);
  if (s < 0 || (sectors[s].lotag & sector_kind::kind_mask) != sector_kind::ceiling_door) return -1;
  return sectors[s].floorheight - sectors[s].ceilheight > 12288 ? -1 : s;
}

// A walker held up for a second before a closed door taps the open key now and then, as at a door that closed
// again during a fight; a door that stands open is left alone, since a tap would close it.
struct DoorTaps {
  int32_t since = 0, x = 0, y = 0;

  void operator()(int32_t ticks) {
    if (std::abs(local_player().eyex - x) + std::abs(local_player().eyey - y) > 64 || ticks < since)
      since = ticks, x = local_player().eyex, y = local_player().eyey;
    hold(key::space, ticks - since > 30 && (ticks - since) % 30 < 2 && closed_door_ahead() >= 0);
  }
};

}  // namespace

bool walk_to(int32_t x, int32_t y) {
  const int32_t dx = x - local_player().eyex, dy = y - local_player().eyey;
  if (std::abs(dx) + std::abs(dy) <= 96) {
    hold(key::up, false);
    keep_moving(false);
    return true;
  }
  const int16_t angle = vectorangle(dx, dy);
  face(angle);
  // Near the point it walks in steps, so as not to run past it.
  const bool near = std::abs(dx) + std::abs(dy) < 384;
  const bool ahead = std::abs(turn_to(angle)) < 128;
  hold(key::up, ahead && (!near || gametickcount % 3 == 0));
  keep_moving(ahead);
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

// A drop deeper than this is no way back: a fight never leads the player over it.
constexpr int32_t deepest_step_down = 4096;
constexpr int32_t look_ahead = 768;

// Walks toward the point as `walk_to` does, but never onto a teleporter or into water, which would take a
// fight far away, nor over a ledge, such as the sill of a window that a shot broke. True where it stops.
bool approach(int32_t x, int32_t y) {
  // A running walker is carried on some way once it lets go, so it looks well ahead.
  if (local_player().sector < 0) return walk_to(x, y);
  const int16_t angle = vectorangle(x - local_player().eyex, y - local_player().eyey);
  const int32_t floor = floorheightat(local_player().sector, local_player().eyex, local_player().eyey);
  const bool in_water = sectors[local_player().sector].lotag == sector_kind::shallow_water;
  for (int32_t ahead = 128; ahead <= look_ahead; ahead += 128) {
    const int32_t ahead_x = local_player().eyex + cosine(angle) * ahead / 16384;
    const int32_t ahead_y = local_player().eyey + sine(angle) * ahead / 16384;
    const int16_t s = sector_at(ahead_x, ahead_y);
    if (s < 0) break;  // a wall ahead stops the walker anyway
    const bool onto_teleporter = holds_teleporter(s) && !holds_teleporter(local_player().sector);
    const bool into_water = sectors[s].lotag == sector_kind::shallow_water && !in_water;
    const bool over_ledge = floorheightat(s, ahead_x, ahead_y) > floor + deepest_step_down;
    if (onto_teleporter || into_water || over_ledge) {
      hold(key::up, false);
      keep_moving(false);
      return true;
    }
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
  playerrec& p = local_player();
  const bool boss = s.tile == boss_tile;
  hold(key::up, false);
  keep_moving(false);
  // Rockets only at the boss, and only where their blast cannot reach the player: the target and whatever the
  // shot meets far off, a little to either side of the line too, since rockets stray.
  const int16_t toward = vectorangle(s.x - p.eyex, s.y - p.eyey);
  int32_t clear = std::abs(s.x - p.eyex) + std::abs(s.y - p.eyey);
  for (const int16_t stray : {-24, 0, 24}) {
    const int32_t a = toward + stray;
    rayhit hit{};
    castray(p.eyex, p.eyey, p.eyez, p.sector, cosine(a), sine(a), 0, &hit, clipmask::shots);
    if (hit.sector >= 0 && hit.sprite != sprite)
      clear = std::min(clear, std::abs(hit.x - p.eyex) + std::abs(hit.y - p.eyey));
  }
  const bool rockets_safe = boss && clear > rocket_safe_distance;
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
  const bool facing = face(toward);
  hold(key::lctrl, facing && !switching);
  return facing;
}

int16_t sector_at(int32_t x, int32_t y) {
  int16_t sector = -1;
  findsector(x, y, &sector);
  return sector;
}

Step use_until(const std::string& what, int32_t x, int32_t y, int16_t angle, std::function<bool()> done) {
  return {what, [x, y, angle, done = std::move(done), there = false, pressed = -1](int32_t ticks) mutable {
            if (done()) return true;
            if (!there) {
              const bool still = std::abs(local_player().velx) + std::abs(local_player().vely) < 4096;
              there = walk_to(x, y) && still;
              return false;
            }
            if (pressed < 0) {
              if (face(angle)) pressed = ticks;
              return false;
            }
            hold(key::space, ticks - pressed < 2);
            if (ticks - pressed > 60) there = false, pressed = -1;
            return false;
          }};
}

Step open_door(const std::string& what, int32_t x, int32_t y) {
  // The door is the first ceiling door east of the point.
  return use_until(what, x, y, 0, [door = int16_t{-1}, x, y]() mutable {
    for (int32_t east = x; door < 0 && east < x + 1024; east += 32)
      if (const int16_t s = sector_at(east, y);
          s >= 0 && (sectors[s].lotag & sector_kind::kind_mask) == sector_kind::ceiling_door)
        door = s;
    return door >= 0 && sectors[door].floorheight - sectors[door].ceilheight > 12288;
  });
}

Step press_exit(int32_t x, int32_t y, int16_t angle) {
  return use_until("press the exit", x, y, angle, [] { return false; });
}

Step go(int32_t x, int32_t y) {
  return {"walk to " + std::to_string(x) + "," + std::to_string(y),
          [x, y, taps = DoorTaps{}](int32_t ticks) mutable {
            if (walk_to(x, y)) return true;
            taps(ticks);
            return false;
          },
          true};
}

Step dash(int32_t x, int32_t y) {
  return {"dash to " + std::to_string(x) + "," + std::to_string(y), [x, y](int32_t) { return walk_to(x, y); }};
}

Step fight_the_colossus(int32_t from_x, int32_t door_x, int32_t y) {
  // Too big to pass its door, it keeps to its hall: the player fires at it through the door from the point
  // before it. Unseen from there for a while, it is looked for from the door.
  return {"fell the colossus",
          [from_x, door_x, y, taps = DoorTaps{}, unseen_since = 0, sighted = false](int32_t ticks) mutable {
            int16_t colossus = -1;
            for (int16_t i = 0; i < max_sprites; ++i)
              if (live_enemy(i, boss_tile)) colossus = i;
            if (colossus < 0) {
              keep_frame("colossus-down");
              return true;
            }
            const int16_t seen = nearest_in_sight(0x7FFFFFFF, boss_tile);
            if (seen >= 0 || ticks < unseen_since) unseen_since = ticks;
            const int32_t x = ticks - unseen_since > 90 ? door_x : from_x;
            if (std::abs(local_player().eyex - x) + std::abs(local_player().eyey - y) > 160) {
              hold(key::lctrl, false);
              walk_to(x, y);
              taps(ticks);
            } else if (seen >= 0) {
              if (shoot_at(seen) && !sighted) sighted = true, keep_frame("colossus");
            } else {
              hold(key::lctrl, false);
              face(0);
            }
            return false;
          },
          true, true};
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

std::vector<Step> join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  for (const std::vector<Step>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

// Pickups are taken from some way off: the walker keeps clear of the pad beside the nailer in the reliquary.
std::vector<Step> arm_in_the_first_hall() { return {go(1200, 700), go(1250, 1250)}; }

std::vector<Step> fell_the_colossus(int32_t from_x, int32_t door_x, int32_t y) {
  return {
      open_door("open the colossus's door", from_x, y),
      fight_the_colossus(from_x, door_x, y),
      level_ends("ending"),
  };
}

void expect_level_exited(const Walked& walked, size_t steps) {
  EXPECT_EQ(walked.stuck, "") << walked.log;
  EXPECT_TRUE(walked.level_exited) << "the level did not end";
  EXPECT_EQ(walked.steps_done, steps);
}

void expect_episode_ended(const Walked& walked, size_t steps) {
  expect_level_exited(walked, steps);
  EXPECT_TRUE(walked.episode_ended) << "the episode did not end";
}

std::string delay_name(const ::testing::TestParamInfo<int32_t>& delay) {
  return "after_" + std::to_string(delay.param) + "_ticks";
}

namespace {

void release_keys() {
  for (uint8_t key :
       {key::up, key::down, key::left, key::right, key::space, key::lctrl, strafe_left_key, strafe_right_key})
    hold(key, false);
}

// A walk through the running game: at each tick the step in hand runs, unless an enemy in sight breaks in. A
// fight may lead the player away from the route; afterwards the walker retraces the way the fight took it.
class Walk {
 public:
  Walk(const std::vector<Step>& steps, int32_t delay) : steps_(steps), delay_(delay) {
    ignored_until.fill(0);
    sidestep = {};
  }

  // One clock reading of the program; true ends the run.
  bool reading() {
    if (walked.steps_done == steps_.size()) return ending();
    if (!GameRun::frame_shown()) return false;
    if (ran_ && !levelrunning) return level_over();
    if (!levelrunning || gametickcount == last_tick_) return false;
    ran_ = true;
    last_tick_ = gametickcount;
    if (episodeended && !walked.episode_ended) {
      walked.episode_ended = true;
      keep_frame("boss-down");
    }
    if (entered_ < 0) entered_ = gametickcount;
    if (gametickcount - entered_ < delay_) return false;  // the player stands idle
    if (walked.steps_done == 0 && step_started_ == 0) step_started_ = gametickcount;
    // Alone, a player who dies starts the level over; in a game of several it comes back at a key.
    if (sprites[local_player().sprite].aux < 1) {
      if (gameplayers == 1) return stop("the player died");
      release_keys();
      hold(key::space, gametickcount % 30 < 2);
      return false;
    }
    return tick();
  }

  Walked walked;

 private:
  bool tick() {
    const Step& step = steps_[walked.steps_done];
    const int16_t enemy = step.may_fight ? enemy_in_sight(fight_reach) : -1;
    if (enemy >= 0 || (fight_started_ >= 0 && gametickcount - fight_started_ < 8)) {
      if (gametickcount - fight_started_ > longest_fight && fight_started_ >= 0) return stop("a fight");
      fight(enemy);
      step_started_ = gametickcount;  // the step starts over once the fight is won
      return false;
    }
    if (fight_started_ >= 0) {
      fight_started_ = -1;
      returning_since_ = gametickcount;
      release_keys();
      hold(key::lctrl, false);
    }
    if (returning()) return false;
    if (gametickcount - step_started_ > 30 * 30) return stop(step.what);
    if (!step.run(gametickcount - step_started_)) return false;
    release_keys();
    step_started_ = gametickcount;
    return ++walked.steps_done == steps_.size();
  }

  // Fires at the enemy, closing in on one that goes unhurt for a while and leaving one alone that no shot reaches.
  void fight(int16_t enemy) {
    if (fight_started_ < 0) {
      fight_started_ = gametickcount;
      if (trail_.empty())
        trail_.push_back({local_player().eyex, local_player().eyey});  // a fight on the way back adds to the way
    }
    mark_trail();
    if (enemy < 0) {
      hold(key::lctrl, false);
      return;
    }
    if (enemy != target_ || sprites[enemy].aux != target_health_)
      target_ = enemy, target_health_ = sprites[enemy].aux, hurt_at_ = damaged_at_ = gametickcount;
    if (gametickcount - damaged_at_ > 300) {
      ignored_until[enemy] = gametickcount + 450;
      target_ = -1;
    }
    // A fight that hurts nobody for two seconds closes in on its enemy for a second and a half.
    const int32_t stalled = gametickcount - hurt_at_;
    if (stalled >= 60 && stalled < 105) {
      close_in_on(enemy);
      return;
    }
    if (stalled >= 105) hurt_at_ = gametickcount;
    shoot_at(enemy);
  }

  // The way a fight took the player, point by point, to be walked back. A teleporter that carried the player
  // off breaks the way: the walk goes on from where the fight ended.
  void mark_trail() {
    const auto [x, y] = trail_.back();
    const int32_t moved = std::abs(local_player().eyex - x) + std::abs(local_player().eyey - y);
    const int32_t last_moved = std::abs(local_player().eyex - last_x_) + std::abs(local_player().eyey - last_y_);
    if (last_moved > 1024) trail_.clear();
    if (trail_.empty() || moved > 192) trail_.push_back({local_player().eyex, local_player().eyey});
    last_x_ = local_player().eyex, last_y_ = local_player().eyey;
  }

  // Walks the fight's trail back to where it began, so that the step goes on from its own route; true while on
  // the way. A trail that cannot be walked in ten seconds is given up.
  bool returning() {
    last_x_ = local_player().eyex, last_y_ = local_player().eyey;
    if (trail_.empty()) return false;
    if (gametickcount - returning_since_ > 300) {
      trail_.clear();
    } else if (approach(trail_.back().first, trail_.back().second)) {
      trail_.pop_back();
    } else {
      taps_(gametickcount);
    }
    if (!trail_.empty()) return true;
    hold(key::up, false);
    step_started_ = gametickcount;
    return false;
  }

  // The level is over: the steps that wait for this are done, and the ending's pictures are kept. A fight on
  // the way may fell the boss before its own step, and the exit may end the level within the step that
  // presses it.
  bool level_over() {
    const auto rest = steps_.begin() + static_cast<std::ptrdiff_t>(walked.steps_done) + 1;
    const bool rest_wait = std::all_of(rest, steps_.end(), [](const Step& s) { return s.ends_with_level; });
    const bool exited = walked.episode_ended || (local_player().mode & player_mode::level_ended);
    if (!exited || !rest_wait) return stop("the level ended at " + steps_[walked.steps_done].what);
    walked.level_exited = true;
    walked.steps_done = steps_.size();
    return false;
  }

  // The ending's pictures, a few seconds apart, until the next level or the title's demo; a key now and then
  // passes on.
  bool ending() {
    ++ending_readings_;
    hold(key::space, ending_readings_ % 1000 > 990);
    if (GameRun::frame_shown() && ending_readings_ / 250 > ending_frames_)
      keep_frame(steps_.back().what + "-" + std::to_string(ending_frames_++));
    return ending_readings_ > 4000 || levelrunning;
  }

  bool stop(const std::string& what) {
    walked.stuck = what + " at " + std::to_string(local_player().eyex) + "," + std::to_string(local_player().eyey) +
                   " with health " + std::to_string(sprites[local_player().sprite].aux);
    keep_frame("stuck");
    return true;
  }

  const std::vector<Step>& steps_;
  const int32_t delay_;
  bool ran_ = false;
  int32_t entered_ = -1, last_tick_ = -1, step_started_ = 0;
  int32_t fight_started_ = -1, returning_since_ = 0, hurt_at_ = 0, damaged_at_ = 0;
  int16_t target_ = -1, target_health_ = 0;
  std::vector<std::pair<int32_t, int32_t>> trail_;
  DoorTaps taps_;
  int32_t last_x_ = 0, last_y_ = 0;
  int32_t ending_readings_ = 0, ending_frames_ = 0;
};

}  // namespace

Walked walk_level(const std::vector<std::string>& arguments, const std::vector<Step>& steps, int32_t delay) {
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  episodeended = 0;
  kbd_release_all();  // nothing held over from an earlier run in this process
  Walk walk(steps, delay);
  game.run(arguments, [&walk] { return walk.reading(); });
  kbd_release_all();
  walk.walked.log = output.text();
  return walk.walked;
}

}  // namespace walk
