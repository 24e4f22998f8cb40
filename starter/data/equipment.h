// The first-person views of the weapons and hands, and the effects, shots, debris and HUD icons.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_weapon_views(TileSet& tiles);
// The weapons as they lie about to be picked up, modelled as the views are.
void add_weapon_pickups(TileSet& tiles);
void add_effects(TileSet& tiles);
void add_frag_bar(TileSet& tiles);

}  // namespace starter
