// The overhead map's lines: walls of seen sectors, sprites and the players' figures.
#pragma once

#include <cstdint>

void drawautomap(int32_t x, int32_t y, int32_t zoom, int16_t angle);
