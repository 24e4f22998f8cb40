// Demos in the running game: an arbitrary file is opened as the demo to play; one whose header is taken
// enters its level and plays its records for a while, drawn frame by frame. A damaged header or block ends
// the playback with a message, never a crash or a read past the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/files/packed.h"
#include "game/menus/level_entry.h"
#include "game/shell/demo_header.h"

#include "game/players/game_clock.h"
#include "game/players/running_game.h"
#include "game/shell/demos.h"
#include "game/shell/level.h"
#include "game_fuzz.h"

namespace {

int one_demo(const uint8_t* data, size_t size) {
  fuzz::write_input("fuzz.dmo", data, size);
  const int32_t players = gameplayers;
  demofilename = "fuzz.dmo";
  fuzz::without_exit([] {
    if (opendemoplayback(1) != 1) return;
    demomode = 2;
    beginlevel(player_mode::demo);
    for (int32_t frame = 0; frame < 40; ++frame) {
      timerclock += tick_units();
      if (!play_due_ticks()) break;
      fuzz::tick_and_draw(0);
    }
  });
  closedemofiles();
  demofilename.clear();
  demomode = 0;
  gameplayers = players;
  link_local_players(static_cast<int16_t>(players));
  fuzz::restore_game();
  return 0;
}

// A demo of the first level as the game records one: its header, then 120 ticks of one player walking,
// turning and firing, in packed blocks.
void seed(int argc, char** argv) {
  demoheaderrec header{};
  header.version = own_version;
  for (int k = 0; k < 4; ++k) header.groupcrcs[k] = groupcrc[k];
  header.volume = 0, header.level = 0, header.skill = 1, header.players = 1;
  std::vector<inputrec> records(120);
  for (size_t k = 0; k < records.size(); ++k) {
    records[k].movey = k < 60 ? 200 : -100;
    records[k].turn = k % 40 < 10 ? 16 : 0;
    records[k].actions = k % 30 == 0 ? 1 : 0;
  }
  header.records = static_cast<uint32_t>(records.size());
  std::vector<uint8_t> bytes = encode_demo_header(header);
  std::FILE* file = std::tmpfile();
  writepacked(records.data(), 10, static_cast<int32_t>(records.size()), file);
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  fuzz::write_seed(argc, argv, "seed-first-level.dmo", bytes);
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_in_game(argc, argv, {"/v1", "/l1"}, one_demo, seed); }
