// The status bar: health, armour, the weapon list, the current ammunition, keys or frags and the selected
// item. The bar lies outside the 3D view, so its pixels stay from frame to frame and only a changed field is
// drawn again, over its patch of background. Below it in size: the two mini HUDs.
#include "game/hud/status_bar.h"

#include <cstdio>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/palettes.h"
#include "game/content/tiles.h"
#include "game/hud/hud_extras.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

// Shows the viewed player's state in a layout chosen by ScreenSize: no bar below 4, a mini HUD at
// 4, the full bar from 8 up. For the full bar, statusbarchanges compares the player with
// statusbarshown, brings that copy up to date and returns a mask of changed fields; draw_full_bar
// then patches and draws just those. The mini HUDs keep no such record and are drawn whole. One
// item table serves the bar, the plain mini HUD and the inventory column. The frag bar must be
// handled before the full bar, which clears the redrawstatusbar request that both read.
statusbarshownrec statusbarshown{};

namespace {

constexpr int16_t bar_flags = tile_flag::on_screen_top_left | tile_flag::persistent;
constexpr int16_t bar_text = text_place::status_bar | bar_flags;                       // small text on the bar
constexpr int16_t mini_text = text_place::status_bar | tile_flag::on_screen_top_left;  // small text on the mini HUD
constexpr int16_t bar_digit_flags = tile_flag::on_screen | tile_flag::persistent;      // placed by their centres
constexpr int8_t digit_shade = -16;                                                    // shade byte 240

// One carried item as the HUD shows it. The charge is the raw store and decides whether the item
// appears in the column; the amount is the same store scaled for display. A state above zero reads
// as ON.
struct inventoryitem {
  int16_t tile;
  int32_t (*amount)(const playerrec&);
  int32_t (*state)(const playerrec&);  // null: no ON/OFF
  bool automatic;                      // shows "AUTO"
  int16_t column_dx, column_dy;        // the icon's place in the inventory column
  int32_t (*charge)(const playerrec&);
};

// The order must match invitem, which counts from 1: item 1 is entry 0. The divisors turn a charge
// into a percentage, with different rounding. Jet fuel of 1600 reads 100 and a last unit still
// reads 1, while a boot charge of 1 reads 0 although the item is still in the column.
const std::array<inventoryitem, 7> inventory_items{{
    {tile::field_surgeon_icon, [](const playerrec& p) -> int32_t { return p.firstaidcharge; }, nullptr, false, 0, 0,
     [](const playerrec& p) -> int32_t { return p.firstaidcharge; }},
    {tile::adrenal_shot_icon, [](const playerrec& p) -> int32_t { return (p.steroidcharge + 3) >> 2; }, nullptr, false,
     1, 0, [](const playerrec& p) -> int32_t { return p.steroidcharge; }},
    {tile::decoy_puppet_icon, [](const playerrec& p) -> int32_t { return (p.decoycharge + 15) / 24; },
     [](const playerrec& p) -> int32_t { return p.decoysprite; }, false, 2, 0,
     [](const playerrec& p) -> int32_t { return p.decoycharge; }},
    {tile::thruster_pack_icon, [](const playerrec& p) -> int32_t { return (p.jetfuel + 15) >> 4; },
     [](const playerrec& p) -> int32_t { return p.jetlift; }, false, 0, 0,
     [](const playerrec& p) -> int32_t { return p.jetfuel; }},
    {tile::night_goggles_icon, [](const playerrec& p) -> int32_t { return p.nightcharge / 12; },
     [](const playerrec& p) -> int32_t { return p.nightvision; }, false, 0, 0,
     [](const playerrec& p) -> int32_t { return p.nightcharge; }},
    {tile::rebreather_icon, [](const playerrec& p) -> int32_t { return (p.scubacharge + 63) >> 6; }, nullptr, true, 0,
     0, [](const playerrec& p) -> int32_t { return p.scubacharge; }},
    {tile::mag_boots_icon, [](const playerrec& p) -> int32_t { return p.bootcharge >> 1; }, nullptr, true, 0, -1,
     [](const playerrec& p) -> int32_t { return p.bootcharge; }},
}};

// Null means that nothing is selected or the number is out of range, so callers must test the
// result before using it.
const inventoryitem* selected_item(const playerrec& p) {
  return p.invitem >= shown_item::field_surgeon && p.invitem <= shown_item::last ? &inventory_items[p.invitem - 1]
                                                                                 : nullptr;
}

bool deathmatch() { return gameplayers > 1 && gametype != game_type::cooperative; }

int32_t bar_scale() { return hudlayout[hud_element::status_bar].scale; }
int16_t bar_aspect() { return hudaspect(hud_element::status_bar); }

// Takes design coordinates and moves and scales them with the bar. The aspect value is added to
// the flags, and the clip is the whole screen, not the view.
void bar_tile(int32_t x, int32_t y, int16_t tile, int8_t shade, uint8_t palette, int16_t flags, int16_t angle = 0) {
  drawscreentile(statusbarxpos(x), statusbarypos(y), bar_scale(), angle, tile, shade, palette,
                 static_cast<int16_t>(flags + bar_aspect()), 0, 0, screenwidth - 1, screenheight - 1);
}

// A frozen player with health below 2 is shown with 1, so the display does not read 0 during the
// freeze.
int32_t shown_health(const playerrec& p) {
  if (valid_sprite(p.sprite) && sprites[p.sprite].spritepal == palette::frozen && p.prevhealth < 2) return 1;
  return p.prevhealth;
}

// The detonator has no count of its own here and shows the bombs left. An invalid weapon number
// gives 0 instead of reading outside the ammo array.
int32_t current_ammo(const playerrec& p) {
  const int32_t w = p.weapon == weapon::detonator ? weapon::bomb : p.weapon;
  return weapon::valid(w) ? p.ammo[w] : 0;
}

// The background is patched under a field only where it is not the frame's own redraw of everything.
bool patches(int32_t mask) {
  // After a full redraw the whole panel is already fresh. A narrow bar at size 8 without a
  // background needs no patches either, since draw_full_bar then asks for everything in each
  // frame.
  return mask != bar_field::everything && (HUDBackground || StatusBarWidth == screenwidth || ScreenSize > 8);
}

void patch(int32_t mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (patches(mask)) drawscaledpanel(x1, y1, x2, y2);
}

// Stores the new value and sets the bits when it differs. The value is cast to the stored type
// before the comparison; without that, a value too large for a narrower copy would differ in each
// frame and its field would be redrawn forever.
template <typename T, typename U>
void compare(T& shown, U value, int32_t bits, int32_t& mask) {
  if (shown != static_cast<T>(value)) {
    shown = static_cast<T>(value);
    mask |= bits;
  }
}

void draw_frags(const playerrec& p, int32_t mask) {
  patch(mask, 276, 183, 299, 193);
  // Suicides count against the score. It stops at 0 because drawbardigits finds tiles by their
  // distance from the character 0 and has no tile for a minus sign.
  const int32_t score = p.fragcount - p.suicides;
  drawbardigits(287, 183, score < 0 ? 0 : score, digit_shade, bar_text);
}

void draw_keys(const playerrec& p, int32_t mask) {
  // The patch wipes all three places first, so a card that the player no longer holds disappears.
  patch(mask, 275, 182, 299, 194);
  if (p.keycards & keycard::yellow) bar_tile(275, 182, tile::key_sign, 0, card_palette::yellow, bar_flags);
  if (p.keycards & keycard::red) bar_tile(288, 182, tile::key_sign, 0, card_palette::red, bar_flags);
  if (p.keycards & keycard::blue) bar_tile(281, 189, tile::key_sign, 0, card_palette::blue, bar_flags);
}

void draw_inventory(const playerrec& p, int32_t mask) {
  // The mask 0x3800 covers the three inventory bits. If only the amount changed, the small patch
  // under the digits is enough, and the icon, percent sign and state keep their pixels.
  const bool amount_only = (mask & 0x3800) == bar_field::inventory_amount;
  if (amount_only)
    patch(mask, 250, 190, 261, 195);
  else
    patch(mask, 231, 179, 265, 197);
  // This test follows the patch on purpose: when the last item is gone, its old icon has been
  // wiped and nothing replaces it.
  const inventoryitem* item = selected_item(p);
  if (!item) return;
  if (!amount_only) {
    bar_tile(231, 179, item->tile, 0, 0, bar_flags);
    drawsmalltext(262, 190, "%", 6, bar_text);
    if (item->automatic) drawsmalltext(249, 180, "AUTO", 2, bar_text);
    if (item->state) {
      if (item->state(p) > 0)
        drawsmalltext(258, 180, "ON", 0, bar_text);
      else
        drawsmalltext(254, 180, "OFF", 2, bar_text);
    }
  }
  if (mask & bar_field::inventory_amount) drawsmalldigits(254, 194, item->amount(p), 0, bar_digit_flags);
}

void draw_full_bar(const playerrec& p) {
  int32_t mask = 0;
  // Besides an explicit request, a narrow bar without a background at size 8 is redrawn whole in
  // each frame, as the view around it is not kept clear of it.
  if (redrawstatusbar || (!HUDBackground && StatusBarWidth < screenwidth && ScreenSize == 8)) {
    mask = bar_field::everything;
    redrawstatusbar = 0;
  }
  // Needed even when everything is redrawn, because it also updates the record of what is shown;
  // otherwise the next frame would find the same changes again. The mask must still equal
  // everything afterwards, so that constant has to contain all field bits.
  mask |= statusbarchanges(p);
  if (mask == 0) return;
  if (mask == bar_field::everything) {
    drawscaledpanel(0, 0, 320, 200);
    if (deathmatch()) bar_tile(277, 173, tile::frag_label, 0, 0, bar_flags);
  }
  // Frags and keys share the same spot on the bar, and the kind of game decides which of them is
  // drawn.
  if (deathmatch()) {
    if (mask & bar_field::frags) draw_frags(p, mask);
  } else if (mask & bar_field::keys) {
    draw_keys(p, mask);
  }
  // Bits 2 to 9 and bit 16: nine bits for the nine slots of the weapon list.
  if (mask & (0x103FC)) drawammolist(p, 96, 182, mask);
  if (mask & bar_field::health) {
    patch(mask, 20, 183, 43, 193);
    drawbardigits(32, 183, shown_health(p), digit_shade, bar_text);
  }
  if (mask & bar_field::armour) {
    patch(mask, 52, 183, 75, 193);
    drawbardigits(64, 183, p.armour, digit_shade, bar_text);
  }
  if (mask & bar_field::current_ammo) {
    patch(mask, 196, 183, 219, 193);
    // The kick uses no ammunition, so its field stays as bare background after the patch.
    if (p.weapon != weapon::kick) drawbardigits(208, 183, current_ammo(p), digit_shade, bar_text);
  }
  if (mask & 0x3800) draw_inventory(p, mask);
}

// Draws all its parts on each call and needs neither mask nor patches. The item's frame comes
// first so that the icon and its text lie on top of it.
void draw_plain_mini_hud(const playerrec& p) {
  const inventoryitem* item = selected_item(p);
  if (item) bar_tile(69, 170, tile::mini_hud_item_frame, 0, 21, tile_flag::on_screen_top_left);
  bar_tile(5, 172, tile::mini_hud_health, 0, 21, tile_flag::on_screen_top_left);
  drawbardigits(20, 183, shown_health(p), digit_shade, mini_text);
  bar_tile(37, 172, tile::mini_hud_ammo, 0, 21, tile_flag::on_screen_top_left);
  drawbardigits(53, 183, current_ammo(p), digit_shade, mini_text);
  if (!item) return;
  bar_tile(73, 179, item->tile, 0, 0, tile_flag::on_screen_top_left);
  drawsmalltext(104, 190, "%", 6, mini_text);
  drawsmalldigits(96, 194, item->amount(p), 0, tile_flag::on_screen);
  if (item->state) {
    if (item->state(p) > 0)
      drawsmalltext(100, 180, "ON", 0, mini_text);
    else
      drawsmalltext(96, 180, "OFF", 2, mini_text);
  }
  if (item->automatic) drawsmalltext(91, 180, "AUTO", 2, mini_text);
}

// A gauge is one tile drawn twice: a backing at full size, shaded 25 or, when the value is zero,
// 100, and over it the same tile scaled by the value. The divisor is the square root of the full
// charge, for example 40 for 1600 units of jet fuel.
void gauge(int16_t tile, int32_t x, int32_t y, int32_t full, int32_t divisor, int8_t shade, int32_t value) {
  const int32_t clip_right = screenwidth - 1, clip_bottom = screenheight - 1;
  drawscreentile(x << 16, y << 16, full, 0, tile, static_cast<int8_t>(value != 0 ? 25 : 100), 0,
                 tile_flag::on_screen_top_left, 0, 0, clip_right, clip_bottom);
  // The root makes the area, not the side, follow the value. Armour 100 gives 20000 * 10 / 10, the
  // full size; armour 25 gives 10000, half the side and a quarter of the area. Negative values
  // count as 0.
  const int32_t zoom = full * intsqrt(value < 0 ? 0 : value) / divisor;
  drawscreentile(x << 16, y << 16, zoom, 0, tile, shade, 0, tile_flag::on_screen_top_left, 0, 0, clip_right,
                 clip_bottom);
}

void draw_extended_mini_hud(const playerrec& p) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", current_ammo(p));
  drawsmalltextshade(31, 181, text, 0, 23, tile_flag::on_screen_top_left);
  std::snprintf(text, sizeof text, "%d", p.prevhealth);
  // Health from 50 up uses palette 0, from 20 to 49 palette 7, and below 20 palette 10.
  const uint8_t palette = p.prevhealth >= 50 ? 0 : p.prevhealth >= 20 ? 7 : 10;
  drawfonttextplain(5, 180, text, 0, palette);
  gauge(tile::plate_vest, 5, 188, 20000, 10, 0, p.armour);
  gauge(tile::thruster_pack_icon, 15, 188, 35000, 40, 0, p.jetfuel);
  gauge(tile::adrenal_shot_icon, 24, 188, 35000, 20, 5, p.steroidcharge);
  gauge(tile::field_surgeon_icon, 32, 188, 40000, 10, 0, p.firstaidcharge);
}

