// The display driver: the window, video modes and the mode list, palette and frame presentation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct screenmoderec {
  int32_t width;
  int32_t height;
  int32_t aspect;     // aspect class
  int32_t available;  // the display offers it
  const char* label;
};

struct rendersizerec {
  int32_t width;
  int32_t height;
  int32_t aspect;
  const char* label;
};

inline constexpr int screen_mode_count = 27;
extern std::array<screenmoderec, screen_mode_count> screenmode_table;
extern std::vector<rendersizerec> rendersize_list;

// Settings of the "Screen Setup" section that the driver reads.
extern int32_t Fullscreen;

void driver_startup(int32_t argc, char** argv, const char* title, const char* icon_title);
int32_t display_enter_mode(int32_t mode, int32_t width, int32_t height);
void display_flip_fullscreen();
void setvmode(int32_t mode);
void display_close();
int32_t parse_size_text(const char* text, int32_t* width, int32_t* height);
void display_set_palette(int32_t first, int32_t count, const uint8_t* entries);
void display_present();
void display_refresh_area(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t display_save_bmp(const char* path);  // 0 written, -1 failed
