// The mover of the effectors' list: every effector's machine by its kind, then the slopes of the wave floors;
// and the steps that the machines share.
#include "engine/world/geometry.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/pieces.h"
#include "game/content/effector_kinds.h"
#include "game/content/kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_steps.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/typed_toggles.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "transport/player_list.h"

namespace {

// A wave floor of four walls tilts so that its plane passes through its third wall's point at the height of the
// floor on that wall's other side.
void tilt_wave_floors() {
  walk_status_list(status::effectors, [](int16_t index) {
    const spriterec& e = sprites[index];
    if (e.lotag != effector::wave_floor || !valid_sector(e.sector)) return;
    const sectorrec& s = sectors[e.sector];
    // With exactly four walls, firstwall + 2 is the wall opposite the first one. In a loop of
    // another length that index would pick some other side, so those sectors are left as they are.
    if (s.wallcount != 4) return;
    const wallrec& third = walls[s.firstwall + 2];
    if (!valid_sector(third.othersector)) return;
    slopefloorthrough(e.sector, third.x, third.y, sectors[third.othersector].floorheight);
  });
}

}  // namespace

int32_t floorpushx{};
int32_t floorpushy{};

void tick_effectors() {
  // Both pushes start each tick at zero, so nothing carries over from the tick before.
  floorpushx = floorpushy = 0;
  walk_status_list(status::effectors, [](int16_t index) {
    if (const effector_tick machine = effector_machine(sprites[index].lotag)) machine(index);
  });
  // The tilt comes after every machine has run, so each slope is taken from the neighbour's floor
  // height as this tick left it, not from a height that a later effector still changes.
  tilt_wave_floors();
}

effector_tick effector_machine(int16_t kind) {
  // The families are asked in turn and the first machine found wins. A kind that none of them runs
  // ends as the light table's nullptr, which tick_effectors skips.
  if (const effector_tick m = sector_mover_machine(kind)) return m;
  if (const effector_tick m = door_machine(kind)) return m;
  return light_machine(kind);
}

sectorrec* effector_sector(int16_t effector) {
  const int16_t sector = sprites[effector].sector;
  return valid_sector(sector) ? &sectors[sector] : nullptr;
}

int16_t player_of_sprite(int16_t sprite) {
  const int16_t p = sprites[sprite].vely;
  // The range check keeps a caller from indexing players with a number that is no player.
  return valid_player(p) ? p : -1;
}

void drag_and_place(int16_t effector) {
  drag_effector_walls(effector);
  const spriterec& e = sprites[effector];
  // The coordinates are the effector's own, so only its sector can change. The walls must have
  // been dragged first, or the search would run against their old outline.
  placesprite(effector, e.x, e.y, e.z);
}

void carry_height(int16_t effector, int32_t dz) {
  const int16_t sector = sprites[effector].sector;
  for_sector_sprites(sector, [&](int16_t i) {
    spriterec& s = sprites[i];
    if (s.tile == tile::player && s.parent >= 0) {
      const int16_t p = player_of_sprite(i);
      // The eye height is kept in the player record, so moving the sprite alone would leave the
      // view behind. The sprite itself still goes through the tests below.
      if (p >= 0 && players[p].grounded == 1) players[p].eyez += dz;
    }
    if (s.velz != 0 || s.status == status::effectors || s.status == status::projectiles) return;
    s.z += dz;
    actors[i].prev_z = s.z;
    // This reads the floor as it stands now, so a caller has to move the floor before it calls;
    // moving it afterwards would leave a stale height here.
    actors[i].floor_below = sectors[sector].floorheight;
  });
}

