// What the HUD draws over the 3D view: help page, overhead map, weapon or camera frame, status bar, messages,
// crosshair, position read-out and palette flashes, which the frame's pass over the view runs in its order;
// the overhead map's record of seen sectors and the small diagnostic overlays.
#include "game/hud/overlays.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/render/frame.h"
#include "engine/render/overhead.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/hud/automap.h"
#include "game/hud/hud_extras.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/overlay_state.h"
#include "game/hud/status_bar.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/screens/cutscenes.h"
#include "game/script/tables.h"
#include "game/sound/sound_layer.h"
#include "game/sound/taunts.h"
#include "game/view/player_view.h"
#include "game/view/view_palettes.h"
#include "game/view/weapon_view.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

// Turns the viewed player's record, the clock and the overlay state into what is laid over a
// frame. draw_view_overlays marks the seen sectors first, then draws the camera frame or the
// weapon, the overhead map over it, and the status bar and messages last. Little lasts between
// calls: the seen-sector bits, the map's scroll centre, the frame-rate figures and palettechanged,
// which tells apply_palette_flashes that a palette must be put back. The crosshair goes by the
// local player, while the weapon, map and palette steps follow the viewed one.
constexpr int32_t engine_text_colour = 31;

void mark(int16_t sector) { set_bit(seensectorbits.data(), sector); }

// The viewed player's sector, and the open rooms that its walls let the player see into.
void mark_seen_sectors() {
  const int16_t here = players[viewedplayer].sector;
  if (!valid_sector(here)) return;
  mark(here);
  const sectorrec& s = sectors[here];
  // A single one of these flags is enough to keep the room behind the wall unmarked until the
  // player enters it or sees it through another wall.
  constexpr int16_t closed =
      wall_flag::blocks_move | wall_flag::masked | wall_flag::one_way | wall_flag::blocks_hitscan;
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    const wallrec& wall = walls[w];
    if (!valid_sector(wall.othersector)) continue;
    // The flags of both sides are joined, so a wall that is closed from the far side only also
    // counts as closed.
    const int16_t back_flags = wall.otherwall >= 0 ? walls[wall.otherwall].flags : 0;
    if ((wall.flags | back_flags) & closed) continue;
    const sectorrec& behind = sectors[wall.othersector];
    // Heights grow downwards, so a ceiling smaller than the floor means open space; a shut door,
    // with both equal, is left out. A secret sector is marked only by standing in it, since the
    // player's own sector skips this test.
    if (behind.lotag != sector_kind::secret && behind.ceilheight < behind.floorheight) mark(wall.othersector);
  }
}

void draw_overhead_map(int32_t smoothratio) {
  const playerrec& viewer = players[viewedplayer];
  if (smoothratio < 0) smoothratio = 0;
  if (smoothratio > 65536) smoothratio = 65536;
  // The map must be drawn from the interpolated world, and undo_interpolation has to run before
  // any return below, or the world would keep the in-between positions.
  apply_interpolation(smoothratio);
  int32_t x = 0, y = 0;
  int16_t angle = 0;
  if (mapscroll) {
    // The scroll state advances here, once per drawn map, by an eighth of the turn and by the
    // velocity along the new angle. The shift by 14 removes the scale of the sine and cosine,
    // where 16384 stands for 1.
    mapscrollang = static_cast<int16_t>(mapscrollang + (mapscrollturn >> 3));
    mapscrollx += (cosine(mapscrollang) * mapscrollvel) >> 14;
    mapscrolly += (sine(mapscrollang) * mapscrollvel) >> 14;
    x = mapscrollx, y = mapscrolly, angle = mapscrollang;
  } else if (viewer.remoteview >= 0) {
    // Through a camera the map centres on the stored eye position, without interpolation.
    x = viewer.preveyex, y = viewer.preveyey, angle = viewer.prevangle;
  } else {
    const eyeposition eye = interpolatedeye(viewedplayer, smoothratio);
    x = eye.x, y = eye.y, angle = eye.angle;
  }
  angle &= angle_mask;
  // The full-screen map clears the view and fills in the sectors before the automap is drawn; in
  // the other mode the automap goes straight over the 3D view.
  if (mapmode == map_mode::full_screen) {
    fillviewwindow(0);
    renderoverhead(x, y, viewer.mapzoom, angle);
  }
  drawautomap(x, y, viewer.mapzoom, angle);
  undo_interpolation();
  if (mapmode != map_mode::full_screen) return;
  // The two title rows stand at 153 and 159 when something is shown at the bottom of the screen,
  // and at 188 and 194 when ScreenSize is 0.
  const int32_t b = ScreenSize > 0 ? 147 : 182;
  if (curvolume >= 0 && curvolume < 4)
    drawsmalltext(1, b + 6, episodetitles[curvolume].data(), 0, tile_flag::on_screen_top_left);
  // A negative slot means that the level has no entry in the title table, so no title is drawn.
  const int32_t slot = level_slot(curvolume, curlevel);
  if (slot >= 0) drawsmalltext(1, b + 12, leveltitles[slot].data(), 0, tile_flag::on_screen_top_left);
}

