// The binding and display set-up screens of the shipped program, reached by keys from the menus: what they
// change takes effect at once and is in the configuration the orderly exit writes. With BRAX_FRAMES set, the
// screens passed are written there as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/players/player_record.h"
#include "game/view/player_view.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr uint8_t key_g = 0x22, key_y = 0x15, key_q = 0x10;

// One press on a screen once it has stood for a while; `then` looks at the result before the next step.
struct Step {
  int32_t screen;
  uint8_t key;
  const char* picture = nullptr;
  std::function<void()> then = nullptr;
};

bool in_menu() { return (local_player().mode & player_mode::menu) != 0; }

// Looked at on every clock reading of a run, also in the middle of a frame.
std::function<void()> watch;

// Runs the steps from the title menu, or with arguments that start a level from the in-game menu that Escape
// opens over it. Keys are let go after a moment, as a finger would. The last step should leave the program.
int run_steps(std::vector<Step> steps, size_t& done, const std::vector<std::string>& arguments = {}) {
  GameRun game;
  int32_t since = -1;
  uint8_t held = 0;
  int32_t release_at = 0;
  done = 0;
  const GameRunResult result = game.run(arguments, [&] {
    if (held != 0 && timerclock >= release_at) kbd_state[held] = 0, held = 0;
    if (watch) watch();
    const bool in_level = (local_player().mode & player_mode::in_game) != 0;
    if (done == 0 && !arguments.empty() && in_level && !in_menu() && timerclock > 120) GameRun::press(key::escape);
    if (done == steps.size()) return timerclock > 120 * 120;
    const Step& step = steps[done];
    if (!in_menu() || menuscreen != step.screen) {
      since = -1;
      return timerclock > 120 * 120;
    }
    if (since < 0) since = timerclock;
    if (timerclock - since < 30 || !GameRun::frame_shown()) return false;
    if (step.picture)
      if (const char* folder = std::getenv("BRAX_FRAMES")) save_frame_png(std::string(folder) + "/" + step.picture);
    if (step.then) step.then();
    GameRun::press(step.key);
    held = step.key, release_at = timerclock + 4;
    since = -1;
    ++done;
    return false;
  });
  return result.status;
}

std::string written_config(const TestFolder& folder) {
  const auto bytes = folder.read("brax3d.cfg");
  return {bytes.begin(), bytes.end()};
}

bool has_line(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

class SetupMenus : public ::testing::Test {
 protected:
  void SetUp() override { link_starter_archive(); }
  TestFolder folder;
  OutputCapture output;
};

}  // namespace

