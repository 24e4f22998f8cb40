// Tiles of lettering and of the status bar: the game's fonts, the digits of the bar, and the bar itself.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_fonts(TileSet& tiles);
void add_status_bar(TileSet& tiles);

}  // namespace starter
