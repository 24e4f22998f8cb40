// Pieces that fly from a sprite (scrap, body parts, shards, money and paper), the debris queue that bounds
// how many landed pieces linger, and the player's weapon and item choices.
#pragma once

#include <cstdint>

#include "game/players/player_record.h"

void spawnscrap(int16_t sprite, int16_t count);
void guts_burst(int16_t sprite, int16_t tile, int16_t count, int16_t player);
void spawnceilingshards(int16_t owner, int16_t sector, int16_t count);
void spawncolouredshards(int16_t owner, int16_t wall, int16_t count);  // a negative wall: around the owner
void spawnwallshards(int16_t owner, int16_t wall, int16_t count);      // a negative wall: around the owner
// The sprite takes the next slot of the queue; the piece that held it is hidden, and so deleted by its mover.
void debris_queue_add(int16_t sprite);
void pick_next_weapon(playerrec* player);
int32_t is_switch_sprite(int16_t sprite);
// The red flash of a player who is hurt.
void hurt_flash(playerrec& player, uint8_t red);
