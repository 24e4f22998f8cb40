// The fades of the shell's screens: out to black in steps 0, 7, ..., 63, in from black in 63, 56, ..., 7.
#pragma once

#include "game/screens/cutscenes.h"

inline void fade_out_to_black(int last = 63) {
  for (int step = 0; step <= last; step += 7) fadepalette(0, 0, 0, static_cast<uint8_t>(step));
}
inline void fade_in_from_black() {
  for (int step = 63; step >= 7; step -= 7) fadepalette(0, 0, 0, static_cast<uint8_t>(step));
}
