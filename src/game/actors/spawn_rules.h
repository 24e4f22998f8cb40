// What the general spawn's set-up steps share: the creating source, and the common ways to end a set-up.
#pragma once

#include <cstdint>

#include "engine/world/records.h"

struct Spawned {
  int16_t index;   // the sprite being set up
  int16_t source;  // the creating sprite, -1 for a map sprite
  bool created() const { return source >= 0; }
  spriterec& sprite() const { return sprites[index]; }
  const spriterec& from() const { return sprites[source]; }
};

using SpawnSetUp = void (*)(const Spawned& spawned);

// Hidden at once and handed to the effects mover, which deletes it at its next pass.
void remove_spawned(int16_t sprite);

// The set-up of a decoration, fixture, effect or control sprite; null for tiles that have none of these.
SpawnSetUp decoration_set_up(int16_t tile);
