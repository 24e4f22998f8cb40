// The frag bar across the top in deathmatch, the map-checksum list, the weapon icon, and the background and
// frame around a reduced 3D view.
#include <algorithm>
#include <array>
#include <cstdio>

#include "base/fixed.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/records.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/hud/hud_extras.h"
#include "game/hud/hud_layout.h"
#include "game/hud/menu_state.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/players/game_clock.h"
#include "game/players/player_identity.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "transport/player_list.h"

namespace {

// The backdrop and the view's frame are placed in pixels.
constexpr int16_t pixel_tile_flags =
    tile_flag::whole_screen | tile_flag::top_left | tile_flag::opaque | tile_flag::persistent;
constexpr int16_t frag_bar_flags = tile_flag::on_screen_top_left | tile_flag::persistent;
// Text placement and tile flags share one word, so the values of the two sets must not overlap.
constexpr int16_t frag_bar_text = text_place::frag_bar | frag_bar_flags;
constexpr int16_t crc_list_text = text_place::messages_centre | tile_flag::on_screen_top_left;

// A listed player may have no valid sprite, in which case palette 0 is used.
uint8_t player_palette(int16_t p) { return valid_sprite(players[p].sprite) ? sprites[players[p].sprite].spritepal : 0; }

struct weaponicon {
  // Zero means the weapon has no icon, and drawweaponicon then draws nothing.
  int16_t tile;
  // Nudges from the requested position and a size where 65536 is full scale, all given for a scale
  // of 1.
  int32_t dx, dy, zoom;
};
// By weapon; the kick and the detonator have none.
constexpr std::array<weaponicon, weapon::count> weapon_icons{{{0, 0, 0, 0},
                                                              {tile::pistol_pickup, 8, 7, 60000},
                                                              {tile::scattergun_pickup, -1, 9, 45000},
                                                              {tile::nailer_pickup, -1, 9, 45000},
                                                              {tile::howler_pickup, 4, 9, 45000},
                                                              {tile::thrown_bomb, 16, 13, 20000},
                                                              {tile::shard_cannon_pickup, 6, 14, 30000},
                                                              {tile::twin_howler_pickup, 3, 9, 45000},
                                                              {tile::wall_mine_pickup, 10, 12, 75000},
                                                              {tile::arc_lance_pickup, 1, 6, 45000},
                                                              {0, 0, 0, 0},
                                                              {tile::shard_spread_model, 6, 4, 30000}}};

struct rect {
  int32_t x1, y1, x2, y2;  // inclusive
};

// The backdrop tile over every 128-pixel cell that meets the rectangle, clipped to it.
void fill_background(const rect& r) {
  // An inverted rectangle counts as empty. border_rects relies on this: a bar that starts at
  // column 0 yields a left strip ending at -1.
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  // Starts at a multiple of 128 rather than at the edge, so the pattern runs on unbroken between
  // neighbouring rectangles. A top of 200 starts at 128 and the clip hides the excess.
  for (int32_t y = r.y1 / 128 * 128; y <= r.y2; y += 128)
    for (int32_t x = r.x1 / 128 * 128; x <= r.x2; x += 128)
      drawscreentile(x << 16, y << 16, 65536, 0, tile::backdrop, 8, 0, pixel_tile_flags, r.x1, r.y1, r.x2, r.y2);
}

// The parts of the screen outside the view, frag bar and status bar that the background must cover.
int32_t border_rects(std::array<rect, 8>& out) {
  // Returns how many entries of out were filled. At most five can be, so the array of eight has
  // room.
  const int32_t w = screenwidth;
  int32_t n = 0;
  // Without a level no status bar is drawn, so the background takes its place too.
  if (!levelrunning && demomode != demo_mode::playing_back) {
    out[n++] = {0, 0, w - 1, screenheight - 1};
    return n;
  }
  // A full-width status bar hides what is behind it, so the background stops at its top; otherwise
  // it runs to the bottom of the screen.
  const int32_t bottom = ScreenSize >= 8 && StatusBarWidth == screenwidth ? statusbartop : screenheight;
  const bool narrow_frag = fragbarright - fragbarleft < w;
  const bool narrow_bar = statusbarright - statusbarleft < w;
  if (fragbarheight > 0 && narrow_frag) {
    out[n++] = {0, 0, fragbarleft - 1, fragbarheight - 1};
    // The right edge is exclusive: the bar's last column is fragbarright - 1, so this strip begins
    // at fragbarright itself.
    out[n++] = {fragbarright, 0, w - 1, fragbarheight - 1};
  }
  const int32_t bar_top = statusbartop;
  // Takes in the whole area between the bars, the view included, so it has to be drawn before the
  // view and its frame.
  if (ScreenSize > 8) out[n++] = {0, fragbarheight, w - 1, std::min(bar_top, bottom) - 1};
  // False when the background stops at the status bar's top, so no strips are added beside it.
  if (narrow_bar && bar_top < bottom) {
    out[n++] = {0, bar_top, statusbarleft - 1, bottom - 1};
    out[n++] = {statusbarright, bar_top, w - 1, bottom - 1};
  }
  return n;
}

// The frame sits four pixels outside the view but is held within the screen and between the bars.
// The same rectangle clips its pieces, so those that run over are cut.
void draw_view_frame() {
  const int32_t x1 = std::max(viewleft - 4, 0);
  const int32_t y1 = std::max(viewtop - 4, fragbarheight);
  const int32_t x2 = std::min(viewright + 4, screenwidth - 1);
  const int32_t y2 = std::min(viewbottom + 4, statusbartop - 1);
  const auto piece = [&](int16_t tile, int32_t x, int32_t y, int16_t angle) {
    drawscreentile(x << 16, y << 16, 65536, angle, tile, 0, 0, pixel_tile_flags, x1, y1, x2, y2);
  };
  // Steps of 64 starting past the corner. With edges at 20 and 180, pieces start at 24, 88 and
  // 152, and the last is cut at 180.
  for (int32_t y = y1 + 4; y < y2 - 4; y += 64) {
    piece(tile::view_frame_side, x1, y, 0);
    // Turned half round, a piece extends up and left from its origin, so it is placed at its far
    // corner: one past the right edge and 64 further down.
    piece(tile::view_frame_side, x2 + 1, y + 64, 1024);
  }
  for (int32_t x = x1 + 4; x < x2 - 4; x += 64) {
    piece(tile::view_frame_side, x + 64, y1, 512);
    piece(tile::view_frame_side, x, y2 + 1, 1536);
  }
  // Drawn last so that the corners cover the ends of the sides. The +1 offsets again allow for the
  // turned pieces.
  piece(tile::view_frame_corner, x1, y1, 0);
  piece(tile::view_frame_corner, x2 + 1, y1, 512);
  piece(tile::view_frame_corner, x2 + 1, y2 + 1, 1024);
  piece(tile::view_frame_corner, x1, y2 + 1, 1536);
}

}  // namespace

