// The per-tick movers of the status lists, in the order the game tick runs them.
#pragma once

void tick_player_doubles();
void tick_dormant();
void tick_projectiles();
void tick_teleporters();
void tick_player_sprites();
void tick_fallers();
void tick_effects();
void tick_actors();
void tick_effectors();
void tick_fixtures();
void tick_ambient();
void tick_cycling_sectors();
