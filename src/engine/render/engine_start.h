// The start and the end of the engine: its tables, palette and drawing state.
#pragma once

#include <cstdint>

void setcpuflag(int32_t flag);  // taken only before the start
int32_t cpuflag();
// Loads "tables.dat" and "palette.dat" and puts the view, the sky and the sprite lists at their start; once, until
// the end.
void enginestartup();
// Gives back the tables, the art and the cache's arena; a later start-up loads everything again.
void engineshutdown();
