// The effects, shots and bombs that the game spawns for events of its own: bubbles under water, the flash of a
// teleport, a spurt of blood, the spark on a force field, a stain's source, fires, tracers, goo and the contact
// bombs. Each is painted as what the game makes of it, at a size that suits the scale the game gives it.
#pragma once

#include "starter/builders/art.h"

namespace starter {

void add_event_effects(TileSet& tiles);

}  // namespace starter