// Lays down enough rows of background for the highest player number, then writes names and scores
// over them. The number matters rather than the head count, because a player's cell follows from
// it.
void drawfragbar() {
  const int16_t top = highest_listed_player();
  // Layout 0 stacks rows of four; layout 1 puts two rows side by side, with the second 320 units
  // to the right.
  const int32_t l = FragBarLayout != 0 ? 1 : 0;
  const int32_t scale = hudlayout[hud_element::frag_bar].scale;
  const auto row = [&](int32_t x, int32_t y) {
    drawscreentile(fragbarxpos(x), fragbarypos(y), scale, 0, tile::frag_bar, 0, 0,
                   static_cast<int16_t>((frag_bar_flags | tile_flag::opaque) + hudaspect(hud_element::frag_bar)), 0, 0,
                   screenwidth - 1, screenheight - 1);
  };
  row(0, 0);
  // The second row goes to (0, 8) when stacked and (320, 0) when side by side. It is also shown
  // for one entry of the HUD setup menu, whatever the number of players.
  if (top > 3 || (menuscreen == menu_screen::hud_setup && menucursor == 2)) row(320 * l, 8 * (1 - l));
  if (top > 7) row(0, 16 / (l + 1));
  // Stacked, the fourth row goes to (0, 24) and needs a player above 11. Side by side it goes to
  // (320, 8) and comes with the third, so that the second line spans the full width.
  if ((top > 7 && l == 1) || top > 11) row(320 * l, 24 / (2 * l + 1));
  if (!(gameplayers > 1 && gametype != game_type::cooperative)) return;
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    // Four columns of 73 units and rows of 8: player 6 gets column 2 and row 1, so x is 146 and y
    // is 10.
    const int32_t x = (p & 3) * 73, y = ((p >> 2) & 7) * 8 + 2;
    drawsmalltext(x + 21, y, playernames[p].data(), player_palette(p), frag_bar_text);
    char score[16];
    // Suicides are subtracted, so a score can be negative. The buffer holds the longest 32-bit
    // number with its sign.
    std::snprintf(score, sizeof score, "%d", players[p].fragcount - players[p].suicides);
    drawsmalltext(x + 67, y, score, player_palette(p), frag_bar_text);
  }
}

