// The line editor.
#include "game/hud/line_editor.h"
#include "game/content/tiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/engine_hooks.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/trig.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "platform/keyboard.h"

char scratchtext[2048];
char chattext[41];
int32_t inputlength;

namespace {

// The cursor is drawn at half the scale of the layout its text is drawn in, and with that layout's aspect.
void draw_cursor(int32_t x, int32_t y, bool menu_layout) {
  const int16_t tile = static_cast<int16_t>(tile::text_cursor + ((timerclock >> 3) % 7));
  const int8_t shade = static_cast<int8_t>(4 - (sine((timerclock << 4) & 2047) >> 11));
  const int element = menu_layout ? hud_element::menu : hud_element::messages;
  const int32_t px = menu_layout ? menuxpos(x) : messagexpos(x, 'C');
  // In the message layout the text stands above the status bar, and so does its cursor.
  const int32_t py = menu_layout ? menuypos(y) : messageypos(y, 'B');
  drawscreentile(px, py, hudlayout[element].scale / 2, 0, tile, shade, 0,
                 static_cast<int16_t>(tile_flag::on_screen + hudaspect(element)), 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
}

}  // namespace

int32_t textentry(int32_t x, int32_t y, char* buffer, int32_t maximum, int32_t mode) {
  while (kbd_any_key_hit()) {
    const uint8_t c = kbd_wait_char();
    if (c == no_character) {
      // Keypad Enter gives no character: the code of the key just read ends the line.
      if (kbd_latest_key != key::kpad_enter) continue;
      kbd_state[key::kpad_enter] = 0;
      return 1;
    }
    if (c == 8) {
      if (inputlength > 0) buffer[--inputlength] = '\0';
    } else if (c == 13) {
      kbd_state[key::enter] = kbd_state[key::kpad_enter] = 0;
      return 1;
    } else if (c == 27) {
      kbd_state[key::escape] = 0;
      return -1;
    } else if (c >= 32 && c <= 126 && inputlength < maximum) {
      buffer[inputlength++] = static_cast<char>(std::toupper(c));
      buffer[inputlength] = '\0';
    }
  }
  if (mode == textentry_hidden) return 0;
  const int8_t shade = static_cast<int8_t>(mode & 255);
  int32_t end;
  if (mode == textentry_stars) {
    char stars[41];
    const int n = std::min<int32_t>(inputlength, 40);
    std::memset(stars, '*', static_cast<size_t>(n));
    stars[n] = '\0';
    end = drawfonttext(x, y, stars, shade, tile_flag::on_screen_top_left);
  } else {
    end = drawfonttext(x, y, buffer, shade, text_place::bottom | tile_flag::on_screen_top_left);
  }
  draw_cursor(end + 8, y + 4, mode == textentry_stars);
  return 0;
}
