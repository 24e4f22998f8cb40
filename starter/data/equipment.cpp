// Weapons in the hand are modelled like the figures and seen from behind the shoulder; they are tall
// pictures, because the game centres them near or below the bottom edge of the screen and only their top
// shows. Effects are painted: glowing balls of noise that swell and fade.
#include "starter/data/equipment.h"

#include <algorithm>
#include <cstdlib>

#include "game/content/tiles.h"
#include "starter/data/models.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

constexpr int32_t view_w = 160, view_h = 200;
constexpr float grip = 50;  // the height of the hand in the view model, before scaling
constexpr float view_scale = 2.6f;

Solid part(Solid::Shape shape, float x, float y, float z, float rx, float ry, float rz, Ramp ramp,
           int32_t bright = 13) {
  return {shape, x, y, z, rx, ry, rz, ramp, bright};
}

// An arm reaching up from the bottom of the view to a gun held at `grip`; `lift` raises or lowers it.
Model gun_in_hand(Ramp body, float length, float bore, float lift, bool flash) {
  Model m = {
      part(Solid::box, 6, -30, (grip + lift) / 2, 7, 7, (grip + lift) / 2, Ramp::olive, 11),
      part(Solid::ellipsoid, 6, -24, grip + lift, 8, 8, 7, Ramp::flesh, 12),
      part(Solid::box, 0, -10, grip + lift + 6, 6, length / 2, 6, body, 13),
      part(Solid::box, 0, length / 2 - 4, grip + lift + 8, bore, 10, bore, Ramp::grey, 10),
  };
  if (flash) m.push_back(part(Solid::ellipsoid, 0, length / 2 + 10, grip + lift + 8, 9, 6, 9, Ramp::fire, 15));
  return m;
}

// Views are modelled small and drawn large, the hand near the top of the picture.
Picture view(Model m, int32_t turn = 3) {
  for (Solid& s : m) {
    s.cx *= view_scale, s.cy *= view_scale, s.cz *= view_scale;
    s.rx *= view_scale, s.ry *= view_scale, s.rz *= view_scale;
  }
  return render_model(m, turn, view_w, view_h);
}

// A boot kicking up into the view.
Model boot(float lift) {
  return {part(Solid::box, 0, -20, (grip + lift) / 2 - 10, 9, 9, (grip + lift) / 2, Ramp::steel, 11),
          part(Solid::box, 0, -6, grip + lift - 10, 10, 18, 8, Ramp::grey, 9)};
}

// An open hand holding something small (a charge, a card, a mine, a detonator).
Model hand_with(Ramp thing, float lift, float size) {
  return {part(Solid::box, 0, -30, (grip + lift) / 2, 7, 7, (grip + lift) / 2, Ramp::olive, 11),
          part(Solid::ellipsoid, 0, -24, grip + lift, 10, 9, 7, Ramp::flesh, 12),
          part(Solid::ellipsoid, 0, -18, grip + lift + 8, size, size, size, thing, 14)};
}

// A glowing ball of fire or smoke, frame f of n: it swells, then thins out.
Picture burst(int32_t size, int32_t f, int32_t n, Ramp ramp, uint32_t seed) {
  Picture p(size, size);
  const int32_t centre = size / 2;
  const int32_t radius = std::max(2, size / 2 * (f + 2) / (n + 1));
  const int32_t fade = f * 255 / std::max(1, n);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const int32_t dx = x - centre, dy = y - centre;
      const int32_t d = dx * dx + dy * dy;
      const int32_t noise = fractal_noise(x + f * 3, y + f * 5, 8, 256, seed);
      if (d > radius * radius * (noise + 128) / 256) continue;
      const int32_t heat = 255 - d * 255 / std::max(1, radius * radius) + (noise - 128) / 2 - fade;
      if (heat < 20) continue;
      p.at(x, y) = ramp_colour(ramp, 2, 15, heat);
    }
  return p;
}

// A picture thinned to `step` of `steps` gone: ever more of its pixels drop out, the rest darken.
Picture fading(Picture p, int32_t step, int32_t steps, uint32_t seed) {
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      uint8_t& c = p.at(x, y);
      if (c == transparent) continue;
      if (static_cast<int32_t>(hash3(x, y, seed) % 256) < step * 256 / steps)
        c = transparent;
      else
        c = lighter(c, -(step * 6 / steps));
    }
  return p;
}

