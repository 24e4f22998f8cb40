// The 3D view of one player between two ticks: the eye interpolated or predicted, replaced by a camera or
// moved behind the player, shaken by quakes and held inside the sector; then the linked floors, the nearest
// mirror and the main view, into the screen or into a work tile for tilted, low-detail and thumbnail views.
#include "game/view/player_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/masked.h"
#include "engine/render/mirror.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/render/view.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/palettes.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/hud/menu_state.h"
#include "game/hud/overlay_state.h"
#include "game/hud/overlays.h"
#include "game/players/game_clock.h"
#include "game/players/player_tick.h"
#include "game/players/predicted_eye.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "game/view/visible_sprites.h"
#include "transport/player_list.h"

int32_t Tilt = 1, Detail = 1;
uint8_t mirrorpass;
std::array<int16_t, 128> cloudx, cloudy;
int32_t cloudtime;

namespace {

constexpr int32_t low_detail_bytes = 102400;
// A turned picture for a window wider than 4:3 is a larger square; this caps its side.
constexpr int32_t widest_turned_side = 640;

bool tile_was_drawn(int16_t tile) { return test_bit(tileusedbits.data(), tile); }
void forget_tile_drawn(int16_t tile) { clear_bit(tileusedbits.data(), tile); }

// The size of the tilted and low-detail view's block, and what a block given up for a larger one is left to
// until the cache takes it back.
int32_t low_detail_held = 0;
uint8_t* given_up_block = nullptr;
uint8_t given_up_lock = lock_evictable;

// A work tile keeps its block while the cache leaves it; a new one only when it was evicted.
void hold_work_tile(int16_t tile, int32_t bytes, uint8_t lock) {
  lock_write(tilelock[tile], lock);
  if (!tilepixels[tile]) allocache(&tilepixels[tile], bytes, &tilelock[tile]);
}

// The same for the view's tile, whose size follows the window: a block too small for it is given up.
void hold_view_tile(int32_t bytes) {
  const int16_t tile = tile::low_detail_view;
  if (tilepixels[tile] && low_detail_held < bytes) {
    for (int32_t i = 0; i < cacnum; ++i)
      if (cacheentries[i].handle == &tilepixels[tile])
        cacheentries[i].handle = &given_up_block, cacheentries[i].lock = &given_up_lock;
    tilepixels[tile] = nullptr;
  }
  if (!tilepixels[tile]) low_detail_held = bytes;
  hold_work_tile(tile, bytes, lock_permanent);
}

struct interpolation_scope {
  explicit interpolation_scope(int32_t fraction) { apply_interpolation(fraction); }
  ~interpolation_scope() { undo_interpolation(); }
  interpolation_scope(const interpolation_scope&) = delete;
  interpolation_scope& operator=(const interpolation_scope&) = delete;
};

int32_t blend(int32_t previous, int32_t current, int32_t smoothratio) {
  return previous + mulshift16(current - previous, smoothratio);
}
int16_t blend_angle(int32_t previous, int32_t current, int32_t smoothratio) {
  return static_cast<int16_t>(previous + mulshift16(((current + 1024 - previous) & angle_mask) - 1024, smoothratio));
}

// The tilt target's stretch: the square's diagonal reach at angle a (cos a * 8 + sin a * 5).
int32_t tilt_stretch(int32_t tilt) {
  int32_t a = tilt & 511;
  if (a > 256) a = 512 - a;
  return cosine(a) * 8 + sine(a) * 5;
}

enum class target { screen, thumbnail, work_tile };

struct viewtarget {
  target kind = target::screen;
  int32_t tilt = 0;
  int32_t band = 0;    // the pixels across that the design columns span in the window
  bool covers = true;  // the picture reaches every pixel of the window
};

// The thumbnail of a frame without a 3D view is black.
void supply_black_thumbnail() {
  if (!capturethumbnail) return;
  hold_work_tile(tile::save_thumbnail, thumbnail_bytes, lock_evictable);
  tilewidth[tile::save_thumbnail] = 100;
  tileheight[tile::save_thumbnail] = 160;
  std::memset(tilepixels[tile::save_thumbnail], 0, thumbnail_bytes);
  capturethumbnail = 0;
}

viewtarget begin_target(const playerrec& player) {
  viewtarget t;
  if (capturethumbnail) {
    hold_work_tile(tile::save_thumbnail, thumbnail_bytes, 254);
    if (beginrendertotile(tile::save_thumbnail, 100, 160)) t.kind = target::thumbnail;
    return t;
  }
  const bool tilted = Tilt != 0 && player.screentilt != 0;
  if (!tilted && Detail != 0) return t;
  t.tilt = Tilt != 0 ? player.screentilt : 0;
  const int32_t s = Detail != 0 ? 0 : 1;
  const bool upright = (t.tilt & 1023) == 0;
  int32_t rows = upright ? 200 >> s : 320 >> s;
  // The picture covers the 320 design columns, turned or not; a window wider than they reach gets a wider
  // picture (a larger square when turned) with a view widened alike, so that it is filled edge to edge.
  int32_t columns = 320 >> s;
  // The picture's columns keep the view's own field of view: the window's range, stretched for the turn.
  const int32_t range = muldiv(tilt_stretch(t.tilt) / 2, viewrange, 65536);
  t.band = designbandwidth();
  if (t.band > 0 && viewwidth > t.band) {
    const int32_t wanted = muldiv(columns, viewwidth, t.band) + 1;
    const int32_t widest = upright ? low_detail_bytes / rows
                                   : std::min(widest_turned_side >> s, static_cast<int32_t>(std::sqrt(cachesize / 4)));
    const int32_t wide = std::clamp(wanted, columns, widest);
    t.covers = wide == wanted;
    columns = wide;
    if (!upright) rows = wide;
  }
  hold_view_tile(std::max(low_detail_bytes, rows * columns));
  if (!beginrendertotile(tile::low_detail_view, rows, columns)) {
    lock_write(tilelock[tile::low_detail_view], lock_fresh);
    return t;
  }
  t.kind = target::work_tile;
  if ((t.tilt & 1023) == 512) {
    // Turned a quarter, only the middle 200 design rows' worth of columns reach the window.
    const int32_t edge = (columns - (200 >> s)) / 2;
    for (int32_t x = 0; x < edge; ++x) {
      coltopstart[x] = coltopstart[columns - 1 - x] = 1;
      colbottomstart[x] = colbottomstart[columns - 1 - x] = 0;
    }
  }
  setprojection(range, aspectyx);
  return t;
}

void end_target(const viewtarget& t) {
  switch (t.kind) {
    case target::screen:
      return;
    case target::thumbnail:
      endrendertotile();
      lock_write(tilelock[tile::save_thumbnail], lock_evictable);
      capturethumbnail = 0;
      return;
    case target::work_tile: {
      endrendertotile();
      tileanim[tile::low_detail_view] &= ~0xFFFF00;
      int32_t zoom = tilt_stretch(t.tilt);
      if (Detail != 0) zoom >>= 1;
      // A picture that could not be made wide enough leaves the sides bare: black, not the last frame's.
      if (!t.covers) fillviewwindow(0);
      drawscreentile(160 << 16, 100 << 16, zoom, static_cast<int16_t>(t.tilt + 512), tile::low_detail_view, 0, 0,
                     tile_flag::design_space | tile_flag::flip_y | tile_flag::opaque, viewleft, viewtop, viewright,
                     viewbottom);
      lock_write(tilelock[tile::low_detail_view], lock_fresh);
      return;
    }
  }
}

bool menu_covers_view() { return menuscreen == menu_screen::help || menuscreen == menu_screen::help_2; }

bool border_wanted() {
  if (ScreenSize > 8) return true;
  if (!HUDBackground) return false;
  if (ScreenSize == 8 && StatusBarWidth < screenwidth) return true;
  return (ScreenSize == 4 || ScreenSize == 8) && fragbarwanted() && fragbarright < screenwidth;
}

void draw_camera_sprite_view(int32_t smoothratio) {
  spriterec& camera = sprites[viewcamera];
  if (camera.vely < 0) camera.vely = -100;
  if (camera.vely > 199) camera.vely = 300;
  const int16_t scratch = actors[viewcamera].scratch;
  const int16_t angle = blend_angle(scratch, camera.angle, smoothratio);
  drawlinkedviews(camera.x, camera.y, camera.z, angle, camera.vely, smoothratio);
  renderview(camera.x, camera.y, camera.z - 1024, angle, camera.vely, camera.sector);
  preparevisiblesprites(camera.x, camera.y, angle, smoothratio);
  rendermasked();
}

// Holds the eye a little inside its ceiling and floor, and the horizon inside its range.
void limit_eye(const playerrec& player, eyeposition& eye) {
  if (player.remoteview >= 0) {
    eye.horizon = sprites[player.remoteview].shading + 100;
  } else if (!player.onsprite) {
    const actorrec& body = actors[player.sprite];
    if (eye.z < player.ceilingover + 1024)
      eye.z = body.ceiling_above + 1024;
    else if (eye.z > player.floorunder - 1024)
      eye.z = body.floor_below - 1024;
  }
  if (valid_sector(eye.sector)) {
    int32_t ceiling = 0, floor = 0;
    planeheightsat(eye.sector, eye.x, eye.y, &ceiling, &floor);
    if (eye.z < ceiling + 1024) eye.z = ceiling + 1024;
    if (eye.z > floor - 1024) eye.z = floor - 1024;
  }
  eye.horizon = std::clamp<int32_t>(eye.horizon, -99, 299);
}

void draw_nearest_mirror(const eyeposition& eye, int32_t smoothratio) {
  if (mirrorcount <= 0) return;
  int32_t nearest = 0, best = INT32_MAX;
  for (int32_t m = 0; m < mirrorcount; ++m) {
    const wallrec& w = walls[mirrorwall[m]];
    const int32_t d = std::abs(w.x - eye.x) + std::abs(w.y - eye.y);
    if (d < best) best = d, nearest = m;
  }
  if (walls[mirrorwall[nearest]].masktile != tile::mirror) return;
  int32_t x = eye.x, y = eye.y;
  int16_t angle = eye.angle;
  if (!beginmirror(eye.x, eye.y, eye.z, eye.angle, eye.horizon, mirrorwall[nearest], mirrorsector[nearest], &x, &y,
                   &angle))
    return;
  const int32_t saved_vis = viewvis;
  viewvis = (viewvis >> 1) + (viewvis >> 2);
  renderview(x, y, eye.z, angle, eye.horizon, static_cast<int16_t>(mirrorsector[nearest] + max_sectors));
  mirrorpass = 1;
  preparevisiblesprites(x, y, angle, smoothratio);
  mirrorpass = 0;
  rendermasked();
  finishmirror();
  viewvis = saved_vis;
}

// The nearest mirror, when the last frame showed one. Its mark is forgotten only after its own pass, which
// draws the mirror sector's pictures too: the next frame's pass then comes only if the main view shows a mirror.
void draw_mirror(const eyeposition& eye, int32_t smoothratio) {
  if (!tile_was_drawn(tile::mirror)) return;
  draw_nearest_mirror(eye, smoothratio);
  forget_tile_drawn(tile::mirror);
}

void recover_visibility(playerrec& player) {
  if (timerclock < flashuntil) {
    if (std::abs(player.viewvis - default_visibility) > 8) player.viewvis += (default_visibility - player.viewvis) >> 2;
  } else {
    player.viewvis = default_visibility;
  }
}

constexpr int32_t camera_frames = 12;  // a camera is drawn into its screen once in this many frames
constexpr int32_t camera_reach = 2048;

// Once per drawn frame: every 12th frame the camera shown by the current viewing screen is drawn into it.
void updatecamerascreen() {
  if (camerascreen <= 0) return;
  int32_t& frame = actors[camerascreen].work[0];
  if (frame != camera_frames - 1) {
    ++frame;
    return;
  }
  frame = 0;
  spriterec& screen = sprites[camerascreen];
  const playerrec& viewer = players[viewedplayer];
  if (viewer.remoteview >= 0) {
    screen.parent = viewer.remoteview;
  } else if (screen.parent >= 0 && spritedist3d(&sprites[viewer.sprite], &screen) < camera_reach) {
    rendercameratile(screen.parent, screen.tile);
  }
}

}  // namespace

