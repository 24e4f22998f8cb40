// The parts of a player's tick about the view and the body: the look along a slope, the glance and roll,
// the horizon, the end of a kick and the dying player.
#pragma once

#include <cstdint>

#include "game/players/player_record.h"

// `kind` is the raw lotag of the sector the tick reads; `actions` the tick's action bits.
void slope_look(playerrec& player, int32_t kind);
void roll_and_glance(playerrec& player, uint32_t actions);
void update_horizon(playerrec& player, uint32_t actions, int8_t pitch);
void tick_kick(playerrec& player);
// A dying or dead player's tick from the death branch on; `floorz` and `ceilz` are the tick's probes.
void tick_dead_player(playerrec& player, int32_t kind, int32_t floorz, int32_t ceilz);
