// The sizes the game offers, and per aspect class the sizes the HUD can be laid out in.
#include "platform/mode_tables.h"

namespace {

// Answers two questions from constant arrays: which render sizes belong to an aspect class, and
// which row of the screen-mode table has a given size. Rows are filled by position and share the
// text constants, so one size can carry different texts in different tables: 1280x800 is the
// original size times 4 in the class tables but a 16/10 screen size in screen_modes. The class
// arrays are private and leave here only as spans. Nothing is written at run time, and neither
// lookup needs the other to run first.
constexpr const char* original = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION";
constexpr const char* original_x2 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 2";
constexpr const char* original_x3 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 3";
constexpr const char* original_x4 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 4";
constexpr const char* original_x5 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 5";
constexpr const char* original_x6 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 6";
constexpr const char* original_x7 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 7";
constexpr const char* original_x8 = "ORIGINAL 8/5 ASPECT RATIO RESOLUTION X 8";
// The screen texts go with rows of screen_modes, the normal and same texts with the class tables;
// the original texts serve both.
constexpr const char* screen_4_3 = "4/3 ASPECT RATIO SCREEN RESOLUTION";
constexpr const char* screen_16_9 = "16/9 ASPECT RATIO SCREEN RESOLUTION";
constexpr const char* screen_16_10 = "16/10 ASPECT RATIO SCREEN RESOLUTION";
constexpr const char* screen_5_4 = "5/4 ASPECT RATIO SCREEN RESOLUTION";
constexpr const char* normal_4_3 = "NORMAL 4/3 ASPECT RATIO RESOLUTION";
constexpr const char* same_16_10 = "16/10 RES : SAME ASPECT THAN SCREEN RES";
constexpr const char* same_5_4 = "5/4 RES : SAME ASPECT THAN SCREEN RES";
constexpr const char* same_16_9 = "16/9 RES : SAME ASPECT THAN SCREEN RES";

// Rows go by height, then by width, so the width can fall from one row to the next: 1280x800
// stands before 1200x900. The aspect is nominal: 1066x800 counts as 4/3 although 800 * 4 / 3 is
// 1066.67.
constexpr rendersizerec class_8_5[] = {
    {320, 200, aspect_8_5, original},      {640, 400, aspect_8_5, original_x2},   {640, 480, aspect_4_3, normal_4_3},
    {864, 540, aspect_8_5, same_16_10},    {960, 600, aspect_8_5, original_x3},   {1066, 800, aspect_4_3, normal_4_3},
    {1280, 800, aspect_8_5, original_x4},  {1200, 900, aspect_4_3, normal_4_3},   {1440, 900, aspect_8_5, same_16_10},
    {1600, 1000, aspect_8_5, original_x5}, {1400, 1050, aspect_4_3, normal_4_3},  {1680, 1050, aspect_8_5, same_16_10},
    {1600, 1200, aspect_4_3, normal_4_3},  {1920, 1200, aspect_8_5, original_x6}, {2240, 1400, aspect_8_5, original_x7},
    {2132, 1600, aspect_4_3, normal_4_3},  {2560, 1600, aspect_8_5, original_x8},
};

// In its own class a 4/3 size carries aspect 0.
constexpr rendersizerec class_4_3[] = {
    {320, 200, aspect_8_5, original},
    {320, 240, 0, normal_4_3},
    {400, 300, 0, normal_4_3},
    {512, 384, 0, normal_4_3},
    {640, 400, aspect_8_5, original_x2},
    {640, 480, 0, normal_4_3},
    {720, 540, 0, normal_4_3},
    {800, 600, 0, normal_4_3},
    {960, 600, aspect_8_5, original_x3},
    {1024, 768, 0, normal_4_3},
    {1152, 864, 0, normal_4_3},
    {1280, 800, aspect_8_5, original_x4},
    {1280, 960, 0, normal_4_3},
    {1400, 1050, 0, normal_4_3},
    {1600, 1000, aspect_8_5, original_x5},
    {1600, 1200, 0, normal_4_3},
    {1920, 1200, aspect_8_5, original_x6},
    {2048, 1536, 0, normal_4_3},
};

// The multiples of 320x200 end at 1280x800, the last to fit in the class's largest size,
// 1280x1024; times 5 would be 1600 wide.
constexpr rendersizerec class_5_4[] = {
    {320, 200, aspect_8_5, original},     {320, 256, aspect_5_4, same_5_4},    {640, 400, aspect_8_5, original_x2},
    {640, 512, aspect_5_4, same_5_4},     {960, 600, aspect_8_5, original_x3}, {960, 768, aspect_5_4, same_5_4},
    {1280, 800, aspect_8_5, original_x4}, {1280, 1024, aspect_5_4, same_5_4},
};

// Here height is the limit: 1600x1000 is the last multiple of 320x200, since 1920x1200 is taller
// than 1920x1080.
constexpr rendersizerec class_16_9[] = {
    {320, 200, aspect_8_5, original},     {640, 360, aspect_16_9, same_16_9},    {640, 400, aspect_8_5, original_x2},
    {640, 480, aspect_4_3, normal_4_3},   {960, 540, aspect_16_9, same_16_9},    {960, 600, aspect_8_5, original_x3},
    {960, 720, aspect_4_3, normal_4_3},   {1280, 720, aspect_16_9, same_16_9},   {1024, 768, aspect_4_3, normal_4_3},
    {1360, 768, aspect_16_9, same_16_9},  {1280, 800, aspect_8_5, original_x4},  {1200, 900, aspect_4_3, normal_4_3},
    {1600, 900, aspect_16_9, same_16_9},  {1600, 1000, aspect_8_5, original_x5}, {1440, 1080, aspect_4_3, normal_4_3},
    {1920, 1080, aspect_16_9, same_16_9},
};

}  // namespace

