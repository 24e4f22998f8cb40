// Props, modelled like the figures from a few lit solids and seen a little from the side; the small ones
// (lamps, drips, bills, smoke) are painted.
#include "starter/data/props.h"

#include <cstdlib>

#include "game/content/tiles.h"
#include "starter/data/models.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

constexpr int32_t three_quarter = 1;  // the view of a prop: an eighth of a turn from the front

// A drum of fuel: a box and an ellipsoid of one radius make a round-shouldered barrel, two bands round it.
Model barrel(Ramp body) {
  return {block(0, 0, 13, 7.5f, 7.5f, 13, body, 12), ball(0, 0, 13, 9, 9, 14, body, 12),
          block(0, 0, 19, 8.5f, 8.5f, 1.2f, Ramp::gold, 14), block(0, 0, 7, 8.5f, 8.5f, 1.2f, Ramp::gold, 14)};
}

// A gas bottle with its valve.
Model bottle(Ramp body) {
  return {ball(0, 0, 12, 6, 6, 12, body, 13), block(0, 0, 25, 2, 2, 2, Ramp::grey, 11),
          block(2.5f, 0, 26, 2, 1, 1, Ramp::red, 13)};
}

// Furniture of the colony's mess rooms, all of it planks that catch fire.
Model chair() {
  return {block(0, 0, 10, 8, 8, 1.5f, Ramp::rust, 12),       block(0, -7, 20, 8, 1.5f, 10, Ramp::rust, 11),
          block(-6.5f, 6, 4, 1.2f, 1.2f, 5, Ramp::rust, 9),  block(6.5f, 6, 4, 1.2f, 1.2f, 5, Ramp::rust, 9),
          block(-6.5f, -6, 4, 1.2f, 1.2f, 5, Ramp::rust, 9), block(6.5f, -6, 4, 1.2f, 1.2f, 5, Ramp::rust, 9)};
}
Model table() {
  return {block(0, 0, 15, 13, 9, 1.5f, Ramp::sand, 12), block(-11, 7, 7, 1.5f, 1.5f, 7, Ramp::rust, 9),
          block(11, 7, 7, 1.5f, 1.5f, 7, Ramp::rust, 9), block(-11, -7, 7, 1.5f, 1.5f, 7, Ramp::rust, 9),
          block(11, -7, 7, 1.5f, 1.5f, 7, Ramp::rust, 9)};
}
Model wooden_crate() {
  return {block(0, 0, 10, 10, 10, 10, Ramp::sand, 12), block(0, 0, 10, 10.5f, 10.5f, 1.5f, Ramp::rust, 10),
          block(0, 0, 10, 1.5f, 10.5f, 10.5f, Ramp::rust, 10)};
}
Model stool() {
  return {ball(0, 0, 14, 7, 7, 2, Ramp::rust, 12), block(0, 0, 7, 1.5f, 1.5f, 7, Ramp::grey, 10),
          block(0, 0, 1, 5, 5, 1, Ramp::grey, 9)};
}
Model bench() {
  return {block(0, 0, 9, 15, 5, 1.5f, Ramp::sand, 12), block(-12, 0, 4, 1.5f, 4, 4, Ramp::rust, 9),
          block(12, 0, 4, 1.5f, 4, 4, Ramp::rust, 9)};
}

// A steel-banded freight crate, and the colony's jars of preserves, which break when hit.
Model freight_crate() {
  return {block(0, 0, 12, 12, 12, 12, Ramp::olive, 12), block(0, 0, 12, 12.6f, 12.6f, 1.5f, Ramp::steel, 13),
          block(0, 0, 2, 12.6f, 12.6f, 1.5f, Ramp::steel, 13), block(0, 0, 22, 12.6f, 12.6f, 1.5f, Ramp::steel, 13)};
}
Model jar(Ramp ramp, float height) {
  return {ball(0, 0, height / 2, 6, 6, height / 2, ramp, 14), block(0, 0, height, 3.5f, 3.5f, 1.5f, Ramp::grey, 11)};
}

