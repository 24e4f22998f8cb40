// The font tiles are cut from the hand-drawn alphabets: the medium font with a drop shadow, the big one
// at twice the size with an outline, the small one as it is drawn.
#include "starter/data/lettering.h"

#include <algorithm>
#include <string_view>

#include "game/content/tiles.h"
#include "starter/data/fonts.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

// The columns of a row-bit glyph that hold ink, as a first and an end column; a blank glyph gives 0, 0.
template <size_t Rows>
std::pair<int32_t, int32_t> ink_columns(const std::array<uint8_t, Rows>& rows, int32_t width) {
  int32_t first = width, end = 0;
  for (const uint8_t row : rows)
    for (int32_t x = 0; x < width; ++x)
      if (row >> (width - 1 - x) & 1) first = std::min(first, x), end = std::max(end, x + 1);
  return first < end ? std::pair{first, end} : std::pair{0, 0};
}

bool ink(const std::array<uint8_t, 8>& rows, int32_t x, int32_t y) {
  return x >= 0 && x < 5 && y >= 0 && y < 8 && (rows[y] >> (4 - x) & 1);
}

// Digits keep one width so that numbers do not jitter; the drawers advance by 8 for them anyway.
Picture medium_glyph(int32_t c) {
  const auto rows = glyph_5x8(c);
  auto [first, end] = ink_columns(rows, 5);
  if (c >= '0' && c <= '9') first = 0, end = 5;
  Picture p(end - first + 1, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = first; x < end + 1; ++x) {
      if (ink(rows, x, y))
        p.at(x - first, y) = colour(Ramp::cream, 15 - y / 2);
      else if (ink(rows, x - 1, y - 1))
        p.at(x - first, y) = colour(Ramp::grey, 1);
    }
  return p;
}

Picture big_glyph(int32_t c) {
  const auto rows = glyph_5x8(c);
  const auto [first, end] = ink_columns(rows, 5);
  const int32_t width = (end - first) * 2 + 2;
  Picture p(width, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int32_t gx = (x - 1) / 2 + first, gy = (y - 1) / 2;
      const bool here = x >= 1 && y >= 1 && ink(rows, gx, gy) && x - 1 < (end - first) * 2;
      if (here) {
        p.at(x, y) = colour(y < 8 ? Ramp::gold : Ramp::rust, 15 - (y % 8));
        continue;
      }
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t nx = x + dx, ny = y + dy;
          if (nx >= 1 && ny >= 1 && nx - 1 < (end - first) * 2 && ink(rows, (nx - 1) / 2 + first, (ny - 1) / 2))
            p.at(x, y) = colour(Ramp::red, 2);
        }
    }
  return p;
}

Picture small_glyph(int32_t c) {
  const auto rows = glyph_3x5(c);
  Picture p(3, 5);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 3; ++x)
      if (rows[y] >> (2 - x) & 1) p.at(x, y) = colour(Ramp::grey, 14);
  return p;
}

// A seven-segment readout digit: 6 by 9 of light with a shadow one pixel down and right.
Picture bar_digit(int32_t digit) {
  // Segments a..g as bits 0..6.
  constexpr uint8_t segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const uint8_t on = segments[digit];
  Picture p(7, 10);
  auto lit = [&](int32_t x, int32_t y) {
    const bool a = y == 0 && x >= 1 && x <= 4, d = y == 8 && x >= 1 && x <= 4, g = y == 4 && x >= 1 && x <= 4;
    const bool f = x == 0 && y >= 1 && y <= 3, b = x == 5 && y >= 1 && y <= 3;
    const bool e = x == 0 && y >= 5 && y <= 7, c = x == 5 && y >= 5 && y <= 7;
    return (a && on & 1) || (b && on & 2) || (c && on & 4) || (d && on & 8) || (e && on & 16) || (f && on & 32) ||
           (g && on & 64);
  };
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      if (lit(x, y))
        p.at(x, y) = colour(Ramp::fire, 12 - y / 3);
      else if (lit(x - 1, y - 1))
        p.at(x, y) = colour(Ramp::red, 1);
    }
  return p;
}

constexpr std::string_view big_signs = ".,!?;:/%";

// The weapon list places its glyphs by their middle row; one row of offset keeps all five rows inside the
// list's six-row recess.
Tile weapon_list_glyph(int32_t c) { return {small_glyph(c), animation_word(0, animation::none, 0, 0, 1)}; }

// The width of a label in the 3 by 5 alphabet.
int32_t label_width(std::string_view label) { return static_cast<int32_t>(label.size()) * 4 - 1; }

}  // namespace

