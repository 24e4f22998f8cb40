// The parallax sky: a backdrop that depends only on the view direction, assembled from sky segments.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/view.h"

// The sky settings of the level are in screen.h.
extern std::array<int32_t, column_slots> skycolangle, skycolscale;

void drawsky(int32_t left, int32_t right, int16_t sector, int32_t which, int32_t run);