void frag_bar_upkeep(const playerrec& p) {
  (void)p;
  if (!fragbarwanted()) return;
  // A narrow frag bar without a background is drawn again in each frame; otherwise a request or
  // one changed count is needed, and the search below stops at the first one found.
  bool draw = redrawstatusbar ||
              (!HUDBackground && fragbarright - fragbarleft < screenwidth && (ScreenSize == 8 || ScreenSize == 4));
  for (int16_t i = playerlisthead; !draw && i >= 0; i = playerlistnext[i])
    draw = players[i].fragcount != statusbarshown.frags[i];
  if (draw && !consoleopen) drawfragbar();
  // The local player's own entry is left alone because statusbarchanges compares and updates it.
  // Storing it here would hide the change from the bar's frags field.
  for (int16_t i = playerlisthead; i >= 0; i = playerlistnext[i])
    if (i != myconnectindex) statusbarshown.frags[i] = players[i].fragcount;
}

// Small digits of the weapon list at x with the given shade.
void list_digit(int32_t x, int32_t y, int32_t digit, int8_t shade) {
  bar_tile(x, y, static_cast<int16_t>(tile::small_digits + digit), shade, 0, bar_digit_flags);
}

// A slot's label (the small digit one above the slot's number), its separator and its slash; a slot of three
// digits sets them one and four further right.
void slot_frame(int32_t slot, int32_t x, int32_t y, int8_t shade, bool three) {
  // The label is the slot number plus one, so slot -1 gives the digit 0.
  bar_tile(x - 7, y, static_cast<int16_t>(tile::small_digits + 1 + slot), static_cast<int8_t>(shade - 10), 7,
           bar_digit_flags);
  bar_tile(three ? x - 4 : x - 3, y, tile::small_separator, shade, 0, bar_digit_flags);
  bar_tile(three ? x + 13 : x + 9, y, tile::small_slash, shade, 0, bar_digit_flags);
}

