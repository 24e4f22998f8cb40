// Fixtures, painted in the manner of the surfaces. A switch comes as a pair: off, then on.
#include "starter/data/fixtures.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

Picture plate(int32_t w, int32_t h, Ramp ramp, uint32_t seed) {
  Picture p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      p.at(x, y) = ramp_colour(ramp, 5, 9, 120 + (fractal_noise(x, y, 8, 64, seed) - 128) / 2);
  bevel(p, 0, 0, w, h, 1);
  return p;
}

// A lever in a slot sunk into the plate: its arm swings from a pivot boss at the slot's middle, down while off
// and up once pulled, with a rubber grip on its end; marks beside the slot show the two throws, and the lamp in
// the corner lights when it is pulled.
Picture lever_switch(bool on, Ramp lamp) {
  Picture p = plate(32, 32, Ramp::steel, 1101);
  fill_rect(p, 13, 5, 19, 27, colour(Ramp::grey, 1));
  bevel(p, 12, 4, 20, 28, -1);
  for (const int32_t y : {7, 25}) draw_line(p, 7, y, 10, y, colour(Ramp::grey, y == 7 ? 13 : 5));
  const int32_t grip = on ? 8 : 24;
  for (int32_t y = std::min(grip, 16); y <= std::max(grip, 16); ++y) {
    p.at(15, y) = colour(Ramp::grey, 12);
    p.at(16, y) = colour(Ramp::grey, 9);
  }
  fill_circle(p, 16, 16, 2, colour(Ramp::grey, 7));
  p.at(15, 15) = colour(Ramp::grey, 11);
  fill_circle(p, 16, grip, 3, colour(Ramp::red, 7));
  p.at(15, grip - 1) = p.at(15, grip - 2) = colour(Ramp::red, 12);
  fill_circle(p, 25, 6, 3, colour(Ramp::grey, 2));
  fill_circle(p, 25, 6, 2, on ? colour(lamp, 13) : colour(lamp, 4));
  p.at(24, 5) = on ? colour(Ramp::cream, 15) : colour(lamp, 6);
  return p;
}

// A round push button in a steel collar, sunk into the plate: its domed cap stands out while off and sits a
// little lower, lit, once pressed.
Picture button_switch(bool on, Ramp ramp) {
  Picture p = plate(32, 32, Ramp::grey, 1103);
  bevel(p, 5, 5, 27, 27, -1);
  fill_circle(p, 16, 16, 9, colour(Ramp::steel, 8));
  fill_circle(p, 16, 16, 8, colour(Ramp::grey, 1));
  const int32_t cy = on ? 17 : 15;
  fill_circle(p, 16, cy, 7, colour(ramp, on ? 11 : 6));
  fill_circle(p, 15, cy - 1, 5, colour(ramp, on ? 14 : 8));
  fill_circle(p, 13, cy - 3, 1, on ? colour(Ramp::cream, 15) : colour(ramp, 11));
  return p;
}

Picture card_slot(bool used) {
  Picture p = plate(32, 32, Ramp::steel, 1115);
  fill_rect(p, 6, 6, 26, 26, colour(Ramp::blue, used ? 12 : 6));
  fill_rect(p, 10, 14, 22, 17, colour(Ramp::grey, 1));
  fill_circle(p, 16, 23, 2, used ? colour(Ramp::green, 15) : colour(Ramp::red, 12));
  return p;
}

Picture door_panel(Ramp ramp, uint32_t seed) {
  Picture p = plate(64, 128, ramp, seed);
  for (int32_t y = 0; y < 128; y += 32) bevel(p, 4, y + 4, 60, y + 28, -1);
  for (int32_t y = 56; y < 72; ++y)
    for (int32_t x = 0; x < 64; ++x) p.at(x, y) = ((x + y) / 6) & 1 ? colour(Ramp::gold, 11) : colour(Ramp::grey, 2);
  return p;
}

