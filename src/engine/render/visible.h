// The visible-sprite list, the visible-wall records and the wall runs of one view, the order of two runs
// and of two walls, and the screen rows of a ceiling or floor along a visible wall.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world/records.h"

inline constexpr int max_view_sprites = 1024;
inline constexpr int viswall_slots = 2048;
inline constexpr int16_t sprite_record = 2047;  // the wall-aligned sprite's own projection record
inline constexpr int max_runs = 2048;
inline constexpr int max_pending_sectors = 256;

// Copies of the sprites seen, `parent` holding the source sprite's index.
extern std::array<spriterec, max_view_sprites> viewsprites;
extern int32_t viewspritecount;

extern std::array<uint8_t, max_sectors / 8> visitedsectorbits;
extern std::array<int16_t, max_pending_sectors> pendingsectors;
extern int32_t pendingsectorcount;

// Visible-wall records: columns and depths at both ends, view-space end points (lateral, depth), the next
// record of the run (-1 at its end), the sector that made it and the wall.
extern std::array<int32_t, viswall_slots> viswallleft, viswallleftdepth, viswallright, viswallrightdepth;
extern std::array<int32_t, viswall_slots> viswallvx1, viswallvy1, viswallvx2, viswallvy2;
extern std::array<int16_t, viswall_slots> viswallnext, viswallsector, viswallindex;
extern int16_t viswallcount;

extern std::array<int16_t, max_runs> runfirst, runlast;
extern int16_t runcount;

// A wall, or a wall-aligned sprite, whose depth at either visible end is below this is not drawn.
inline constexpr int32_t near_depth = 256;

// A point in view space: its lateral place (positive towards the view's right edge) and its depth.
struct ViewPoint {
  int32_t lateral, depth;
};
ViewPoint view_point(int32_t x, int32_t y);
// The view columns and depths of a segment from (l1, d1) to (l2, d2) in view space, cut by the view's side
// edges; false when nothing of it is seen, or too near.
struct ViewColumns {
  int32_t left, leftdepth, right, rightdepth;
};
bool view_columns(int32_t l1, int32_t d1, int32_t l2, int32_t d2, ViewColumns* out);

void collectvisible(int16_t sector);
int32_t runinfront(int32_t a, int32_t b);
int32_t wallinfront(int32_t a, int32_t b);
// Bit 0 and 1: the plane lies above the view's top edge at the left and right column; bits 2 and 3: below
// its bottom edge.
int32_t planerowsalongwall(int16_t* rows, int32_t record, int32_t height);
int32_t wallextents(int16_t* rows, int32_t record, int16_t sector, int32_t which);
// Empties the lists at the start of a view.
void clearvisible();