// The ammunition keeps fixed columns and drops leading zeros: 57 puts 5 at x + 4 and 7 at x + 8.
// Above 999 only the last three digits show. The limit starts at x + 17 with two or three digits,
// but a single digit stands at x + 25.
void drawammothreedigit(int32_t slot, int32_t x, int32_t y, int32_t ammo, int32_t limit, int8_t shade) {
  slot_frame(slot, x, y, shade, true);
  if (ammo >= 100) list_digit(x, y, ammo / 100 % 10, shade);
  if (ammo >= 10) list_digit(x + 4, y, ammo / 10 % 10, shade);
  list_digit(x + 8, y, (ammo < 0 ? 0 : ammo) % 10, shade);
  if (limit >= 100) {
    list_digit(x + 17, y, limit / 100 % 10, shade);
    list_digit(x + 21, y, limit / 10 % 10, shade);
    list_digit(x + 25, y, limit % 10, shade);
  } else if (limit >= 10) {
    list_digit(x + 17, y, limit / 10, shade);
    list_digit(x + 21, y, limit % 10, shade);
  } else {
    list_digit(x + 25, y, limit < 0 ? 0 : limit, shade);
  }
}

// Both numbers are held to 0..99, since there is room for two digits. The ammunition is aligned
// right and the limit left: 5 of 50 puts the 5 at x + 4 and the 50 at x + 13 and x + 17.
void drawammotwodigit(int32_t slot, int32_t x, int32_t y, int32_t ammo, int32_t limit, int8_t shade) {
  slot_frame(slot, x, y, shade, false);
  ammo = ammo > 99 ? 99 : ammo < 0 ? 0 : ammo;
  limit = limit > 99 ? 99 : limit < 0 ? 0 : limit;
  if (ammo >= 10) list_digit(x, y, ammo / 10, shade);
  list_digit(x + 4, y, ammo % 10, shade);
  if (limit >= 10) {
    list_digit(x + 13, y, limit / 10, shade);
    list_digit(x + 17, y, limit % 10, shade);
  } else {
    list_digit(x + 13, y, limit, shade);
  }
}