// Rows count up from the bottom bar, which rests on the floor: steel slats with a lit upper lip, a cross
// beam every 64 rows, guide rails down both sides, a pair of lifting grips and a striped bar along the foot.
Picture shutter(int32_t height) {
  constexpr int32_t width = 64, bar = 10, rail = 4;
  Picture p(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int32_t up = height - 1 - y;  // rows above the floor
      const int32_t wear = fractal_noise(x, y, 16, 64, 1501);
      uint8_t c;
      if (up < bar) {
        const bool yellow = ((x + up) / 6) & 1;
        c = up == 0         ? colour(Ramp::grey, 1)
            : up >= bar - 2 ? colour(Ramp::steel, up == bar - 1 ? 12 : 9)
            : yellow        ? ramp_colour(Ramp::gold, 8, 12, wear)
                            : ramp_colour(Ramp::grey, 1, 3, wear);
      } else if (x < rail || x >= width - rail) {
        const int32_t edge = x < rail ? x : width - 1 - x;
        c = ramp_colour(Ramp::grey, 3, 6, wear);
        if (edge == rail - 1) c = colour(Ramp::grey, 2);
        if ((up - bar) % 16 == 8 && edge == 1) c = colour(Ramp::grey, 10);  // a rivet
      } else if ((up - bar) % 64 >= 58) {
        const int32_t row = (up - bar) % 64 - 58;  // the cross beam, 6 rows
        c = ramp_colour(Ramp::steel, 3, 7, wear);
        if (row == 5) c = colour(Ramp::steel, 10);
        if (row == 0) c = colour(Ramp::grey, 2);
        if (row == 2 && x % 12 == 8) c = colour(Ramp::grey, 11);  // bolts
      } else {
        const int32_t row = (up - bar) % 8;  // 0 is a slat's lower edge, 7 its lip
        const int32_t base = row == 7 ? 11 : row == 0 ? 3 : row == 6 ? 9 : 6 + (row >= 3);
        c = colour(Ramp::steel, base + (wear > 170) - (wear < 70));
        if (wear > 215 && row != 7) c = ramp_colour(Ramp::rust, 4, 8, wear);  // weathering
      }
      p.at(x, y) = c;
    }
  // The grips, just above the foot bar.
  for (const int32_t gx : {14, 44}) {
    fill_rect(p, gx, height - bar - 7, gx + 6, height - bar - 2, colour(Ramp::grey, 1));
    fill_rect(p, gx + 1, height - bar - 6, gx + 5, height - bar - 5, colour(Ramp::grey, 9));
  }
  return p;
}

Picture lamp(bool lit) {
  Picture p = plate(32, 32, Ramp::grey, 1105);
  fill_rect(p, 4, 8, 28, 24, colour(Ramp::grey, 3));
  fill_rect(p, 6, 10, 26, 22, lit ? colour(Ramp::cream, 15) : colour(Ramp::grey, 5));
  if (!lit) draw_line(p, 8, 12, 22, 20, colour(Ramp::grey, 1));
  return p;
}

// A corner bracket of a camera's view frame, opening down and to the right (or to the left when `right`).
Picture view_corner(bool right) {
  Picture p(24, 24);
  const uint8_t c = colour(Ramp::grey, 14);
  fill_rect(p, 0, 0, 24, 3, c);
  if (right)
    fill_rect(p, 21, 0, 24, 24, c);
  else
    fill_rect(p, 0, 0, 3, 24, c);
  return p;
}

Picture recording_light() {
  Picture p(8, 8);
  fill_circle(p, 4, 4, 3, colour(Ramp::red, 14));
  return p;
}

Picture screen(int32_t kind, uint32_t seed) {
  Picture p = plate(64, 64, Ramp::grey, 1107);
  fill_rect(p, 4, 4, 60, 52, colour(Ramp::grey, 1));
  for (int32_t y = 6; y < 50; ++y)
    for (int32_t x = 6; x < 58; ++x) {
      if (kind == 0)
        p.at(x, y) = colour(Ramp::grey, static_cast<int32_t>(hash3(x, y, seed) % 12) + 2);  // static
      else if (kind == 1)
        p.at(x, y) = (y % 6 == 0 && (x + seed) % 11 < 7) ? colour(Ramp::green, 13) : colour(Ramp::green, 1);
      else
        p.at(x, y) = ramp_colour(Ramp::sky, 2, 9, fractal_noise(x, y, 16, 64, seed));
    }
  fill_circle(p, 54, 58, 2, colour(Ramp::red, 14));
  return p;
}

Picture force_field(uint32_t seed) {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t n = fractal_noise(x, y, 16, 64, seed);
      if (n > 110 && n < 150) p.at(x, y) = colour(Ramp::sky, 10 + (n - 110) / 10);
    }
  return p;
}

