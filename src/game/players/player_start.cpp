// A player's start spot, starting weapons and emptied inventory.
#include "game/players/player_start.h"

#include "engine/world/trig.h"
#include "game/content/weapons.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"

// Sets a player record up for a start in three independent steps: position, weapons, inventory. A
// cooperative or single player takes the spot of its own number, while other games draw one at
// random. If there is no such spot, the player keeps its old position.
void movetostartspot(int16_t player) {
  int32_t spot = player;
  if (gameplayers > 1 && gametype != game_type::cooperative)
    spot = startspotcount > 0 ? enginerand() % startspotcount : 0;
  if (spot < 0 || spot >= startspotcount) return;
  const startspotrec& s = startspots[spot];
  playerrec& pl = players[player];
  // Eye, previous eye and stride origin must agree, or the next tick would measure the jump to the
  // spot as a stride.
  pl.eyex = pl.preveyex = pl.stridex = s.x;
  pl.eyey = pl.preveyey = pl.stridey = s.y;
  pl.eyez = pl.preveyez = s.z;
  pl.angle = s.angle;
  pl.sector = s.sector;
}

void givestartweapons(int16_t p) {
  playerrec& pl = players[p];
  for (int w = weapon::pistol; w < weapon::count; ++w) pl.hasweapon[w] = 0, pl.ammo[w] = 0;
  pl.gunraise = 6;
  pl.weaponanim = 5;
  pl.weapon = weapon::pistol;
  pl.hasweapon[weapon::pistol] = pl.hasweapon[weapon::kick] = 1;
  pl.ammo[weapon::pistol] = weapon::starting_pistol_rounds;
  pl.hasweapon[weapon::detonator] = 1;
  // Negative means no earlier weapon is remembered; raise_gun tests for this.
  pl.prevweapon = -1;
  pl.emptyswitchdelay = 0;
  pl.relieftime = 0;
  pl.holstered = 0;
}

void clearinventory(int16_t p) {
  playerrec& pl = players[p];
  pl.invitem = shown_item::none;
  pl.bootcharge = 0;
  pl.scubaactive = 0;
  pl.scubacharge = 0;
  pl.nightcharge = 0;
  pl.nightvision = 0;
  pl.jetlift = 0;
  pl.jetfuel = 0;
  pl.armour = static_cast<int16_t>(reset_armor);
  pl.decoysprite = -1;
  pl.decoycharge = 0;
  pl.firstaidcharge = 0;
  pl.steroidcharge = 0;
}
