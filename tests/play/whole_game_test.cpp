// The first episode played by keys alone, as a player would: from the title through the menus into each level,
// along a route to its exit, past each level's results, through the episode's ending and back to the title.
// The driver only presses keys; it reads the world to steer, as a player reads the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/crc.h"
#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/tiles.h"
#include "game/menus/menus.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// What the player does on reaching a point of the route.
enum class Then {
  go_on,   // walks on to the next point
  open,    // faces angle `value`, taps the open key once and waits for the door or lift to move, then goes on
  fight,   // stays, facing angle `value`, until the level ends: an enemy in sight is fired at
  press,   // the point is the exit button: from near it the player faces it and presses the open key
  choose,  // takes weapon `value` in hand by its number key, then goes on
};

// On the way to each point the player turns by the arrow keys, walks by the up arrow and stops to fire (left
// Ctrl) at any enemy in sight, or at one that has just hurt it.
struct Leg {
  int32_t x, y;
  Then then = Then::go_on;
  int16_t value = 0;
};

// The route through each level of the first episode, point by point.
const std::vector<Leg> routes[] = {
    // The hall, round the pillar, east along the corridor, up the step into the store, its medkit, the button.
    {{1536, 1900}, {2600, 1800}, {2700, 1024}, {3600, 1024}, {4600, 1024}, {4600, 300}, {5112, 1024, Then::press}},
    // The pump room's door, the cooling tower, the lift up to the gantry and the button at its end.
    {{1600, 1600},
     {1700, 1500},
     {1900, 1024, Then::open, 0},
     {1950, 1024},
     {2400, 1024},
     {2600, 1024},
     {3200, 1800},
     {3600, 1024},
     {4352, 1024, Then::open, 0},
     {5000, 1024},
     {5600, 1024},
     {6128, 1024, Then::press}},
    // The howler and its rockets in the first room, the furnace hall, its door, and the colossus in the pit.
    // The nailer serves in the hall, where a rocket would burst too near; the hall's vest and medkit; the howler
    // is for the colossus.
    {{1200, 300},
     {1300, 300},
     {1400, 768, Then::choose, 3},
     {2400, 768},
     {2800, -800},
     {3000, 2300},
     {3600, 768},
     {5400, 768, Then::open, 0},
     {5700, 768, Then::choose, 4},
     {6200, 768, Then::fight}},
};

constexpr int32_t close_enough = 200;
constexpr int32_t leg_ticks = 30 * 30;  // a leg not walked in this time is a fault of the route or the level

void hold(uint8_t key, bool down) { GameRun::hold(key, down); }

void release_all() {
  for (uint8_t key : {key::up, key::left, key::right, key::lctrl, key::space}) hold(key, false);
}

// Holds the turning keys toward the angle; true once the player faces it.
bool face(int16_t angle) {
  const int16_t turn = GameRun::turn_to(angle);
  // Turning speeds up while a key is held: far turns hold it, near ones tap it.
  const bool turning = std::abs(turn) > 300 || (std::abs(turn) > 16 && gametickcount % 4 == 0);
  hold(key::right, turning && turn > 0);
  hold(key::left, turning && turn < 0);
  return std::abs(turn) <= 32;
}

// The starter's enemies: scrapper, sentry post, warden, husk, colossus and mite, the last the scripts' own.
constexpr int16_t mite = 5000;
constexpr int16_t enemy_tiles[] = {tile::trooper, tile::trooper_on_post, tile::gun_pilot,
                                   tile::crawler, tile::large_walker,    mite};

// The nearest living enemy that the player can see not far off, or -1.
int16_t nearest_enemy(const std::vector<int16_t>& ignored) {
  int16_t best = -1;
  int64_t best_distance = 0;
  for (int16_t i = statusspritehead[status::actors]; i >= 0; i = statusspritenext[i]) {
    const spriterec& s = sprites[i];
    // An enemy lives on at health 0 and dies below it.
    if (std::find(std::begin(enemy_tiles), std::end(enemy_tiles), s.tile) == std::end(enemy_tiles)) continue;
    if (!(s.cstat & sprite_flag::blocks_hitscan) || s.aux < 0) continue;
    if (std::find(ignored.begin(), ignored.end(), i) != ignored.end()) continue;
    const bool seen = lineofsight(local_player().eyex, local_player().eyey, local_player().eyez, local_player().sector,
                                  s.x, s.y, s.z - 4096, s.sector) ||
                      lineofsight(local_player().eyex, local_player().eyey, local_player().eyez, local_player().sector,
                                  s.x, s.y, s.z - 12288, s.sector);
    if (!seen) continue;
    const int64_t distance = int64_t{std::abs(s.x - local_player().eyex)} + std::abs(s.y - local_player().eyey);
    if (distance < 5000 && (best < 0 || distance < best_distance)) best = i, best_distance = distance;
  }
  return best;
}