// A dancer's silhouette against stage light, for the pictures the parental lock covers.
void dancer(Picture& p, int32_t cx, int32_t foot, Ramp light, uint32_t seed) {
  const int32_t top = foot - 44;
  for (int32_t y = 4; y < p.height - 4; ++y)
    for (int32_t x = 4; x < p.width - 4; ++x)
      p.at(x, y) = ramp_colour(light, 3, 13, 255 - std::abs(x - cx) * 6 - (hash3(x, y, seed) & 15));
  const uint8_t shadow = colour(Ramp::grey, 1);
  fill_circle(p, cx, top + 5, 4, shadow);
  fill_rect(p, cx - 3, top + 10, cx + 4, top + 26, shadow);
  draw_line(p, cx - 3, top + 12, cx - 10, top + 2, shadow);  // an arm raised
  draw_line(p, cx + 3, top + 12, cx + 8, top + 24, shadow);
  fill_rect(p, cx - 5, top + 24, cx + 6, top + 30, shadow);
  draw_line(p, cx - 3, top + 30, cx - 7, foot, shadow);
  draw_line(p, cx + 3, top + 30, cx + 4, foot, shadow);
}

Picture club_poster(bool covered) {
  Picture p = plate(64, 64, Ramp::rust, 1121);
  if (covered) {
    for (int32_t y = 4; y < 60; y += 14) {
      fill_rect(p, 4, y, 60, y + 12, colour(Ramp::olive, 7 + (y / 14) % 2));
      bevel(p, 4, y, 60, y + 12, 1);
    }
    draw_text(p, 32 - text_width("CLOSED") / 2, 28, "CLOSED", colour(Ramp::cream, 14));
    return p;
  }
  dancer(p, 32, 52, Ramp::violet, 1123);
  draw_text(p, 32 - text_width("VELVET") / 2, 54, "VELVET", colour(Ramp::gold, 15));
  return p;
}

Picture dancer_screen(uint32_t seed) {
  Picture p = plate(64, 64, Ramp::grey, 1107);
  fill_rect(p, 4, 4, 60, 52, colour(Ramp::grey, 1));
  Picture stage(56, 48);
  dancer(stage, 20 + static_cast<int32_t>(seed % 16), 46, Ramp::red, seed);
  for (int32_t y = 4; y < 44; ++y)
    for (int32_t x = 4; x < 52; ++x) p.at(x + 2, y + 2) = stage.at(x, y);
  fill_circle(p, 54, 58, 2, colour(Ramp::green, 14));
  return p;
}

Picture vent() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      if (x < 3 || x > 60 || y < 3 || y > 60 || y % 8 < 3) p.at(x, y) = colour(Ramp::steel, y % 8 == 0 ? 11 : 7);
  return p;
}

// A vent's grille knocked out: its frame, with the stumps of the slats along the sides.
Picture open_vent() {
  Picture p = vent();
  for (int32_t y = 3; y <= 60; ++y)
    for (int32_t x = 9; x <= 54; ++x) p.at(x, y) = transparent;
  return p;
}

// Water spouting from a broken pipe or fountain, four pictures of its spray.
Picture spray(int32_t frame) {
  Picture p(16, 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const int32_t spread = 2 + (31 - y) / 5;  // wider toward the top, where it breaks up
      if (std::abs(x - 8) > spread) continue;
      const uint32_t drop = hash3(x, y + frame * 7, 921) % 100;
      if (drop < static_cast<uint32_t>(30 + y * 2)) p.at(x, y) = colour(Ramp::sky, 9 + static_cast<int32_t>(drop % 6));
    }
  return p;
}

// A pane of glass in a frame, with the faint streaks of reflected light across it.
Picture glass_pane() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t streak = (x + y * 2) % 48;
      p.at(x, y) = colour(Ramp::sky, streak < 3 ? 14 : streak < 5 || (streak > 20 && streak < 22) ? 13 : 12);
    }
  bevel(p, 0, 0, 64, 64, 2);
  return p;
}

