// Entering levels and playing them on one machine: the start set, ticks at their rate, the function keys and
// the orderly exit.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "game/config/config.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/script/tables.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// The starter archive in the working folder, where screenshots and demos are written too.
std::vector<std::string> starter(std::vector<std::string> arguments) {
  link_starter_archive();
  return arguments;
}

}  // namespace

playerrec player_at_level_start(const char* level) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  playerrec seen{};
  game.run(starter({"/v1", level}), [&seen] {
    if (!levelrunning) return false;
    seen = local_player();
    return true;
  });
  return seen;
}

TEST(LevelFlow, ANewGameStartsWithThePistolAndTheLevelView) {
  const playerrec seen = player_at_level_start("/l1");
  EXPECT_EQ(seen.weapon, weapon::pistol);
  EXPECT_EQ(seen.ammo[weapon::pistol], 48);
  EXPECT_EQ(seen.hasweapon[weapon::kick], 1);
  EXPECT_EQ(seen.hasweapon[weapon::detonator], 1);
  EXPECT_EQ(seen.horizon, 140);
  EXPECT_EQ(seen.breath, 390);
  EXPECT_EQ(seen.sideglance, 512);
}

TEST(LevelFlow, AMissingLevelMapIsAFailure) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  folder.write("E1L1.MAP", std::vector<uint8_t>{7, 0, 0, 0, 1, 2, 3});  // a loose file comes first, and is no map
  EXPECT_EQ(game.run(starter({"/v1", "/l1"}), [] { return false; }).status, 1);
  EXPECT_TRUE(output.contains("\nInternal Map E1L1.MAP not found! Not using the right grp file?\n"));
}

TEST(LevelFlow, TicksRunThirtyTimesASecond) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  int32_t ticks_after_two_seconds = -1;
  game.run(starter({"/v1", "/l1"}), [&] {
    if (!levelrunning) return false;
    if (timerclock < 240) return false;
    ticks_after_two_seconds = gametickcount;
    return true;
  });
  EXPECT_GE(ticks_after_two_seconds, 58);
  EXPECT_LE(ticks_after_two_seconds, 60);
}

// Presses F11 until the brightness has changed `steps` times from 16, then runs `leave`.
std::vector<int32_t> step_brightness(size_t steps, const std::function<void()>& leave, GameRunResult& result) {
  GameRun game;
  std::vector<int32_t> gammas;
  bool started = false, left = false;
  result = game.run(starter({"/v1", "/l1"}), [&] {
    if (!levelrunning) return false;
    if (!started) ScreenGamma = 16, started = true;
    const int32_t last = gammas.empty() ? 16 : gammas.back();
    if (ScreenGamma != last) gammas.push_back(ScreenGamma);
    if (gammas.size() < steps) {
      if (!kbd_state[key::f11]) GameRun::press(key::f11);
    } else if (!left) {
      left = true;
      leave();
    }
    return false;
  });
  return gammas;
}

std::string file_text(const TestFolder& folder, const std::string& name) {
  const std::vector<uint8_t> bytes = folder.read(name);
  return std::string(bytes.begin(), bytes.end());
}

TEST(LevelFlow, BrightnessStepsAndWraps) {
  TestFolder folder;
  OutputCapture output;
  GameRunResult result{};
  const auto gammas = step_brightness(
      6, [] { local_player().mode |= player_mode::leaving; }, result);
  EXPECT_EQ(gammas, (std::vector<int32_t>{24, 32, 40, 48, 56, 0}));
}

// Also when the program has run and quit before in the same process: each run reads and writes its settings
// afresh, however many files the runs before it opened.
TEST(LevelFlow, TheOrderlyExitSavesTheSettingsAndSucceeds) {
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    TestFolder folder;
    GameRunResult result{};
    {
      OutputCapture output;
      step_brightness(
          5, [] { local_player().mode |= player_mode::leaving; }, result);
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(file_text(folder, "brax3d.cfg").find("ScreenGamma = 56\n"), std::string::npos);
    EXPECT_FALSE(folder.exists("brax3d.tmp"));
  }
}

TEST(LevelFlow, ClosingTheWindowLeavesTheSettingsAlone) {
  TestFolder folder;
  OutputCapture output;
  const std::string settings = "\n[Screen Setup]\nScreenGamma = 16\n";
  folder.write("brax3d.cfg", settings);
  GameRunResult result{};
  // The window's close arrives as SDL's quit event, which a termination signal raises too.
  step_brightness(
      5, [] { std::raise(SIGTERM); }, result);
  std::fflush(stdout);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(output.contains("Exit through SDL"));
  EXPECT_EQ(file_text(folder, "brax3d.cfg"), settings);
}

