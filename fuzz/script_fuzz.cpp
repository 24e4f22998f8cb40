// Actor scripts in the running game: an arbitrary text is compiled as the main script file (its includes
// find the starter's files); a script that compiles drives the first level's actors, entered anew, for some
// ticks, drawn at the end. Compiling refuses with a line-numbered error; running ends a bad run of code
// within the interpreter's bounds; neither may crash, hang or reach outside the world.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "game/menus/level_entry.h"
#include "game/script/compiler.h"
#include "game/shell/command_line.h"
#include "game/shell/level.h"
#include "game_fuzz.h"

namespace {

std::string input;

std::optional<std::string> read_input(const char* name, int32_t mode) {
  if (std::strcmp(name, "FUZZ.CON") == 0) return input;
  return read_script_file(name, mode);
}

int one_script(const uint8_t* data, size_t size) {
  input.assign(reinterpret_cast<const char*>(data), size);
  const bool compiled = fuzz::without_exit([] { compile_script_with("FUZZ.CON", 0, read_input); });
  if (compiled) {
    fuzz::without_exit([] {
      beginlevel(player_mode::in_game);
      fuzz::tick_and_draw(16);
    });
  }
  if (!fuzz::without_exit([] { compile_script(scriptfilename.c_str(), 0); })) std::abort();
  fuzz::restore_game();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_in_game(argc, argv, {"/v1", "/l1"}, one_script); }