// Glass shot through, breaking over the ticks after the hit: `stage` 0 is the pane crazed into shards round
// the hit, each later stage lets the next shards nearest the hit drop out (drawn falling a little lower),
// until at stage 5 only slivers cling to the frame.
Picture broken_glass(int32_t stage) {
  constexpr int32_t shards = 18;
  struct Seed {
    int32_t x, y, rank;
  };
  std::array<Seed, shards> seeds{};
  for (int32_t i = 0; i < shards; ++i) {
    seeds[i] = {static_cast<int32_t>(hash3(i, 0, 1109) % 60) + 2, static_cast<int32_t>(hash3(i, 1, 1109) % 60) + 2, 0};
    const int32_t dx = seeds[i].x - 32, dy = seeds[i].y - 30;
    seeds[i].rank = dx * dx + dy * dy;
  }
  // Shards in the order they fall: nearest the hit first.
  std::array<int32_t, shards> order{};
  for (int32_t i = 0; i < shards; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return seeds[a].rank < seeds[b].rank; });
  std::array<int32_t, shards> falls_at{};  // the stage at which each shard drops
  for (int32_t k = 0; k < shards; ++k) falls_at[order[k]] = 1 + k * 5 / (shards - 2);
  const Picture pane = glass_pane();
  Picture p(64, 64);
  // Which shard holds a point, and whether the point lies on a crack between two shards.
  const auto shard_at = [&](int32_t x, int32_t y, bool& crack) {
    int32_t best = 0, next = 0, near = 1 << 30, second = 1 << 30;
    for (int32_t i = 0; i < shards; ++i) {
      const int32_t dx = x - seeds[i].x, dy = y - seeds[i].y, d = dx * dx + dy * dy;
      if (d < near)
        second = near, next = best, near = d, best = i;
      else if (d < second)
        second = d, next = i;
    }
    // The difference of the squared distances is twice the distance from the crack times the seeds' spacing.
    const int64_t sx = seeds[best].x - seeds[next].x, sy = seeds[best].y - seeds[next].y;
    const int64_t gap = second - near;
    crack = gap * gap < 4 * (sx * sx + sy * sy) * 3 / 4;
    return best;
  };
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool frame = x < 2 || y < 2 || x >= 62 || y >= 62;
      if (frame) {
        p.at(x, y) = pane.at(x, y);
        continue;
      }
      bool crack;
      const int32_t here = shard_at(x, y, crack);
      if (falls_at[here] > stage) {
        p.at(x, y) = crack ? colour(Ramp::grey, 15) : pane.at(x, y);
        continue;
      }
      // A shard dropping this stage is drawn where it has fallen to: look a few rows up for it.
      const int32_t drop = 6;
      if (y >= 2 + drop) {
        bool above_crack;
        const int32_t above = shard_at(x, y - drop, above_crack);
        if (falls_at[above] == stage)
          p.at(x, y) = above_crack ? colour(Ramp::grey, 14) : lighter(pane.at(x, y - drop), -2);
      }
    }
  return p;
}

Picture cracked_wall() {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t n = std::abs(fractal_noise(x, y, 16, 64, 1111) - 128);
      if (n < 8) p.at(x, y) = colour(Ramp::grey, 1);
    }
  return p;
}

Picture floor_of(Ramp ramp, int32_t low, int32_t high, uint32_t seed) {
  Picture p(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) p.at(x, y) = ramp_colour(ramp, low, high, fractal_noise(x, y, 16, 64, seed));
  return p;
}

// A marker of a control sprite: a framed disc with its number, seen only by map makers and tests.
Picture marker(int32_t number, Ramp ramp) {
  Picture p(16, 16);
  fill_circle(p, 8, 8, 7, colour(ramp, 6));
  const std::string text = std::to_string(number);
  draw_small_text(p, 8 - static_cast<int32_t>(text.size()) * 2, 6, text.c_str(), colour(Ramp::cream, 15));
  return p;
}

Picture camera(int32_t view) {
  Picture p(24, 16);
  fill_rect(p, 4 + view, 4, 20, 12, colour(Ramp::grey, 6));
  fill_circle(p, 6 + view, 8, 3, colour(Ramp::blue, 10));
  fill_rect(p, 11, 12, 13, 16, colour(Ramp::grey, 4));
  return p;
}

// How the starter draws a switch: a button or a lever, in the colours of its two states.
struct SwitchLook {
  bool lever;
  Ramp off, on;
};
constexpr SwitchLook red_button{false, Ramp::red, Ramp::green}, blue_button{false, Ramp::blue, Ramp::blue},
    red_lever{true, Ramp::red, Ramp::red}, green_lever{true, Ramp::green, Ramp::green};
// In the order of the game's lists.
constexpr SwitchLook switch_pair_looks[std::size(tile::switch_pairs)] = {
    red_button,  red_button,  red_button,  red_button,  red_button,  red_lever,  red_lever,
    green_lever, blue_button, blue_button, blue_button, green_lever, green_lever};
constexpr SwitchLook combination_switch_looks[std::size(tile::combination_switches)] = {red_lever, red_lever,
                                                                                        green_lever};

