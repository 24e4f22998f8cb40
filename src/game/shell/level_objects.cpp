// The scan of a freshly loaded map: sectors, then static sprites, two spawn passes, switches and walls.
#include "game/shell/level_objects.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"

#include <algorithm>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/config/config.h"
#include "game/content/sector_kinds.h"
#include "game/players/player_record.h"
#include "game/shell/exit.h"
#include "game/shell/level.h"

namespace {

// Turns a freshly loaded map into a level by scanning sectors, static sprites, all sprites to be
// spawned, switches and walls, in that order. initplayerstate has to run before the scans, because
// it zeroes counts and totals that they then fill. Control sprites that only carry settings are
// read and freed before the spawn passes, so they are never spawned. Most of the fixed tables end
// the program when full, while a full cloud table just takes no more sectors.
constexpr int16_t door_lotags[] = {20, 22};

void mark_range_if_missing(int32_t first, int32_t last) {
  for (int32_t t = first; t <= last; ++t) mark_tile_if_missing(t);
}

void scan_sector(int16_t index) {
  sectorrec& sector = sectors[index];
  // The default, set for every sector before scan_static_sprites lets a sector_speed sprite
  // replace it with its lotag.
  sector.aux = 256;
  if (sector.lotag == door_lotags[0] || sector.lotag == door_lotags[1]) {
    // Heights grow downwards, so a floor value greater than the ceiling value means a gap: such a
    // door starts marked as open. Door sectors leave here and take no part in the sky and secret
    // rules below.
    if (sector.floorheight > sector.ceilheight) sector.lotag = static_cast<int16_t>(sector.lotag | sector_kind::open);
    return;
  }
  if (sector.ceilflags & plane_flag::sky) {
    if (sector.ceiltile == tile::sky_dunes && !tile_in_memory(tile::sky_dunes))
      mark_range_if_missing(tile::sky_dunes, tile::sky_dunes_last);
    setupsky(sector.ceiltile);
    if (sector.ceiltile == tile::sky_clouds && cloudsectorcount < max_cloud_sectors)
      cloudsectors[cloudsectorcount++] = index;
    // Keeps the first sky sector found; this relies on the -1 from initplayerstate. Only record 0
    // is filled, and placeplayersprites later copies it to the other players, as it does with
    // secretstotal.
    if (players[0].skysector == -1) players[0].skysector = index;
  }
  if (sector.lotag == sector_kind::secret) ++players[0].secretstotal;
}

void scan_static_sprites() {
  for (int16_t i = statusspritehead[status::static_sprites]; i >= 0;) {
    // Read before the sprite can be freed, since freeing takes it out of the list being walked.
    const int16_t next = statusspritenext[i];
    spriterec& sprite = sprites[i];
    if (sprite.tile == control_tile::light_cycler) {
      if (cycling_count >= max_cycling_sectors) exitprogram_failure("\nToo many cycling sectors.");
      cycling_sectors[cycling_count++] = {sprite.sector,  sprite.lotag,
                                          sprite.shading, sectors[sprite.sector].floorshading,
                                          sprite.hitag,   static_cast<int16_t>(sprite.angle == 1536 ? 1 : 0)};
      freesprite(i);
    } else if (sprite.tile == control_tile::sector_speed) {
      sectors[sprite.sector].aux = sprite.lotag;
      freesprite(i);
    }
    i = next;
  }
}

bool is_late_effector(int16_t i) {
  return sprites[i].tile == control_tile::effector && sprites[i].lotag == effector::subway_car;
}

void spawn_map_sprites() {
  // The first pass leaves out the subway_car effectors and the second takes only those, so every
  // other map sprite has been through spawn before the first of them.
  for (int16_t i = 0; i < max_sprites; ++i)
    if (sprites[i].status < free_list && !is_late_effector(i)) spawn(-1, i);
  for (int16_t i = 0; i < max_sprites; ++i)
    if (sprites[i].status < free_list && is_late_effector(i)) spawn(-1, i);
}

void list_switches() {
  std::array<int16_t, max_switch_lotags> lotags{};
  int count = 0;
  for (int16_t i = statusspritehead[status::static_sprites]; i >= 0; i = statusspritenext[i]) {
    const spriterec& sw = sprites[i];
    if (!tile::one_of(tile::switches_on, sw.tile)) continue;
    // Switches that share a lotag take one place: lotags 5, 5 and 9 fill two entries. Only the
    // first count entries are searched, because the unused ones hold 0 and would hide a switch
    // whose lotag is 0.
    if (std::find(lotags.begin(), lotags.begin() + count, sw.lotag) != lotags.begin() + count) continue;
    if (count >= max_switch_lotags) exitprogram_failure("\nToo many switches (64 max).");
    lotags[count++] = sw.lotag;
    // Marks each switched_light effector whose hitag equals the switch's lotag, so the effector
    // knows that a switch starting in the on state belongs to it.
    for (int16_t e = statusspritehead[status::effectors]; e >= 0; e = statusspritenext[e])
      if (sprites[e].lotag == effector::switched_light && sprites[e].hitag == sw.lotag) actors[e].work[0] = 1;
  }
}

void append_active_wall(int16_t wall, int32_t state) {
  if (activewallcount >= max_active_walls) exitprogram_failure("\nToo many 'anim' walls (max 512.)");
  activewalls[activewallcount++] = {wall, 0, state};
}

// A mirror takes the sector behind it. False when the wall goes on as an ordinary wall.
bool take_mirror(int16_t index) {
  wallrec& wall = walls[index];
  if (wall.masktile != tile::mirror || !(wall.flags & wall_flag::one_way)) return false;
  if (mirrorcount >= max_mirrors) exitprogram_failure("\nToo many mirrors (64 max.)");
  const int16_t behind = wall.othersector;
  // The range test must come before the index, as a wall without a sector behind it has none to
  // take. A sector already turned into a mirror is refused, so two walls cannot claim the same
  // one.
  if (behind < 0 || behind >= mapsectorcount || sectors[behind].ceiltile == tile::mirror) return false;
  sectors[behind].ceiltile = sectors[behind].floortile = tile::mirror;
  mirrorwall[mirrorcount] = index;
  mirrorsector[mirrorcount] = behind;
  ++mirrorcount;
  return true;
}

// The over-tile rules. False when the wall is done.
bool scan_masked_tile(int16_t index) {
  constexpr int16_t field = wall_flag::blocks_move | wall_flag::anchor_other | wall_flag::masked |
                            wall_flag::blocks_hitscan | wall_flag::flip_y;
  wallrec& wall = walls[index];
  switch (wall.masktile) {
    case tile::grille:
    case tile::floor_grille:
      walls[0].flags = static_cast<int16_t>(walls[0].flags | wall_flag::blocks_move | wall_flag::blocks_hitscan);
      append_active_wall(index, 0);
      return true;
    case tile::force_field_bright:
      if (!tile_in_memory(tile::force_field_bright))
        mark_range_if_missing(tile::force_field_bright, tile::force_field_last);
      [[fallthrough]];
    case tile::force_field_bright + 1:
    case tile::force_field_last:
      // Shading above 31 stands for a field that is off: at 32 all the wall's flags are cleared,
      // at 31 the blocking and drawing flags are added to those it has.
      wall.flags = wall.shading > 31 ? 0 : static_cast<int16_t>(wall.flags | field);
      // Both sides of the field carry the same tag afterwards, whichever side the map gave it to.
      if (wall.lotag != 0 && wall.otherwall >= 0 && wall.otherwall < mapwallcount)
        walls[wall.otherwall].lotag = wall.lotag;
      append_active_wall(index, 0);
      return false;
    case tile::force_field:
      append_active_wall(index, 0);
      return false;
    default:
      return true;
  }
}

void scan_wall_tile(int16_t index) {
  wallrec& wall = walls[index];
  // -1 means no tile is remembered; the locked pictures below overwrite it. Mirrors and force
  // fields never get here and keep the aux they were loaded with.
  wall.aux = -1;
  const int16_t tile = wall.tile;
  switch (tile) {
    case tile::lamps[0]:
    case tile::lamps[1]:
      mark_tile_if_missing(tile);
      return;
    case tile::three_picture_wall:
      mark_range_if_missing(tile::three_picture_wall, tile::three_picture_wall + 2);
      return;
    case tile::breakable_screens[0]:
    case tile::breakable_screens[1]:
    case tile::breakable_screens[2]:
    case tile::breakable_screens[3]:
      append_active_wall(index, 0);
      return;
    case tile::screen_static:
    case tile::screen_static + 1:
    case tile::screen_static_last:
      if (!tile_in_memory(tile::screen_static)) mark_range_if_missing(tile::screen_static, tile::screen_static_last);
      append_active_wall(index, -1);
      return;
    case tile::locked_poster:
    case tile::locked_screen:
    case tile::locked_screen_2:
      // The map's own tile is saved before Out can replace it; the active wall entry then records
      // the tile actually shown.
      wall.aux = tile;
      if (Out) wall.tile = adult_stand_in(tile);
      append_active_wall(index, wall.tile);
      return;
    default:
      if (tile::one_of(tile::flickering_screens, tile)) append_active_wall(index, tile);
      return;
  }
}

void scan_walls() {
  mirrorcount = 0;
  for (int16_t i = 0; i < mapwallcount; ++i) {
    if (take_mirror(i)) continue;
    if (activewallcount >= max_active_walls) exitprogram_failure("\nToo many 'anim' walls (max 512.)");
    if (scan_masked_tile(i)) scan_wall_tile(i);
  }
}

void line_mirror_sectors() {
  for (int m = 0; m < mirrorcount; ++m) {
    // This waits until the wall scan is over: a one-way wall given the mirror tile earlier could
    // itself be taken by take_mirror when its turn came.
    const sectorrec& sector = sectors[mirrorsector[m]];
    for (int w = sector.firstwall; w < sector.firstwall + sector.wallcount && w < max_walls; ++w)
      walls[w].tile = walls[w].masktile = tile::mirror;
  }
}
}  // namespace

void setuplevelobjects(uint8_t mode) {
  seensectorbits.fill(0);
  seenwallbits.fill(0);
  seenspritebits.fill(0);
  initplayerstate(0, mode);
  cloudsectorcount = 0;
  for (int16_t i = 0; i < mapsectorcount; ++i) scan_sector(i);
  scan_static_sprites();
  spawn_map_sprites();
  interp_save_all();
  list_switches();
  scan_walls();
  line_mirror_sectors();
}
