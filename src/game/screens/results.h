// End-of-level and end-of-episode screens.
#pragma once

#include <cstdint>

void showlevelresults(uint8_t flag);