// The status bar's tile for a digit character of a number.
int16_t bar_digit_tile(char c) { return static_cast<int16_t>(tile::bar_digits - '0' + static_cast<unsigned char>(c)); }

}  // namespace

// Reports each change once: the comparison also stores the new value, so a second call with the
// same player returns 0. The caller must draw what the mask names, or the change stays invisible
// until the next full redraw.
int32_t statusbarchanges(const playerrec& p) {
  statusbarshownrec& s = statusbarshown;
  int32_t mask = 0;
  compare(s.frags[myconnectindex], p.fragcount, bar_field::frags, mask);
  compare(s.keycards, p.keycards, bar_field::keys, mask);
  compare(s.health, p.prevhealth, bar_field::health, mask);
  compare(s.armour, p.armour, bar_field::armour, mask);
  // The shades in the list depend on the weapon in hand, so a change marks all nine slots and,
  // with the extra bit 0x400, one more field.
  compare(s.weapon, p.weapon, 0x107FC, mask);
  for (int32_t i = weapon::pistol; i <= weapon::arc_lance; ++i) {
    // Ammunition or possession of a weapon touches its slot and also the large ammunition figure,
    // whichever weapon is in hand.
    const int32_t bits = bar_field::slot(i) | bar_field::current_ammo;
    compare(s.ammo[i], p.ammo[i], bits, mask);
    compare(s.hasweapon[i], p.hasweapon[i], bits, mask);
  }
  // A new selection redraws the whole inventory field, while the ON/OFF sources below set two of
  // its three bits.
  compare(s.invitem, p.invitem, 0x3800, mask);
  compare(s.decoysprite, p.decoysprite, 0x3000, mask);
  compare(s.jetlift, p.jetlift, 0x3000, mask);
  compare(s.nightvision, p.nightvision, 0x3000, mask);
  // The charges are compared for all items, not just the selected one; a change in another item
  // only redraws the same amount.
  compare(s.firstaid, p.firstaidcharge, bar_field::inventory_amount, mask);
  compare(s.steroids, p.steroidcharge, bar_field::inventory_amount, mask);
  compare(s.decoycharge, p.decoycharge, bar_field::inventory_amount, mask);
  compare(s.jetfuel, p.jetfuel, bar_field::inventory_amount, mask);
  compare(s.nightcharge, p.nightcharge, bar_field::inventory_amount, mask);
  compare(s.scubacharge, p.scubacharge, bar_field::inventory_amount, mask);
  compare(s.bootcharge, p.bootcharge, bar_field::inventory_amount, mask);
  return mask;
}

