// Animations in the large-page layout: a palette, then frames as run-length deltas against the frame
// before, packed into pages of 64 KiB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "starter/builders/art.h"

namespace starter {

// 320 by 200 frames; the first is painted whole, each later one as its difference from the one before.
// `palette` holds 256 colours of 8-bit components. Throws std::invalid_argument for a frame of another size.
std::vector<uint8_t> anm_file(const std::vector<Picture>& frames, const std::array<uint8_t, 768>& palette);

// The delta record that turns `before` into `after` (before empty: paint everything).
std::vector<uint8_t> anm_delta(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

}  // namespace starter
