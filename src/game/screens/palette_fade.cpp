// Fades of the screen palette from the local player's view palette towards one colour.
#include <algorithm>
#include <array>

#include "engine/render/frame.h"
#include "game/players/player_record.h"
#include "game/players/settings.h"
#include "game/screens/cutscenes.h"
#include "game/view/view_palettes.h"
#include "platform/display.h"
#include "transport/player_list.h"

void fadepalette(uint8_t red, uint8_t green, uint8_t blue, uint8_t step) {
  const int32_t f = step & 0x7F;
  const uint8_t* from = view_palette_colours(local_player().viewpalette);
  const std::array<int32_t, 3> target{red, green, blue};
  std::array<uint8_t, 768> faded{};
  for (int i = 0; i < 768; ++i) {
    const int32_t c = from[i];
    // The shift rounds toward minus infinity. Steps past 64 and targets past 63 leave the 6-bit range, so the
    // result is held to it.
    faded[i] = static_cast<uint8_t>(std::clamp(c + (((target[i % 3] - c) * f) >> 6), 0, 63));
  }
  if ((step & 0x80) == 0) display_sync_stub();
  applybrightness(ScreenGamma >> 2, faded.data());
}
