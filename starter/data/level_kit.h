// Shorthands for writing level plans: surface styles, rooms, and the things every map carries.
#pragma once

#include "starter/builders/map_builder.h"

namespace starter {

// Heights are in the map's vertical units, 16 of them to a horizontal unit; z grows downwards.
inline constexpr int32_t storey = 16384;
inline constexpr int32_t eye_height = 40 * 256;

wallrec wall_style(int16_t tile, int8_t shading = 0);
Room room(std::vector<Point> outline, int32_t floor, int32_t ceiling, int16_t floor_tile, int16_t ceiling_tile,
          int16_t wall_tile, int8_t shading = 0);
Room& sky(Room& room, int16_t sky_tile);
Thing thing(int16_t tile, int32_t x, int32_t y, int16_t angle = 0, int16_t status = 0);

// Start spots of the player sprite for fifteen more players, of both game types, along a row.
void add_start_spots(MapPlan& plan, Point first, Point step, int16_t angle);

// Builds a plan, or stops the generator with the builder's message.
std::vector<uint8_t> built_map_file(const char* name, const MapPlan& plan);

}  // namespace starter
