// Walls and sprites the machinery uses by number: switches, doors, lamps, screens, force fields, hot and
// toxic floors, cameras and the markers of the control sprites.
#pragma once

#include "starter/builders/art.h"

namespace starter {

// The faces of doors that drop from the ceiling: a shutter whose bottom bar rests on the floor, in one
// picture for each height of doorway, so that a doorway shows one whole shutter rather than a stack of them.
struct DoorFace {
  int16_t tile;
  int32_t height;  // in pixels
};
inline constexpr DoorFace door_faces[] = {{156, 128}, {157, 256}, {158, 512}};

void add_fixtures(TileSet& tiles);

}  // namespace starter
