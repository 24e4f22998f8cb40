// Builds the palette, its shade and blend tables, the colour remaps and the screen palettes.
#include "starter/data/palette.h"

#include "base/bytes.h"
#include "game/content/palettes.h"

namespace starter {
namespace {

// Expands sixteen pairs of colours into a 256-entry palette and derives from it the tables that
// darken, blend and recolour palette indices. The base palette is built once on first use and
// shared by the table builders, which mostly search it for the entry closest to a computed colour.
// palette_file and lookup_file write the results out as byte streams whose order is the format.
// Index 255 is kept apart throughout: searches skip it, and shading and remaps map it to itself.
struct RampDesign {
  Rgb body;       // the colour at step 11
  Rgb highlight;  // the colour at step 15
};

// Row r fills palette entries r * 16 to r * 16 + 15, so changing the order of the rows changes
// what existing indices look like.
constexpr RampDesign ramp_designs[16] = {
    {{44, 44, 44}, {63, 63, 63}},  // grey
    {{54, 50, 40}, {63, 62, 56}},  // cream
    {{44, 18, 12}, {58, 36, 28}},  // brick
    {{44, 26, 10}, {60, 44, 24}},  // rust
    {{50, 42, 28}, {62, 56, 44}},  // sand
    {{34, 36, 16}, {50, 52, 30}},  // olive
    {{16, 44, 12}, {36, 62, 30}},  // green
    {{10, 38, 36}, {30, 58, 54}},  // teal
    {{30, 36, 44}, {50, 56, 62}},  // steel
    {{12, 20, 52}, {32, 42, 63}},  // blue
    {{34, 16, 44}, {52, 36, 60}},  // violet
    {{52, 34, 26}, {63, 50, 42}},  // flesh
    {{56, 46, 8}, {63, 60, 32}},   // gold
    {{54, 6, 4}, {63, 30, 20}},    // red
    {{24, 40, 58}, {46, 56, 63}},  // sky
    {{63, 30, 0}, {63, 63, 44}},   // fire
};

constexpr int32_t body_step = 11;

// Gives exactly a at t = 0 and b at t = of. The parameters are signed so that b - a may be
// negative: 63 moved 2/5 of the way to 6 is 63 - 22 = 41.
uint8_t mix(int32_t a, int32_t b, int32_t t, int32_t of) { return static_cast<uint8_t>(a + (b - a) * t / of); }
Rgb mix(Rgb a, Rgb b, int32_t t, int32_t of) {
  return {mix(a.r, b.r, t, of), mix(a.g, b.g, t, of), mix(a.b, b.b, t, of)};
}

Palette make_base_palette() {
  Palette palette{};
  for (int32_t r = 0; r < 16; ++r) {
    const RampDesign& design = ramp_designs[r];
    // Only the first ramp starts at pure black, which makes entry 0 the black that
    // make_shade_table falls back on. The others start at a twelfth of their body colour, so brick
    // red starts at 44 / 12 = 3.
    const Rgb darkest = r == 0 ? Rgb{0, 0, 0}
                               : Rgb{static_cast<uint8_t>(design.body.r / 12), static_cast<uint8_t>(design.body.g / 12),
                                     static_cast<uint8_t>(design.body.b / 12)};
    for (int32_t step = 0; step < 16; ++step) {
      // Two straight runs meet at the body colour: brick red climbs from 3 to 44 over steps 0..11,
      // then to 58 at step 15, passing 44 + 14 * 2 / 4 = 51 at step 13.
      palette[r * 16 + step] = step <= body_step ? mix(darkest, design.body, step, body_step)
                                                 : mix(design.body, design.highlight, step - body_step, 15 - body_step);
    }
  }
  // Must follow the loop, which has just filled this entry as the last step of the fire ramp.
  palette[255] = {63, 0, 63};  // never shown: the transparent colour
  return palette;
}

// A squared distance is enough because results are only compared. Green differences weigh most and
// blue least.
int32_t distance(Rgb a, Rgb b) {
  const int32_t dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

uint8_t nearest_among(const Palette& palette, Rgb rgb, int32_t first, int32_t end, uint8_t best,
                      int32_t best_distance) {
  for (int32_t c = first; c < end; ++c) {
    if (c == 255) continue;
    const int32_t d = distance(palette[c], rgb);
    // The strict comparison lets the earlier candidate win a tie, including the `best` passed in.
    if (d < best_distance) best = static_cast<uint8_t>(c), best_distance = d;
  }
  return best;
}

// Distance shading keeps a colour in its own ramp (or black), so that far walls darken without changing hue.
std::vector<uint8_t> make_shade_table(const Palette& palette) {
  std::vector<uint8_t> table(shade_rows * 256);
  for (int32_t row = 0; row < shade_rows; ++row) {
    for (int32_t c = 0; c < 256; ++c) {
      const Rgb full = palette[c];
      const int32_t keep = shade_rows - row;
      const Rgb dark{static_cast<uint8_t>(full.r * keep / shade_rows), static_cast<uint8_t>(full.g * keep / shade_rows),
                     static_cast<uint8_t>(full.b * keep / shade_rows)};
      // Clearing the low four bits finds the start of the ramp: 91 gives 80, so the search covers
      // 80..95. Black is the starting best and wins unless a step of the ramp is strictly closer.
      const int32_t first = c & ~15;
      table[row * 256 + c] =
          c == 255 ? 255 : nearest_among(palette, dark, first, first + 16, 0, distance(palette[0], dark));
    }
  }
  return table;
}

// Entry [a * 256 + b] shows two parts of a over one part of b.
std::vector<uint8_t> make_blend_table(const Palette& palette) {
  std::vector<uint8_t> table(65536);
  for (int32_t a = 0; a < 256; ++a) {
    for (int32_t b = 0; b < 256; ++b) {
      const Rgb p = palette[a], q = palette[b];
      const Rgb blend{static_cast<uint8_t>((2 * p.r + q.r) / 3), static_cast<uint8_t>((2 * p.g + q.g) / 3),
                      static_cast<uint8_t>((2 * p.b + q.b) / 3)};
      // Searches the whole palette for each of the 65536 pairs, some 16.7 million comparisons, so
      // this is by far the slowest table to build. The order of a pair matters: 60 over 30 gives
      // 50, but 30 over 60 gives 40.
      table[a * 256 + b] = nearest_colour(palette, blend);
    }
  }
  return table;
}

// A remap that recolours every ramp but fire into one ramp, step for step; `dim` steps darker as well.
std::array<uint8_t, 256> recolour(Ramp into, int32_t dim = 0) {
  std::array<uint8_t, 256> remap{};
  for (int32_t c = 0; c < 256; ++c) {
    const auto colour_c = static_cast<uint8_t>(c);
    // Fire keeps its colours so that flames still look lit on a recoloured sprite. With `dim` 6,
    // level 11 becomes level 5.
    remap[c] = c == 255 || ramp_of(colour_c) == Ramp::fire ? colour_c : colour(into, level_of(colour_c) - dim);
  }
  return remap;
}

struct Remap {
  uint8_t palette;
  std::array<uint8_t, 256> colours;
};

// lookup_file stores the length of this list in one byte, so it can hold at most 255 remaps.
std::vector<Remap> remaps() {
  return {
      {palette::frozen, recolour(Ramp::blue)},
      {palette::blood, recolour(Ramp::red)},
      {3, recolour(Ramp::gold)},
      {palette::shadow, recolour(Ramp::grey, 6)},
      {palette::glowing, recolour(Ramp::green)},
      {palette::stain, recolour(Ramp::gold)},
      {palette::murky, recolour(Ramp::olive)},
      // The players' colours, in the order they are given out.
      {palette::first_player, recolour(Ramp::steel)},
      {10, recolour(Ramp::red)},
      {11, recolour(Ramp::green)},
      {12, recolour(Ramp::gold)},
      {13, recolour(Ramp::violet)},
      {14, recolour(Ramp::teal)},
      {15, recolour(Ramp::rust)},
      {palette::last_player, recolour(Ramp::grey)},
      {card_palette::red, recolour(Ramp::red)},
      {palette::trooper, recolour(Ramp::violet)},
      {card_palette::yellow, recolour(Ramp::gold)},
  };
}

template <typename Change>
std::array<uint8_t, 768> screen_palette(Change change) {
  std::array<uint8_t, 768> out{};
  const Palette& base = base_palette();
  for (int32_t c = 0; c < 256; ++c) {
    const Rgb rgb = change(base[c]);
    out[c * 3] = rgb.r, out[c * 3 + 1] = rgb.g, out[c * 3 + 2] = rgb.b;
  }
  return out;
}

// Clamps before narrowing, since -3 cast straight to a byte would become 253 instead of 0.
uint8_t clamp63(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 63 ? 63 : v); }
// The weights add up to 100, so a grey keeps its own value and the result stays within 0..63.
int32_t luminance(Rgb c) { return (c.r * 30 + c.g * 59 + c.b * 11) / 100; }

}  // namespace

const Palette& base_palette() {
  static const Palette palette = make_base_palette();
  return palette;
}

// The starting distance exceeds the largest possible one, 9 * 63 * 63 = 35721, so the first entry
// always replaces it.
uint8_t nearest_colour(const Palette& palette, Rgb rgb) { return nearest_among(palette, rgb, 0, 255, 0, 1 << 30); }

uint8_t shaded(uint8_t c, int32_t row) {
  static const std::vector<uint8_t> table = make_shade_table(base_palette());
  // Rows outside the table use its nearest end: -3 reads row 0, and anything past the last row
  // reads the last.
  return table[(row < 0 ? 0 : row >= shade_rows ? shade_rows - 1 : row) * 256 + c];
}

std::vector<uint8_t> palette_file() {
  const Palette& palette = base_palette();
  ByteWriter out;
  for (const Rgb& c : palette) out.u8(c.r), out.u8(c.g), out.u8(c.b);
  // The row count precedes the shade table because that table's size, 256 bytes a row, depends on
  // it.
  out.s16(shade_rows);
  const auto shades = make_shade_table(palette);
  out.bytes(shades.data(), shades.size());
  const auto blend = make_blend_table(palette);
  out.bytes(blend.data(), blend.size());
  return std::move(out.data());
}

std::vector<uint8_t> lookup_file() {
  ByteWriter out;
  const auto list = remaps();
  out.u8(static_cast<uint8_t>(list.size()));
  for (const Remap& remap : list) {
    out.u8(remap.palette);
    out.bytes(remap.colours.data(), remap.colours.size());
  }
  const auto water = screen_palette([](Rgb c) { return mix(c, Rgb{6, 22, 34}, 2, 5); });
  const auto night = screen_palette([](Rgb c) {
    // Tints by brightness alone, dropping the hue: luminance 40 becomes {10, 56, 13} and black
    // becomes {0, 6, 0}. Green reaches 84 at luminance 63, hence the clamp.
    const int32_t l = luminance(c);
    return Rgb{clamp63(l / 4), clamp63(l * 5 / 4 + 6), clamp63(l / 3)};
  });
  const auto title = screen_palette([](Rgb c) { return Rgb{clamp63(c.r + 3), c.g, clamp63(c.b - 3)}; });
  const auto logo = screen_palette([](Rgb c) { return Rgb{clamp63(c.r - 4), clamp63(c.g + 1), clamp63(c.b + 6)}; });
  const auto ending = screen_palette([](Rgb c) {
    const int32_t l = luminance(c);
    return Rgb{clamp63(l + 8), clamp63(l + 2), clamp63(l * 3 / 4)};
  });
  // These five palettes carry neither count nor label, so a reader can tell them apart only by
  // position; keep this order.
  for (const auto* screen : {&water, &night, &title, &logo, &ending}) out.bytes(screen->data(), screen->size());
  return std::move(out.data());
}

}  // namespace starter
