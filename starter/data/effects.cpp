// Effects painted for the roles the game gives their tiles, their noise seeded by their tile numbers. Distances
// are in half pixels from a picture's centre, so that pictures of even sides are round about the middle of
// their four central pixels.
#include "starter/data/effects.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/content/tiles.h"
#include "starter/data/models.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

// The frames that the scripts play of a teleport's flash, a spurt of blood or a spark.
constexpr int32_t effect_frames = 4;

// The eight directions round the compass, as steps across and down.
constexpr std::array<int32_t, 8> compass_x{1, 1, 0, -1, -1, -1, 0, 1}, compass_y{0, 1, 1, 1, 0, -1, -1, -1};

// How far pixel x lies from the middle of a row of `size` pixels, in half pixels.
constexpr int32_t centre_offset(int32_t x, int32_t size) { return 2 * x + 1 - size; }

// The square of the distance of pixel (x, y) from the centre of the picture, in half pixels.
int32_t centre_distance2(const Picture& p, int32_t x, int32_t y) {
  const int32_t dx = centre_offset(x, p.width), dy = centre_offset(y, p.height);
  return dx * dx + dy * dy;
}

// A bubble of air: a thin bright rim round a clear middle, a glint at the top left and the rim dimmer below.
Picture bubble() {
  Picture p(12, 12);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const int32_t d = centre_distance2(p, x, y);
      if (d > 11 * 11 || d <= 8 * 8) continue;
      p.at(x, y) = colour(Ramp::sky, x + y < 11 ? 13 : x + y < 15 ? 11 : 8);
    }
  fill_rect(p, 3, 3, 5, 5, colour(Ramp::sky, 15));
  return p;
}

// The column of light where a traveller arrives or leaves, frame f of `frames`: the game stretches it up from
// a line and draws it see-through; it burns white at its core, streaked along its height, and thins out.
Picture teleport_flash(int32_t f, int32_t frames) {
  constexpr int32_t w = 32, h = 128;
  Picture p(w, h);
  const int32_t half = 15 - f * 8 / frames;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = std::abs(centre_offset(x, w)) / 2;  // in whole pixels
      if (dx > half) continue;
      const int32_t end = std::min(y, h - 1 - y);  // the column tapers at both ends
      const int32_t streak = value_noise(x * 8, y + f * 16, 8, 256, tile::teleport_flash) - 128;
      int32_t heat = 255 - dx * 255 / (half + 1) + streak / 2 - f * 200 / frames;
      if (end < 20) heat -= (20 - end) * 10;
      if (heat < 40) continue;
      p.at(x, y) = ramp_colour(Ramp::sky, 6, 15, heat);
    }
  return p;
}

// Blood thrown up from a wound, frame f of `frames`: a jet of drops from the foot of the picture that spreads
// as it rises and falls back apart.
Picture blood_spurt(int32_t f, int32_t frames) {
  constexpr int32_t w = 24, h = 32;
  Picture p(w, h);
  const int32_t t = f + 1;
  constexpr int32_t drops = 14;
  for (int32_t drop = 0; drop < drops; ++drop) {
    const uint32_t r = hash3(drop, 0, tile::blood_spurt);
    const int32_t vx = static_cast<int32_t>(r % 9) - 4;       // half pixels a frame across
    const int32_t vy = 5 + static_cast<int32_t>(r >> 8) % 4;  // pixels a frame up, less the fall
    const int32_t x = w / 2 + vx * t / 2;
    const int32_t y = h - 3 - vy * t + t * t * 3 / 2;
    const int32_t radius = 2 - t * 2 / (frames + 1) - static_cast<int32_t>(r >> 16) % 2;
    const uint8_t c = colour(Ramp::red, 7 + static_cast<int32_t>(r >> 20) % 5);
    if (radius <= 0)
      p.put(x, y, c);
    else
      fill_circle(p, x, y, radius, c);
    p.put(x - vx / 3, y + 1, colour(Ramp::red, 5));  // the trail behind the drop
  }
  return p;
}

// Where a touch or a shot meets a force field: a white-hot point and crackling rays in the field's blue,
// shorter and fewer from frame to frame.
Picture force_field_spark(int32_t f, int32_t frames) {
  constexpr int32_t size = 24, c = size / 2;
  Picture p(size, size);
  constexpr int32_t directions = static_cast<int32_t>(compass_x.size());
  const int32_t rays = directions - f;
  for (int32_t ray = 0; ray < rays; ++ray) {
    const uint32_t r = hash3(ray, f, tile::force_field_spark);
    const int32_t reach = (4 + static_cast<int32_t>(r % 8)) * (frames + 1 - f) / (frames + 1);
    // A ray runs out along a compass direction, bent by a kink of its own halfway out.
    const int32_t kink_x = static_cast<int32_t>(r >> 8) % 3 - 1, kink_y = static_cast<int32_t>(r >> 12) % 3 - 1;
    const int32_t d = (ray + static_cast<int32_t>(r >> 16) % 2) % directions;
    const int32_t mx = c + compass_x[d] * reach / 2 + kink_x, my = c + compass_y[d] * reach / 2 + kink_y;
    draw_line(p, c, c, mx, my, colour(Ramp::sky, 13));
    draw_line(p, mx, my, c + compass_x[d] * reach, c + compass_y[d] * reach, colour(Ramp::sky, 10));
  }
  fill_circle(p, c, c, std::max(1, 3 - f), colour(Ramp::sky, 15));
  p.put(c, c, colour(Ramp::cream, 15));
  return p;
}