Picture switch_picture(const SwitchLook& look, bool on) {
  return look.lever ? lever_switch(on, on ? look.on : look.off) : button_switch(on, on ? look.on : look.off);
}

constexpr size_t plain_door_walls = 10;        // the first of the list, steel and rust by turns
constexpr size_t lit_flickering_screens = 10;  // drawn as screens; the rest of the list are plain plates

// Two pictures on a tile and the next, as a switch's two states.
void pair(TileSet& tiles, int32_t tile, Picture off, Picture on) {
  tiles[tile] = {std::move(off)};
  tiles[tile + 1] = {std::move(on)};
}

// Card slots, switches, levers and the exit button.
void add_switches(TileSet& tiles) {
  // Key-card slots: the blue one, made red or yellow by palettes 21 and 23.
  for (const int16_t t : {tile::card_slot, tile::card_slot_2}) pair(tiles, t, card_slot(false), card_slot(true));
  for (size_t i = 0; i < std::size(tile::switch_pairs); ++i) {
    const SwitchLook& look = switch_pair_looks[i];
    pair(tiles, tile::switch_pairs[i], switch_picture(look, false), switch_picture(look, true));
  }
  for (size_t i = 0; i < std::size(tile::combination_switches); ++i) {
    const SwitchLook& look = combination_switch_looks[i];
    pair(tiles, tile::combination_switches[i], switch_picture(look, false), switch_picture(look, true));
  }
  // The four-way switch's four pictures, two by two.
  for (int32_t t = tile::four_way_switch; t < tile::four_way_switch_last; t += 2)
    pair(tiles, t, button_switch(false, Ramp::gold), button_switch(true, Ramp::gold));
  // The exit button, pressed in four steps.
  for (int32_t f = 0; f < 4; ++f)
    tiles[tile::exit_button + f] = {button_switch(f > 0, f == 3 ? Ramp::green : Ramp::red)};
}

// Door walls: the first ten steel and rust by turns, the rest olive; three of the first are shutters.
void add_doors(TileSet& tiles) {
  for (size_t i = 0; i < std::size(tile::door_walls); ++i) {
    const int16_t t = tile::door_walls[i];
    const Ramp ramp = i >= plain_door_walls ? Ramp::olive : t % 2 ? Ramp::steel : Ramp::rust;
    tiles[t] = {door_panel(ramp, static_cast<uint32_t>(t))};
  }
  for (const DoorFace& face : door_faces) tiles[face.tile] = {shutter(face.height)};
}

// Lamps whole and broken, screens, the force field's bright pictures, and what the parental lock hides.
void add_screens_and_lamps(TileSet& tiles) {
  for (const int16_t lit : tile::lamps) {
    tiles[lit] = {lamp(true)};
    tiles[lit + 1] = {lamp(false)};
  }
  for (size_t i = 0; i < lit_flickering_screens; ++i) {
    const int16_t t = tile::flickering_screens[i];
    tiles[t] = {screen(t % 2 + 1, static_cast<uint32_t>(t))};
  }
  for (int32_t t = tile::screen_static; t <= tile::screen_static_last; ++t)
    tiles[t] = {screen(0, static_cast<uint32_t>(t))};
  for (int32_t t = tile::broken_screen; t <= tile::broken_screen + 2; ++t)
    tiles[t] = {screen(t % 2 + 1, static_cast<uint32_t>(t))};
  for (const int32_t t : {tile::viewing_screen, tile::viewing_screen_2})
    tiles[t] = {screen(2, static_cast<uint32_t>(t))};
  for (int32_t t = tile::force_field_bright; t <= tile::force_field_last; ++t)
    tiles[t] = {force_field(static_cast<uint32_t>(t))};
  // The poster and the screens that the parental lock hides, and the cover it puts on the poster.
  tiles[tile::locked_poster] = {club_poster(false)};
  tiles[tile::locked_poster_cover] = {club_poster(true)};
  tiles[tile::locked_screen] = {dancer_screen(tile::locked_screen)};
  tiles[tile::locked_screen_2] = {dancer_screen(tile::locked_screen_2)};
}

