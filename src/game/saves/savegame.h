// Saved games "game0.sav" .. "game9.sav" and the temporary picture file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

int32_t loadsavegame(int32_t slot);   // 0 loaded, 1 refused, -1 no file
int32_t writesavegame(int32_t slot);  // 0 written, -1 failed
int32_t writerawfile(const char* name, const void* data, int32_t length);
// Draws the local view into the saved-game thumbnail and writes it to "brax3d.tmp".
void capture_thumbnail();

// A network save or load request: state (0 none, 1 asked here, 2 being carried out), save flag, slot, player.
extern std::array<uint8_t, 4> netsaverequest;

// The header of slot n for the load list's preview: 0 read, 1 another version (quote 114), -1 no file or a
// damaged header. The title goes to the scratch text, the picture to the slot preview tile.
int32_t readsaveheader(int32_t slot, int32_t* volume, int32_t* level, int32_t* skill, int32_t* players);

// The blocks that a save of the running game would hold now, in file order (the script's addresses as
// offsets, an empty title); nothing is written. Two games that agree here agree in all that a file keeps.
struct saveblock {
  const char* name;
  int32_t element, count;  // as the packed stream of the block has them
  int32_t record;          // bytes of one entry of the array behind the block
  std::vector<uint8_t> bytes;
};
std::vector<saveblock> saveblocks();
