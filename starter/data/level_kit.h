// Shorthands for writing the starter levels: the things every map carries. The builder holds the plain ones.
#pragma once

#include "starter/builders/map_builder.h"

namespace starter {

// Heights are in the map's vertical units, 16 of them to a horizontal unit; z grows downwards.
inline constexpr int32_t storey = 16384;
inline constexpr int32_t eye_height = 40 * 256;

// Start spots of the player sprite for fifteen more players, of both game types, along a row.
void add_start_spots(MapPlan& plan, Point first, Point step, int16_t angle);

// A door whose ceiling comes down to its floor fills its doorway, while closed, with the upper walls of the
// rooms on either side, which would otherwise show those rooms' own walls: they are painted as shutters.
void face_doors(MapPlan& plan);

// Builds a plan, or stops the generator with the builder's message.
std::vector<uint8_t> built_map_file(const char* name, const MapPlan& plan);

}  // namespace starter
