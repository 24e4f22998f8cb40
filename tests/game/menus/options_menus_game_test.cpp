// The set-up screens of the shipped program driven by keys: settings changed there take effect, are written at
// the orderly exit and are set again in the next run; the parental lock hides and gives back the level's
// adult wall pictures behind its password. With BRAX_FRAMES set, the screens are written there as pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "audio/fx.h"
#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/sectors/level_tables.h"
#include "game/view/player_view.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t in_level = -1;
constexpr uint8_t key_q = 0x10, key_y = 0x15, key_a = 0x1E, key_b = 0x30, key_c = 0x2E, key_x = 0x2D;

// One key pressed once `screen` has stood for a moment; `look` runs first, `picture` names the frame saved.
struct Press {
  int32_t screen;
  uint8_t key;
  const char* picture = nullptr;
  std::function<void()> look = nullptr;
};

// Presses the keys in turn, each held for a moment and let go, as a finger would. True when the run is to end:
// the script is done, or a screen did not come within two minutes of game time.
class KeyScript {
 public:
  explicit KeyScript(std::vector<Press> presses) : presses_(std::move(presses)) {}

  bool step() {
    if (held_ != 0 && timerclock >= release_at_) kbd_state[held_] = 0, held_ = 0;
    if (done()) return timerclock > 120 * 120;
    const Press& press = presses_[next_];
    if (held_ != 0) return timerclock > 120 * 120;
    if (!wait_.settled(press.screen, 30)) return wait_.stuck();
    if (press.picture) keep_frame(press.picture);
    if (press.look) press.look();
    GameRun::press(press.key);
    held_ = press.key;
    release_at_ = timerclock + 4;
    wait_.next();
    ++next_;
    return false;
  }

  bool done() const { return next_ == presses_.size(); }
  size_t next() const { return next_; }

 private:
  std::vector<Press> presses_;
  size_t next_ = 0;
  ScreenWait wait_;
  uint8_t held_ = 0;
  int32_t release_at_ = 0;
};

// The labels of the sound screen's rows that depend on sound being on, in a 640 x 480 frame.
uint32_t sound_rows() { return frame_area_checksum(80, 120, 390, 200); }

std::string text_of(const TestFolder& folder, const std::string& name) {
  const auto bytes = folder.read(name);
  return {bytes.begin(), bytes.end()};
}

// Two walls of the level made to show adult pictures, as the level's scan leaves them: the picture kept in the
// extra word and the wall among the animated ones.
constexpr std::array<int16_t, 2> adult_walls{0, 1};
constexpr std::array<int16_t, 2> adult_pictures{tile::locked_poster, tile::locked_screen_2};

void plant_adult_walls() {
  for (size_t i = 0; i < adult_walls.size(); ++i) {
    wallrec& wall = walls[static_cast<size_t>(adult_walls[i])];
    wall.tile = wall.aux = adult_pictures[i];
    activewalls[static_cast<size_t>(activewallcount++)] = {adult_walls[i], 0, 0};
  }
}

std::array<int16_t, 2> adult_wall_tiles() {
  return {walls[static_cast<size_t>(adult_walls[0])].tile, walls[static_cast<size_t>(adult_walls[1])].tile};
}

}  // namespace