TEST_F(SetupMenus, TheKeyboardScreenBindsTheEditedColumnAndEscapeCancelsTheWait) {
  size_t done = 0;
  keyassignrec run_keys{}, after_escape{};
  int32_t waiting_on = 0, options_row = -1;
  const int status = run_steps(
      {
          {0, key::down},
          {0, key::enter},
          {200, key::down, "keys-options.png"},
          {200, key::enter},
          {703, key::enter, "keys-0-list.png"},  // the list opens with Run highlighted
          {703, key_g, "keys-1-waiting.png", [&] { waiting_on = menuwaitkey; }},
          {703, key::right, nullptr, [&] { run_keys = ctl_key_assignments[gamefunc::run]; }},
          {703, key::del},
          {703, key::enter},
          {703, key::escape},
          {703, key::escape, "keys-2-after.png", [&] { after_escape = ctl_key_assignments[gamefunc::run]; }},
          {200, key::escape, nullptr, [&] { options_row = menucursor; }},
          {0, key_q},
          {501, key_y},
      },
      done);
  EXPECT_EQ(done, 14u);
  EXPECT_EQ(options_row, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(waiting_on, gamefunc::run + 1);
  EXPECT_EQ(run_keys.key1, key_g);
  EXPECT_EQ(run_keys.key2, key::rshift);
  // Delete cleared the second column alone; Escape while waiting changed nothing.
  EXPECT_EQ(after_escape.key1, key_g);
  EXPECT_EQ(after_escape.key2, 0);
  EXPECT_TRUE(has_line(written_config(folder), "Run = \"G\" \"\""));
}

TEST_F(SetupMenus, MouseButtonsAndDigitalAxesStepThroughTheFunctions) {
  size_t done = 0;
  int32_t left_on_none = 0, button1 = -1, button2 = -1, y_down = 0, setup_row = -1;
  const int status = run_steps(
      {
          {0, key::down},
          {0, key::enter},
          {200, key::down},
          {200, key::down},
          {200, key::enter},
          {701, key::up},
          {701, key::up},
          {701, key::enter},
          {704, key::left, "mouse-0-buttons.png"},
          {704, key::down, nullptr, [&] { left_on_none = ctl_mouse_button_fn[0]; }},
          {704, key::down},
          {704, key::right},
          {704, key::up},
          {704, key::enter},
          {704, key::escape, "mouse-1-changed.png"},
          {701, key::down, nullptr,
           [&] {
             button2 = ctl_mouse_button_fn[2];
             button1 = ctl_mouse_button_fn[1];
           }},
          {701, key::enter},
          {705, key::up},
          {705, key::backspace},
          {705, key::escape, "mouse-2-axes.png", [&] { y_down = ctl_axis_direction_fn[1][1]; }},
          {701, key::escape, nullptr, [&] { setup_row = menucursor; }},
          {200, key::escape},
          {0, key_q},
          {501, key_y},
      },
      done);
  EXPECT_EQ(done, 24u);
  EXPECT_EQ(setup_row, 7);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(left_on_none, game_function_count - 1);  // "..." steps back to the last function
  EXPECT_EQ(button1, gamefunc::move_forward);
  EXPECT_EQ(button2, gamefunc::move_forward);
  EXPECT_EQ(y_down, game_function_count - 1);
  const std::string config = written_config(folder);
  EXPECT_TRUE(has_line(config, "MouseButton0 = \"Console\"")) << config;
  EXPECT_TRUE(has_line(config, "MouseButton2 = \"Move_Forward\""));
  EXPECT_TRUE(has_line(config, "MouseDigitalAxes1_1 = \"Console\""));
}

TEST_F(SetupMenus, TheVideoScreensTakeEffectAtOnceAndAfterARestart) {
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\n");
  size_t done = 0;
  int32_t shown_mode = -1, width_after = 0, fullscreen_between = -1, size_between = -1, ext_between = -1;
  std::vector<int32_t> linked;
  const auto down = [](int32_t screen) { return Step{screen, key::down}; };
  const int status = run_steps(
      {
          {0, key::down},
          {0, key::enter},
          {200, key::up},
          {200, key::up},
          {200, key::enter},
          {706, key::down, "video-0-video.png"},
          {706, key::enter},
          {706, key::enter, nullptr, [&] { fullscreen_between = Fullscreen; }},
          {706, key::up},
          {706, key::right},
          {706, key::enter, "video-1-pending.png", [&] { shown_mode = menumodeindex; }},
          {706, key::down, nullptr, [&] { width_after = screenwidth; }},
          {706, key::down, "video-2-changed.png"},
          {706, key::enter},
          down(706),
          {706, key::right},
          {706, key::right},
          {706, key::right, nullptr,
           [&] {
             size_between = ScreenSize;
             ext_between = ExtScreenSize;
           }},
          down(706),
          {706, key::right},
          down(706),
          {706, key::enter},
          down(706),
          {706, key::enter, "video-3-all-set.png"},
          {707, key::enter, "video-4-hud.png"},
          down(707),
          down(707),
          down(707),
          down(707),
          down(707),
          down(707),
          {707, key::left},
          {707, key::escape, "video-5-linked.png",
           [&] {
             for (const hudlayoutrec& element : hudlayout) linked.push_back(element.rendersize);
           }},
          {706, key::escape},
          {200, key::escape},
          {0, key_q},
          {501, key_y},
      },
      done);
  EXPECT_EQ(done, 37u);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown_mode, 7);  // the table's row after 640 x 480
  EXPECT_EQ(width_after, 720);
  EXPECT_EQ(fullscreen_between, 1);
  EXPECT_EQ(size_between, 4);  // at the mini-HUD size the second step switches the extended HUD on
  EXPECT_EQ(ext_between, 1);
  EXPECT_EQ(linked, (std::vector<int32_t>{5, 5, 5, 5, 5}));  // 640 x 480 in the 4/3 list
  const std::string config = written_config(folder);
  for (const char* line : {"ScreenWidth = 720", "ScreenHeight = 540", "Fullscreen = 0", "Detail = 0", "ScreenSize = 0",
                           "ExtScreenSize = 1", "ScreenGamma = 24", "ShowFPS = 1", "ResolutionControl = 1",
                           "MenuWidth = 640", "MenuHeight = 480", "StatusBarWidth = 640"})
    EXPECT_TRUE(has_line(config, line)) << line << "\n" << config;

  // The next run starts in the chosen mode with the chosen sizes.
  GameRun again;
  int32_t width = 0, height = 0, menu_width = 0;
  std::vector<int32_t> indices;
  again.run({}, [&] {
    if (!in_menu() || !GameRun::frame_shown()) return timerclock > 120 * 60;
    width = screenwidth, height = screenheight, menu_width = MenuWidth;
    for (const hudlayoutrec& element : hudlayout) indices.push_back(element.rendersize);
    return true;
  });
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 540);
  EXPECT_EQ(menu_width, 640);
  EXPECT_EQ(indices, (std::vector<int32_t>{5, 5, 5, 5, 5}));
  EXPECT_EQ(Detail, 0);
  EXPECT_EQ(ScreenGamma, 24);
}

