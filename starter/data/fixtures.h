// Walls and sprites the machinery uses by number: switches, doors, lamps, screens, force fields, hot and
// toxic floors, cameras and the markers of the control sprites.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_fixtures(TileSet& tiles);

}  // namespace starter
