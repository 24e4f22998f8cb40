// Which sprites the game treats as enemies and as inventory items.
#pragma once

#include <cstdint>

#include "engine/world/records.h"

int32_t isenemysprite(const spriterec* sprite);
int32_t isenemytile(int16_t tile);
int32_t isinventorysprite(const spriterec* sprite);