// A picture as the screens between levels draw it: a tile at (x, y) of the 320 x 200 design screen.
struct Picture {
  int16_t tile;
  int32_t x = 0, y = 0;
};
constexpr int16_t picture_flags = tile_flag::on_screen_top_left | tile_flag::opaque;

// How much of the frame last shown is the picture: the share of its 16 x 16 boxes whose pixels are those of the
// picture drawn by itself on a cleared screen. Text and moving parts drawn over it take some boxes; a blank
// screen or another picture takes nearly all. The frame buffer is left as the program had it.
double share_of_picture(const Picture& picture) {
  const size_t size = static_cast<size_t>(bytesperrow) * screenheight;
  const std::vector<uint8_t> program_frame(framebuffer, framebuffer + size);
  std::fill(framebuffer, framebuffer + size, 0);
  drawscreentile(picture.x << 16, picture.y << 16, 65536, 0, picture.tile, 0, 0, picture_flags, 0, 0, screenwidth - 1,
                 screenheight - 1);
  constexpr int box = 16;
  int same = 0, boxes = 0;
  for (int top = 0; top < screenheight; top += box) {
    for (int left = 0; left < screenwidth; left += box) {
      uint32_t alone = 0;
      for (int row = top; row < std::min(top + box, screenheight); ++row)
        alone = crc32update(framebuffer + static_cast<size_t>(row) * bytesperrow + left,
                            static_cast<size_t>(std::min(box, screenwidth - left)), alone);
      same += alone == frame_area_checksum(left, top, box, box);
      ++boxes;
    }
  }
  std::copy(program_frame.begin(), program_frame.end(), framebuffer);
  return boxes ? static_cast<double>(same) / boxes : 0;
}

class WholeGame {
 public:
  // One step of the driver; true when the run is over.
  bool step() {
    if (++readings_ > 20 * 60 * 1000 / 8) {  // twenty minutes of the program's time
      failure = "the episode takes too long; menu screen " + std::to_string(menuscreen) + ", mode " +
                std::to_string(local_player().mode) + ", players " + std::to_string(gameplayers);
      return true;
    }
    // The screens between levels wait for a key without showing new frames, so they go by the clock.
    if (!levelrunning && (local_player().mode & player_mode::level_ended)) {
      release_all();
      return readings_ % 8 == 0 && between_levels();
    }
    if (!GameRun::frame_shown()) return false;
    if (levelrunning && (local_player().mode & player_mode::in_game) && !(local_player().mode & player_mode::menu))
      return play();
    release_all();
    return menus();
  }

  std::string failure;
  std::vector<int32_t> levels_entered;
  int results_seen = 0;
  bool cut_scene_seen = false, ending_seen = false, back_at_title = false;
  std::map<std::string, double> pictures_shown;  // by screen, how much of the frame shown is its picture

 private:
  // Taps a key, once per `every` frames.
  bool tap(uint8_t key, int every = 12) {
    if (frames_ - last_tap_ < every) return false;
    last_tap_ = frames_;
    GameRun::press(key);
    return true;
  }
  void lift_taps() {
    if (frames_ - last_tap_ == 2) kbd_release_all();
  }

  bool menus() {
    ++frames_;
    lift_taps();
    if (!(local_player().mode & player_mode::menu)) return tap(key::space, 30), false;  // past the logo and the demo
    if (ending_seen) {
      back_at_title = menuscreen == 0 && !levelrunning;
      return back_at_title;
    }
    switch (menuscreen) {
      case 0:   // NEW GAME is the first row of the main menu,
      case 50:  // and of the menu over a level (the title loop's demo may run under it)
        if (menucursor != 0) return tap(key::up), false;
        return tap(key::enter), false;
      case 1500:  // a new game over the title loop's demo ends the demo
        return tap(static_cast<uint8_t>(kbd_code_from_name("Y") & 127)), false;
      case 100:  // the first episode
        if (menucursor != 0) return tap(key::up), false;
        return tap(key::enter), false;
      case 110:  // the easiest skill
        if (menucursor != 0) return tap(key::up), false;
        return tap(key::enter), false;
      default:
        return false;
    }
  }