TEST(LevelFlow, AScreenshotIsNeverWrittenOverInTheSameSecond) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  std::vector<std::string> quotes;
  int presses = 0;
  game.run(starter({"/v1", "/l1"}), [&] {
    if (!levelrunning || kbd_state[key::f12]) return false;
    if (presses > 0) quotes.emplace_back(quotetable[103].data());
    if (presses == 2) return true;
    GameRun::press(key::f12);
    ++presses;
    return false;
  });
  ASSERT_EQ(quotes.size(), 2u);
  EXPECT_EQ(quotes[0], "SCREEN SAVED");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("screenshots")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.rfind("xBrax(v19.8) ", 0), 0u) << name;
    ++files;
  }
  // Two presses in one second: the second is refused; across a second boundary both are written.
  EXPECT_TRUE(quotes[1] == "CAN'T WRITE FILE!" || files >= 2);
}

TEST(LevelFlow, EquipmentCarriesOverToTheNextLevel) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  std::array<int16_t, 12> ammo_at_end{}, ammo_next{};
  bool ended = false, entered_next = false;
  game.run(starter({"/v1", "/l1"}), [&] {
    if (ended && !levelrunning && !kbd_hit) GameRun::press(key::space);  // past the level's results
    if (!levelrunning) return false;
    if (!ended) {
      if (gametickcount < 20) return false;
      local_player().ammo[weapon::pistol] = 45;  // three rounds spent
      local_player().ammo[weapon::nailer] = 7;
      ammo_at_end = local_player().ammo;
      local_player().mode |= player_mode::level_ended;
      ended = true;
      return false;
    }
    if (gametickcount != 0) return false;
    ammo_next = local_player().ammo;
    entered_next = true;
    return true;
  });
  ASSERT_TRUE(entered_next);
  EXPECT_EQ(ammo_next, ammo_at_end);
  EXPECT_EQ(ammo_next[1], 45);
}

TEST(LevelFlow, ThreeShotsFiredByKeysAreMissingOnTheNextLevel) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  constexpr uint8_t fire_key = 0x1D;  // left Ctrl, the program's own binding
  int16_t weapon = -1, before = 0, after_shots = -1, on_next = -1;
  bool ended = false;
  game.run(starter({"/v1", "/l1"}), [&] {
    if (ended && !levelrunning && !kbd_hit) GameRun::press(key::space);  // past the level's results
    if (!levelrunning) return false;
    if (!ended) {
      if (gametickcount < 20) return false;
      if (weapon < 0) {
        weapon = local_player().weapon;
        before = local_player().ammo[weapon];
      }
      if (local_player().ammo[weapon] > before - 3) {
        if (!kbd_state[fire_key]) GameRun::press(fire_key);
        return false;
      }
      kbd_state[fire_key] = 0;
      if (local_player().weaponanim != 0) return false;  // the last shot's frames run out
      after_shots = local_player().ammo[weapon];
      local_player().mode |= player_mode::level_ended;
      ended = true;
      return false;
    }
    if (gametickcount != 0) return false;
    on_next = local_player().ammo[weapon];
    return true;
  });
  EXPECT_EQ(weapon, weapon::pistol);
  EXPECT_EQ(after_shots, before - 3);
  EXPECT_EQ(on_next, before - 3);
}

// Every weapon that fires from the hand, chosen by its number key and fired by taps of the fire key, spends
// its ammunition in the first level. (The mine needs a wall close ahead, which the start does not offer.)
TEST(LevelFlow, EachWeaponIsChosenByItsKeyAndFires) {
  TestFolder folder;
  OutputCapture output;
  GameRun game;
  constexpr uint8_t fire_key = 0x1D;
  constexpr int16_t weapons[] = {1, 2, 3, 4, 5, 6, 7, 9};
  std::vector<int16_t> fired;
  size_t next = 0;
  int16_t before = -1;  // the ammunition when the weapon came to hand
  int32_t since = -1;
  game.run(starter({"/v1", "/l1", "/m"}), [&] {
    if (!levelrunning || gametickcount < 20) return false;
    playerrec& p = local_player();
    if (since < 0) {
      for (int16_t w = 0; w < 10; ++w) {
        p.hasweapon[w] = 1;
        p.ammo[w] = 20;
      }
      since = gametickcount;
      return false;
    }
    if (next == std::size(weapons)) return true;
    const int16_t w = weapons[next];
    const uint8_t number_key = static_cast<uint8_t>(w == 9 ? 0x0B : 0x02 + w);  // keys 2..9 and 0
    const int32_t ticks = gametickcount - since;
    if (p.weapon != w) {
      if (ticks > 300) return true;  // never chosen: the expectation below tells
      if (ticks % 8 == 0) GameRun::press(number_key);
      if (ticks % 8 == 2) kbd_state[number_key] = 0;
      before = -1;
      return false;
    }
    kbd_state[number_key] = 0;  // two number keys down at once would ask for another weapon
    if (before < 0) before = p.ammo[w];
    if (p.ammo[w] < before) {
      fired.push_back(w);
      kbd_state[fire_key] = 0;
      ++next;
      since = gametickcount;
      return false;
    }
    if (ticks > 400) return true;
    if (ticks % 40 == 0) GameRun::press(fire_key);
    if (ticks % 40 == 3) kbd_state[fire_key] = 0;
    return false;
  });
  EXPECT_EQ(fired, std::vector<int16_t>(std::begin(weapons), std::end(weapons)));
}