TEST(OptionMenus, SettingsChangedByKeysTakeEffectAndAreSetAgainAfterARestart) {
  TestFolder folder;
  link_starter_archive();
  OutputCapture output;
  int32_t volume_heard = -1, swapped_heard = -1, toggle_off = -1;
  uint32_t rows_sound_on = 0, rows_sound_off = 0, rows_sound_again = 0;
  KeyScript script({
      {0, key::down},
      {0, key::enter},
      {200, key::enter, "setup-0-options"},
      {702, key::enter, "setup-1-game-options"},  // shadows off
      {702, key::down},
      {702, key::enter},  // tilting off
      {702, key::down},
      {702, key::down},
      {702, key::down},
      {702, key::enter},  // no switching to a weapon picked up
      {702, key::down},
      {702, key::enter},  // auto-aim for bullets only
      {702, key::escape, "setup-2-game-options-changed"},
      {200, key::down},
      {200, key::down},
      {200, key::down},
      {200, key::enter},
      {700, key::enter, "setup-3-sound", [&] { rows_sound_on = sound_rows(); }},  // sound off
      {700, key::enter, "setup-3-sound-off", [&] { rows_sound_off = sound_rows(), toggle_off = SoundToggle; }},
      {700, key::down, nullptr, [&] { rows_sound_again = sound_rows(); }},
      {700, key::down},
      {700, key::left},  // the volume down a step of 16
      {700, key::down},
      {700, key::down},
      {700, key::down},
      {700, key::down},
      {700, key::enter},  // the stereo sides swapped
      {700, key::escape, "setup-4-sound-changed",
       [&] { volume_heard = FX_QueryVolume(), swapped_heard = FX_QuerySwapStereo(); }},
      {200, key::up},
      {200, key::enter},
      {701, key::right, "setup-5-mouse"},  // X sensitivity up by one
      {701, key::down},
      {701, key::down},
      {701, key::enter},  // mouse aiming while held
      {701, key::escape, "setup-6-mouse-changed"},
      {200, key::escape},
      {0, key_q},
      {501, key_y},
  });
  GameRun first;
  const GameRunResult quit = first.run({}, [&] { return script.step(); });
  EXPECT_TRUE(script.done()) << "stopped before press " << script.next();
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(toggle_off, 0);
  EXPECT_NE(rows_sound_off, rows_sound_on);  // greyed without sound
  EXPECT_EQ(rows_sound_again, rows_sound_on);
  EXPECT_EQ(volume_heard, 240);
  EXPECT_EQ(swapped_heard, 1);

  const std::string written = text_of(folder, "brax3d.cfg");
  for (const char* line : {"Shadows = 0\n", "Tilt = 0\n", "WeaponAutoSwitch = 1\n", "AutoAim = 1\n", "FXVolume = 240\n",
                           "ReverseStereo = 1\n", "MouseSensitivity_X_Tallow = 5\n", "MouseAiming = 1\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << written;

  GameRun second;
  struct {
    int32_t shadows, tilt, weapon_switch, autoaim, fx_volume, reverse, sensitivity, aiming, swapped;
  } seen{};
  second.run({}, [&] {
    if (!(local_player().mode & player_mode::menu)) return timerclock > 120 * 60;
    seen = {Shadows,
            Tilt,
            WeaponAutoSwitch,
            AutoAim,
            FXVolume,
            ReverseStereo,
            ctl_mouse_sens_x(),
            MouseAiming,
            FX_QuerySwapStereo()};
    return true;
  });
  EXPECT_EQ(seen.shadows, 0);
  EXPECT_EQ(seen.tilt, 0);
  EXPECT_EQ(seen.weapon_switch, 1);
  EXPECT_EQ(seen.autoaim, 1);
  EXPECT_EQ(seen.fx_volume, 240);
  EXPECT_EQ(seen.reverse, 1);
  EXPECT_EQ(seen.sensitivity, 5);
  EXPECT_EQ(seen.aiming, 1);
  EXPECT_EQ(seen.swapped, 1);
}

TEST(OptionMenus, TheParentalLockHidesTheWallsAndOpensOnlyToItsPassword) {
  TestFolder folder;
  link_starter_archive();
  OutputCapture output;
  std::array<int16_t, 2> locked{}, after_wrong{}, opened{};
  int32_t out_after_wrong = -1;
  KeyScript script({
      {in_level, key::escape, nullptr, plant_adult_walls},
      {50, key::down},
      {50, key::down},
      {50, key::down},
      {50, key::enter},
      {200, key::enter, "lock-options-over-a-level"},
      {702, key::up},
      {702, key::enter},
      {10000, key::enter, "lock-0-adult-mode"},  // locked at once: no password yet
      {10000, key::down, nullptr, [&] { locked = adult_wall_tiles(); }},
      {10000, key::enter},
      {10001, key_a},
      {10001, key_b},
      {10001, key_c},
      {10001, key::enter, "lock-1-password"},  // the password is set
      {10000, key::up},
      {10000, key::enter},  // opening asks for it
      {10001, key_x},
      {10001, key::enter},  // a wrong one changes nothing
      {10000, key::enter, nullptr, [&] { after_wrong = adult_wall_tiles(), out_after_wrong = Out; }},
      {10001, key_a},
      {10001, key_b},
      {10001, key_c},
      {10001, key::enter},
      {10000, key::escape, "lock-2-opened", [&] { opened = adult_wall_tiles(); }},
      {702, key::escape},
      {200, key::escape},
      {50, key_q},
      {502, key_y},
  });
  GameRun game;
  const GameRunResult quit = game.run({"/v1", "/l1"}, [&] { return script.step(); });
  EXPECT_TRUE(script.done()) << "stopped before press " << script.next();
  EXPECT_EQ(quit.status, 0);
  // The screen shows static while locked, and may have moved on to the next frame of it.
  EXPECT_EQ(locked[0], 1293);
  EXPECT_TRUE(locked[1] >= 268 && locked[1] <= 270) << locked[1];
  EXPECT_EQ(after_wrong[0], 1293);
  EXPECT_EQ(out_after_wrong, 1);
  EXPECT_EQ(opened, adult_pictures);
  EXPECT_EQ(Out, 0);

  const std::string written = text_of(folder, "brax3d.cfg");
  EXPECT_NE(written.find("Out = 0\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Password = \"$"), std::string::npos) << written;
  EXPECT_EQ(written.find("ABC"), std::string::npos) << written;
}
