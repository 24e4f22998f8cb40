// "lookup.dat": a count of remap records (palette number and 256-byte colour remap each), then the water,
// night-vision, title, logo and ending palettes of 768 bytes.
#include "game/shell/palettes.h"

#include <array>

#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "game/shell/exit.h"

namespace {

constexpr int palette_bytes = 768;

// Colour 255 is the see-through colour; under water and with night vision it must show black.
void blacken_last_colour(std::array<uint8_t, palette_bytes>& palette) {
  palette[765] = palette[766] = palette[767] = 0;
}

}  // namespace

void genspriteremaps() {
  const int32_t handle = opendatafile("lookup.dat", 0);
  if (handle == -1) exitprogram_failure("\nERROR: File 'LOOKUP.DAT' not found.");
  const auto read_or_refuse = [handle](void* into, int32_t bytes) {
    if (grpread(handle, into, bytes) == bytes) return;
    grpclose(handle);
    exitprogram_failure("\nERROR: File 'LOOKUP.DAT' is cut short.");
  };

  uint8_t records = 0;
  read_or_refuse(&records, 1);
  for (int i = 0; i < records; ++i) {
    uint8_t palette = 0;
    std::array<uint8_t, 256> remap{};
    read_or_refuse(&palette, 1);
    read_or_refuse(remap.data(), 256);
    createshadetable(palette, remap.data(), 0, 0, 0, 1);
  }
  for (auto* screen : {&waterpalette, &nightvisionpalette, &titlepalette, &logopalette, &endingpalette}) {
    read_or_refuse(screen->data(), palette_bytes);
    // Components are 6-bit; a larger one would index past the brightness table.
    for (uint8_t& c : *screen) c = c > 63 ? 63 : c;
  }

  blacken_last_colour(basepalette);
  blacken_last_colour(nightvisionpalette);
  blacken_last_colour(waterpalette);
  grpclose(handle);
}
