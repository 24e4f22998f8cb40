// The shipped program's menus driven by keys: from the title through a new game into the first level, and
// the in-game menu over it. With BRAX_FRAMES set, the screens passed are written there as pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/menus/menus.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/script/tables.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr uint8_t key_y_code = 0x15, key_n_code = 0x31;

// A script of presses, each made once the screen before it has stood for a while.
struct Step {
  int32_t screen;  // the screen that must be showing, -1 for a running level without menu
  uint8_t key;
  const char* picture;
};

}  // namespace

TEST(MenusInGame, KeysStartANewGameAndTheInGameMenuResumesIt) {
  TestFolder folder;
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  const std::vector<Step> steps{
      {0, key::enter, "menu-0-main"},    {100, key::enter, "menu-1-episode"}, {110, key::enter, "menu-2-skill"},
      {-1, key::escape, "menu-3-level"}, {50, key::escape, "menu-4-in-game"}, {-1, 0, "menu-5-resumed"},
  };
  size_t next = 0;
  ScreenWait wait;
  int32_t skill = -1, volume = -1, level = -1, ticks_in_menu = -1;
  bool level_paused = false;
  game.run({}, [&] {
    if (next == steps.size()) return true;
    const Step& step = steps[next];
    if (!wait.settled(step.screen, 60)) return wait.stuck();
    keep_frame(step.picture);
    if (step.screen == 50) {
      level_paused = levelrunning == 0;
      ticks_in_menu = gametickcount;
    }
    if (step.screen == -1 && next == 3) skill = menuskill, volume = curvolume, level = curlevel;
    if (step.key != 0) GameRun::press(step.key);
    wait.next();
    ++next;
    return false;
  });
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(skill, 2);  // the skill list opens on its second row
  EXPECT_TRUE(level_paused);
  EXPECT_GE(ticks_in_menu, 0);
}

TEST(MenusInGame, TheSaveAndLoadScreensWriteAndReadASlot) {
  TestFolder folder;
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  auto type = [](uint8_t code) {
    kbd_feed_byte(code);
    kbd_feed_byte(static_cast<uint8_t>(code | 0x80));
  };
  const std::vector<Step> steps{
      {-1, key::escape, "slots-0-level"}, {50, key::down, nullptr},   {50, key::enter, "slots-1-in-game"},
      {351, key::enter, "slots-2-save"},  {360, 0, "slots-3-naming"}, {-1, key::escape, nullptr},
      {50, key::down, nullptr},           {50, key::enter, nullptr},  {300, key::enter, "slots-4-load"},
      {1000, 0x15, "slots-5-confirm"},    {-1, 0, "slots-6-loaded"},
  };
  size_t next = 0;
  ScreenWait wait;
  bool saved = false;
  uint32_t backdrop = 0;
  size_t typed = 0;
  uint8_t held = 0;
  int32_t release_at = 0;
  game.run({"/v1", "/l1"}, [&] {
    if (next == steps.size()) return true;
    // Arrow keys are held for a moment and let go, as a finger would.
    if (held != 0 && timerclock >= release_at) kbd_state[held] = 0, held = 0;
    const Step& step = steps[next];
    if (!wait.settled(step.screen, 30)) return wait.stuck();
    if (step.picture) keep_frame(step.picture);
    // The save list and the naming of a save stand on the same backdrop, not on the running level.
    if (step.screen == 351) backdrop = frame_area_checksum(0, 0, 16, 16);
    if (step.screen == 360 && typed == 0) {
      EXPECT_EQ(frame_area_checksum(0, 0, 16, 16), backdrop);
    }
    if (step.screen == 360) {
      // One key a frame, as the text entry reads the latest key: F I R S T, Enter.
      static constexpr std::array<uint8_t, 6> name{0x21, 0x17, 0x13, 0x1F, 0x14, key::enter};
      if (typed < name.size()) {
        if (wait.shown_for() >= 30 + 4 * static_cast<int32_t>(typed)) type(name[typed++]);
        return false;
      }
      saved = true;
    }
    if (step.key != 0) GameRun::press(step.key);
    if (step.key == key::down) held = step.key, release_at = timerclock + 4;
    wait.next();
    ++next;
    return false;
  });
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  EXPECT_TRUE(saved);
  EXPECT_TRUE(folder.exists("game0.sav"));
  EXPECT_STREQ(savetitles[0].data(), "FIRST");
  EXPECT_EQ(lastsaveslot, 0);
}

// The prompts to load the last save: the quick-load key's, which No closes over the running level, and the one
// after a death (opened as the player's reset opens it, out of the level), where No starts the level again and
// Yes loads the save.
TEST(MenusInGame, TheLastSavePromptsResumeRestartOrLoad) {
  TestFolder folder;
  link_starter_archive();
  constexpr int16_t saved_health = 37;
  struct Phase {
    int32_t screen;
    int16_t health;  // of the player when the prompt opens
    uint8_t key;
  };
  const std::array<Phase, 3> phases{{{15001, 50, key_n_code}, {15000, 0, key_n_code}, {15000, 0, key_y_code}}};
  size_t phase = 0;
  int32_t stage = 0, since = 0, written = -1;
  std::vector<int16_t> after;
  std::string log;
  {
    OutputCapture output;
    GameRun game;
    levelrunning = 0;
    game.run({"/v1", "/l1"}, [&] {
      playerrec& player = local_player();
      spriterec& body = sprites[static_cast<size_t>(player.sprite)];
      const bool in_level = levelrunning && (player.mode & player_mode::in_game) && !(player.mode & player_mode::menu);
      if (written < 0) {
        if (!in_level || gametickcount < 10) return timerclock > 120 * 60;
        body.aux = saved_health;
        std::snprintf(savetitles[4].data(), savetitles[4].size(), "BEFORE");
        written = writesavegame(4);
        lastsaveslot = 4;
        return written != 0;
      }
      if (phase == phases.size()) return true;
      const Phase& p = phases[phase];
      if (stage == 0 && in_level) {
        body.aux = p.health;
        player.mode = p.screen == 15000 ? player_mode::menu : player.mode | player_mode::menu;
        setmenu(p.screen);
        stage = 1, since = timerclock;
      } else if (stage == 1 && timerclock - since > 30) {
        keep_frame("last-save-prompt-" + std::to_string(phase));
        GameRun::press(p.key);
        stage = 2, since = gametickcount;
      } else if (stage == 2 && in_level && gametickcount != since) {
        after.push_back(body.aux);
        ++phase, stage = 0;
      }
      return timerclock > 120 * 120;
    });
    log = output.text();
  }
  ASSERT_EQ(written, 0) << log;
  ASSERT_EQ(after.size(), phases.size()) << log;
  EXPECT_EQ(after[0], 50);           // the level went on
  EXPECT_EQ(after[1], full_health);  // the level began again
  EXPECT_EQ(after[2], saved_health);
}
