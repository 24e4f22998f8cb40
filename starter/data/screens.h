// Full-screen pictures and the pieces of menus: title, logo, help, loading and end pictures, the menu
// title bar, cursor, slider, slot frames, backdrops and the bonus screens.
#pragma once

#include "starter/builders/art.h"
#include "starter/data/palette.h"

namespace starter {

void add_screens(TileSet& tiles);

// Pieces the films share with the screens.
Picture colony_backdrop(Ramp sky);
void title_text(Picture& picture, int32_t centre_x, int32_t y, const char* text, Ramp ramp, int32_t scale);
void add_menu_pieces(TileSet& tiles);

}  // namespace starter
