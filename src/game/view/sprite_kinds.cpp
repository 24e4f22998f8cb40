// The enemy and inventory-item tests that the actors, the sounds, the view and the script share.
#include <algorithm>
#include <array>

#include "game/content/kinds.h"
#include "game/script/compiled.h"

namespace {

constexpr std::array<int16_t, 37> enemy_tiles{
    675,  1267, 1550, 1680, 1681, 1682, 1715, 1725, 1741, 1742, 1744, 1820, 1880, 1920, 1921, 1960, 2000, 2001, 2045,
    2120, 2150, 2160, 2165, 2360, 2370, 2371, 2372, 2373, 2374, 2375, 2376, 2377, 2420, 2630, 2710, 2760, 4740};
constexpr std::array<int16_t, 7> inventory_tiles{53, 55, 56, 57, 59, 61, 1348};

}  // namespace

int32_t isenemytile(int16_t tile) {
  if (std::find(enemy_tiles.begin(), enemy_tiles.end(), tile) != enemy_tiles.end()) return 1;
  return valid_tile(tile) && useractor_kind[tile] != 0 ? 1 : 0;
}

int32_t isenemysprite(const spriterec* sprite) { return isenemytile(sprite->tile); }

int32_t isinventorysprite(const spriterec* sprite) {
  return std::find(inventory_tiles.begin(), inventory_tiles.end(), sprite->tile) != inventory_tiles.end() ? 1 : 0;
}