// The left half of the breathing mask round the view: the lower edge of its rubber rim, thicker toward the
// corner and lit along the glass, and half the valve at the middle of its foot. The game mirrors it for the
// right half.
Picture mask_half() {
  constexpr int32_t w = 117, h = 34;
  Picture p(w, h);
  for (int32_t x = 0; x < w; ++x) {
    const int32_t from_middle = w - x;
    const int32_t top = h - 7 - from_middle * from_middle * 20 / (w * w);  // the glass ends here
    for (int32_t y = std::max(0, top); y < h; ++y) {
      const int32_t valve = from_middle * from_middle + (h - y) * (h - y);
      if (valve < 18 * 18)
        p.at(x, y) = valve < 13 * 13 && (x + y) % 3 == 0 ? colour(Ramp::grey, 2) : colour(Ramp::grey, 7);
      else
        p.at(x, y) = y == top ? colour(Ramp::sky, 11) : colour(Ramp::grey, std::max(1, 5 - (y - top) / 3));
    }
  }
  return p;
}

// A small solid lump of debris.
Picture chunk(Ramp ramp, int32_t size, uint32_t seed) {
  Picture p(size, size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const int32_t dx = x - size / 2, dy = y - size / 2;
      if (dx * dx + dy * dy > size * size / 4 * (static_cast<int32_t>(hash3(x, y, seed) % 64) + 192) / 256) continue;
      p.at(x, y) = colour(ramp, 12 - (dx + dy + size) * 8 / (2 * size));
    }
  return p;
}

// A boot print left on the floor: the sole and heel, with the tread of one of two boots, left or right.
Picture footprint(bool left, int32_t tread) {
  Picture p(12, 24);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const int32_t cx = left ? 5 + (y < 12 ? 1 : 0) : 6 - (y < 12 ? 1 : 0);
      const bool sole = y < 15 && (x - cx) * (x - cx) * 16 + (y - 7) * (y - 7) * 4 < 360;
      const bool heel = y >= 17 && y < 23 && std::abs(x - 6) < 4;
      if (!sole && !heel) continue;
      const bool groove = tread == 0 ? y % 3 == 0 : (x + y) % 4 == 0;
      p.at(x, y) = colour(Ramp::grey, groove ? 2 : 4);
    }
  return p;
}

}  // namespace