void drawmapcrclist() {
  const int32_t w = MessagesWidth, h = MessagesHeight;
  // More than four players need a second row, and the extra 20 units match the row offset used for
  // the text below.
  const int32_t bottom_edge = netplayercount > 4 ? 77 : 57;
  const int32_t cx1 = muldiv(0, w, 320) + (screenwidth - w) / 2;
  const int32_t cy1 = muldiv(37, h, 200) + (screenheight - h) / 2;
  const int32_t cx2 = muldiv(320, w, 320) + (screenwidth - w) / 2 - 1;
  const int32_t cy2 = muldiv(bottom_edge, h, 200) + (screenheight - h) / 2 - 1;
  // The tile is enlarged far past the area it must cover, and the clip rectangle cuts it to the
  // list's size.
  drawscreentile(messagexpos(0, 'C'), messageypos(0, 'C'), hudlayout[hud_element::messages].scale * 32, 0,
                 tile::menu_backdrop, 8, 0,
                 static_cast<int16_t>((tile_flag::on_screen_top_left | tile_flag::opaque | tile_flag::translucent) +
                                      hudaspect(hud_element::messages)),
                 cx1, cy1, cx2, cy2);
  for (int16_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    // Player 5 is in column 1 of the second row: x is 94, the name is at 61 and the checksum at
    // 68.
    const int32_t x = 21 + (p & 3) * 73, r = ((p & 4) >> 2) * 20;
    drawsmalltext(x, 41 + r, playernames[p].data(), player_palette(p), crc_list_text);
    char text[32];
    if (players[p].isbot)
      std::snprintf(text, sizeof text, "MAP CRC: (bot)");
    else
      std::snprintf(text, sizeof text, "MAP CRC: %X", static_cast<unsigned>(playermapcrc[p] & 0xFFFF));
    drawsmalltext(x, 48 + r, text, 23, crc_list_text);
  }
}

void drawhudextras(int32_t* x, int32_t* y, int32_t*, int32_t* step) {
  // ShowFPS is a set of bits: 1 adds the level and frame-rate text, 2 adds the checksum list, and
  // 3 shows both.
  if (ShowFPS & 1) {
    drawlevelandfps(*x, *y, 23);
    *y += *step;
  }
  if (ShowFPS & 2) drawmapcrclist();
  // The icon stands in for the hidden weapon, and sits 30 units higher once ScreenSize passes 4.
  if (HideWeapon) drawweaponicon(players[viewedplayer].weapon, 1.0f, 130, ScreenSize > 4 ? 140 : 170);
}

void drawweaponicon(int32_t weapon, float scale, int32_t x, int32_t y) {
  // Validity is tested first because the second test already indexes the table.
  if (!weapon::valid(weapon) || weapon_icons[weapon].tile == 0) return;
  const weaponicon& icon = weapon_icons[weapon];
  // The scaled nudge is cut toward zero, so at half scale 16 becomes 8 and -1 becomes 0.
  const int32_t ix = x + static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(icon.dx) * scale));
  const int32_t iy = y + static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(icon.dy) * scale));
  const auto zoom = static_cast<int32_t>(static_cast<float>(icon.zoom) * scale);
  drawscreentile(ix << 16, iy << 16, zoom, 0, icon.tile, 0, 0, tile_flag::on_screen_top_left, 0, 0, screenwidth - 1,
                 screenheight - 1);
}

void drawviewborder() {
  // Border tiles carry the persistent flag, so those left from an earlier layout are dropped
  // before new ones are added.
  clearscreentiles();
  std::array<rect, 8> parts{};
  const int32_t n = border_rects(parts);
  for (int32_t i = 0; i < n; ++i) fill_background(parts[i]);
  const bool in_game = (local_player().mode & player_mode::in_game) != 0;
  // The frame follows the background, which would otherwise cover it. At ScreenSize 8 or below the
  // view has no margin fill and gets no frame.
  if (ScreenSize > 8 && (in_game || demomode == demo_mode::playing_back)) draw_view_frame();
}