// Sorted by width, then height. The header's extern declaration gives this const array external
// linkage; without it the name would be local to this file. screen_mode_count has to agree with
// the 27 rows: a smaller count does not compile, and a larger one adds rows that no initialiser
// fills.
const std::array<screenmoderec, screen_mode_count> screen_modes = {{
    {320, 200, aspect_8_5, 0, original},       {320, 240, aspect_4_3, 0, screen_4_3},
    {400, 300, aspect_4_3, 0, screen_4_3},     {512, 384, aspect_4_3, 0, screen_4_3},
    {640, 360, aspect_16_9, 0, screen_16_9},   {640, 400, aspect_8_5, 0, original_x2},
    {640, 480, aspect_4_3, 0, screen_4_3},     {720, 540, aspect_4_3, 0, screen_4_3},
    {800, 600, aspect_4_3, 0, screen_4_3},     {864, 540, aspect_8_5, 0, screen_16_10},
    {960, 540, aspect_16_9, 0, screen_16_9},   {1024, 768, aspect_4_3, 0, screen_4_3},
    {1152, 864, aspect_4_3, 0, screen_4_3},    {1280, 720, aspect_16_9, 0, screen_16_9},
    {1280, 800, aspect_8_5, 0, screen_16_10},  {1280, 960, aspect_4_3, 0, screen_4_3},
    {1280, 1024, aspect_5_4, 0, screen_5_4},   {1360, 768, aspect_16_9, 0, screen_16_9},
    {1400, 1050, aspect_4_3, 0, screen_4_3},   {1440, 900, aspect_8_5, 0, screen_16_10},
    {1600, 900, aspect_16_9, 0, screen_16_9},  {1600, 1200, aspect_4_3, 0, screen_4_3},
    {1680, 1050, aspect_8_5, 0, screen_16_10}, {1920, 1080, aspect_16_9, 0, screen_16_9},
    {1920, 1200, aspect_8_5, 0, screen_16_10}, {2048, 1536, aspect_4_3, 0, screen_4_3},
    {2560, 1600, aspect_8_5, 0, screen_16_10},
}};

// The spans point into arrays that live as long as the program, so a caller may keep one.
std::span<const rendersizerec> render_sizes_of_class(int32_t aspect) {
  switch (aspect) {
    case aspect_8_5:
      return class_8_5;
    case aspect_4_3:
      return class_4_3;
    case aspect_5_4:
      return class_5_4;
    case aspect_16_9:
      return class_16_9;
    default:
      // The 0 carried by the 4/3 rows of class_4_3 also ends here: that class is found by
      // aspect_4_3, not by the aspect of those rows.
      return {};
  }
}

// Only an exact match of both numbers counts: 640x480 gives row 6, 1366x768 gives -1.
int find_screen_mode(int32_t width, int32_t height) {
  for (int row = 0; row < screen_mode_count; ++row)
    if (screen_modes[row].width == width && screen_modes[row].height == height) return row;
  return -1;
}
