// Text made of tiles: the big, medium and small fonts, the placement bits that choose which HUD element's layout
// positions a text, the four message lines and the players' quotes.
#include "game/hud/messages.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/content/quotes.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

// Draws text one tile per character and keeps the recent message lines. The text functions choose
// a placement from the flag bits, the open menu or the pause state, then step a pen along in
// design units while the layout functions of one HUD element turn each point into a screen
// position. They return the pen's final x, which lets a caller carry on or place a cursor after
// the text. addmessageline puts new lines in front, and drawmessagelines stacks them upward with
// the viewed player's quote.
std::array<std::array<char, message_line_length>, 4> messagelines{};
// Parallel to messagelines, index 0 being the newest. A timer of zero or less hides its line and
// those behind it.
std::array<int32_t, 4> messagetimers{};
int32_t messagey, messagetargety;

namespace {

constexpr int32_t space_advance = 5;
// Digits share one advance whatever their tile widths, so a number's width depends only on how
// many characters it has.
constexpr int32_t digit_advance = 8;
constexpr int32_t small_advance = 4;
// An x of exactly 160 asks for centring, so a medium text cannot be made to start at that column.
constexpr int32_t centre_x = 160;

// Where a text's design points go: straight to 16.16 over the whole screen, or through one HUD element.
enum class frame { full, menu, messages, status_bar, frag_bar };

// The defaults mean the full screen, unscaled, in palette 0. The alignments matter only for the
// messages frame.
struct placement {
  frame through = frame::full;
  char xalign = 'C';
  char yalign = 'C';
  uint8_t palette = 0;
};

int32_t place_x(const placement& p, int32_t x) {
  switch (p.through) {
    case frame::menu:
      return menuxpos(x);
    case frame::messages:
      return messagexpos(x, p.xalign);
    case frame::status_bar:
      return statusbarxpos(x);
    case frame::frag_bar:
      return fragbarxpos(x);
    case frame::full:
      break;
  }
  return x << 16;
}

int32_t place_y(const placement& p, int32_t y) {
  switch (p.through) {
    case frame::menu:
      return menuypos(y);
    case frame::messages:
      return messageypos(y, p.yalign);
    case frame::status_bar:
      return statusbarypos(y);
    case frame::frag_bar:
      return fragbarypos(y);
    case frame::full:
      break;
  }
  return y << 16;
}

int element_of(frame f) {
  switch (f) {
    case frame::menu:
      return hud_element::menu;
    case frame::messages:
      return hud_element::messages;
    case frame::status_bar:
      return hud_element::status_bar;
    case frame::frag_bar:
      return hud_element::frag_bar;
    case frame::full:
      break;
  }
  // The full screen belongs to no element; draw_glyph takes the negative value as unit scale and
  // no aspect code.
  return -1;
}

void draw_glyph(const placement& p, int32_t x, int32_t y, int32_t tile, int8_t shade, int16_t flags) {
  const int element = element_of(p.through);
  const int32_t zoom = element < 0 ? 65536 : hudlayout[element].scale;
  // The mask keeps the placement bits, already used to pick the frame, from reaching the tile
  // drawer as flags of its own.
  const int16_t all_flags =
      static_cast<int16_t>((flags & text_place::drawer_bits) + (element < 0 ? 0 : hudaspect(element)));
  drawscreentile(place_x(p, x), place_y(p, y), zoom, 0, static_cast<int16_t>(tile), shade, p.palette, all_flags, 0, 0,
                 screenwidth - 1, screenheight - 1);
}

bool menu_open() { return (local_player().mode & player_mode::menu) != 0; }

placement general_placement() { return {menu_open() ? frame::menu : frame::full}; }

placement medium_placement(int16_t flags) {
  // The masked bits have to equal one case exactly; any other value follows the menu if it is
  // open, or else the full screen.
  switch (flags & text_place::medium_bits) {
    case text_place::bottom:
      return {frame::messages, 'C', 'B'};
    case text_place::top:
      return {frame::messages, 'C', 'T'};
    case text_place::centre:
      return {frame::messages, 'C', 'C'};
    case text_place::right:
      // The only medium placement that brings its own palette, 8.
      return {frame::messages, 'R', 'C', 8};
    case text_place::left:
      return {frame::messages, 'L', 'C'};
    default:
      return general_placement();
  }
}

placement small_placement(int16_t flags) {
  switch (flags & text_place::small_bits) {
    case text_place::status_bar:
      return {frame::status_bar};
    case text_place::frag_bar:
      return {frame::frag_bar};
    case text_place::messages_centre:
      return {frame::messages, 'C', 'C'};
    case text_place::messages_top_left:
      return {frame::messages, 'L', 'T'};
    default:
      return general_placement();
  }
}

// The terminating zero counts as an end here, as do tabs, line breaks and bytes above 126. Space,
// code 32, needs its own test because it lies below 33.
bool ends_medium_text(unsigned char c) { return c != ' ' && (c < 33 || c > 126); }

int32_t medium_advance(unsigned char c) {
  if (c == ' ') return space_advance;
  if (c >= '0' && c <= '9') return digit_advance;
  return tilewidth[tile::medium_font_base + c];
}

// The width that centring takes, summed in 16 bits as the layout always has.
int32_t medium_width(const char* text) {
  int16_t width = 0;
  // Read as unsigned, so a byte above 127 ends the text instead of giving a negative tile offset.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); !ends_medium_text(*c); ++c)
    width = static_cast<int16_t>(width + medium_advance(*c));
  return width;
}

int32_t draw_medium(int32_t x, int32_t y, const char* text, int8_t shade, int16_t flags, const placement& p) {
  // A text 60 units wide starts at 160 - 30 = 130.
  if (x == centre_x) x = centre_x - (medium_width(text) >> 1);
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); !ends_medium_text(*c); ++c) {
    if (*c != ' ') draw_glyph(p, x, y, tile::medium_font_base + *c, shade, flags);
    x += medium_advance(*c);
  }
  return x;
}

