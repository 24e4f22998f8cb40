// Small maps for the player's tick: rooms from the starter's map builder copied into the world, one player
// standing in them, and ticks run with a given input.
#pragma once

#include <cstdint>

#include "game/players/player_record.h"
#include "starter/builders/map_builder.h"

namespace player_world {

// Loads the rooms into the world records and sets the sine and root tables and the tuning values.
void load(const starter::MapPlan& plan);
// Player 0 standing with its eye 40 units above the floor of the room at (x, y); returns its record.
playerrec& stand_player(int32_t x, int32_t y, int16_t angle = 0);
// The plain room of most tests: 8192 square, floor at 0, ceiling 32768 above it.
starter::Room room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor = 0, int32_t ceiling = -32768);
// A room of the course maps: these pictures, walls of vertical repeat 8, no tags but the sector's lotag.
starter::Room furnished_room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling,
                             int16_t floor_tile, int16_t ceiling_tile, int16_t wall_tile, int16_t lotag = 0);
// Loads one square room from (0, 0) to (size, size), its floor at 0 and its ceiling that far above, with player 0
// standing at (x, y); returns its record.
playerrec& stand_in_square_room(int32_t size, int32_t x, int32_t y, int32_t ceiling = -32768);
// Loads a hall from (0, 0) to (4096, 4096), its floor at 0 and its ceiling at -16384, with `beside` joined to its
// east wall and the start in the middle of the hall.
void load_hall_beside(const starter::Room& beside);
// An input of these action bits, this push and this turn.
inputrec with(uint32_t actions, int16_t movex = 0, int16_t movey = 0, int8_t turn = 0);
// Runs `ticks` player ticks of player 0 with this input.
void run(int32_t ticks, const inputrec& input = {});
int16_t& health();

}  // namespace player_world
