// Sector geometry: plane heights and slopes, point in sector, sector search, moving vertices.
// A sector number outside 0..1023 gives each query's "no sector" answer.
#pragma once

#include <cstdint>

int32_t ceilheightat(int16_t sector, int32_t x, int32_t y);
int32_t floorheightat(int16_t sector, int32_t x, int32_t y);
void planeheightsat(int16_t sector, int32_t x, int32_t y, int32_t* ceil, int32_t* floor);
void slopefloorthrough(int16_t sector, int32_t x, int32_t y, int32_t z);
int32_t pointinsector(int32_t x, int32_t y, int16_t sector);  // 1 in, 0 out, -1 no such sector
void findsector(int32_t x, int32_t y, int16_t* sector);       // -1 when no sector holds the point
int16_t adjacentsectorbyheight(int16_t sector, int32_t z, int16_t plane, int16_t direction);
int16_t previouswall(int16_t wall);
void movevertex(int16_t wall, int32_t x, int32_t y);
int32_t segmentcross(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, int32_t x3, int32_t y3,
                     int32_t x4, int32_t y4, int32_t* ix, int32_t* iy, int32_t* iz);
