// The level's machinery tables, and the parental lock over the animated walls.
#include "game/sectors/level_tables.h"
#include "game/content/tiles.h"

#include "engine/world/records.h"

std::array<int16_t, 128> cloudsectors;
int16_t cloudsectorcount;
std::array<cyclingrec, max_cycling_sectors> cycling_sectors;
int16_t cycling_count;
std::array<int16_t, max_mirrors> mirrorwall, mirrorsector;
int16_t mirrorcount;
std::array<activewallrec, max_active_walls> activewalls;
int16_t activewallcount;

namespace {

// The animated walls, each once, skipping an entry that names no wall.
template <typename Visit>
void for_each_active_wall(Visit visit) {
  for (int32_t i = 0; i < activewallcount && i < max_active_walls; ++i) {
    const int16_t index = activewalls[static_cast<size_t>(i)].wall;
    if (valid_wall(index)) visit(walls[static_cast<size_t>(index)]);
  }
}

}  // namespace

int16_t adult_stand_in(int16_t tile) {
  if (tile == tile::locked_poster) return tile::locked_poster_cover;
  if (tile == tile::locked_screen || tile == tile::locked_screen_2) return tile::screen_static;
  return tile;
}

void cover_adult_walls() {
  for_each_active_wall([](wallrec& wall) { wall.tile = adult_stand_in(wall.tile); });
}

// Only the adult pictures keep a tile in their extra word: a force field's counts its hits.
void uncover_adult_walls() {
  for_each_active_wall([](wallrec& wall) {
    const bool broken = wall.tile >= tile::broken_screen && wall.tile <= tile::broken_screen_last;
    if (!broken && adult_stand_in(wall.aux) != wall.aux) wall.tile = wall.aux;
  });
}
