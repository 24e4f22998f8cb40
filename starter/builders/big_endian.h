// Numbers appended high byte first, as PNG and standard MIDI files store them.
#pragma once

#include <cstdint>
#include <vector>

namespace starter {

inline void put32be(std::vector<uint8_t>& out, uint32_t value) {
  for (int32_t shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace starter
