// Chat lines: typed with the line editor, sent to all players or one.
#pragma once

#include <cstdint>

void handlechat();

extern int16_t chattarget;  // -1 not chosen yet