// The drinking fountain: a bowl on a pedestal; broken, the pedestal spouts a jet that rises and falls.
Model fountain(int32_t jet) {
  Model m = {block(0, 0, 8, 3, 3, 8, Ramp::steel, 11), ball(0, 0, 18, 9, 7, 3, Ramp::steel, 13)};
  if (jet == 0) {
    m.push_back(ball(0, 0, 20, 6, 4.5f, 1, Ramp::sky, 14));
  } else if (jet > 0) {
    const float h = 4.0f + static_cast<float>(jet) * 5;
    m.push_back(ball(0, 0, 18 + h / 2, 1.5f, 1.5f, h / 2, Ramp::sky, 15));
  }
  return m;
}
Model broken_fountain() { return {block(0, 0, 5, 3, 3, 5, Ramp::steel, 10), ball(4, 2, 1, 4, 3, 1, Ramp::steel, 9)}; }

// The crane's claw: a hub and two jaws that close from `open` 1 to 0.
Model claw(float open) {
  const float spread = 2 + open * 5;
  const float lean = 0.02f + open * 0.06f;
  return {block(0, 0, 24, 5, 5, 3, Ramp::steel, 13), block(-spread, 0, 13, 1.5f, 3, 8, Ramp::grey, 11, lean),
          block(spread, 0, 13, 1.5f, 3, 8, Ramp::grey, 11, -lean)};
}

// A satchel charge with its lamp; a timed charge shows how far its count has gone by the lamp's colour.
Model satchel(Ramp lamp) {
  return {block(0, 0, 5, 7, 4, 5, Ramp::olive, 11), block(0, 0, 11, 3, 1, 1.5f, Ramp::grey, 10),
          ball(4, -4.5f, 7, 1.5f, 1, 1.5f, lamp, 15)};
}

// Glassware that stands about and shatters when hit: a globe lamp on its stand, and a tall bottle.
Model glass_globe() {
  return {block(0, 0, 3, 4, 4, 3, Ramp::steel, 11), ball(0, 0, 14, 7, 7, 8, Ramp::sky, 15),
          ball(0, 0, 15, 3, 3, 3, Ramp::cream, 15)};
}
Model glass_bottle() {
  return {ball(0, 0, 8, 4, 4, 8, Ramp::green, 14), block(0, 0, 18, 1.5f, 1.5f, 3, Ramp::green, 13),
          block(0, 0, 21.5f, 1.8f, 1.8f, 0.8f, Ramp::grey, 10)};
}

// A float that drifts on the air currents of the vents.
Model buoy() {
  return {ball(0, 0, 14, 8, 8, 8, Ramp::red, 13), block(0, 0, 14, 8.5f, 8.5f, 1.2f, Ramp::cream, 14),
          block(0, 0, 3, 1, 1, 3, Ramp::grey, 9)};
}

Picture beam_of_light() {
  Picture p(16, 64);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const int32_t edge = std::abs(2 * x - 15);
      if (edge > 13 || (hash3(x, y, 1601) & 3) < static_cast<uint32_t>(edge / 4)) continue;
      p.at(x, y) = colour(Ramp::cream, 15 - edge / 3 - y / 32);
    }
  return p;
}

// A wall lamp: `light` 0 is dark, 3 full.
Picture wall_lamp(int32_t light, Ramp glow) {
  Picture p(16, 16);
  fill_rect(p, 3, 12, 13, 15, colour(Ramp::grey, 5));
  fill_circle(p, 8, 7, 6, colour(glow, 4 + light * 3));
  fill_circle(p, 7, 6, 2, colour(glow, 6 + light * 3));
  return p;
}

// A torch flame, one of four flickers.
Picture flame(int32_t frame) {
  Picture p(12, 24);
  fill_rect(p, 5, 16, 7, 24, colour(Ramp::rust, 6));
  for (int32_t y = 0; y < 18; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const int32_t width = (y + 2) * 5 / 18 + static_cast<int32_t>(hash3(frame, y / 3, 1603) % 2);
      const int32_t dx = std::abs(2 * x - 11 - (frame & 1));
      if (dx > width) continue;
      p.at(x, y) = colour(Ramp::fire, 15 - dx * 2 - (17 - y) / 6);
    }
  return p;
}

