// Sector geometry: plane heights and slopes, point in sector, sector search, moving vertices.
// A sector number outside 0..1023 gives each query's "no sector" answer: heights 0, no neighbour.
#pragma once

#include <cstdint>

#include "engine/world/records.h"

// The line of a sector's first wall, about which its sloped planes tilt: the wall's point, its vector and
// its length (`sqrtlookup` of the squared length, 0 for a wall of no length).
struct planeline {
  int32_t x, y;
  int32_t dx, dy;
  int32_t length;
};
planeline firstwallline(int16_t sector);  // the sector must name a record

// A wall as the segment from its point to the next wall's point; the wall must name a record.
struct wallsegment {
  int32_t x1, y1, x2, y2;
};
inline wallsegment wall_segment(int16_t wall) {
  const wallrec& w = walls[wall];
  const wallrec& next = walls[w.nextpoint];
  return {w.x, w.y, next.x, next.y};
}

int32_t ceilheightat(int16_t sector, int32_t x, int32_t y);
int32_t floorheightat(int16_t sector, int32_t x, int32_t y);
void planeheightsat(int16_t sector, int32_t x, int32_t y, int32_t* ceil, int32_t* floor);
void slopefloorthrough(int16_t sector, int32_t x, int32_t y, int32_t z);
int32_t pointinsector(int32_t x, int32_t y, int16_t sector);  // 1 in, 0 out, -1 no such sector
void findsector(int32_t x, int32_t y, int16_t* sector);       // -1 when no sector holds the point
// The neighbour whose floor (plane 1) or ceiling lies nearest below z (direction 1) or above it; -1 if none.
int16_t adjacentsectorbyheight(int16_t sector, int32_t z, int16_t plane, int16_t direction);
int16_t previouswall(int16_t wall);
void movevertex(int16_t wall, int32_t x, int32_t y);
int32_t segmentcross(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t x3, int32_t y3,
                     int32_t x4, int32_t y4, int32_t* ix, int32_t* iy, int32_t* iz);
