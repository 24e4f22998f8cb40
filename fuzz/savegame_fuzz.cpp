// Saved games in the running game: an arbitrary file is loaded as slot 0; a game that loads is ticked and
// drawn. A refused file leaves the game as it was; a loaded one runs without reading outside the world.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game_fuzz.h"

namespace {

int one_save(const uint8_t* data, size_t size) {
  fuzz::write_input("game0.sav", data, size);
  int32_t volume = 0, level = 0, skill = 0, players = 0;
  fuzz::without_exit([&] {
    (void)readsaveheader(0, &volume, &level, &skill, &players);
    if (loadsavegame(0) == 0) fuzz::tick_and_draw(8);
  });
  fuzz::restore_game();
  return 0;
}

// The pristine level's own saved game.
void seed(int argc, char** argv) {
  std::FILE* file = std::fopen("game9.sav", "rb");
  if (file == nullptr) return;
  std::vector<uint8_t> bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  fuzz::write_seed(argc, argv, "seed-first-level.sav", bytes);
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_in_game(argc, argv, {"/v1", "/l1"}, one_save, seed); }
