// The engine's trigonometry tables from their definitions.
#include "support/trig_tables.h"

#include <cmath>
#include <cstdint>

#include "engine/world/trig.h"

// Computes both tables with the maths library; a sine of 1 becomes 16384, at entry 512.
void fill_sine_table() {
  for (int a = 0; a < 2048; ++a)
    sinelookup[a] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2.0 * M_PI * a / 2048.0)));
}

void fill_atan_table() {
  for (int i = 0; i < 640; ++i) {
    // The zero at 639.5 falls between two entries, so each has a mirror.
    atanlookup[i] = static_cast<int16_t>(std::lround(std::atan((i - 639.5) / 160.0) * 65536.0 / M_PI));
    atanlookup[1279 - i] = static_cast<int16_t>(-atanlookup[i]);
  }
}
