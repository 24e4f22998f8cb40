// The shell's level entry, called from the menus, the network and saved games.
#include "game/menus/level_entry.h"

constinit upward_calls<levelentrycallsrec> level_entry_calls{"level_entry_calls"};

void launchgame(uint8_t volume, uint8_t level, uint8_t skill) { level_entry_calls->launch(volume, level, skill); }
void beginlevel(uint8_t mode) { level_entry_calls->begin(mode); }
void precachemaptiles() { level_entry_calls->mark_map_tiles(); }
void loadmarkedtiles() { level_entry_calls->load_marked_tiles(); }
