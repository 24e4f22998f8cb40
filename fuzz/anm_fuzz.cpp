// The cut-scene player on arbitrary ANM files: a file is refused, or every frame it claims is drawn or
// reported as lying outside the file, never read or written past the file, the page or the picture.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "game/screens/anm_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  // The player works on the file image right behind its state, as the cut-scenes hold it.
  std::vector<uint8_t> block(sizeof(animrec) + size);
  uint8_t* image = block.data() + sizeof(animrec);
  if (size > 0) std::memcpy(image, data, size);
  auto* anim = new (block.data()) animrec;
  if (ANIMLIB_Load(anim, image, static_cast<int32_t>(size))) {
    const int32_t frames = ANIMLIB_NumFrames();
    (void)ANIMLIB_GetPalette();
    for (int32_t frame = 1; frame <= frames && frame <= 600; ++frame)
      if (ANIMLIB_DrawFrame(frame) == nullptr) break;
    ANIMLIB_DrawFrame(1);  // back to the start
  }
  ANIMLIB_Release();
  anim->~animrec();
  return 0;
}
