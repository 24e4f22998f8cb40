// Putting a player by hand.
#include "support/player_placing.h"

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/players/player_tick.h"

void place_eye(playerrec& player, int32_t x, int32_t y, int32_t z, int16_t angle, int16_t sector, int32_t horizon) {
  player.eyex = player.preveyex = x;
  player.eyey = player.preveyey = y;
  player.eyez = player.preveyez = z;
  player.angle = player.prevangle = angle;
  player.horizon = player.prevhorizon = horizon;
  player.sector = sector;
}

bool stand_on_floor(playerrec& player, int32_t x, int32_t y, int32_t above_floor, int16_t angle, int32_t horizon) {
  int16_t sector = -1;
  findsector(x, y, &sector);
  if (sector < 0) return false;
  const int32_t floor = sectors[sector].floorheight;
  // Heights grow downwards, so the eye's is the smaller number: a floor at 0 and an `above_floor`
  // of 8192 put it at -8192.
  place_eye(player, x, y, floor - above_floor, angle, sector, horizon);
  switchspritesector(player.sprite, sector);
  spriterec& body = sprites[player.sprite];
  body.x = x, body.y = y, body.z = floor;
  // The palette depends on the sector the player is in, so this must follow `place_eye`, which
  // sets it.
  setplayerpalette(&player);
  return true;
}
