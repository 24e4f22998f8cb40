// The window icon, drawn at start-up: a teal hexagon on white, as an 8-bit BMP file in memory.
#include <array>
#include <cmath>
#include <cstdint>

#include "base/bytes.h"
#include "platform/sdl_state.h"

namespace {

constexpr int side = 32;
constexpr int colours = 256;
constexpr int header_size = 14 + 40;
constexpr int palette_size = colours * 4;
constexpr int file_size = header_size + palette_size + side * side;
static_assert(file_size == 2102);

constexpr uint8_t white = 0;
constexpr uint8_t teal = 1;
constexpr uint8_t dark_teal = 2;

// Distance of a pixel's centre from the centre of the icon in the hexagon's own measure: 1 on its edge.
double hexagon_distance(int x, int y) {
  const double dx = std::fabs(x + 0.5 - side / 2.0);
  const double dy = std::fabs(y + 0.5 - side / 2.0);
  const double radius = 15.0;
  const double half_height = radius * std::sqrt(3.0) / 2.0;
  return std::fmax(dy / half_height, (dx + dy / std::sqrt(3.0)) / radius);
}

std::array<uint8_t, file_size> draw_icon() {
  std::array<uint8_t, file_size> file{};
  uint8_t* header = file.data();
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, file_size);
  put32(header + 10, header_size + palette_size);
  put32(header + 14, 40);
  put32(header + 18, side);
  put32(header + 22, side);  // positive: rows from the bottom up
  put16(header + 26, 1);
  put16(header + 28, 8);
  put32(header + 34, side * side);
  put32(header + 46, colours);

  uint8_t* palette = file.data() + header_size;  // blue, green, red, spare
  const uint8_t entries[][3] = {{255, 255, 255}, {160, 150, 0}, {90, 80, 0}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) palette[i * 4 + c] = entries[i][c];

  uint8_t* pixels = file.data() + header_size + palette_size;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double d = hexagon_distance(x, y);
      pixels[(side - 1 - y) * side + x] = d > 1.0 ? white : d > 0.85 ? dark_teal : teal;
    }
  }
  return file;
}

const std::array<uint8_t, file_size> icon = draw_icon();

}  // namespace

const uint8_t* window_icon_bmp() { return icon.data(); }
int window_icon_bmp_size() { return file_size; }