void add_fonts(TileSet& tiles) {
  for (int32_t c = 33; c <= 126; ++c) {
    tiles[tile::medium_font_base + c] = {medium_glyph(c)};
    if (!(c >= 'a' && c <= 'z')) tiles[tile::small_font_base + c] = {small_glyph(c)};
  }
  for (int32_t d = 0; d < 10; ++d) {
    tiles[tile::big_font_digits + d] = {big_glyph('0' + d)};
    tiles[tile::bar_digits + d] = {bar_digit(d)};
    tiles[tile::small_digits + d] = weapon_list_glyph('0' + d);
  }
  for (int32_t l = 0; l < 26; ++l) tiles[tile::big_font_letters + l] = {big_glyph('A' + l)};
  // The big font writes small letters as capitals, yet its block goes on with them and ten figures before
  // its signs, all loaded with it: they repeat the capitals and the digits.
  for (int32_t l = 0; l < 26; ++l) tiles[tile::big_font_letters + 26 + l] = {big_glyph('A' + l)};
  for (int32_t d = 0; d < 10; ++d) tiles[tile::big_font_letters + 52 + d] = {big_glyph('0' + d)};
  tiles[tile::big_font_minus] = {big_glyph('-')};
  for (size_t i = 0; i < big_signs.size(); ++i)
    tiles[tile::big_font_period + static_cast<int32_t>(i)] = {big_glyph(big_signs[i])};
  tiles[tile::big_font_apostrophe] = {big_glyph('\'')};
  tiles[tile::small_separator] = weapon_list_glyph(':');
  tiles[tile::small_slash] = weapon_list_glyph('/');
}

// The bar lies at design y 166..199; its recesses sit under the fields the status bar draws. In deathmatch
// the frags take the keys' field, and a patch of the bar with its own label covers the keys' label.
void add_status_bar(TileSet& tiles) {
  Picture bar(320, 34);
  for (int32_t y = 0; y < 34; ++y)
    for (int32_t x = 0; x < 320; ++x)
      bar.at(x, y) =
          ramp_colour(Ramp::steel, 4, 8, 110 + (fractal_noise(x, y, 8, 64, 701) - 128) / 3 + (y < 3 ? 60 : 0));
  bevel(bar, 0, 0, 320, 34, 2);
  struct Field {
    int32_t x0, x1;
    const char* label;
  };
  // Recesses in bar coordinates (design x, design y - 166), and the row of their labels. The weapon list's
  // first column of numbers begins at 89.
  constexpr Field fields[] = {{17, 47, "HEALTH"}, {49, 79, "ARMOUR"}, {86, 192, "WEAPONS"},
                              {193, 223, "AMMO"}, {228, 268, "ITEM"}, {272, 302, "KEYS"}};
  constexpr int32_t label_row = 8;
  for (const Field& field : fields) {
    fill_rect(bar, field.x0, 14, field.x1, 31, colour(Ramp::grey, 2));
    bevel(bar, field.x0, 14, field.x1, 31, -1);
  }
  for (int32_t x = 6; x < 314; x += 308)
    for (int32_t y = 6; y < 30; y += 22) fill_circle(bar, x + 1, y + 1, 1, colour(Ramp::steel, 12));

  // The patch is drawn at design (277, 173) without the bar's shade of 4, so its colours carry that shade.
  constexpr int32_t patch_x = 277, patch_y = 173 - 166, patch_w = 24, patch_h = 6;
  static_assert(patch_y < label_row && label_row + 5 <= patch_y + patch_h, "the patch covers the label's rows");
  constexpr int32_t bar_shade = 4;
  Picture frags(patch_w, patch_h);
  for (int32_t y = 0; y < patch_h; ++y)
    for (int32_t x = 0; x < patch_w; ++x) frags.at(x, y) = shaded(bar.at(patch_x + x, patch_y + y), bar_shade);
  const Field& keys = fields[5];
  draw_small_text(frags, (keys.x0 + keys.x1 - label_width("FRAGS")) / 2 - patch_x, label_row - patch_y, "FRAGS",
                  shaded(colour(Ramp::cream, 13), bar_shade));
  tiles[tile::frag_label] = {frags};

  for (const Field& field : fields)
    draw_small_text(bar, (field.x0 + field.x1 - label_width(field.label)) / 2, label_row, field.label,
                    colour(Ramp::cream, 13));
  tiles[tile::status_bar] = {bar};
}

}  // namespace starter
