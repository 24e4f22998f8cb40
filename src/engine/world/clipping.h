// Movement with clipping against walls and sprites, and the vertical range around a point.
#pragma once

#include <cstdint>

// Returns the first obstacle's hit code as a signed 16-bit value widened to int: callers compare the low
// 16 bits (`& hit::kind_mask`). The sector may come back negative.
int32_t moveclipped(int32_t* x, int32_t* y, int32_t* z, int16_t* sector, int32_t xvel, int32_t yvel, int32_t walldist,
                    int32_t ceildist, int32_t floordist, int32_t cliptype);
int32_t pushoutofwalls(int32_t* x, int32_t* y, int32_t* z, int16_t* sector, int32_t walldist, int32_t ceildist,
                       int32_t floordist, int32_t cliptype);
void heightrangeat(int32_t x, int32_t y, int32_t z, int16_t sector, int32_t* ceilz, int32_t* ceilhit, int32_t* florz,
                   int32_t* florhit, int32_t walldist, int32_t cliptype);
int32_t walltouchesbox(int32_t x, int32_t y, int16_t wall, int32_t half);
int32_t segmenttouchesbox(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t half);