void squash_players(int16_t effector, bool reset_previous) {
  const spriterec& e = sprites[effector];
  const int16_t sector = e.sector;
  if (!valid_sector(sector) || passwalls) return;
  if (!low_train(sectors[sector])) return;
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (!valid_sprite(pl.sprite) || sprites[pl.sprite].aux <= 0) return;
    int16_t where = pl.sector;
    findsector(pl.eyex, pl.eyey, &where);
    // Spared is a player whose eye is in some sector, unless that sector is the train's while his
    // record still names another. A rider already has the train as his sector, so only losing
    // every sector kills him.
    if (where >= 0 && !(where == sector && pl.sector != sector)) return;
    pl.eyex = e.x;
    pl.eyey = e.y;
    if (reset_previous) {
      pl.preveyex = pl.eyex;
      pl.preveyey = pl.eyey;
    }
    pl.sector = sector;
    // Eye, sector and sprite are all brought to the effector before the kill, so that the death
    // happens inside the train and not at a point outside the map.
    placesprite(pl.sprite, e.x, e.y, e.z);
    killplayernow(&pl);
  });
}

void crush_enemies(int16_t effector, int16_t pieces, bool sound_at_victim) {
  const spriterec& e = sprites[effector];
  if (!sprite_in_use(e.parent)) return;
  for_sector_sprites(sprites[e.parent].sector, [&](int16_t i) {
    const spriterec& s = sprites[i];
    if (s.status != status::actors || !isenemysprite(&s)) return;
    if (s.tile == control_tile::effector || s.tile == control_tile::locator || s.aux < 0) return;
    // The victim is still linked to the locator's sector, but the train's walls may now enclose
    // its position. Searching by position finds that out, while s.sector alone would not.
    int16_t where = s.sector;
    findsector(s.x, s.y, &where);
    if (where != e.sector) return;
    guts_burst(i, tile::gibs, pieces, playerlisthead);
    sound_at(sound::body_thud, sound_at_victim ? i : effector);
    // Freed last, because the pieces and perhaps the sound still need the sprite as their source.
    freesprite(i);
  });
}

void shade_sector_walls(int16_t sector, int8_t shade) {
  const sectorrec& s = sectors[sector];
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (walls[w].hitag == effector::unlit_wall_hitag) continue;
    walls[w].shading = shade;
    if ((walls[w].flags & wall_flag::lower_from_other) && valid_wall(walls[w].otherwall))
      walls[walls[w].otherwall].shading = shade;
  }
}

void shade_wall_sprites(int16_t sector) {
  const int8_t shade = sector_shade(sectors[sector]);
  for_sector_sprites(sector, [&](int16_t i) {
    if (sprites[i].cstat & sprite_flag::wall_aligned) sprites[i].shading = shade;
  });
}

void sound_at(int32_t sound, int16_t sprite) {
  if (valid_sound(sound)) soundfromsprite(sound, sprite);
}

void shoot_from_player_eye(int16_t effector, int16_t player, int16_t tile) {
  spriterec& e = sprites[effector];
  const int16_t kept = e.angle;
  // The vector runs from the eye to the effector, so the shot goes on away from the player: with
  // the eye at x 0 and the effector at x 1024 on the same y, the angle is 0.
  e.angle = static_cast<int16_t>(vectorangle(e.x - players[player].eyex, e.y - players[player].eyey));
  shoot(effector, tile);
  e.angle = kept;
}

void throw_debris(int16_t effector) {
  const spriterec& e = sprites[effector];
  // Each draw has its own statement because C++ leaves the evaluation order of call arguments
  // open. Negative z is up, so the piece starts with a lift of 512 to 2559.
  const int32_t velz = -512 - (enginerand() & 2047);
  const int32_t velx = 64 + (enginerand() & 63);
  const int32_t angle = enginerand() & 2047;
  const int32_t piece = tile::scrap + (enginerand() & 15);
  const int32_t z = e.z - 2048 - (enginerand() & 8191);
  const int32_t y = e.y - 128 + (enginerand() & 255);
  const int32_t x = e.x - 128 + (enginerand() & 255);
  createsprite(e.sector, x, y, z, static_cast<int16_t>(piece), -8, 48, 48, static_cast<int16_t>(angle),
               static_cast<int16_t>(velx), static_cast<int16_t>(velz), effector, status::effects);
}