eyeposition interpolatedeye(int16_t p, int32_t smoothratio) {
  const playerrec& player = players[p];
  eyeposition eye{};
  if (p == myconnectindex && netplayercount > 1) {
    const predictionrec& s = predictstate;
    eye.x = blend(s.prevx, s.x, smoothratio);
    eye.y = blend(s.prevy, s.y, smoothratio);
    eye.z = blend(s.prevz, s.z, smoothratio);
    eye.angle = blend_angle(s.prevangle, s.angle, smoothratio);
    eye.horizon = blend(s.prevhorizon + s.prevhorizonadj, s.horizon + s.horizonadj, smoothratio);
    eye.sector = valid_sector(s.sector) ? s.sector : player.sector;
  } else {
    eye.x = blend(player.preveyex, player.eyex, smoothratio);
    eye.y = blend(player.preveyey, player.eyey, smoothratio);
    eye.z = blend(player.preveyez, player.eyez, smoothratio);
    eye.angle = blend_angle(player.prevangle, player.angle, smoothratio);
    eye.horizon = blend(player.prevhorizon + player.prevhorizonadj, player.horizon + player.horizonadj, smoothratio);
    eye.sector = player.sector;
  }
  return eye;
}

void drawplayerview(int16_t p, int32_t smoothratio) {
  playerrec& player = players[p];
  if (redrawborder && !capturethumbnail && !menu_covers_view() && !consoleopen && border_wanted()) drawviewborder();
  redrawborder = 0;
  if (mapmode == map_mode::full_screen || helpscreen != help_shown::none || !valid_sector(player.sector) ||
      !valid_sprite(player.sprite)) {
    supply_black_thumbnail();
    return;
  }

  smoothratio = std::clamp(smoothratio, 0, 65536);
  viewvis = player.viewvis;
  if (pausemode != pause_mode::running || player.cranesprite >= 0) smoothratio = 65536;

  const interpolation_scope interpolated(smoothratio);
  updatecamerascreen();

  if (viewcamera >= 0 && sprite_in_use(viewcamera)) {
    supply_black_thumbnail();
    draw_camera_sprite_view(smoothratio);
    recover_visibility(player);
    return;
  }

  const viewtarget t = begin_target(player);
  eyeposition eye = interpolatedeye(p, smoothratio);
  eye.angle = static_cast<int16_t>(eye.angle + player.sideglance);

  if (player.remoteview >= 0 && sprite_in_use(player.remoteview)) {
    eye.angle = static_cast<int16_t>(player.angle + player.sideglance);
    eye.horizon = player.horizon + player.horizonadj;
    eye.x = player.eyex, eye.y = player.eyey, eye.z = player.eyez;
    eye.sector = sprites[player.remoteview].sector;
    smoothratio = 65536;
  } else if (player.thirdperson == 0) {
    eye.z += blend(player.prevgunbob, player.gunbob, smoothratio);
  } else {
    placechasecamera(player, &eye.x, &eye.y, &eye.z, &eye.sector, eye.angle, static_cast<int16_t>(eye.horizon));
  }
  if (!valid_sector(eye.sector)) eye.sector = player.sector;

  if (quake_timer > 0 && player.grounded == 1) {
    eye.z += 256 - 512 * (quake_timer & 1);
    if ((quake_timer & 2) == 0) eye.angle = static_cast<int16_t>(eye.angle + 8);
  }
  if (sprites[player.sprite].spritepal == palette::frozen) eye.z -= 4608;
  limit_eye(player, eye);
  eye.angle &= angle_mask;

  drawlinkedviews(eye.x, eye.y, eye.z, eye.angle, eye.horizon, smoothratio);
  draw_mirror(eye, smoothratio);
  renderview(eye.x, eye.y, eye.z, eye.angle, eye.horizon, eye.sector);
  preparevisiblesprites(eye.x, eye.y, eye.angle, smoothratio);
  rendermasked();
  end_target(t);
  recover_visibility(player);
}

