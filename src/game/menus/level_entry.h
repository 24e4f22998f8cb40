// Starting a game and entering its level, which the shell does for the ways into a game: the menus' new game,
// the network's new-game packet, and a loaded saved game, whose level's pictures are marked and read again.
// The shell sets the calls before the program starts.
#pragma once

#include <cstdint>

#include "base/upward_call.h"

struct levelentrycallsrec {
  void (*launch)(uint8_t volume, uint8_t level, uint8_t skill);
  void (*begin)(uint8_t mode);
  void (*mark_map_tiles)();
  void (*load_marked_tiles)();
};
extern upward_calls<levelentrycallsrec> level_entry_calls;

void launchgame(uint8_t volume, uint8_t level, uint8_t skill);
void beginlevel(uint8_t mode);
// Marks the pictures of the level's walls, floors, ceilings and sprites and reads the small sounds ahead.
void precachemaptiles();
// Loads the marked pictures, taking packets after every eighth, and clears the marks.
void loadmarkedtiles();