void add_weapon_views(TileSet& tiles) {
  tiles[2521] = {view(boot(0), 4)};
  tiles[2522] = {view(boot(20), 4)};
  // The rivet pistol: still, firing, kicking back, then three pictures of the reload.
  tiles[2524] = {view(gun_in_hand(Ramp::steel, 34, 2, 0, false))};
  tiles[2525] = {view(gun_in_hand(Ramp::steel, 34, 2, 4, true))};
  tiles[2526] = {view(gun_in_hand(Ramp::steel, 34, 2, 8, false))};
  tiles[2528] = {view(gun_in_hand(Ramp::steel, 34, 2, -20, false), 2)};
  tiles[2529] = {view(gun_in_hand(Ramp::steel, 34, 2, -10, false), 2)};
  tiles[2530] = {view(hand_with(Ramp::gold, 0, 5))};
  tiles[2531] = {view(hand_with(Ramp::gold, 10, 5))};  // the fresh clip lifted toward the grip
  tiles[2532] = {view(gun_in_hand(Ramp::steel, 34, 2, -4, false))};
  // The scattergun, its flash and the pump.
  tiles[2613] = {view(gun_in_hand(Ramp::rust, 60, 3.5f, 0, false))};
  tiles[2615] = {burst(48, 2, 4, Ramp::fire, 3101)};
  for (int32_t f = 0; f < 4; ++f)
    tiles[2616 + f] = {view(gun_in_hand(Ramp::rust, 60, 3.5f, -6.0f * f, false), 3 + (f & 1))};
  // The nailer, and its two flashes.
  for (int32_t f = 0; f < 5; ++f) tiles[2536 + f] = {view(gun_in_hand(Ramp::gold, 50, 3, f % 2 ? 3.0f : 0.0f, false))};
  tiles[2541] = {burst(40, 1, 4, Ramp::fire, 3103)};
  tiles[2542] = {burst(40, 2, 4, Ramp::fire, 3105)};
  for (int32_t f = 0; f < 4; ++f) tiles[2544 + f] = {view(gun_in_hand(Ramp::olive, 70, 6, 2.0f * f, f == 1))};
  for (int32_t f = 0; f < 3; ++f) tiles[2573 + f] = {view(hand_with(Ramp::red, 10.0f * f, 8))};
  tiles[2554] = {view(gun_in_hand(Ramp::violet, 56, 5, 0, false))};
  tiles[2555] = {view(gun_in_hand(Ramp::violet, 56, 5, 3, true))};
  tiles[2556] = {view(gun_in_hand(Ramp::teal, 56, 5, 0, false))};
  tiles[2557] = {view(gun_in_hand(Ramp::teal, 56, 5, 2, false))};
  tiles[2558] = {burst(32, 0, 4, Ramp::sky, 3107)};
  for (int32_t f = 0; f < 4; ++f) tiles[2559 + f] = {view(gun_in_hand(Ramp::teal, 56, 5, 2.0f * (f & 1), f < 2))};
  tiles[2510] = {view(gun_in_hand(Ramp::sky, 48, 4, 0, false))};
  tiles[2511] = {view(gun_in_hand(Ramp::sky, 48, 4, 4, true))};
  for (int32_t f = 0; f < 5; ++f) tiles[2563 + f] = {view(hand_with(Ramp::olive, 8.0f * f, 7))};
  tiles[2548] = {view(gun_in_hand(Ramp::teal, 52, 4, 0, false))};
  for (int32_t f = 0; f < 4; ++f) tiles[2550 + f] = {view(gun_in_hand(Ramp::teal, 52, 4, 2.0f * f, true))};
  for (int32_t f = 0; f < 3; ++f) tiles[2570 + f] = {view(hand_with(Ramp::red, -6.0f * f, 4))};
  // Hands of the overlays: punch, knuckles, card, tip.
  tiles[1637] = {view(hand_with(Ramp::flesh, 0, 1))};
  tiles[1640] = {view(hand_with(Ramp::flesh, 10, 1), 4)};
  for (int32_t f = 0; f < 4; ++f) tiles[2324 + f] = {view(hand_with(Ramp::flesh, 6.0f * f, 1), 4)};
  tiles[2564] = {view(hand_with(Ramp::gold, 0, 4))};
  tiles[2565] = {view(hand_with(Ramp::gold, 10, 4))};
  tiles[2568] = {view(hand_with(Ramp::gold, 20, 4))};
  tiles[2576] = {view(hand_with(Ramp::gold, 0, 2))};
  tiles[2577] = {view(hand_with(Ramp::gold, 10, 2))};
  tiles[2581] = {mask_half()};
  // The crosshair: four ticks round an open centre.
  Picture cross(15, 15);
  for (int32_t i = 0; i < 5; ++i) {
    cross.at(7, i) = cross.at(7, 14 - i) = cross.at(i, 7) = cross.at(14 - i, 7) = colour(Ramp::green, 14);
  }
  tiles[2523] = {cross};
}

