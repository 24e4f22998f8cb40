// The art reader on arbitrary files: the file is the first art file of the data set; it loads or is refused,
// and every tile it lists reads its pixels within the file and the arena.
#include <cstddef>
#include <cstdint>

#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_input("tiles000.art", data, size);
  fuzz::until_exit([] {
    if (loadartfiles("tiles000.art", "") != 0) return;
    int fetched = 0;
    for (int32_t tile = 0; tile < max_tiles && fetched < 64; ++tile) {
      if (tilewidth[static_cast<size_t>(tile)] <= 0 || tileheight[static_cast<size_t>(tile)] <= 0) continue;
      fetchtile(static_cast<int16_t>(tile));
      tileanimoffset(static_cast<int16_t>(tile), 0);
      ++fetched;
    }
  });
  engineshutdown();  // gives the arena back, as the game's end does
  return 0;
}
