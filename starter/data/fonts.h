// The two hand-drawn alphabets of the data set: a 5 by 8 one (capitals on rows 0..6, descenders on row 7)
// and a 3 by 5 one of capitals, digits and signs. The engine's text fonts and the game's font tiles are
// both cut from them.
#pragma once

#include <array>
#include <cstdint>

namespace starter {

// Row bits of a character, bit 4 the leftmost of five columns (bit 2 of three for the small one); a
// character that was not drawn is blank.
std::array<uint8_t, 8> glyph_5x8(int32_t character);
std::array<uint8_t, 5> glyph_3x5(int32_t character);  // lower case is drawn as upper case

}  // namespace starter