  bool play() {
    if (levels_entered.empty() || levels_entered.back() != curlevel || entered_at_ > gametickcount) {
      levels_entered.push_back(curlevel);
      leg_ = 0;
      ignored_.clear();
      hurt_at_ = -1000;
      leg_started_ = entered_at_ = gametickcount;
      in_ending_ = 0;
    }
    if (gametickcount == last_tick_) return false;
    last_tick_ = gametickcount;
    if (sprites[local_player().sprite].aux < 1) {
      failure = "the player died in level " + std::to_string(curlevel + 1) + " on leg " + std::to_string(leg_) +
                " at " + std::to_string(local_player().eyex) + "," + std::to_string(local_player().eyey);
      keep_frame("died");
      return true;
    }
    if (curlevel < 0 || curlevel >= static_cast<int32_t>(std::size(routes))) {
      failure = "no route for level " + std::to_string(curlevel);
      return true;
    }
    const std::vector<Leg>& route = routes[curlevel];
    if (leg_ >= route.size()) return false;
    const Leg& l = route[leg_];
    if (gametickcount - leg_started_ > leg_ticks) {
      failure = "level " + std::to_string(curlevel + 1) + ": leg " + std::to_string(leg_) + " to " +
                std::to_string(l.x) + "," + std::to_string(l.y) + " not walked; at " +
                std::to_string(local_player().eyex) + "," + std::to_string(local_player().eyey) + " with health " +
                std::to_string(sprites[local_player().sprite].aux);
      keep_frame("stuck");
      return true;
    }
    int16_t enemy = nearest_enemy(ignored_);
    // Whoever hurt the player lately is turned to, even unseen.
    const int16_t health = sprites[local_player().sprite].aux;
    if (health < last_health_) hurt_at_ = gametickcount;
    last_health_ = health;
    const int16_t attacker = local_player().lastattacker;
    if (enemy < 0 && gametickcount - hurt_at_ < 60 && attacker >= 0 && attacker < max_sprites &&
        sprites[attacker].status == status::actors && sprites[attacker].aux >= 0 &&
        std::find(std::begin(enemy_tiles), std::end(enemy_tiles), sprites[attacker].tile) != std::end(enemy_tiles) &&
        std::find(ignored_.begin(), ignored_.end(), attacker) == ignored_.end())
      enemy = attacker;
    if (enemy >= 0) {  // stops to shoot it down
      ++leg_started_;
      // An enemy out of the weapon's reach (high on a gantry, say) is left alone after ten seconds without harm.
      if (sprites[enemy].aux != target_health_ || enemy != target_) fought_ = 0;
      target_ = enemy, target_health_ = sprites[enemy].aux;
      const int32_t distance =
          std::abs(sprites[enemy].x - local_player().eyex) + std::abs(sprites[enemy].y - local_player().eyey);
      if (++fought_ > 10 * 30 && distance > 2000) ignored_.push_back(enemy);
      const spriterec& t = sprites[enemy];
      hold(key::up, false);
      // A rocket bursting on a near enemy would take the player with it: the nailer, or else the pistol, serves.
      constexpr int16_t pistol = 1, nailer = 3, howler = 4;
      const int16_t instead = local_player().ammo[nailer] > 0 ? nailer : pistol;
      const uint8_t instead_key = static_cast<uint8_t>(0x02 + instead);
      const bool too_near = local_player().weapon == howler && distance < 2500;
      hold(instead_key, too_near && gametickcount % 8 < 2);
      const int16_t angle = vectorangle(t.x - local_player().eyex, t.y - local_player().eyey);
      face(angle);
      hold(key::lctrl, !too_near && std::abs(GameRun::turn_to(angle)) < 96 && gametickcount % 8 < 4);
      return false;
    }
    const int32_t dx = l.x - local_player().eyex, dy = l.y - local_player().eyey;
    const bool arrived = std::abs(dx) + std::abs(dy) <= (l.then == Then::press ? 2 * close_enough : close_enough);
    if (!arrived) {
      const bool facing = face(vectorangle(dx, dy));
      hold(key::up, facing || std::abs(GameRun::turn_to(vectorangle(dx, dy))) < 128);
      hold(key::space, false);
      hold(key::lctrl, false);
      return false;
    }
    hold(key::up, false);
    switch (l.then) {
      case Then::go_on:
        next_leg();
        break;
      case Then::open:
      case Then::press:
        if (face(l.then == Then::press ? vectorangle(dx, dy) : l.value) || opening_ > 0) {
          // A second press would send a door back, so the open key is tapped once; the exit button is
          // pressed until the level ends.
          hold(key::space, l.then == Then::press ? gametickcount % 8 < 2 : opening_ < 2);
          if (++opening_ > 120) next_leg();
        }
        break;
      case Then::choose: {
        const uint8_t number_key = static_cast<uint8_t>(0x02 + l.value);  // keys 2..9 for weapons 1..8
        hold(number_key, !holding_chosen_ && local_player().weapon != l.value);
        if (local_player().weapon == l.value) {
          hold(number_key, false);
          next_leg();
        }
        holding_chosen_ = kbd_state[number_key] != 0;
        break;
      }
      case Then::fight:  // waits for the next enemy to come into sight
        face(l.value);
        break;
    }
    return false;
  }

