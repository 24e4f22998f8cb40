// The output half of the display driver: the palette, showing frames and rectangles, and screenshots.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/render/screen.h"
#include "platform/display.h"
#include "platform/driver_log.h"
#include "platform/events.h"
#include "platform/sdl_state.h"

namespace {

// Moves the game's 8-bit pixels to the SDL surface and from there to the screen. The game draws
// either straight into the surface or into own_pixels; attach_frame_buffer decides which, and the
// other functions follow by testing whether own_pixels is empty. Each path that shows or saves the
// surface therefore copies the buffer across first. Over a change of surface, keep_shown_screen
// has to run before the new buffer is attached, and show_again after it.
constexpr int32_t palette_size = 256;
constexpr uint8_t max_component = 63;

// The frame buffer when it cannot be the surface's own pixels; empty otherwise.
std::vector<uint8_t> own_pixels;
uint8_t mirror_colour = 0;

// 6-bit palette components to SDL's 8 bits, truncating: 0 -> 0, 32 -> 129, 63 -> 255.
uint8_t component(uint8_t value) { return static_cast<uint8_t>(std::min(value, max_component) * 255 / 63); }

struct ClippedRect {
  int32_t x, y, w, h;
};

// Clamps each edge by itself, so a part outside is cut off: on a 320 wide surface x -10, w 50
// gives x 0, w 40. A rectangle wholly outside, or of negative size, comes out with a zero side.
ClippedRect clip_to_surface(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t x0 = std::clamp(x, 0, display_surface->w);
  const int32_t y0 = std::clamp(y, 0, display_surface->h);
  const int32_t x1 = std::clamp(x + std::max(w, 0), 0, display_surface->w);
  const int32_t y1 = std::clamp(y + std::max(h, 0), 0, display_surface->h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Brings the surface up to date with the frame buffer inside the rectangle.
void copy_to_surface(const ClippedRect& area) {
  if (own_pixels.empty() || area.w <= 0 || area.h <= 0) return;
  if (SDL_MUSTLOCK(display_surface) && SDL_LockSurface(display_surface) != 0) return;
  auto* target = static_cast<uint8_t*>(display_surface->pixels);
  // Row by row, because the surface's rows may be padded: with width 1400 and pitch 1408, row 2
  // starts at byte 2816 there but at 2800 in own_pixels.
  for (int32_t row = area.y; row < area.y + area.h; ++row)
    std::memcpy(target + row * display_surface->pitch + area.x, own_pixels.data() + row * display_surface->w + area.x,
                area.w);
  if (SDL_MUSTLOCK(display_surface)) SDL_UnlockSurface(display_surface);
}

void copy_whole_frame() { copy_to_surface({0, 0, display_surface->w, display_surface->h}); }

// The pixels the game draws into for the current surface, rows of the surface's width.
uint8_t* drawn_pixels() {
  return own_pixels.empty() ? static_cast<uint8_t*>(display_surface->pixels) : own_pixels.data();
}

}  // namespace

// The pointer holds until the next attach or detach, as both empty own_pixels. A buffer of the
// driver's starts filled with colour 0.
uint8_t* attach_frame_buffer(SDL_Surface* surface) {
  own_pixels.clear();
  if (surface->pitch == surface->w && !SDL_MUSTLOCK(surface)) return static_cast<uint8_t*>(surface->pixels);
  own_pixels.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  return own_pixels.data();
}

void detach_frame_buffer() {
  own_pixels.clear();
  own_pixels.shrink_to_fit();
  framebuffer = nullptr;
}

ShownScreen keep_shown_screen() {
  ShownScreen shown;
  if (!display_surface) return shown;
  shown.width = display_surface->w;
  shown.height = display_surface->h;
  const uint8_t* pixels = drawn_pixels();
  shown.pixels.assign(pixels, pixels + static_cast<size_t>(shown.width) * shown.height);
  if (const SDL_Palette* palette = display_surface->format->palette)
    shown.colours.assign(palette->colors, palette->colors + palette->ncolors);
  return shown;
}

// Colours go in before the size test, so they survive a change of size. The pixels go to where the
// game draws, so the next present shows them too.
void show_again(ShownScreen shown) {
  if (!display_surface) return;
  if (!shown.colours.empty())
    SDL_SetColors(display_surface, shown.colours.data(), 0,
                  std::min(static_cast<int>(shown.colours.size()), palette_size));
  if (shown.width != display_surface->w || shown.height != display_surface->h) return;
  std::memcpy(drawn_pixels(), shown.pixels.data(), shown.pixels.size());
  copy_whole_frame();
  SDL_UpdateRect(display_surface, 0, 0, 0, 0);
}

void display_set_palette(int32_t first, int32_t count, const uint8_t* entries) {
  // A range past the end is refused whole: first 250 takes a count of 6, not 7.
  if (!display_surface || !entries || first < 0 || count <= 0 || first + count > palette_size) return;
  std::array<SDL_Color, palette_size> colours{};
  for (int32_t i = 0; i < count; ++i) {
    // Four bytes per colour in the order blue, green, red, spare; entries starts at colour
    // `first`, not at colour 0.
    const uint8_t* entry = entries + i * 4;
    colours[i] = {component(entry[2]), component(entry[1]), component(entry[0]), entry[3]};
  }
  SDL_SetColors(display_surface, colours.data(), first, count);
}

void display_present() {
  events_pump();
  if (!display_surface) return;
  copy_whole_frame();
  SDL_UpdateRect(display_surface, 0, 0, 0, 0);
  run_held_fullscreen_toggle();
  // Runs after the frame is shown, so pixels the game leaves undrawn in the next one appear in a
  // flat colour that changes with each frame.
  if (mirror_fill && graphicsmode == graphics_mode_on && framebuffer) {
    std::memset(framebuffer, mirror_colour, static_cast<size_t>(screenwidth) * screenheight);
    ++mirror_colour;
  }
}

void display_refresh_area(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!display_surface) return;
  const ClippedRect area = clip_to_surface(x, y, width, height);
  // SDL_UpdateRect takes four zeros as the whole screen, so an empty area must not reach it.
  if (area.w <= 0 || area.h <= 0) return;
  copy_to_surface(area);
  SDL_UpdateRect(display_surface, area.x, area.y, area.w, area.h);
}

int32_t display_save_bmp(const char* path) {
  if (!display_surface || !path) return -1;
  copy_whole_frame();
  SDL_RWops* file = SDL_RWFromFile(path, "wb");
  if (!file) return -1;
  // The 1 makes SDL close the file, on failure as well.
  return SDL_SaveBMP_RW(display_surface, file, 1) == 0 ? 0 : -1;
}

void display_sync_stub() {}
