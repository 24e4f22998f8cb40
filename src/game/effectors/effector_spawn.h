// The spawn set-up of a sector effector, which the general spawn runs for every sprite of the effector tile.
#pragma once

#include <cstdint>

void set_up_effector(int16_t sprite);

// Whether a teleporter effector is a pad, set up standing on its sector's floor, rather than a sector link.
bool teleporter_is_pad(int16_t teleporter);