// Grilles, the spray of a burst, glass and mirrors, and the force field's plain wall.
void add_glass_and_grilles(TileSet& tiles) {
  tiles[tile::grille] = {vent()};
  tiles[tile::shot_grille] = {vent()};
  tiles[tile::floor_grille] = {vent()};
  tiles[tile::open_floor_grille] = {open_vent()};
  for (int32_t f = 0; f < 4; ++f) tiles[tile::spray + f] = {spray(f)};
  // Cracked glass steps its masked tile on from the crack, one picture a tick, until the way opens.
  tiles[tile::window_glass] = {glass_pane()};
  for (int32_t stage = 0; stage <= 5; ++stage) tiles[tile::cracked_glass + stage] = {broken_glass(stage)};
  tiles[tile::stained_glass] = {glass_pane()};
  tiles[tile::force_field] = {cracked_wall()};
  tiles[tile::broken_mirror] = {glass_pane()};
}

// Metal plates: the screens that break and what they break into, a wall of three pictures, the wall that pays
// out money whole and broken, and the flickering screens past the lit ones; then the floors that do something.
void add_plates_and_floors(TileSet& tiles) {
  std::vector<int32_t> plates;
  for (const tile::tile_change& w : tile::breaking_walls)
    if (tile::one_of(tile::breakable_screens, w.from)) plates.insert(plates.end(), {w.from, w.to});
  for (int32_t k = 0; k < 3; ++k) plates.push_back(tile::three_picture_wall + k);
  plates.insert(plates.end(), {tile::money_wall, tile::broken_money_wall});
  plates.insert(plates.end(), std::begin(tile::flickering_screens) + lit_flickering_screens,
                std::end(tile::flickering_screens));
  for (const int32_t t : plates) tiles[t] = {plate(64, 64, t % 3 ? Ramp::steel : Ramp::rust, static_cast<uint32_t>(t))};
  tiles[tile::night_ceiling] = {floor_of(Ramp::grey, 1, 4, 1201)};
  tiles[tile::night_ceiling + 1] = {floor_of(Ramp::grey, 1, 4, 1202)};
  tiles[tile::night_ceiling + 2] = {floor_of(Ramp::grey, 1, 4, 1203)};
  tiles[tile::shock_floor] = {floor_of(Ramp::fire, 3, 12, 1205)};
  tiles[tile::slime_floor] = {floor_of(Ramp::green, 4, 12, 1207)};
  tiles[tile::acid_plane] = {floor_of(Ramp::violet, 2, 8, 1209)};
  tiles[tile::creaky_floor] = {floor_of(Ramp::sky, 8, 12, 1211)};
  tiles[tile::creaky_floor + 1] = {floor_of(Ramp::sky, 6, 10, 1213)};
}

// What the map maker places and the player never sees, the cameras and their frame, and the map's arrows.
void add_markers(TileSet& tiles) {
  // Control sprites, each showing its number, up to the link plane, which stays empty: the linked view shows
  // through it.
  for (int32_t n = control_tile::effector; n < tile::link_plane; ++n)
    tiles[n] = {marker(n, n == control_tile::effector ? Ramp::red : Ramp::blue)};
  for (int32_t t = tile::camera; t <= tile::camera_last; ++t) tiles[t] = {camera(t - tile::camera)};
  // The frame over a camera's view: the top left corner, the corner the other three turn from, and the
  // light that blinks beside the first.
  tiles[tile::camera_corner] = {view_corner(false)};
  tiles[tile::camera_edge] = {view_corner(true)};
  tiles[tile::camera_light] = {recording_light()};
  tiles[tile::screen_noise] = {screen(0, tile::screen_noise)};
  for (int32_t d = 0; d < 4; ++d) {
    Picture arrow(16, 16);
    for (int32_t i = 0; i < 8; ++i)
      draw_line(arrow, 8 - i, 2 + i * 3 / 2, 8 + i, 2 + i * 3 / 2, colour(Ramp::green, 14 - d * 2));
    tiles[tile::map_figure + d] = {arrow};
  }
  tiles[tile::channel_marker] = {marker(0, Ramp::grey)};
  // The respawn markers show the tens of their tiles: 9, 0 and 1.
  for (const int32_t t : {tile::respawn_marker, tile::respawn_marker_half, tile::respawn_marker_late})
    tiles[t] = {marker(t / 10 % 10, Ramp::violet)};
  tiles[tile::lightning_bolt] = {marker(0, Ramp::sky)};
}

}  // namespace

void add_fixtures(TileSet& tiles) {
  add_switches(tiles);
  add_doors(tiles);
  add_screens_and_lamps(tiles);
  add_glass_and_grilles(tiles);
  add_plates_and_floors(tiles);
  add_markers(tiles);
}

}  // namespace starter
