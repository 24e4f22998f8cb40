// The level's props: furniture that burns, barrels and charges that go off, breakables, the fountain, the
// crane, lamps and the bits they leave behind.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_props(TileSet& tiles);

}  // namespace starter
