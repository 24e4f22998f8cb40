/*
 * Draws again until the ID is neither 0 nor taken, so `mask` must leave some value free.
 */
#include "transport/greeting.h"

#include <algorithm>
#include <random>

uint16_t draw_player_id(uint16_t mask, std::span<const uint16_t> taken) {
  static std::random_device source;
  uint16_t id = 0;
  while (id == 0 || std::find(taken.begin(), taken.end(), id) != taken.end())
    id = static_cast<uint16_t>(source() & mask);
  return id;
}
