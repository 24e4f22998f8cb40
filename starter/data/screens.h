// Full-screen pictures and the pieces of menus: title, logo, help, loading and end pictures, the menu
// title bar, cursor, slider, slot frames, backdrops and the bonus screens.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_screens(TileSet& tiles);
void add_menu_pieces(TileSet& tiles);

}  // namespace starter
