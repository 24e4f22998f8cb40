// Views through the link planes of stacked sectors, cloud panning and the locator search.
#include <array>

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/view.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/view_state.h"
#include "game/sectors/level_tables.h"
#include "game/view/player_view.h"
#include "game/view/visible_sprites.h"

namespace {

// The first effector of the lotag and hitag in any used slot; -1 when none.
int16_t find_effector(int16_t lotag, int16_t hitag) {
  for (int16_t i = 0; i < max_sprites; ++i) {
    const spriterec& s = sprites[i];
    if (s.sector != free_list && s.tile == control_tile::effector && s.lotag == lotag && s.hitag == hitag) return i;
  }
  return -1;
}

// A sector's plane lifted or lowered to the link plane, put back after the linked view.
struct changedplane {
  int16_t sector;
  bool floor;
  int32_t height;
  int16_t tile;
};

}  // namespace

void drawlinkedviews(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon, int32_t smoothratio) {
  // In the links' list order: the first link drawn takes the link plane's mark, so it is the one seen.
  const int16_t here = players[viewedplayer].sector;
  for (int16_t i = statusspritehead[status::see_through_links]; i >= 0; i = statusspritenext[i]) {
    const spriterec& s = sprites[i];
    if (s.sector == here && s.lotag >= effector::view_floor_marker && s.lotag <= effector::ceiling_link_2)
      drawlinkedarea(i, x, y, z, angle, horizon, smoothratio);
  }
}

void drawlinkedarea(int16_t link, int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horizon,
                    int32_t smoothratio) {
  const spriterec& l = sprites[link];
  if (l.angle != 512 || !test_bit(tileusedbits.data(), tile::link_plane)) return;
  clear_bit(tileusedbits.data(), tile::link_plane);

  const int16_t wanted = l.lotag == effector::view_floor_marker || l.lotag == effector::floor_link
                             ? effector::floor_anchor
                             : effector::ceiling_anchor;
  int16_t anchor = find_effector(wanted, l.hitag);
  if (anchor < 0) anchor = link;
  const int16_t other =
      sprites[anchor].lotag == effector::floor_anchor ? effector::ceiling_anchor : effector::floor_anchor;
  int16_t target = find_effector(other, sprites[anchor].hitag);
  if (target < 0) target = 0;

  std::array<changedplane, max_sprites> changed;
  int32_t count = 0;
  const int16_t hitag = sprites[anchor].hitag;
  for (int16_t i = 0; i < max_sprites; ++i) {
    const spriterec& e = sprites[i];
    if (e.sector == free_list || e.tile != control_tile::effector || e.lotag != other + 2 || e.hitag != hitag) continue;
    if (!valid_sector(e.sector)) continue;
    sectorrec& s = sectors[e.sector];
    if (other == effector::floor_anchor) {
      changed[count++] = {e.sector, true, s.floorheight, s.floortile};
      s.floorheight += ((z - s.floorheight) / 32768 + 1) * 32768;
      s.floortile = tile::link_plane;
    } else {
      changed[count++] = {e.sector, false, s.ceilheight, s.ceiltile};
      s.ceilheight += ((z - s.ceilheight) / 32768 - 1) * 32768;
      s.ceiltile = tile::link_plane;
    }
  }

  const spriterec& a = sprites[anchor];
  const spriterec& t = sprites[target];
  renderview(t.x + (x - a.x), t.y + (y - a.y), z, angle, horizon, t.sector);
  preparevisiblesprites(x, y, angle, smoothratio);
  rendermasked();

  // In reverse, so that a sector changed twice gets its first saved values back.
  for (int32_t i = count - 1; i >= 0; --i) {
    sectorrec& s = sectors[changed[i].sector];
    if (changed[i].floor)
      s.floorheight = changed[i].height, s.floortile = changed[i].tile;
    else
      s.ceilheight = changed[i].height, s.ceiltile = changed[i].tile;
  }
}

void pancloudceilings() {
  if (timerclock <= cloudtime && timerclock >= cloudtime - 7) return;
  cloudtime = timerclock + 6;
  const int16_t a = players[viewedplayer].angle;
  for (int32_t i = 0; i < cloudsectorcount && i < 128; ++i) {
    cloudx[i] = static_cast<int16_t>(cloudx[i] + (cosine(a) >> 9));
    cloudy[i] = static_cast<int16_t>(cloudy[i] + (sine(a) >> 9));
    sectorrec& s = sectors[cloudsectors[i]];
    s.ceilpanx = static_cast<uint8_t>(cloudx[i] >> 6);
    s.ceilpany = static_cast<uint8_t>(cloudy[i] >> 6);
  }
}