// The text line of each of the frag bar's four rows of four players.
constexpr int32_t frag_row_y(int32_t row) { return 2 + 8 * row; }

// A frag-bar row folded for the two-row layout; false for a y that is no row.
bool fold_frag_row(int32_t& x, int32_t& y) {
  // When folded, rows 0 and 1 share y 2 and rows 2 and 3 share y 10, the odd rows moving 320 to
  // the right: y 26 becomes 24 / 3 + 2 = 10. With l at 0 each formula gives back its own y and x.
  const int32_t l = FragBarLayout != 0 ? 1 : 0;
  switch (y) {
    case frag_row_y(0):
      return true;
    case frag_row_y(1):
      y = (y - 2) * (1 - l) + 2, x += 320 * l;
      return true;
    case frag_row_y(2):
      y = (y - 2) / (l + 1) + 2;
      return true;
    case frag_row_y(3):
      y = (y - 2) / (2 * l + 1) + 2, x += 320 * l;
      return true;
    default:
      return false;
  }
}

int32_t draw_small(int32_t x, int32_t y, const char* text, int8_t shade, int16_t flags, const placement& p) {
  char copy[128];
  // Text beyond 127 characters is dropped.
  std::snprintf(copy, sizeof copy, "%s", text);
  for (const char* c = copy; *c != '\0'; ++c) {
    const auto code = static_cast<unsigned char>(*c);
    if (code == ' ') {
      x += space_advance;
      continue;
    }
    // The small font has no lower case of its own here: 'a', 97, uses the tile of 'A', 65.
    const int32_t tile = tile::small_font_base + (code >= 'a' && code <= 'z' ? code - 32 : code);
    // The fold works on copies, so the pen goes on in unfolded coordinates and the next glyph is
    // not shifted a second time.
    int32_t gx = x, gy = y;
    // On the frag bar a y that is no row draws nothing, yet the pen still advances and the
    // returned x is the same.
    if (p.through != frame::frag_bar || fold_frag_row(gx, gy)) draw_glyph(p, gx, gy, tile, shade, flags);
    x += small_advance;
  }
  return x;
}

// Opaque while more than 4 remain, then translucent, then more so.
int16_t fading_flags(int32_t base, int32_t left) {
  if (left > 4) return static_cast<int16_t>(base);
  return static_cast<int16_t>(left > 2 ? base + tile_flag::translucent
                                       : base + (tile_flag::translucent | tile_flag::reverse_translucent));
}

// Counts the unbroken run from the newest line, so a live line behind an expired one is not shown.
int32_t shown_message_lines() {
  int32_t n = 0;
  while (n < 4 && messagetimers[n] > 0) ++n;
  return n;
}