void add_effects(TileSet& tiles) {
  struct Run {
    int32_t first, count, size;
    Ramp ramp;
  };
  const Run runs[] = {{661, 1, 16, Ramp::fire},    {1261, 4, 24, Ramp::grey},  {1620, 4, 24, Ramp::grey},
                      {1630, 4, 24, Ramp::sky},    {1656, 4, 24, Ramp::teal},  {1671, 4, 20, Ramp::red},
                      {1890, 16, 64, Ramp::fire},  {2200, 1, 24, Ramp::sky},   {2219, 4, 40, Ramp::fire},
                      {2270, 14, 32, Ramp::grey},  {2310, 14, 32, Ramp::sand}, {2329, 4, 20, Ramp::grey},
                      {2612, 1, 40, Ramp::violet}, {1360, 4, 16, Ramp::green}, {1625, 1, 12, Ramp::fire},
                      {1636, 1, 12, Ramp::violet}, {1641, 1, 14, Ramp::sky},   {1646, 4, 20, Ramp::teal},
                      {940, 1, 16, Ramp::fire},    {1650, 1, 24, Ramp::red},   {1380, 5, 16, Ramp::sky}};
  for (const Run& run : runs)
    for (int32_t f = 0; f < run.count; ++f)
      tiles[run.first + f] = {burst(run.size, f, run.count, run.ramp, static_cast<uint32_t>(run.first))};
  // Spit that has stopped fades by its shade, which steps it through sixteen more pictures of a thinning splat.
  for (int32_t f = 0; f < 16; ++f) tiles[1364 + f] = {fading(burst(16, 3, 4, Ramp::green, 1360), f + 1, 17, 1364u)};
  // A blast's last pictures: the fire gone to a drifting cloud of smoke.
  for (int32_t f = 0; f < 5; ++f) tiles[1906 + f] = {fading(burst(64, 9, 16, Ramp::grey, 1906u + f), f + 1, 7, 1906u)};
  // Rockets: a body with a flame, seen from five sides.
  const Model rocket = {{Solid::box, 0, 0, 6, 2.5f, 9, 2.5f, Ramp::olive, 13},
                        {Solid::ellipsoid, 0, 9, 6, 2.5f, 3, 2.5f, Ramp::red, 13},
                        {Solid::ellipsoid, 0, -11, 6, 2, 4, 2, Ramp::fire, 15}};
  for (int32_t v = 0; v < 7; ++v) tiles[2605 + v] = {render_model(rocket, v % 5, 24, 12)};
  tiles[2566] = {render_model(
      {{Solid::box, 0, 0, 3, 5, 2, 3, Ramp::olive, 12}, {Solid::ellipsoid, 0, 2, 4, 1.5f, 1, 1.5f, Ramp::red, 15}}, 0,
      12, 8)};
  Picture beam(4, 2, colour(Ramp::red, 14));
  tiles[2567] = {beam};
  tiles[952] = {chunk(Ramp::grey, 4, 9)};
  tiles[2533] = {chunk(Ramp::gold, 3, 10)};
  tiles[2534] = {chunk(Ramp::gold, 3, 12)};  // the casing tumbling, its other side up
  tiles[2535] = {chunk(Ramp::red, 4, 11)};
  tiles[1226] = {chunk(Ramp::red, 24, 12)};
  for (int32_t i = 0; i < 4; ++i) tiles[tile::footprints[i]] = {footprint(i % 2 == 0, i / 2)};
  tiles[1233] = {chunk(Ramp::red, 6, 13)};
  for (int32_t i = 0; i < 25; ++i)
    tiles[2245 + i] = {chunk(i < 12 ? Ramp::steel : Ramp::grey, 8 + i % 4 * 2, 2245u + i)};
  for (int32_t i = 0; i < 8; ++i) tiles[2286 + i] = {chunk(Ramp::red, 8 + i % 3 * 3, 2286u + i)};
  for (int32_t i = 0; i < 3; ++i) tiles[1031 + i] = {chunk(Ramp::sky, 6 + i * 2, 1031u + i)};
  // Scrap: shards of glass, then bent metal, then splinters of wood.
  for (int32_t i = 0; i < 30; ++i) {
    const Ramp ramp = i < 10 ? Ramp::sky : i < 18 ? Ramp::steel : Ramp::sand;
    tiles[2390 + i] = {chunk(ramp, 5 + i % 4, 2390u + i)};
  }
  // What is left of a body, by whom it was: the marshal's, a scrapper's, a husk's.
  for (int32_t i = 0; i < 24; ++i)
    tiles[1520 + i] = {chunk(i < 8 ? Ramp::olive : Ramp::flesh, 6 + i % 4 * 2, 1520u + i)};
  for (int32_t i = 0; i < 12; ++i)
    tiles[1768 + i] = {chunk(i < 4 ? Ramp::steel : Ramp::rust, 6 + i % 4 * 2, 1768u + i)};
  for (int32_t i = 0; i < 12; ++i)
    tiles[2201 + i] = {chunk(i < 4 ? Ramp::green : Ramp::teal, 6 + i % 4 * 2, 2201u + i)};
}

void add_frag_bar(TileSet& tiles) {
  Picture frags(320, 8);
  fill_rect(frags, 0, 0, 320, 8, colour(Ramp::steel, 4));
  for (int32_t x = 0; x < 320; x += 80) bevel(frags, x, 0, x + 80, 8, 1);
  tiles[2465] = {frags};
}

}  // namespace starter