// The frame-rate line's clock stamps of the last 16 frames.
struct framerate {
  // A ring: the entry at index is the stamp of 16 calls ago until it is overwritten with the
  // present clock.
  std::array<int32_t, 16> stamps{};
  int32_t index = 0;
  int32_t smoothed = 0;
  int32_t shown = 0;
  bool second_half = false;
} rate;

}  // namespace

void drawcamerascreen(int16_t camera) {
  const auto piece = [](int32_t x, int32_t y, int16_t tile, int16_t angle, int16_t flags) {
    drawscreentile(x << 16, y << 16, 65536, angle, tile, 0, 0, flags, viewleft, viewtop, viewright, viewbottom);
  };
  constexpr int16_t in_view = tile_flag::design_space;
  if (actors[camera].work[0] != 0) {
    // A broken camera shows static, which jumps as the clock turns two of its flags on and off.
    const auto jump = static_cast<int16_t>((timerclock * 2) & (tile_flag::top_left | tile_flag::reverse_translucent));
    // Seven columns by four rows of noise reach past the 320 by 200 design area, and the clip to
    // the view window cuts off the rest.
    for (int32_t x = 0; x <= 384; x += 64)
      for (int32_t y = 0; y <= 192; y += 64) piece(x, y, tile::screen_noise, 0, in_view | jump);
    return;
  }
  piece(24, 33, tile::camera_corner, 0, in_view);
  piece(294, 34, tile::camera_edge, 0, in_view);
  piece(22, 163, tile::camera_edge, 512, in_view | tile_flag::flip_y);
  piece(300, 163, tile::camera_edge, 512, in_view);
  // Bit 4 of the clock makes the light blink: 16 units on, 16 units off.
  if (timerclock & 16) piece(46, 32, tile::camera_light, 0, in_view);
}

void drawpositionreadout(int16_t index) {
  const playerrec& p = players[index];
  // The lines move down by 8 or 16 to clear the frag bar, which is taller with more than four
  // players.
  const int32_t base = gameplayers < 2 || gametype == game_type::cooperative ? 0 : gameplayers <= 4 ? 8 : 16;
  const int32_t sector_lotag = valid_sector(p.sector) ? sectors[p.sector].lotag : 0;
  struct line {
    const char* format;
    int32_t value;
    int32_t y;
  };
  const std::array<line, 11> lines{{{"X= %ld", p.eyex, 0},
                                    {"Y= %ld", p.eyey, 7},
                                    {"Z= %ld", p.eyez, 14},
                                    {"A= %ld", p.angle, 21},
                                    {"ZV= %ld", p.velz, 28},
                                    {"OG= %ld", p.grounded, 35},
                                    {"AM= %ld", p.ammo[weapon::shard_spread], 43},
                                    {"LFW= %ld", p.fallbackweapon, 50},
                                    {"SECTL= %ld", sector_lotag, 57},
                                    {"SEED= %ld", randstate, 64},
                                    {"THOLD= %ld", p.teleporthold, 71}}};
  char text[32];
  for (const line& l : lines) {
    std::snprintf(text, sizeof text, l.format, static_cast<long>(l.value));
    screenprint(200, base + l.y, engine_text_colour, -1, text, 1);
  }
}

void drawlockedlist() {
  char text[64];
  int32_t y = 0;
  // Rows are 6 high, so this is the last one that still fits on the screen; both loops stop there.
  const int32_t last = screenheight - 6;
  for (int32_t i = 0; i < cacnum && y <= last; ++i) {
    if (lock_read(*cacheentries[i].lock) < lock_pinned) continue;
    std::snprintf(text, sizeof text, "Locked- %ld: Leng:%ld, Lock:%ld", static_cast<long>(i),
                  static_cast<long>(cacheentries[i].leng), static_cast<long>(lock_read(*cacheentries[i].lock)));
    screenprint(0, y, engine_text_colour, -1, text, 1);
    y += 6;
  }
  // Leaves one blank row between the cache entries and the taunt lumps.
  y += 6;
  for (int32_t lump = 1; lump <= 10 && lump < max_taunt_lumps && y <= last; ++lump) {
    if (lock_read(rtslumplock[lump]) < lock_pinned) continue;
    std::snprintf(text, sizeof text, "RTS Locked %ld:", static_cast<long>(lump));
    screenprint(0, y, engine_text_colour, -1, text, 1);
    y += 6;
  }
}