Picture drop_of_water() {
  Picture p(4, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 4; ++x)
      if (std::abs(2 * x - 3) <= y) p.at(x, y) = colour(Ramp::sky, y < 3 ? 15 : 12);
  return p;
}

// A signal bulb that blinks: lit or dark.
Picture bulb(Ramp ramp, bool lit) {
  Picture p(8, 8);
  fill_circle(p, 4, 4, 3, colour(ramp, lit ? 15 : 4));
  if (lit) p.at(3, 3) = colour(Ramp::cream, 15);
  return p;
}

Picture chain_links(int32_t width, int32_t height) {
  Picture p(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int32_t link = y % 8;
      const bool side = (link < 6) ? (x == 1 || x == width - 2) : (x > 1 && x < width - 2);
      const bool across = (y / 8) % 2 == 1 && std::abs(2 * x - (width - 1)) < 2;
      if (side || across) p.at(x, y) = colour(Ramp::steel, 9 + (x == 1 ? 3 : 0));
    }
  return p;
}

Picture smoke(int32_t frame) {
  const int32_t size = 16 + frame * 4;
  Picture p(size, size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const int32_t dx = 2 * x - size + 1, dy = 2 * y - size + 1;
      const int32_t n = fractal_noise(x, y, 4, 64, 1605 + static_cast<uint32_t>(frame));
      if (dx * dx + dy * dy > size * size * (n + 64) / 256) continue;
      p.at(x, y) = colour(Ramp::grey, 11 - frame * 2 - (dx * dx + dy * dy) * 4 / (size * size));
    }
  return p;
}

// Scraps of paper: a bill of the colony's scrip, a letter, a page; floating (tilted) or lying flat.
Picture sheet(Ramp paper, int32_t mark, bool landed) {
  const int32_t w = 12, h = landed ? 5 : 9;
  Picture p(w, h, colour(paper, 13));
  bevel(p, 0, 0, w, h, 1);
  if (mark == 0) fill_circle(p, 6, h / 2, h / 3, colour(Ramp::green, 8));
  if (mark == 1) {  // an envelope's flap
    draw_line(p, 0, 0, 6, h / 2, colour(paper, 8));
    draw_line(p, 6, h / 2, 11, 0, colour(paper, 8));
  }
  if (mark == 2)
    for (int32_t y = 2; y < h - 1; y += 2) draw_line(p, 2, y, 9, y, colour(Ramp::grey, 6));
  return p;
}

Picture slime_pool() {
  Picture p(32, 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      const int32_t dx = 2 * x - 31, dy = 2 * y - 31;
      const int32_t n = fractal_noise(x, y, 8, 32, 1607);
      if (dx * dx + dy * dy > 32 * 32 * (n + 96) / 256) continue;
      p.at(x, y) = ramp_colour(Ramp::green, 5, 12, n);
    }
  return p;
}

}  // namespace

