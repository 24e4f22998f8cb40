// Codes typed during play: the prefix Q, Z, then a word of the code table.
#pragma once

#include <cstdint>
#include <string_view>

void checktypedcodes();

// The first table entry whose word begins with the typed text or is begun by it ('#' takes a digit).
// Returns the entry and whether its whole word was typed; -1 when no word fits.
struct codematch {
  int32_t entry;
  bool complete;
};
codematch matchtypedcode(std::string_view typed);
