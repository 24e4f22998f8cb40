// Maps in the running game: an arbitrary file is loaded as a user map; one that loads is entered as the
// menu's user-map level, ticked a few ticks and drawn. The level's entry must refuse a bad map with its
// message or run it, never crash or read outside the world's arrays.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "game/menus/level_entry.h"
#include "game/players/running_game.h"
#include "game/shell/level.h"
#include "game_fuzz.h"

namespace {

int one_map(const uint8_t* data, size_t size) {
  fuzz::write_input("fuzz.map", data, size);
  int32_t x = 0, y = 0, z = 0;
  int16_t angle = 0, sector = 0;
  // The level's entry refuses a map that does not load with an exit; the exit is its answer, so only the
  // maps that load are entered.
  if (loadmapfile("fuzz.map", &x, &y, &z, &angle, &sector) != 0 || sector < 0 || sector >= mapsectorcount) {
    fuzz::restore_game();
    return 0;
  }
  const int32_t volume = menuvolume, level = menulevel;
  std::strcpy(usermapname, "fuzz.map");
  menuvolume = 0;
  menulevel = 7;
  fuzz::without_exit([] {
    beginlevel(player_mode::in_game);
    fuzz::tick_and_draw(8);
  });
  usermapname[0] = '\0';
  menuvolume = volume;
  menulevel = level;
  fuzz::restore_game();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_in_game(argc, argv, {"/v1", "/l1"}, one_map); }
