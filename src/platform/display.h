// The display driver: the window, video modes and the mode list, palette and frame presentation.
#pragma once

#include <array>
#include <cstdint>

struct screenmoderec {
  int32_t width;
  int32_t height;
  int32_t aspect;     // aspect class: 256 for 8/5 and 16/10, 512 for 4/3, 1024 for 5/4, 2048 for 16/9
  int32_t available;  // the display offers it now
  const char* label;
};

// A size in which the HUD can be laid out on a screen of one aspect class.
struct rendersizerec {
  int32_t width;
  int32_t height;
  int32_t aspect;
  const char* label;
};

inline constexpr int screen_mode_count = 27;
inline constexpr int max_render_sizes = 18;

// Every size the game offers, by width, then height; remade with the available flags at every mode change.
extern std::array<screenmoderec, screen_mode_count> screenmode_table;
// The render sizes of the current screen's aspect class: the first `rendersize_count` entries. Entries past
// the count keep what an earlier class left there.
extern std::array<rendersizerec, max_render_sizes> rendersize_list;
extern int32_t rendersize_count;

// "Fullscreen" of the "Screen Setup" settings, read before the driver starts: the player's choice, which the
// toggle sets. The screen may still show a window (`display_is_fullscreen`) when full screen cannot be had.
extern int32_t Fullscreen;

// The program's arguments as the driver kept them at start-up.
extern int32_t startup_argc;
extern char** startup_argv;

// Starts SDL video; again with argc 0 and no arguments for a display change, which keeps the arguments and
// the transport choice. Failures end the program.
void driver_startup(int32_t argc, char** argv, const char* title, const char* icon_title);
// Opens the game's video mode. The mode number is not used. A size the display cannot show is replaced by
// one it can; the result is always 0.
int32_t display_enter_mode(int32_t mode, int32_t width, int32_t height);
// Whether the screen shows the current mode full screen.
bool display_is_fullscreen();
// The full-screen toggle: the window becomes the full screen or back, keeping its size where it can; a window
// that full screen fell back to asks for full screen again.
void display_flip_fullscreen();
// Mode 3 (text) shuts the video; any other mode is not supported and only logged.
void setvmode(int32_t mode);
void display_close();
// Reads "640x480" (a lower-case x); 1 on success, each value stored when its pointer is given.
int32_t parse_size_text(const char* text, int32_t* width, int32_t* height);

// Sets palette entries from 4-byte requests (blue, green, red, spare) of 6-bit components.
void display_set_palette(int32_t first, int32_t count, const uint8_t* entries);
// Pumps the window events and shows the frame buffer.
void display_present();
void display_refresh_area(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t display_save_bmp(const char* path);  // 0 written, -1 failed
// The palette fade's wait for the screen refresh: nothing to wait for here.
void display_sync_stub();

// The HUD's side of a mode change, installed by the shell. The driver carries the render-size index of each
// of the five HUD elements (-1 unset) over to the new screen's aspect class, then has the HUD laid out anew;
// the full-screen toggle also sets the view window again.
struct HudHooks {
  std::array<int32_t*, 5> rendersize;
  void (*relayout)();
  void (*setviewwindow)();
};
void set_hud_hooks(const HudHooks& hooks);
