// The spawn set-up of a sector effector, which the general spawn runs for every sprite of the effector tile.
#pragma once

#include <cstdint>

void set_up_effector(int16_t sprite);