void drawstatusbar(int16_t index) {
  const playerrec& p = players[index];
  // The column comes before the size test so that it also appears when no bar is shown.
  if (p.invshowtime > 0) drawinventorycolumn(p);
  int32_t x = 3, y = 3, step = 6;
  drawhudextras(&x, &y, nullptr, &step);
  if (ScreenSize < 4) return;
  // Must stay ahead of draw_full_bar, which resets redrawstatusbar; in the other order the frag
  // bar would miss the request.
  frag_bar_upkeep(p);
  if (ScreenSize == 4) {
    if (ExtScreenSize > 0)
      draw_extended_mini_hud(p);
    else
      draw_plain_mini_hud(p);
  } else if (ScreenSize >= 8) {
    draw_full_bar(p);
  }
}

void drawbardigits(int32_t x, int32_t y, int32_t number, int8_t shade, int16_t flags) {
  char text[16];
  const int32_t length = std::snprintf(text, sizeof text, "%d", number);
  int32_t width = 0;
  // The full width is needed before the first digit, because x is the centre. Each digit takes its
  // tile's width plus a gap of 1: three digits 7 wide make 24, so with x 32 they start at 20, 28
  // and 36.
  for (int32_t i = 0; i < length; ++i) width += tilewidth[bar_digit_tile(text[i])] + 1;
  // This placement bit chooses between the bar's scaled coordinates and plain design coordinates.
  // It is masked off before the tile drawer, which gets only the low byte.
  const bool on_bar = (flags & text_place::status_bar) != 0;
  int32_t pen = x - (width >> 1);
  for (int32_t i = 0; i < length; ++i) {
    const int16_t digit = bar_digit_tile(text[i]);
    if (on_bar)
      bar_tile(pen, y, digit, shade, 0, static_cast<int16_t>(flags & text_place::drawer_bits));
    else
      drawscreentile(pen << 16, y << 16, 65536, 0, digit, shade, 0,
                     static_cast<int16_t>(flags & text_place::drawer_bits), 0, 0, screenwidth - 1, screenheight - 1);
    pen += tilewidth[digit] + 1;
  }
}