TEST_F(SetupMenus, OverARunningLevelTheModeChangesAndTheHudFollows) {
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\n");
  size_t done = 0;
  int32_t width = 0, view_right = 0, smaller_height = 0;
  bool view_over_bar = false;
  std::vector<int32_t> individual;
  // Every frame shown at the full view size leaves the status bar's rows to the bar, also the first one after
  // a change of mode.
  watch = [&] {
    if (GameRun::frame_shown() && in_menu() && menuscreen == 706 && ScreenSize == 8)
      view_over_bar = view_over_bar || viewbottom >= statusbartop;
  };
  const auto down = [](int32_t screen) { return Step{screen, key::down}; };
  const int status = run_steps(
      {
          {50, key::down},
          {50, key::down},
          {50, key::down},
          {50, key::enter},
          {200, key::up},
          {200, key::up},
          {200, key::enter},
          {706, key::left, "level-0-video.png"},
          {706, key::left},
          {706, key::left},
          {706, key::enter},
          {706, key::right, nullptr, [&] { smaller_height = screenheight; }},
          {706, key::right},
          {706, key::right},
          {706, key::right},
          {706, key::enter},
          {706, key::down, "level-1-changed.png",
           [&] {
             width = screenwidth;
             view_right = viewright;
           }},
          {706, key::enter},
          {706, key::enter, "level-2-fullscreen.png"},
          down(706),
          down(706),
          {706, key::right},
          down(706),
          down(706),
          down(706),
          {706, key::enter, "level-3-mini-hud.png"},
          {707, key::enter},
          {707, key::enter},
          down(707),
          down(707),
          down(707),
          down(707),
          down(707),
          {707, key::left, "level-4-fragbar.png"},
          {707, key::escape, "level-5-smaller.png",
           [&] {
             for (const hudlayoutrec& element : hudlayout) individual.push_back(element.rendersize);
           }},
          {706, key::escape},
          {200, key::escape},
          {50, key::escape},
      },
      done, {"/v1", "/l1"});
  watch = nullptr;
  EXPECT_EQ(done, 38u);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(smaller_height, 384);
  EXPECT_FALSE(view_over_bar);
  EXPECT_EQ(width, 720);
  EXPECT_EQ(view_right, 719);  // the view window follows the new screen at once
  // With individual sizes only the frag bar took a smaller one.
  ASSERT_EQ(individual.size(), 5u);
  EXPECT_EQ(individual[hud_element::frag_bar], individual[hud_element::status_bar] - 1);
  EXPECT_EQ(individual[hud_element::menu], individual[hud_element::status_bar]);
}
