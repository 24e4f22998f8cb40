// The 3D view of the viewed player, camera views into tiles, and locators.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

// "Tilt" (the view may tilt) and "Detail" (1 full, 0 half resolution); any value but 0 reads as 1.
extern int32_t Tilt, Detail;

// 1 while the sprites are prepared for a mirror or a camera tile rather than the player's own view.
extern uint8_t mirrorpass;
// Accumulated panning of the cloud ceilings, per listed cloud sector; 16 bits that wrap, saved with a game.
extern std::array<int16_t, 128> cloudx, cloudy;
extern int32_t cloudtime;

inline constexpr int32_t thumbnail_bytes = 16000;  // the saved-game picture, 160 x 100

void drawplayerview(int16_t player, int32_t smoothratio);
void rendercameratile(int16_t camera, int16_t tile);
void pancloudceilings();
// The floors and ceilings seen through the link planes of the viewed player's sector.
void drawlinkedviews(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int32_t smoothratio);
void drawlinkedarea(int16_t link, int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int32_t smoothratio);
// The sector holding the point, starting from the hint; -1 when none.
void locatesector(int32_t x, int32_t y, int32_t z, int16_t* sector);
void placechasecamera(playerrec& player, int32_t* x, int32_t* y, int32_t* z, int16_t* sector, int16_t angle,
                      int16_t horizon);

// The viewed player's eye between the last two ticks: the prediction for the own player of a network game.
struct eyeposition {
  int32_t x, y, z;
  int16_t angle;
  int32_t horizon;
  int16_t sector;
};
eyeposition interpolatedeye(int16_t player, int32_t smoothratio);
