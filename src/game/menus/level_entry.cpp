// The shell's level entry, called from the menus, the network and saved games.
#include "game/menus/level_entry.h"

namespace {

levelentrycallsrec calls{};

}  // namespace

void set_level_entry_calls(const levelentrycallsrec& set) { calls = set; }

void launchgame(uint8_t volume, uint8_t level, uint8_t skill) {
  if (calls.launch != nullptr) calls.launch(volume, level, skill);
}

void beginlevel(uint8_t mode) {
  if (calls.begin != nullptr) calls.begin(mode);
}

void precachemaptiles() {
  if (calls.mark_map_tiles != nullptr) calls.mark_map_tiles();
}

void loadmarkedtiles() {
  if (calls.load_marked_tiles != nullptr) calls.load_marked_tiles();
}