// Gives -1 for a character without a big tile, space included; the callers then move on by
// big_space.
int16_t big_glyph(char c) {
  if (c >= '0' && c <= '9') return static_cast<int16_t>(tile::big_font_digits + (c - '0'));
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(tile::big_font_letters + (c - 'A'));
  if (c == '-') return tile::big_font_minus;
  if (c == '\'') return tile::big_font_apostrophe;
  // The period and the marks after it, in the order of their tiles.
  constexpr std::string_view punctuation = ".,!?;:/%";
  // The position in the string is the tile offset, so '?' at index 3 uses big_font_period + 3. A
  // new mark has to match the tile order.
  const size_t mark = punctuation.find(c);
  return mark == std::string_view::npos ? int16_t{-1} : static_cast<int16_t>(tile::big_font_period + mark);
}

constexpr int32_t big_space = 5;

// An open menu comes before a shown pause, which uses the centred message layout. Otherwise the
// glyph goes to the whole screen unscaled.
void draw_big_glyph(int32_t x, int32_t y, int16_t tile, int8_t shade, uint8_t palette) {
  if (local_player().mode & player_mode::menu) {
    drawscreentile(menuxpos(x), menuypos(y), hudlayout[hud_element::menu].scale, 0, tile, shade, palette,
                   static_cast<int16_t>(tile_flag::on_screen_top_left + hudaspect(hud_element::menu)), 0, 0,
                   screenwidth - 1, screenheight - 1);
  } else if (pausemode == pause_mode::shown) {
    const auto flags = static_cast<int16_t>(tile_flag::on_screen_top_left + hudaspect(hud_element::messages));
    drawscreentile(messagexpos(x, 'C'), messageypos(y, 'C'), hudlayout[hud_element::messages].scale, 0, tile, shade,
                   palette, flags, 0, 0, screenwidth - 1, screenheight - 1);
  } else {
    drawscreentile(x << 16, y << 16, 65536, 0, tile, shade, palette, tile_flag::on_screen_top_left, 0, 0,
                   screenwidth - 1, screenheight - 1);
  }
}

}  // namespace

int32_t drawfonttext(int32_t x, int32_t y, const char* text, int8_t shade, int16_t flags) {
  return draw_medium(x, y, text, shade, flags, medium_placement(flags));
}

// Ignores the menu state, unlike drawfonttext, whose default placement moves into the menu's
// layout while a menu is open.
int32_t drawfonttextplain(int32_t x, int32_t y, const char* text, int8_t shade, uint8_t palette) {
  return draw_medium(x, y, text, shade, tile_flag::on_screen_top_left, {frame::full, 'C', 'C', palette});
}

int32_t drawfontnumber(int32_t x, int32_t y, int32_t number, int8_t shade) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 is enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  return drawfonttext(x, y, text, shade, tile_flag::on_screen_top_left);
}

// Draws the text up to the cursor position, and the character there in palette 1, then stops. The
// returned x is where that character starts, or the end of the text if it is shorter than cursor.
int32_t drawfonttextcursor(int32_t x, int32_t y, const char* text, int8_t shade, int32_t cursor) {
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  if (x == centre_x) {
    int16_t width = 0;
    // Only the part before the cursor is measured, so the centring moves as the cursor does.
    for (int32_t i = 0; i < cursor && !ends_medium_text(chars[i]); ++i)
      width = static_cast<int16_t>(width +
                                   (chars[i] == ' ' ? space_advance : tilewidth[tile::medium_font_base + chars[i]]));
    x = centre_x - (width >> 1);
  }
  for (int32_t i = 0; !ends_medium_text(chars[i]); ++i) {
    if (i == cursor) {
      if (chars[i] != ' ')
        draw_glyph({frame::full, 'C', 'C', 1}, x, y, tile::medium_font_base + chars[i], shade,
                   tile_flag::on_screen_top_left);
      break;
    }
    if (chars[i] != ' ') draw_glyph({}, x, y, tile::medium_font_base + chars[i], shade, tile_flag::on_screen_top_left);
    x += medium_advance(chars[i]);
  }
  return x;
}