void drawlevelandfps(int32_t x, int32_t y, uint8_t palette) {
  char text[160];
  if (usermapname[0] != '\0' && menulevel == user_map_level && menuvolume == 0) {
    std::snprintf(text, sizeof text, "%s", usermapname);
    // The name is cut at its first dot, not its last.
    if (char* dot = std::strchr(text, '.')) *dot = '\0';
  } else {
    std::snprintf(text, sizeof text, "e%dl%d", curvolume + 1, curlevel + 1);
  }
  const int32_t now = timerclock;
  // Equal stamps would divide by zero, so the figure then stays as it was. Otherwise 16 frames are
  // divided by the time they took: if they took a quarter of tickrate units, the result is 64.
  if (now != rate.stamps[rate.index]) {
    const int32_t frames_per_second = tickrate * 16 / (now - rate.stamps[rate.index]);
    // Three quarters of the old figure and one quarter of the new: 60 followed by a reading of 40
    // gives (720 + 160) >> 4 = 55.
    rate.smoothed = (rate.smoothed * 12 + frames_per_second * 4) >> 4;
    rate.stamps[rate.index] = now;
  }
  rate.index = (rate.index + 1) & 15;
  if (ScreenSize <= 8) {
    rate.shown = rate.smoothed;
  } else {
    // The figure changes once every 64 clock units, as the clock enters the first half of them.
    const bool second_half = timerclock % 64 >= 32;
    if (!second_half && rate.second_half) {
      rate.shown = rate.smoothed;
      redrawborder = 1;
    }
    rate.second_half = second_half;
  }
  const size_t length = std::strlen(text);
  std::snprintf(text + length, sizeof text - length, " %ld", static_cast<long>(rate.shown));
  drawsmalltext(x, y, text, palette,
                text_place::messages_top_left | tile_flag::persistent | tile_flag::on_screen_top_left);
}

bool draw_help_page() {
  if (helpscreen < help_shown::first_page || helpscreen > help_shown::last_page) return false;
  const int16_t page = helpscreen == help_shown::first_page ? tile::help_page : tile::help_page_2;
  constexpr int16_t flags = tile_flag::on_screen | tile_flag::opaque;
  drawscreentile(menuxpos(160), menuypos(100), hudlayout[hud_element::menu].scale, 0, page, 0, 0,
                 static_cast<int16_t>(flags + hudaspect(hud_element::menu)), 0, 0, screenwidth - 1, screenheight - 1);
  // The key is cleared so that the same press does not also act on whatever reads the keyboard
  // next. The page was already drawn, so this frame still returns true and the view follows in the
  // next one.
  if (kbd_state[key::escape]) {
    kbd_state[key::escape] = 0;
    helpscreen = help_shown::none;
    if (pausable_game()) {
      levelrunning = 1;
      // Setting the clock back to the last tick drops the time spent reading, which the game would
      // otherwise have to catch up on.
      timerclock = lasttickclock;
    }
    setviewwindow();
  }
  return true;
}

void draw_crosshair() {
  if (local_player().remoteview != -1 || mapmode != map_mode::none || !Crosshairs || viewcamera != -1) return;
  const int32_t c = screenheight == 240 ? 1 : 0;
  // The shift by 15 counts in half design pixels, so 320 is the middle, 160. A sideglance of 40
  // gives 300 halves, which is x 150; at a height of 240 the crosshair moves half a pixel right.
  const int32_t x = (320 - (local_player().sideglance >> 1) + c) << 15;
  constexpr int16_t flags = tile_flag::translucent | tile_flag::design_space;
  drawscreentile(x, 100 << 16, hudlayout[hud_element::crosshair].scale, 0, tile::crosshair, 0, 0,
                 static_cast<int16_t>(flags + hudaspect(hud_element::crosshair)), viewleft, viewtop, viewright,
                 viewbottom);
}

void apply_palette_flashes() {
  playerrec& viewer = players[viewedplayer];
  // A flash shows only while no splash runs. Its remaining time is the strength, with the top bit
  // set: 20 becomes 148.
  if (viewer.flashtime > 0 && viewer.splattime == 0) {
    fadepalette(viewer.flashrgb[0], viewer.flashrgb[1], viewer.flashrgb[2],
                static_cast<uint8_t>(viewer.flashtime | 0x80));
    palettechanged = 1;
  } else if (palettechanged) {
    // Runs once after the last flash frame to restore the view's own palette. A splash that
    // interrupts a flash therefore starts one frame later.
    applybrightness(ScreenGamma >> 2, view_palette_colours(viewer.viewpalette));
    palettechanged = 0;
  } else if (viewer.splattime > 0) {
    fadepalette(0, 64, 0, static_cast<uint8_t>((viewer.splattime >> 1) + 128));
  }
}

void draw_view_overlays(int32_t smoothratio) {
  // Marking comes before the map is drawn, so a room just entered appears in the same frame.
  mark_seen_sectors();
  const playerrec& viewer = players[viewedplayer];
  if (viewcamera == -1) {
    if (mapmode != map_mode::full_screen) {
      // The sprite is checked too: if the camera no longer exists, the weapon is drawn instead.
      if (viewer.remoteview >= 0 && sprite_in_use(viewer.remoteview)) {
        drawcamerascreen(viewer.remoteview);
      } else {
        drawweaponview(viewedplayer);
        if (viewer.thirdperson == 0) drawscubamask(viewedplayer);
      }
      pancloudceilings();
    }
    if (mapmode != map_mode::none) draw_overhead_map(smoothratio);
  }
  drawstatusbar(viewedplayer);
  drawmessagelines();
}
