// Fuzz targets inside the running game. The real program starts once per process under virtual time, with
// the starter data, in its first level; at a clock reading between two frames libFuzzer takes over, and each
// input is loaded into the game, ticked with the game's own tick, drawn with its own drawing, and the game is
// then put back from a saved game of the pristine level. An exit of the program (a refusal that ends it) ends
// only the input: the shutdown routine and the platform's shutdown are taken out once the level runs.
// Run them with -close_fd_mask=1: the game logs every load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "engine/files/group_files.h"
#include "engine/render/screen.h"
#include "fuzz_support.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/hud/overlays.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/shell/frame_loop.h"
#include "game/shell/ticks.h"
#include "game/view/player_view.h"
#include "platform/display.h"
#include "support/game_run.h"
#include "support/program_exit.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*one_input)(const uint8_t* data, size_t size));

namespace fuzz {

inline constexpr int32_t pristine_slot = 9;

// Runs `ticks` of the game's ticks and draws the view and its overlays, as a frame does.
inline void tick_and_draw(int32_t ticks) {
  for (int32_t k = 0; k < ticks; ++k)
    if (rungametick()) break;
  drawplayerview(viewedplayer, 65536);
  drawoverlays(65536);
}

// After an orderly exit, which leaves text mode and lets go of the archives on its way out, the game's
// display and archives come back as the start-up made them.
inline void reopen_after_exit() {
  const int32_t probe = grpopen("GAME.CON", 1);
  if (probe >= 0)
    grpclose(probe);
  else if (grpmount("brax3d.grp") < 0)
    std::abort();
  if (framebuffer != nullptr) return;
  display_close();
  driver_startup(0, nullptr, "Brax Tovar 3D", "Brax3D");
  display_enter_mode(0, ScreenWidth, ScreenHeight);
  setviewwindow();
}

// Runs `body`; an exit of the program ends only the body. The display driver installs its shutdown as the
// fatal hook again at each new screen mode, so it is taken out here every time.
template <typename Body>
bool without_exit(Body&& body) {
  fatal_hook.set(nullptr);
  try {
    body();
    return true;
  } catch (const ProgramExit&) {
    reopen_after_exit();
    return false;
  }
}

// Puts the game back in its pristine level; a game that cannot be put back ends the run.
inline void restore_game() {
  if (!without_exit([] {
        if (loadsavegame(pristine_slot) != 0) std::abort();
      }))
    std::abort();
}

// Writes a seed into every corpus folder named on the command line (the arguments that are folders).
inline void write_seed(int argc, char** argv, const std::string& name, const std::vector<uint8_t>& bytes) {
  for (int k = 1; k < argc; ++k) {
    std::error_code ignored;
    if (argv[k][0] == '-' || !std::filesystem::is_directory(argv[k], ignored)) continue;
    const std::string path = std::string(argv[k]) + "/" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
}

// Starts the program with `arguments` and hands the process to libFuzzer once the first level runs; `seed`,
// when given, first writes the target's seeds that only the running game can make.
inline int run_in_game(int argc, char** argv, const std::vector<std::string>& arguments,
                       int (*one_input)(const uint8_t*, size_t), void (*seed)(int, char**) = nullptr) {
  // The corpus folders are named relative to where the run started.
  for (int k = 1; k < argc; ++k) {
    std::error_code ignored;
    if (argv[k][0] == '-' || !std::filesystem::exists(argv[k], ignored)) continue;
    static std::vector<std::string> absolute;
    absolute.reserve(64);
    absolute.push_back(std::filesystem::absolute(argv[k]).string());
    argv[k] = absolute.back().data();
  }
  enter_own_folder();
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (std::getenv("BRAX_STARTER") == nullptr) ::setenv("BRAX_STARTER", BRAX_STARTER_FOLDER, 1);
  link_starter_archive();
  static int status = 1;
  static bool handed_over = false;
  GameRun game("y", 8000);
  game.run(arguments, [&] {
    if (handed_over) return false;  // the inputs' own ticks read the clock too
    if (!levelrunning || gametickcount < 4 || !GameRun::frame_shown()) return false;
    handed_over = true;
    SetExitCallback(nullptr);
    ShowCinematics = 0;
    if (writesavegame(pristine_slot) != 0) std::abort();
    if (seed) seed(argc, argv);
    status = LLVMFuzzerRunDriver(&argc, &argv, one_input);
    return true;
  });
  return handed_over ? status : 2;
}

}  // namespace fuzz
