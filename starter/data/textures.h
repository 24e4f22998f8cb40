// The surfaces: walls, floors, ceilings, water and the parallax skies.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_surfaces(TileSet& tiles);
void add_skies(TileSet& tiles);

}  // namespace starter