void drawsmalldigits(int32_t x, int32_t y, int32_t number, int8_t shade, int16_t flags) {
  char text[8];
  // The mask keeps the number within 0..255, so there are at most three digits and no sign; 256
  // would show as 0.
  const int32_t length = std::snprintf(text, sizeof text, "%d", number & 255);
  // The last digit always lands on x + 4, so the units keep their place as the number grows: one
  // digit at x + 4, two from x, three from x - 4.
  const int32_t first = length == 3 ? x - 4 : length == 2 ? x : x + 4;
  for (int32_t i = 0; i < length; ++i)
    bar_tile(first + 4 * i, y, static_cast<int16_t>(tile::small_digits - '0' + text[i]), shade, 0,
             static_cast<int16_t>(flags & text_place::drawer_bits));
}

// Draws the complete bar tile but clips it to the given design rectangle, so a patch matches its
// surroundings exactly. The bar is centred across and rests on the bottom edge. The clip includes
// its last pixel, hence the - 1: with a bar and screen 640 wide, x 20 to 43 becomes pixels 40 to
// 85.
void drawscaledpanel(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t w = StatusBarWidth, h = StatusBarHeight;
  const int32_t left = (screenwidth - w) / 2;
  drawscreentile(statusbarxpos(0), statusbarypos(166), bar_scale(), 0, tile::status_bar, 4, 0,
                 static_cast<int16_t>((bar_flags | tile_flag::opaque) + bar_aspect()), muldiv(x1, w, 320) + left,
                 muldiv(y1, h, 200) + screenheight - h, muldivround(x2, w, 320) + left - 1,
                 muldivround(y2, h, 200) + screenheight - h - 1);
}

