// Builds small worlds straight into the engine's records: sectors from loops of points, portals linked
// between walls that run the same way back, sprites placed in sectors, tiles of a given size.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "support/trig_tables.h"

namespace world_fixture {

struct point {
  int32_t x, y;
};
using loop = std::vector<point>;

inline void clear_world() {
  sectors.fill({});
  walls.fill({});
  sprites.fill({});
  mapsectorcount = 0;
  mapwallcount = 0;
  resetspritelists();
  tilewidth.fill(0);
  tileheight.fill(0);
  tileanim.fill(0);
}

// A sector of one or more closed loops (the first is the outer one); returns its number.
inline int16_t add_sector(const std::vector<loop>& loops, int32_t ceil, int32_t floor) {
  const int16_t s = mapsectorcount++;
  sectorrec& sec = sectors[s];
  sec.firstwall = mapwallcount;
  for (const loop& l : loops) {
    const int16_t first = mapwallcount;
    for (size_t i = 0; i < l.size(); ++i) {
      wallrec& w = walls[mapwallcount];
      w.x = l[i].x;
      w.y = l[i].y;
      w.nextpoint = static_cast<int16_t>(i + 1 < l.size() ? mapwallcount + 1 : first);
      w.otherwall = -1;
      w.othersector = -1;
      ++mapwallcount;
    }
  }
  sec.wallcount = static_cast<int16_t>(mapwallcount - sec.firstwall);
  sec.ceilheight = ceil;
  sec.floorheight = floor;
  return s;
}

// A rectangle wound as outer loops are: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
inline int16_t add_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ceil = -8192, int32_t floor = 8192) {
  return add_sector({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, ceil, floor);
}

inline int16_t sector_of_wall(int16_t wall) {
  for (int16_t s = 0; s < mapsectorcount; ++s)
    if (wall >= sectors[s].firstwall && wall < sectors[s].firstwall + sectors[s].wallcount) return s;
  return -1;
}

// Joins every pair of walls that run between the same two points in opposite directions.
inline void link_portals() {
  for (int16_t a = 0; a < mapwallcount; ++a) {
    for (int16_t b = 0; b < mapwallcount; ++b) {
      const wallrec& wa = walls[a];
      const wallrec& wb = walls[b];
      const wallrec& na = walls[wa.nextpoint];
      const wallrec& nb = walls[wb.nextpoint];
      if (a != b && wa.x == nb.x && wa.y == nb.y && na.x == wb.x && na.y == wb.y) {
        walls[a].otherwall = b;
        walls[a].othersector = sector_of_wall(b);
      }
    }
  }
}

// The first wall of a sector that starts at (x, y).
inline int16_t wall_at(int16_t sector, int32_t x, int32_t y) {
  for (int16_t w = sectors[sector].firstwall; w < sectors[sector].firstwall + sectors[sector].wallcount; ++w)
    if (walls[w].x == x && walls[w].y == y) return w;
  ADD_FAILURE() << "no wall at " << x << "," << y;
  return -1;
}

inline void set_tile(int16_t tile, int16_t width, int16_t height, int32_t anim = 0) {
  tilewidth[tile] = width;
  tileheight[tile] = height;
  tileanim[tile] = anim;
}

// A sprite at full scale (64) of the given kind and tile.
inline int16_t add_sprite(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t cstat, int16_t tile) {
  const int16_t s = allocsprite(sector, 0);
  spriterec& spr = sprites[s];
  spr.x = x;
  spr.y = y;
  spr.z = z;
  spr.cstat = cstat;
  spr.tile = tile;
  spr.scalex = 64;
  spr.scaley = 64;
  return s;
}

}  // namespace world_fixture
