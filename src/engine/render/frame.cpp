// The small services around a frame: presenting it, clearing the view, debug text and the palette's
// brightness.
#include "engine/render/frame.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"

// Draws text and flat fills straight into the shared framebuffer, finding each row through
// rowoffsets, and hands finished frames, changed areas and palettes to the display hooks. Each
// hook is tested before it is called, so a display that lacks one loses that step and nothing
// else. Text runs from screenprint through blittext to one glyph at a time, then to an optional
// refresh of the touched area. Presenting a frame also samples input, ages the cache when it is
// due and advances framecounter.
int32_t brightnesslevel = 0;
uint8_t mouseactive = 0;

namespace {

// The cache ages at most once per 8 clock units (15 times a second), however fast frames come.
constexpr int32_t ageing_interval = 8;
// The timerclock value at the last ageing; presentframe alone moves it.
int32_t last_ageing_clock = 0;

constexpr int font_characters = 128;
constexpr int glyph_rows = 8;

struct Font {
  const uint8_t* glyphs;
  int32_t cell_width;
  int32_t first_column;  // of the cell, relative to x
  int32_t first_bit;     // the leftmost pixel's bit in a row byte
};

// The small font draws bits 6 to 3 of a row byte at columns x - 1 to x + 2, the other one bits 7
// to 0 at x to x + 7.
Font font(bool small) {
  if (small) return {glyphssmall.data(), 4, -1, 6};
  return {glyphs8x8.data(), 8, 0, 7};
}

void draw_glyph(const Font& font, uint8_t character, int32_t x, int32_t y, uint8_t foreground, int32_t background) {
  static constexpr std::array<uint8_t, glyph_rows> empty_glyph{};
  // Characters from 128 up have no glyph in the tables. They take the empty one, so their cell
  // still gets its background and the text after them keeps its place.
  const uint8_t* glyph = character < font_characters ? font.glyphs + character * glyph_rows : empty_glyph.data();
  for (int32_t r = 0; r < glyph_rows; ++r) {
    const int32_t row = y + r;
    if (row < 0 || row >= screenheight) continue;
    uint8_t* line = framebuffer + rowoffsets[row];
    for (int32_t k = 0; k < font.cell_width; ++k) {
      const int32_t column = x + font.first_column + k;
      if (column < 0 || column >= screenwidth) continue;
      if ((glyph[r] >> (font.first_bit - k)) & 1)
        line[column] = foreground;
      else if (background >= 0)
        line[column] = static_cast<uint8_t>(background);
    }
  }
}

// Clips the text's rectangle to the screen before reporting it: x = -5 with width 40 becomes left
// 0, width 35. A rectangle wholly off the screen is not reported.
void refresh_text_area(int32_t x, int32_t y, int32_t width) {
  if (!display_calls().refresh_area) return;
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  const int32_t right = std::min(x + width, screenwidth), bottom = std::min(y + glyph_rows, screenheight);
  if (left < right && top < bottom) display_calls().refresh_area(left, top, right - left, bottom - top);
}

}  // namespace

void presentframe() {
  if (display_calls().present) display_calls().present();
  sample_input();
  // The sum is made in 64 bits so that it cannot overflow near the top of the clock's range. The
  // second test covers a clock that was set back: with the last ageing at 5000 and the clock now
  // at 0, ageing would otherwise stop until 5008.
  if (int64_t{timerclock} >= int64_t{last_ageing_clock} + ageing_interval || timerclock < last_ageing_clock) {
    last_ageing_clock = timerclock;
    decaycache();
  }
  ++framecounter;
}

void fillviewwindow(int32_t colour) {
  if (graphicsmode != graphics_mode_on || !framebuffer) return;
  // viewright and viewbottom are inclusive, hence the - 1 here and the + 1 in the fill's length.
  const int32_t left = std::max(viewleft, 0), right = std::min(viewright, screenwidth - 1);
  const int32_t top = std::max(viewtop, 0), bottom = std::min(viewbottom, screenheight - 1);
  // A negative length would turn into a huge unsigned one in memset, so an empty range must not
  // reach it.
  if (left <= right)
    for (int32_t row = top; row <= bottom; ++row)
      std::memset(framebuffer + rowoffsets[row] + left, static_cast<uint8_t>(colour), right - left + 1);
  sample_input();
}

void blittext(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* text, int32_t smallfont,
              int32_t update) {
  if (!framebuffer || !text) return;
  const Font cells = font(smallfont != 0);
  const int32_t start = x;
  // Only the low 16 bits count: 65535 becomes -1 and leaves the background alone, while 255 stays
  // a colour.
  const int32_t bg = static_cast<int16_t>(background);
  int32_t characters = 0;
  for (; text[characters] != '\0'; ++characters, x += cells.cell_width)
    draw_glyph(cells, static_cast<uint8_t>(text[characters]), x, y, static_cast<uint8_t>(foreground), bg);
  if (update) refresh_text_area(start, y, cells.cell_width * characters);
}

void screenprint(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* text, int32_t smallfont) {
  blittext(x, y, foreground, background, text, smallfont, 1);
}

void applybrightness(int32_t level, const uint8_t* palette) {
  // The level is cut to a byte before the cap, so 20 and -1 both give 15, but 256 gives 0.
  brightnesslevel = std::min<int32_t>(static_cast<uint8_t>(level), 15);
  const uint8_t* intensity = brightnesstable.data() + brightnesslevel * 64;
  // Each table row holds 64 intensities; a component above 63 would read into the next level's
  // row.
  const auto component = [&](int index) { return intensity[std::min<uint8_t>(palette[index], 63)]; };
  std::array<uint8_t, 256 * 4> entries;
  for (int colour = 0; colour < 256; ++colour) {
    // The components go out in reverse order, four bytes to a colour, the last of them zero.
    entries[colour * 4 + 0] = component(colour * 3 + 2);
    entries[colour * 4 + 1] = component(colour * 3 + 1);
    entries[colour * 4 + 2] = component(colour * 3 + 0);
    entries[colour * 4 + 3] = 0;
  }
  if (display_calls().set_palette) display_calls().set_palette(0, 256, entries.data());
}

void readmouse(int16_t* dx, int16_t* dy, int16_t* buttons) {
  const DisplayCalls& display = display_calls();
  // Both hooks must be there, so motion and buttons come from the same source or are both zero.
  if (mouseactive && display.take_mouse_motion && display.take_mouse_buttons) {
    display.take_mouse_motion(dx, dy);
    display.take_mouse_buttons(buttons);
    return;
  }
  if (dx) *dx = 0;
  if (dy) *dy = 0;
  if (buttons) *buttons = 0;
}