void locatesector(int32_t x, int32_t y, int32_t z, int16_t* sector) {
  const auto holds = [&](int32_t s) {
    if (!valid_sector(s) || s >= mapsectorcount) return false;
    int32_t ceiling = 0, floor = 0;
    planeheightsat(static_cast<int16_t>(s), x, y, &ceiling, &floor);
    return z >= ceiling && z <= floor && pointinsector(x, y, static_cast<int16_t>(s)) == 1;
  };
  const int16_t hint = *sector;
  if (holds(hint)) return;
  if (valid_sector(hint) && hint < mapsectorcount) {
    const sectorrec& s = sectors[hint];
    for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w)
      if (holds(walls[w].othersector)) {
        *sector = walls[w].othersector;
        return;
      }
  }
  for (int32_t s = mapsectorcount - 1; s >= 0; --s)
    if (holds(s)) {
      *sector = static_cast<int16_t>(s);
      return;
    }
  *sector = -1;
}

void placechasecamera(playerrec& player, int32_t* x, int32_t* y, int32_t* z, int16_t* sector, int16_t angle,
                      int16_t horizon) {
  const int32_t nx = sine(angle + 1536) >> 4;
  const int32_t ny = sine(angle + 1024) >> 4;
  const int32_t nz = (horizon - 100) << 7;
  spriterec& body = sprites[player.sprite];
  const int16_t saved_cstat = body.cstat;
  body.cstat = static_cast<int16_t>(body.cstat & ~sprite_flag::blocking);

  locatesector(*x, *y, *z, sector);
  if (*sector < 0) {
    body.cstat = saved_cstat;
    return;
  }
  rayhit hit{};
  castray(*x, *y, *z, *sector, nx, ny, nz, &hit, clipmask::shots);
  if (hit.sector < 0) {
    body.cstat = saved_cstat;
    return;
  }
  int32_t dx = hit.x - *x, dy = hit.y - *y;
  if (std::abs(nx) + std::abs(ny) > std::abs(dx) + std::abs(dy)) {
    *sector = hit.sector;
    const bool along_x = std::abs(nx) > std::abs(ny);
    if (hit.wall >= 0) {
      const wallrec& w = walls[hit.wall];
      const wallrec& w2 = walls[w.nextpoint];
      const int32_t wa = vectorangle(w2.x - w.x, w2.y - w.y);
      const int32_t i = sine(wa) * nx + sine(wa + 1536) * ny;
      if (along_x)
        dx -= mulshift28(nx, i);
      else
        dy -= mulshift28(ny, i);
    } else if (hit.sprite < 0) {
      if (along_x)
        dx -= nx >> 5;
      else
        dy -= ny >> 5;
    }
    const int32_t i = along_x ? divshift16(dx, nx) : divshift16(dy, ny);
    cameradist = std::min(cameradist, i);
  }
  *x += mulshift16(nx, cameradist);
  *y += mulshift16(ny, cameradist);
  *z += mulshift16(nz, cameradist);
  cameradist =
      std::min(cameradist + static_cast<int32_t>(static_cast<uint32_t>(timerclock - cameraclock) << 10), 65536);
  cameraclock = timerclock;
  locatesector(*x, *y, *z, sector);
  body.cstat = saved_cstat;
}

void rendercameratile(int16_t camera, int16_t tile) {
  if (!sprite_in_use(camera) || !valid_tile(tile)) return;
  if (!tilepixels[tile]) fetchtile(tile);
  if (!tilepixels[tile] || tilewidth[tile] <= 0 || tileheight[tile] <= 0) return;
  const spriterec& s = sprites[camera];
  // The tile is pinned while it is the target; the target gives its lock back at the end.
  if (!beginrendertotile(tile, tileheight[tile], tilewidth[tile])) return;
  renderview(s.x, s.y, s.z, s.angle, s.shading + 100, s.sector);
  mirrorpass = 1;
  preparevisiblesprites(s.x, s.y, s.angle, 65536);
  mirrorpass = 0;
  rendermasked();
  endrendertotile();
  transposetile(tile);
}
