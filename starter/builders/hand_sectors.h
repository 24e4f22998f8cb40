// Sectors written straight into the world records from their corners, for views built by hand: the renderer's
// tests and its benchmark.
#pragma once

#include <cstdint>
#include <span>

#include "starter/builders/map_builder.h"

namespace starter {

// Appends a sector with these corners (clockwise seen from above, x right and y down) and returns its number.
// Its walls are of `walltile` at a repeat of 8 and lead nowhere; its planes have no tile.
int16_t add_sector(std::span<const Point> corners, int32_t ceiling, int32_t floor, int16_t walltile);
// Joins the walls that two sectors share, in both directions.
void join_sectors(int16_t a, int16_t b);

}  // namespace starter