int32_t drawsmalltext(int32_t x, int32_t y, const char* text, uint8_t palette, int16_t flags) {
  placement p = small_placement(flags);
  // Set after the placement is chosen, so the caller's palette replaces whatever it holds.
  p.palette = palette;
  return draw_small(x, y, text, 0, flags, p);
}

int32_t drawsmalltextshade(int32_t x, int32_t y, const char* text, int8_t shade, uint8_t palette, int16_t flags) {
  // Only the status bar and centred message bits are recognised; anything else goes to the full
  // screen, even while a menu is open.
  placement p{};
  if ((flags & text_place::shaded_bits) == text_place::status_bar)
    p.through = frame::status_bar;
  else if ((flags & text_place::shaded_bits) == text_place::messages_centre)
    p.through = frame::messages;
  p.palette = palette;
  return draw_small(x, y, text, shade, flags, p);
}

void addmessageline(const char* text) {
  // Runs from the oldest slot down so that each line is copied before it is overwritten; the
  // fourth drops out. The text must not point into messagelines, whose contents move here.
  for (int i = 3; i > 0; --i) {
    messagelines[i] = messagelines[i - 1];
    messagetimers[i] = messagetimers[i - 1];
  }
  // A longer text is cut to the line.
  std::snprintf(messagelines[0].data(), message_line_length, "%s", text);
  messagetimers[0] = message_line_ticks;
  redrawborder = 1;
  // The log gets the whole text, not the cut line.
  CONSOLE_Log("%s\n", text);
}

int32_t drawbigfonttext(int32_t x, int32_t y, int32_t shade, int32_t palette, const char* text) {
  if (x == 160) {
    int32_t width = 0;
    for (const char* c = text; *c; ++c) {
      const int16_t tile = big_glyph(*c);
      width += tile < 0 ? big_space : tilewidth[tile] - 1;
    }
    // An empty text keeps x at 160. A measured width of 110 starts at (310 - 110) / 2 = 100.
    if (width != 0) x = (310 - width) >> 1;
  }
  for (const char* c = text; *c; ++c) {
    const int16_t tile = big_glyph(*c);
    if (tile < 0) {
      x += big_space;
      continue;
    }
    // Glyphs are drawn 12 units above the y given.
    draw_big_glyph(x, y - 12, tile, static_cast<int8_t>(shade), static_cast<uint8_t>(palette));
    x += tilewidth[tile];
  }
  return x;
}

void drawmessagelines() {
  // Used with the bottom placement, which measures up from 200: 189 stands 11 units above the
  // status bar, and 192 stands 8 above the screen's bottom when there is no bar.
  const int32_t bottom = ScreenSize > 0 ? 189 : 192;
  messagey = messagey < bottom ? messagey : bottom;
  messagetargety = messagetargety < bottom ? messagetargety : bottom;
  // While the player types, the target rises by one 8-unit line, leaving the lowest row to the
  // typed text.
  messagetargety = (local_player().mode & player_mode::typing) ? bottom - 8 : bottom;

  const int32_t shown = shown_message_lines();
  for (int32_t i = 0; i < shown; ++i)
    drawfonttext(centre_x, messagey - 8 * i, messagelines[i].data(), 0,
                 fading_flags(text_place::bottom | tile_flag::on_screen_top_left, messagetimers[i]));

  const playerrec& viewed = players[viewedplayer];
  // The range test has to come before quotetable is indexed below. A quote with a time of 1 is
  // already gone.
  if (viewed.quotetime <= 1 || viewed.quotenum < 0 || viewed.quotenum >= max_quotes) return;
  // One byte longer than a quote and zeroed, so the copy is terminated even if the quote fills its
  // whole length.
  std::array<char, quote_length + 1> text{};
  std::memcpy(text.data(), quotetable[viewed.quotenum].data(), quote_length);
  // A kill quote sits above the stacked messages: with messagey 189 and two lines shown it is
  // drawn at 189 - 16 - 4 = 169. Other quotes go at the top, below the frag bar's rows.
  if (is_kill_quote(viewed.quotenum))
    drawfonttext(centre_x, messagey - 8 * shown - 4, text.data(), 0,
                 fading_flags(text_place::bottom | tile_flag::on_screen_top_left, viewed.quotetime));
  else
    drawfonttext(centre_x, 0, text.data(), 0,
                 fading_flags(text_place::top | tile_flag::on_screen_top_left, viewed.quotetime));
}