  void next_leg() {
    ++leg_;
    opening_ = fought_ = 0;
    leg_started_ = gametickcount;
  }

  bool between_levels() {
    ++frames_;  // every 64 ms
    lift_taps();
    if (!in_ending_) in_ending_ = 1, screen_frames_ = frames_;
    // The episode's end shows its cut-scene, then its picture, before the results.
    const bool ending = levels_entered.back() == static_cast<int32_t>(std::size(routes)) - 1;
    const int32_t shown_for = frames_ - screen_frames_;
    std::string name;
    Picture picture{};
    if (ending && in_ending_ == 1) {
      if (local_player().viewpalette != viewpalette_id::ending || shown_for < 150) return false;
      cut_scene_seen = true;
      name = "ending_cut_scene";
      picture = {tile::ending_scene, 0, 50};
    } else if (ending && in_ending_ == 2) {
      if (shown_for < 40) return false;
      ending_seen = true;
      name = "ending_picture";
      picture = {tile::ending_still};
    } else if (in_ending_ == (ending ? 3 : 1)) {
      if (timerclock < 700) return false;
      ++results_seen;
      name = "results_level_" + std::to_string(levels_entered.back() + 1);
      picture = {tile::statistics_board};
    } else {
      tap(key::space, 60);
      return false;
    }
    keep_frame(name);
    pictures_shown[name] = share_of_picture(picture);
    GameRun::press(key::space);
    last_tap_ = frames_;
    ++in_ending_;
    screen_frames_ = frames_;
    return false;
  }

  int64_t readings_ = 0;
  int32_t frames_ = 0, last_tap_ = -100, screen_frames_ = 0;
  size_t leg_ = 0;
  int32_t leg_started_ = 0, entered_at_ = 0, last_tick_ = -1, opening_ = 0, fought_ = 0;
  int16_t target_ = -1, target_health_ = 0;
  std::vector<int16_t> ignored_;  // enemies out of reach
  bool holding_chosen_ = false;
  int16_t last_health_ = 0;
  int32_t hurt_at_ = -1000;
  int in_ending_ = 0;
};

}  // namespace

TEST(WholeGame, TheFirstEpisodeIsPlayedThroughByKeysAndEndsAtTheTitle) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  WholeGame player;
  const GameRunResult result = game.run({}, [&player] { return player.step(); });
  EXPECT_EQ(player.failure, "");
  EXPECT_EQ(result.status, -1);
  EXPECT_EQ(player.levels_entered, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(player.results_seen, 3);
  EXPECT_TRUE(player.cut_scene_seen);
  EXPECT_TRUE(player.ending_seen);
  EXPECT_TRUE(player.back_at_title);
  // Each screen shows its own picture: the still picture alone, the film's with its moving parts over it, the
  // statistics board with the level's name and counts (a blank screen has at most a quarter of a picture, another
  // picture none).
  const struct {
    const char* screen;
    double least, most;
  } pictures[] = {{"results_level_1", 0.6, 0.95},
                  {"results_level_2", 0.6, 0.95},
                  {"ending_cut_scene", 0.6, 1},
                  {"ending_picture", 0.99, 1},
                  {"results_level_3", 0.6, 0.95}};
  for (const auto& p : pictures) {
    ASSERT_TRUE(player.pictures_shown.contains(p.screen)) << p.screen;
    EXPECT_GE(player.pictures_shown[p.screen], p.least) << p.screen;
    EXPECT_LE(player.pictures_shown[p.screen], p.most) << p.screen;
  }
}
