// The remote-taunt file on arbitrary files: it is refused with a message or its taunts load within the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/cache.h"
#include "fuzz_support.h"
#include "game/sound/taunts.h"

namespace {

// The lumps come into the cache, as in the game.
std::vector<uint8_t> arena;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  arena.resize(1 << 22);
  setupcache(arena.data(), static_cast<int32_t>(arena.size()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_input("fuzz.rts", data, size);
  fuzz::until_exit([] {
    RTS_Startup("fuzz.rts");
    if (!rtsready) return;
    for (int32_t taunt = 0; taunt < RTS_SoundCount() && taunt < 10; ++taunt) {
      (void)RTS_GetSoundName(taunt);
      (void)RTS_SoundLength(taunt);
      (void)RTS_GetSound(taunt);
    }
  });
  // The cache forgets the lumps between inputs.
  setupcache(arena.data(), static_cast<int32_t>(arena.size()));
  return 0;
}