void add_props(TileSet& tiles) {
  tiles[tile::canister] = {render_model(barrel(Ramp::red), three_quarter, 24, 32)};
  // Explosive objects: bottles of gas, a drum of solvent.
  tiles[tile::explosive_object] = {render_model(bottle(Ramp::green), three_quarter, 16, 32)};
  tiles[tile::explosive_object + 1] = {render_model(bottle(Ramp::gold), three_quarter, 16, 32)};
  tiles[tile::explosive_object + 2] = {render_model(bottle(Ramp::blue), three_quarter, 16, 32)};
  tiles[tile::explosive_object + 3] = {render_model(barrel(Ramp::olive), three_quarter, 24, 32)};
  tiles[tile::furniture] = {render_model(chair(), three_quarter, 28, 32)};
  tiles[tile::furniture_2] = {render_model(table(), three_quarter, 40, 24)};
  tiles[tile::wooden_crate] = {render_model(wooden_crate(), three_quarter, 32, 24)};
  tiles[tile::stool] = {render_model(stool(), three_quarter, 20, 20)};
  tiles[tile::blood_source] = {render_model(bench(), three_quarter, 40, 16)};
  tiles[tile::freight_crate] = {render_model(freight_crate(), three_quarter, 40, 28)};
  tiles[tile::breakable_fixtures[1]] = {render_model(jar(Ramp::teal, 16), three_quarter, 16, 20)};
  tiles[tile::breakable_fixtures[2]] = {render_model(jar(Ramp::violet, 22), three_quarter, 16, 26)};
  tiles[tile::breakable_fixtures[3]] = {render_model(jar(Ramp::gold, 12), three_quarter, 16, 16)};
  tiles[tile::fountain] = {render_model(fountain(0), three_quarter, 24, 24)};
  for (int32_t jet = 1; jet <= 3; ++jet)
    tiles[tile::fountain + jet] = {render_model(fountain(jet), three_quarter, 24, 40)};
  tiles[tile::broken_fountain] = {render_model(broken_fountain(), three_quarter, 24, 12)};
  tiles[tile::crane_chain] = {chain_links(8, 64)};
  for (int32_t f = 0; f < 4; ++f)
    tiles[tile::crane + f] = {render_model(claw(f == 0 ? 1 : f == 2 ? 0 : 0.5f), 0, 24, 28)};
  tiles[tile::charge] = {render_model(satchel(Ramp::red), three_quarter, 20, 14)};
  // A charge comes with two more pictures: it from its side and from its back.
  tiles[tile::charge + 1] = {render_model(satchel(Ramp::red), 2, 20, 14)};
  tiles[tile::charge + 2] = {render_model(satchel(Ramp::red), 4, 20, 14)};
  tiles[tile::timed_charge] = {render_model(satchel(Ramp::green), three_quarter, 20, 14)};
  tiles[tile::timed_charge + 1] = {render_model(satchel(Ramp::gold), three_quarter, 20, 14)};
  tiles[tile::timed_charge_last] = {render_model(satchel(Ramp::red), three_quarter, 20, 14)};
  tiles[tile::drifter] = {render_model(buoy(), three_quarter, 20, 24)};
  tiles[tile::blocking_debris] = {render_model(glass_globe(), three_quarter, 18, 24)};
  // Read ahead with the first footprint, as the blocking debris before it is.
  tiles[tile::footprints[0] + 2] = {render_model(glass_bottle(), three_quarter, 12, 24)};
  tiles[tile::light_shaft] = {beam_of_light()};
  for (int32_t f = 0; f < 4; ++f) {
    tiles[tile::shaded_flicker + f] = {wall_lamp(3 - f, Ramp::cream)};
    tiles[tile::flicker + f] = {flame(f)};
    tiles[tile::smoke_puff + f] = {smoke(f)};
  }
  tiles[tile::drip] = {drop_of_water()};
  tiles[tile::blinking_light] = {bulb(Ramp::red, true)};
  tiles[tile::blinking_light + 1] = {bulb(Ramp::red, false)};
  for (int32_t f = 0; f < 3; ++f) tiles[tile::blinking_light_2 + f] = {bulb(Ramp::gold, f != 1)};
  tiles[tile::blinking_light_3] = {bulb(Ramp::green, true)};
  tiles[tile::chain_end] = {chain_links(6, 16)};
  tiles[tile::chain_end + 1] = {chain_links(6, 8)};
  const struct {
    int16_t tile;
    Ramp paper;
    int32_t mark;
  } sheets[] = {{tile::money, Ramp::cream, 0}, {tile::mail, Ramp::sand, 1}, {tile::paper, Ramp::cream, 2}};
  for (const auto& s : sheets) {
    tiles[s.tile] = {sheet(s.paper, s.mark, false)};
    tiles[s.tile + 1] = {sheet(s.paper, s.mark, true)};
  }
  tiles[tile::slime_pool] = {slime_pool()};
}

}  // namespace starter