// The source of a stain: a drop of the amber liquid whose pool the game recolours to match. Its round body
// lies a pixel below the picture's middle.
Picture stain_drop() {
  Picture p(6, 8);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const int32_t dx = centre_offset(x, p.width), dy = centre_offset(y, p.height) - 2;
      const bool round = dx * dx + dy * dy <= 6 * 6 && y >= 3;
      const bool point = y < 3 && std::abs(dx) <= y * 2;  // the tip, narrowing upward
      if (round || point) p.at(x, y) = colour(Ramp::gold, 12 - (dx + dy) / 3);
    }
  p.put(2, 4, colour(Ramp::gold, 15));
  return p;
}

// Flames rising from the floor, frame f of `frames`: tongues that lick up in turn from a white-hot bed, tallest
// at the middle, kindling over the first frames and dying down over the last.
Picture flames(int32_t w, int32_t h, int32_t f, int32_t frames, uint32_t seed) {
  Picture p(w, h);
  const int32_t life = std::min({256, (f + 1) * 64, (frames - f) * 256 / 5});  // 256 in full blaze
  const int32_t tallest = h * 3 / 4 * life / 256;  // at the middle; a lick carries a column up to the top row
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = std::abs(centre_offset(x, w));
      const int32_t middle = 256 - dx * dx * 256 / (w * w);  // 256 at the middle, 0 at the sides
      const int32_t lick = fractal_noise(x * 2, y + f * 9, 8, 64, seed) - 128;
      const int32_t reach = std::min(h - 1, tallest * (middle + lick) / 256);  // the flame's height in this column
      const int32_t above_floor = h - 1 - y;
      if (reach <= 0 || above_floor > reach) continue;
      const int32_t heat = 255 - above_floor * 200 / reach + lick / 3 - dx * 40 / w;
      p.at(x, y) = ramp_colour(Ramp::fire, 3, 14, heat);
    }
  return p;
}

// The frames of a fire from its first tile on, whose noise that tile seeds. The game centres a fire on the
// floor, so the pictures' offset lifts them onto it.
void add_fire(TileSet& tiles, int16_t first, int32_t w, int32_t h) {
  for (int32_t f = 0; f < tile::fire_frames; ++f)
    tiles[first + f] = {flames(w, h, f, tile::fire_frames, static_cast<uint32_t>(first)),
                        animation_word(0, animation::none, 0, 0, static_cast<int8_t>(h / 2))};
}

// A tracer round: a white-hot slug in an orange glow; its trail pieces are the same picture, dimmed by the game.
Picture tracer() {
  Picture p(12, 12);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const int32_t d = centre_distance2(p, x, y);
      if (d <= 3 * 3)
        p.at(x, y) = colour(Ramp::cream, 15);
      else if (d <= 6 * 6)
        p.at(x, y) = colour(Ramp::gold, 14);
      else if (d <= 9 * 9)
        p.at(x, y) = colour(Ramp::fire, 11);
      else if (d <= 12 * 12 && (x + y) % 2 == 0)
        p.at(x, y) = colour(Ramp::fire, 7);
    }
  return p;
}

// A gob of goo: a wet, lumpy green blob with a shine, that falls as it flies and splats where it lands.
Picture goo() {
  Picture p(12, 12);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const int32_t d = centre_distance2(p, x, y);
      const int32_t lump = static_cast<int32_t>(hash3(x / 3, y / 3, tile::goo) % 48);
      if (d > 11 * 11 - lump) continue;
      p.at(x, y) = colour(Ramp::olive, 12 - (2 * (x + y) - 11) / 5);
    }
  fill_rect(p, 3, 3, 5, 4, colour(Ramp::olive, 15));
  return p;
}

// The contact bomb that stays where it was laid: a low steel dome on a ring of feet, with a red lamp on top.
Picture stuck_bomb() {
  const Model m = {{Solid::rod_z, 0, 0, 1.5f, 7.0f, 7.0f, 1.5f, Ramp::grey, 10, 0, 0.4f},
                   {Solid::ellipsoid, 0, 0, 3.0f, 6.0f, 6.0f, 4.0f, Ramp::olive, 12, 0, 0.4f},
                   {Solid::rod_z, 0, 0, 6.5f, 1.6f, 1.6f, 0.6f, Ramp::steel, 13, 0, 0.6f},
                   glowing_ball(0, 0, 8.0f, 1.5f, 1.5f, 1.5f, Ramp::red, 15)};
  return render_model(m, 1, 16, 12);
}

// The contact bomb that rolls: a ball of red plate girdled by a steel band, with a lamp set into the band.
Picture rolling_bomb() {
  const Model m = {{Solid::ellipsoid, 0, 0, 7.0f, 7.0f, 7.0f, 7.0f, Ramp::red, 12, 0, 0.5f},
                   {Solid::rod_z, 0, 0, 7.0f, 7.4f, 7.4f, 1.4f, Ramp::steel, 12, 0, 0.6f},
                   glowing_ball(0, -7.2f, 7.0f, 1.3f, 1.3f, 1.3f, Ramp::gold, 15)};
  return render_model(m, 1, 16, 16);
}

}  // namespace

void add_event_effects(TileSet& tiles) {
  tiles[tile::bubble] = {bubble()};
  for (int32_t f = 0; f < effect_frames; ++f) {
    tiles[tile::teleport_flash + f] = {teleport_flash(f, effect_frames)};
    tiles[tile::blood_spurt + f] = {blood_spurt(f, effect_frames)};
    tiles[tile::force_field_spark + f] = {force_field_spark(f, effect_frames)};
  }
  tiles[tile::stain_source] = {stain_drop()};
  add_fire(tiles, tile::fire, 32, 48);
  add_fire(tiles, tile::fire_2, 24, 56);
  tiles[tile::tracer] = {tracer()};
  tiles[tile::goo] = {goo()};
  tiles[tile::stuck_bomb] = {stuck_bomb()};
  tiles[tile::rolling_bomb] = {rolling_bomb()};
}

}  // namespace starter