void drawammolist(const playerrec& p, int32_t x, int32_t y, int32_t mask) {
  constexpr std::array<int32_t, 3> columns{0, 39, 70};
  // These are absolute design positions that fit a list drawn at x 96 and y 182, so moving the
  // list means changing them too. Only the ammunition digits are patched; the first column is 12
  // wide for three digits, the others 8 for two.
  constexpr std::array<std::array<int32_t, 2>, 3> patch_columns{{{96, 108}, {135, 143}, {166, 174}}};
  // The list's slots are the weapons from the pistol to the arc lance; the bomb's slot stands for the
  // detonator too, and the shard cannon's for its second form while that is chosen.
  for (int32_t slot = weapon::pistol; slot <= weapon::arc_lance; ++slot) {
    if (!(mask & bar_field::slot(slot))) continue;
    // The list fills column by column: slot 5 gives column 1 and row 1, drawn at x + 39 and y + 6.
    const int32_t column = (slot - 1) / 3, row = (slot - 1) % 3;
    patch(mask, patch_columns[column][0], 178 + 6 * row, patch_columns[column][1], 184 + 6 * row);
    int32_t w = slot;
    // From here the ammunition, the limit and possession are those of the chosen form, while the
    // slot keeps its own label and place.
    if (slot == weapon::shard_cannon && (p.weaponvariant & shard_spread_chosen)) w = weapon::shard_spread;
    const bool current = p.weapon == w || (slot == weapon::bomb && p.weapon == weapon::detonator);
    // A bomb slot without bombs counts as not held, even if the weapon itself is still owned.
    const bool held =
        slot == weapon::bomb ? p.ammo[weapon::bomb] != 0 && p.hasweapon[weapon::bomb] != 0 : p.hasweapon[w] != 0;
    int32_t shade = 0;
    // The pistol ignores possession: -8 in hand, 12 otherwise. Other weapons start at 12 when held
    // and 21 when not, and the one in hand goes 18 lower, so a held weapon in use gets -6; the
    // howler and the bomb go 19 lower and get -7.
    if (slot == weapon::pistol)
      shade = current ? -8 : 12;
    else
      shade = (held ? 12 : 21) - (current ? (slot == weapon::howler || slot == weapon::bomb ? 19 : 18) : 0);
    const auto draw = slot <= weapon::nailer ? drawammothreedigit : drawammotwodigit;
    // The arc lance passes -1 so that its label becomes 0, as the label tile is chosen by slot
    // plus one.
    draw(slot == weapon::arc_lance ? -1 : slot, x + columns[column], y + 6 * row, p.ammo[w], ammo_limit[w],
         static_cast<int8_t>(shade));
  }
}

void drawinventorycolumn(const playerrec& p) {
  int32_t held = 0;
  // The items are counted first because the row is centred. Each takes 22, so three items start at
  // 160 - 33 = 127 and end at 193.
  for (const inventoryitem& item : inventory_items) held += item.charge(p) > 0;
  int32_t x = 160 - 11 * held;
  // At the mini HUD's size the row moves right, away from the figures in the left corner.
  if (ScreenSize == 4) x += gameplayers > 1 ? 56 : 65;
  const int32_t y = ScreenSize <= 4 ? 172 : 154;
  // Above size 8 the view is smaller than the screen, and the clip keeps the icons out of the
  // border: size 12 on a screen 200 high clips at 8. At size 8 the bottom clip is the top of the
  // status bar.
  const int32_t clip_top = ScreenSize > 8 ? muldiv(ScreenSize - 4, screenheight, 200) : 0;
  const int32_t clip_bottom = ScreenSize == 8 ? statusbartop : viewbottom;
  const int32_t offset = ScreenSize == 4 ? hudlayout[hud_element::status_bar].xoffset : 0;
  for (size_t i = 0; i < inventory_items.size(); ++i) {
    const inventoryitem& item = inventory_items[i];
    if (item.charge(p) <= 0) continue;
    const auto at = [&](int32_t dx, int32_t dy, int16_t tile, int16_t angle, int8_t shade) {
      drawscreentile(statusbarxpos(x + dx) + offset, statusbarypos(y + dy), bar_scale(), angle, tile, shade, 0,
                     static_cast<int16_t>((tile_flag::design_space | tile_flag::top_left) + bar_aspect()), viewleft,
                     clip_top, viewright, clip_bottom);
    };
    at(item.column_dx, item.column_dy, item.tile, 0, 0);
    // The table counts from 0 and invitem from 1, hence the + 1. The marker is drawn after the
    // icon and lies over it.
    if (p.invitem == i + 1) at(20, 19, tile::item_selection, 1024, -32);
    // Reached only for items with a charge, so missing ones leave no gap.
    x += 22;
  }
}
