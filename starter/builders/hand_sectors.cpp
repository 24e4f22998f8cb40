// Sectors built by hand into the world records.
#include "starter/builders/hand_sectors.h"

#include "engine/world/records.h"

namespace starter {

// Fills the global sector and wall arrays directly, taking the next free numbers from
// `mapsectorcount` and `mapwallcount`. `add_sector` leaves its walls unconnected; `join_sectors`
// links them once both sectors exist. Neither checks the arrays' capacity.
int16_t add_sector(std::span<const Point> corners, int32_t ceiling, int32_t floor, int16_t walltile) {
  const int16_t s = mapsectorcount++;
  sectorrec& sector = sectors[s];
  sector = {};
  sector.firstwall = mapwallcount;
  sector.wallcount = static_cast<int16_t>(corners.size());
  sector.ceilheight = ceiling;
  sector.floorheight = floor;
  for (size_t i = 0; i < corners.size(); ++i) {
    wallrec& w = walls[mapwallcount + i];
    w = {};
    w.x = corners[i].x;
    w.y = corners[i].y;
    // The last wall closes the ring: four corners from wall 10 link 10, 11, 12, 13 and back to 10.
    w.nextpoint = static_cast<int16_t>(i + 1 == corners.size() ? sector.firstwall : mapwallcount + i + 1);
    w.otherwall = w.othersector = -1;
    w.tile = walltile;
    w.repeatx = 8;
    w.repeaty = 8;
  }
  mapwallcount = static_cast<int16_t>(mapwallcount + corners.size());
  return s;
}

void join_sectors(int16_t a, int16_t b) {
  for (int i = sectors[a].firstwall; i < sectors[a].firstwall + sectors[a].wallcount; ++i)
    for (int j = sectors[b].firstwall; j < sectors[b].firstwall + sectors[b].wallcount; ++j) {
      const wallrec& wi = walls[i];
      const wallrec& wj = walls[j];
      // A shared wall runs in opposite directions in the two sectors, so each one's start must be
      // the other's end.
      if (wi.x == walls[wj.nextpoint].x && wi.y == walls[wj.nextpoint].y && wj.x == walls[wi.nextpoint].x &&
          wj.y == walls[wi.nextpoint].y) {
        walls[i].othersector = b;
        walls[i].otherwall = static_cast<int16_t>(j);
        walls[j].othersector = a;
        walls[j].otherwall = static_cast<int16_t>(i);
      }
    }
}

}  // namespace starter
