// Screens and menu pieces, painted with the same tools as the surfaces.
#include "starter/data/screens.h"

#include <algorithm>

#include "game/content/tiles.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

constexpr int32_t screen_w = 320, screen_h = 200;

}  // namespace

// Big lettering: the 5 by 8 alphabet at a scale, lit from above through a ramp, with a dark outline.
void title_text(Picture& p, int32_t cx, int32_t y, const char* text, Ramp ramp, int32_t scale) {
  const int32_t x = cx - text_width(text, scale) / 2;
  Picture ink(p.width, p.height);
  draw_text(ink, x, y, text, 1, scale);
  for (int32_t py = 0; py < p.height; ++py)
    for (int32_t px = 0; px < p.width; ++px) {
      if (ink.at(px, py) == 1) {
        p.at(px, py) = colour(ramp, 15 - (py - y) * 8 / (8 * scale));
        continue;
      }
      for (int32_t d = 1; d <= std::max(1, scale / 3); ++d)
        for (const auto& [dx, dy] : {std::pair{-d, 0}, {d, 0}, {0, -d}, {0, d}, {d, d}})
          if (ink.inside(px + dx, py + dy) && ink.at(px + dx, py + dy) == 1) p.at(px, py) = colour(Ramp::grey, 1);
    }
}

namespace {
void centred(Picture& p, int32_t y, const char* text, uint8_t c) {
  draw_text(p, (p.width - text_width(text)) / 2, y, text, c);
}
}  // namespace

// The colony seen from its approach: a gas giant over a ring of habitat towers.
Picture colony_backdrop(Ramp sky) {
  Picture p(screen_w, screen_h);
  for (int32_t y = 0; y < screen_h; ++y)
    for (int32_t x = 0; x < screen_w; ++x) p.at(x, y) = colour(sky, y * 7 / screen_h + ((x * 7 + y * 3) % 5 == 0));
  for (int32_t i = 0; i < 120; ++i) {
    const uint32_t h = hash3(i, 9, 811);
    p.put(static_cast<int32_t>(h % screen_w), static_cast<int32_t>(h / screen_w % 120),
          colour(Ramp::grey, 9 + static_cast<int32_t>(h >> 29)));
  }
  for (int32_t y = 0; y < screen_h; ++y)
    for (int32_t x = 0; x < screen_w; ++x) {
      // Round on the screen, where the picture's pixels are 6/5 as tall as wide.
      const int32_t dx = x - 250, dy = y - 60, tall = dy * 6 / 5, r2 = dx * dx + tall * tall;
      if (r2 > 55 * 55) continue;
      const int32_t band = value_noise(x, y * 6, 16, 1920, 813);
      const int32_t light = 255 - (dx + dy + 80) * 2;
      p.at(x, y) =
          ramp_colour(band > 128 ? Ramp::rust : Ramp::sand, 2, 11, std::min(light, 255) * (160 + band / 3) / 255);
    }
  for (int32_t x = 0; x < screen_w;) {
    const int32_t w = 12 + static_cast<int32_t>(hash3(x, 0, 815) % 20),
                  h = 30 + static_cast<int32_t>(hash3(x, 1, 815) % 60);
    for (int32_t bx = x; bx < std::min(x + w, screen_w); ++bx)
      for (int32_t y = screen_h - h; y < screen_h; ++y)
        p.at(bx, y) = ((bx - x) % 5 == 2 && y % 6 == 3 && hash3(bx, y, 817) % 4 == 0) ? colour(Ramp::gold, 12)
                                                                                      : colour(Ramp::steel, 2);
    x += w + 1;
  }
  return p;
}

namespace {

Picture title_piece(const char* text, Ramp ramp, int32_t scale) {
  Picture p(text_width(text, scale) + scale * 2, 8 * scale + scale);
  title_text(p, p.width / 2, scale / 2, text, ramp, scale);
  return p;
}

// A page of text on a dark panel, with a heading.
Picture text_page(const char* heading, std::initializer_list<std::pair<const char*, const char*>> rows) {
  Picture p(screen_w, screen_h);
  for (int32_t y = 0; y < screen_h; ++y)
    for (int32_t x = 0; x < screen_w; ++x)
      p.at(x, y) = ramp_colour(Ramp::steel, 1, 3, fractal_noise(x, y, 32, 320, 901));
  bevel(p, 4, 4, screen_w - 4, screen_h - 4, 2);
  title_text(p, screen_w / 2, 10, heading, Ramp::gold, 2);
  int32_t y = 38;
  for (const auto& [left, right] : rows) {
    draw_text(p, 24, y, left, colour(Ramp::gold, 13));
    draw_text(p, 130, y, right, colour(Ramp::cream, 14));
    y += 11;
  }
  return p;
}

// Dark blue plating in courses of staggered plates, each lit a little differently, with a lit upper seam and a
// shadowed lower one: a quiet ground for lists and tables.
Picture dark_backdrop() {
  constexpr int32_t plate_w = 64, plate_h = 40;
  Picture p(screen_w, screen_h);
  for (int32_t y = 0; y < screen_h; ++y)
    for (int32_t x = 0; x < screen_w; ++x) {
      const int32_t course = y / plate_h, row = y % plate_h;
      const int32_t shifted = x + (course & 1) * plate_w / 2, column = shifted % plate_w;
      const int32_t tint = static_cast<int32_t>(hash3(shifted / plate_w, course, 904) % 24);
      int32_t light = fractal_noise(x, y, 64, 320, 903) / 2 + tint;
      if (row == 0 || column == 0) light = 150;
      if (row == plate_h - 1 || column == plate_w - 1) light = 0;
      p.at(x, y) = ramp_colour(Ramp::blue, 0, 3, light);
    }
  return p;
}

// The colony under a dark band across the middle, where the game writes what it is loading.
Picture loading_screen() {
  Picture p = colony_backdrop(Ramp::blue);
  constexpr int32_t top = 72, bottom = 126;  // round the two lines at rows 90 and 114
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = 0; x < screen_w; ++x) p.at(x, y) = lighter(p.at(x, y), -5);
  draw_line(p, 0, top, screen_w - 1, top, colour(Ramp::gold, 9));
  draw_line(p, 0, bottom, screen_w - 1, bottom, colour(Ramp::gold, 7));
  return p;
}

Picture ending(const char* line1, const char* line2, Ramp sky) {
  Picture p = colony_backdrop(sky);
  title_text(p, screen_w / 2, 40, line1, Ramp::gold, 3);
  centred(p, 90, line2, colour(Ramp::cream, 15));
  return p;
}

// Seven pictures of a spinning rivet head, the menu cursor.
Picture cursor_frame(int32_t frame) {
  Picture p(16, 16);
  const int32_t width = std::abs(7 - frame * 2) + 1;  // the disc seen edge-on halfway through
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const int32_t dx = (x - 8) * 8 / std::max(1, width), dy = y - 8;
      if (dx * dx + dy * dy > 49) continue;
      p.at(x, y) = colour(Ramp::gold, 14 - (dx + dy + 14) / 3);
    }
  return p;
}

Picture title_bar() {
  Picture p(320, 24);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 320; ++x)
      p.at(x, y) = ramp_colour(Ramp::red, 2, 7, 180 - y * 6 + (fractal_noise(x, y, 8, 64, 905) - 128) / 4);
  bevel(p, 0, 0, 320, 24, 2);
  for (int32_t x = 8; x < 312; x += 16) fill_rect(p, x, 20, x + 8, 22, colour(Ramp::gold, 10));
  return p;
}

Picture small_logo(const char* text, Ramp ramp) {
  Picture p(text_width(text, 2) + 8, 22);
  fill_rect(p, 0, 0, p.width, p.height, colour(Ramp::grey, 2));
  bevel(p, 0, 0, p.width, p.height, 1);
  title_text(p, p.width / 2, 3, text, ramp, 2);
  return p;
}

Picture slider_bar() {
  Picture p(76, 10);
  fill_rect(p, 0, 0, 76, 10, colour(Ramp::grey, 3));
  bevel(p, 0, 0, 76, 10, -1);
  for (int32_t x = 4; x < 72; x += 8) p.at(x, 8) = colour(Ramp::grey, 9);
  return p;
}

Picture slider_knob() {
  Picture p(8, 8);
  fill_rect(p, 0, 0, 8, 8, colour(Ramp::gold, 10));
  bevel(p, 0, 0, 8, 8, 1);
  return p;
}

Picture frame_piece(int32_t w, int32_t h) {
  Picture p(w, h);
  fill_rect(p, 0, 0, w, h, colour(Ramp::steel, 7));
  bevel(p, 0, 0, w, h, 1);
  return p;
}

// The border and console background: riveted dark plating.
Picture plating() {
  Picture p(128, 128);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) p.at(x, y) = ramp_colour(Ramp::steel, 2, 5, fractal_noise(x, y, 32, 128, 907));
  for (int32_t i = 0; i < 4; ++i) bevel(p, 0, i * 32, 128, i * 32 + 32, 1);
  for (int32_t x = 4; x < 128; x += 24) fill_circle(p, x, 4, 1, colour(Ramp::steel, 9));
  return p;
}

// The beacon on the tally board, its glass unlit (`frame` 0) or in one of four lit frames, with its top left
// corner at (x, y): a domed glass in a steel collar on a foot that stands on the board's frame.
void beacon(Picture& p, int32_t x, int32_t y, int32_t frame) {
  fill_rect(p, x + 5, y + 27, x + 20, y + 30, colour(Ramp::steel, 7));
  bevel(p, x + 5, y + 27, x + 20, y + 30, 1);
  fill_circle(p, x + 12, y + 22, 7, colour(Ramp::steel, 6));
  fill_circle(p, x + 12, y + 22, 6, colour(Ramp::grey, 2));
  fill_circle(p, x + 12, y + 22, 5, frame ? colour(Ramp::fire, 10 + frame) : colour(Ramp::red, 3));
  fill_circle(p, x + 10, y + 20, 1, frame ? colour(Ramp::cream, 15) : colour(Ramp::red, 6));
}

// The beacon stands at (199, 31), under the big title lines at rows 14 and 30: its glass sits below the second
// line (to row 45) and its foot on the board's frame (from row 62).
constexpr int32_t beacon_x = 199, beacon_y = 31;

// Bonus screen pieces: a tally board, with a beacon that blinks. The board holds the screen's three groups of
// rows (times from row 68, enemies from 103, secrets from 129, labels from column 10), with a rule between the
// groups.
Picture statistics_board(Ramp ramp) {
  Picture p = dark_backdrop();
  fill_rect(p, 4, 62, 316, 152, colour(Ramp::grey, 2));
  bevel(p, 4, 62, 316, 152, -2);
  for (const int32_t y : {98, 124}) draw_line(p, 10, y, 310, y, colour(ramp, 6));
  beacon(p, beacon_x, beacon_y, 0);
  return p;
}

// A frame of the lit beacon, drawn opaque over the board: the rest of the picture repeats the board under it.
Picture lamp(int32_t frame, const Picture& board) {
  Picture p(24, 30);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) p.at(x, y) = board.at(beacon_x + x, beacon_y + y);
  beacon(p, 0, 0, frame);
  return p;
}

// The first episode's closing scene, seen from the salvage ship's bridge: two viewports over a console.
// The left one looks down on the colony's intake, the right one holds the signal lamp. The scene is drawn
// 50 rows down the screen, so a viewport at screen row 59 starts 9 rows into it.
constexpr int32_t bridge_h = 150;
constexpr int32_t port_w = 64, port_h = 48;
struct Spot {
  int32_t x, y;
};
constexpr Spot left_port{86, 9}, right_port{176, 9};

// The intake seen through the left viewport: the gate in the rock, lit (`lit`), bursting (`burst` 1..4,
// the fire growing then breaking up) or left in ruins (`ruined`).
Picture intake_view(bool lit, int32_t burst, bool ruined) {
  Picture p(port_w, port_h);
  for (int32_t y = 0; y < port_h; ++y)
    for (int32_t x = 0; x < port_w; ++x)
      p.at(x, y) =
          y < 18 ? colour(Ramp::violet, 2 + y / 6) : ramp_colour(Ramp::rust, 2, 6, fractal_noise(x, y, 8, 64, 931));
  const uint8_t gate = ruined ? colour(Ramp::grey, 1) : colour(Ramp::steel, lit ? 9 : 6);
  fill_rect(p, 22, 14, 42, 34, gate);
  if (!ruined) {
    for (int32_t y = 17; y < 34; y += 4) draw_line(p, 23, y, 41, y, colour(Ramp::steel, lit ? 12 : 4));
    if (lit)
      for (int32_t x = 18; x <= 46; x += 7) fill_rect(p, x, 36, x + 2, 38, colour(Ramp::gold, 15));
  } else {
    for (int32_t i = 0; i < 40; ++i) {
      const uint32_t h = hash3(i, 3, 933);
      p.put(22 + static_cast<int32_t>(h % 20), 4 + static_cast<int32_t>(h / 20 % 14), colour(Ramp::grey, 4 + i % 4));
    }
  }
  if (burst > 0) {
    const int32_t r = burst <= 2 ? 6 + burst * 6 : 18;
    for (int32_t y = 0; y < port_h; ++y)
      for (int32_t x = 0; x < port_w; ++x) {
        const int32_t dx = x - 32, dy = (y - 24) * 5 / 4, d2 = dx * dx + dy * dy;
        if (d2 > r * r) continue;
        const int32_t heat = 15 - d2 * 12 / (r * r) - (burst > 2 ? (burst - 2) * 4 : 0);
        if (burst > 2 && hash3(x, y, 935 + burst) % 3 == 0) continue;  // the fire breaking up into smoke
        p.at(x, y) = heat > 3 ? colour(Ramp::fire, heat) : colour(Ramp::grey, 3 + heat);
      }
  }
  bevel(p, 0, 0, port_w, port_h, -2);
  return p;
}

// The signal lamp behind the right viewport: dim, lit, or bright.
Picture signal_view(int32_t light) {
  Picture p(port_w, port_h);
  fill_rect(p, 0, 0, port_w, port_h, colour(Ramp::steel, 2));
  for (int32_t i = 0; i < 3; ++i)
    draw_small_text(p, 6, 6 + i * 8, i == 0 ? "LINK" : i == 1 ? "HOLD" : "HOME", colour(Ramp::teal, 6 + light * 3));
  fill_circle(p, 46, 24, 9, colour(Ramp::grey, 3));
  fill_circle(p, 46, 24, 7, light == 0 ? colour(Ramp::red, 3) : colour(Ramp::fire, 8 + light * 3));
  if (light == 2) fill_circle(p, 44, 22, 2, colour(Ramp::cream, 15));
  bevel(p, 0, 0, port_w, port_h, -2);
  return p;
}

Picture bridge_scene() {
  Picture p(screen_w, bridge_h);
  for (int32_t y = 0; y < bridge_h; ++y)
    for (int32_t x = 0; x < screen_w; ++x)
      p.at(x, y) = ramp_colour(Ramp::steel, 1, 5, fractal_noise(x, y, 32, 320, 937));
  for (int32_t x = 0; x < screen_w; x += 40) bevel(p, x, 0, x + 40, 80, 1);
  for (const Spot at : {left_port, right_port}) bevel(p, at.x - 4, at.y - 4, at.x + port_w + 4, at.y + port_h + 4, 2);
  const Picture intake = intake_view(false, 0, false), signal = signal_view(0);
  for (int32_t y = 0; y < port_h; ++y)
    for (int32_t x = 0; x < port_w; ++x) {
      p.at(left_port.x + x, left_port.y + y) = intake.at(x, y);
      p.at(right_port.x + x, right_port.y + y) = signal.at(x, y);
    }
  // The console: a sloped desk of keys and screens across the bottom.
  for (int32_t y = 84; y < bridge_h; ++y)
    for (int32_t x = 0; x < screen_w; ++x) p.at(x, y) = colour(Ramp::grey, 2 + (y - 84) / 12);
  bevel(p, 0, 84, screen_w, 92, 1);
  for (int32_t x = 16; x < screen_w - 16; x += 12)
    for (int32_t row = 0; row < 3; ++row)
      fill_rect(p, x, 100 + row * 12, x + 8, 106 + row * 12,
                colour(hash3(x, row, 939) % 5 == 0 ? Ramp::gold : Ramp::steel,
                       6 + static_cast<int32_t>(hash3(x, row, 941) % 5)));
  title_text(p, screen_w / 2, 62, "SALVAGE CLEARED", Ramp::gold, 1);
  return p;
}

}  // namespace

void add_screens(TileSet& tiles) {
  Picture logo = colony_backdrop(Ramp::violet);
  title_text(logo, screen_w / 2, 60, "KESSEL", Ramp::steel, 4);
  title_text(logo, screen_w / 2, 100, "WORKS", Ramp::steel, 4);
  centred(logo, 150, "salvage and reclamation since 2291", colour(Ramp::cream, 12));
  tiles[tile::logo_screen] = {logo};
  tiles[tile::title_screen] = {colony_backdrop(Ramp::blue)};
  tiles[tile::title_word_1] = {title_piece("BRAX", Ramp::gold, 4)};
  tiles[tile::title_word_2] = {title_piece("TOVAR", Ramp::gold, 4)};
  tiles[tile::title_word_3] = {title_piece("3D", Ramp::red, 3)};
  tiles[tile::exit_screen] = {ending("THE REACH", "The colony falls quiet again.", Ramp::violet)};
  tiles[tile::loading_screen] = {loading_screen()};
  tiles[tile::dark_backdrop] = {dark_backdrop()};
  tiles[tile::help_page] = {text_page("HOW TO PLAY", {{"W S", "walk forward, back"},
                                                      {"A D", "step left, right"},
                                                      {"Mouse", "turn and aim"},
                                                      {"Left button", "fire"},
                                                      {"Space", "jump"},
                                                      {"C", "crouch"},
                                                      {"E", "open, use, switch"},
                                                      {"Shift", "run"},
                                                      {"1 - 0", "choose a weapon"},
                                                      {"Tab", "map"},
                                                      {"F1", "this help; Esc menu"}})};
  tiles[tile::help_page_2] = {text_page("ITEMS", {{"Enter", "use the chosen item"},
                                                  {"[ ]", "choose an item"},
                                                  {"M", "field surgeon"},
                                                  {"N", "night goggles"},
                                                  {"J", "thruster pack"},
                                                  {"H", "decoy puppet"},
                                                  {"Q", "quick kick"},
                                                  {"F2 F3", "save, load"},
                                                  {"F6 F9", "quick save, load"},
                                                  {"T", "talk to the others"},
                                                  {"F10", "quit"}})};
  tiles[tile::credits_page] = {
      text_page("CREDITS", {{"Design", "the Kessel crew"}, {"Code", "the Kessel crew"}, {"Art", "made by the build"}})};
  tiles[tile::thanks_page] = {text_page("THANKS", {{"Players", "for coming back"}, {"Testers", "for breaking it"}})};
  tiles[tile::story_page] = {
      text_page("THE STORY",
                {{"2291", "Kessel Reach opens"}, {"2298", "the drones go feral"}, {"2299", "Brax Tovar is sent in"}})};
  tiles[tile::ending_still] = {ending("SALVAGED", "The intake is clear. The deep shafts wait.", Ramp::sky)};
  tiles[tile::ending_still_2] = {ending("NOT OVER", "Something bigger stirs below.", Ramp::fire)};
  for (int32_t b = 0; b < 2; ++b) {
    const Picture board = statistics_board(b ? Ramp::red : Ramp::gold);
    tiles[tile::statistics_board + b * 5] = {board};
    for (int32_t f = 1; f <= 4; ++f) tiles[tile::statistics_board + b * 5 + f] = {lamp(f, board)};
  }
  tiles[tile::ending_scene] = {bridge_scene()};
  tiles[tile::ending_right_port] = {signal_view(1)};
  tiles[tile::ending_right_port + 1] = {signal_view(2)};
  tiles[tile::ending_left_port] = {intake_view(true, 0, false)};
  for (int32_t f = 1; f <= 4; ++f) tiles[tile::ending_left_port + f] = {intake_view(false, f, false)};
  tiles[tile::ending_left_port_last] = {intake_view(false, 0, true)};
}

void add_menu_pieces(TileSet& tiles) {
  tiles[tile::menu_title_bar] = {title_bar()};
  tiles[tile::menu_logo] = {small_logo("BRAX", Ramp::gold)};
  tiles[tile::menu_logo_badge] = {small_logo("3D", Ramp::red)};
  for (int32_t f = 0; f < 7; ++f) tiles[tile::text_cursor + f] = {cursor_frame(f)};
  // Only its width counts: a list's cursor stands that far and 4 more before the list's x.
  tiles[tile::menu_cursor_gap] = {Picture(28, 16, colour(Ramp::grey, 0))};
  // The knob travels 64 units from 1 past the slider's x; the bar is drawn 22 past it, so its origin lies
  // 11 left of its middle, and 4 up to meet the knob's middle.
  tiles[tile::slider_bar] = {slider_bar(), animation_word(0, animation::none, 0, -11, -4)};
  tiles[tile::slider_knob] = {slider_knob()};
  tiles[tile::frame_bar] = {frame_piece(4, 160)};  // a bar across the screen once turned a quarter
  // A save slot's bar, drawn centred 6 rows below the top of the slot's title: its origin lies 5 below its
  // middle, so that the bar stands behind the title's five rows.
  tiles[tile::frame_bar_short] = {frame_piece(64, 10), animation_word(0, animation::none, 0, 0, 5)};
  tiles[tile::frame_bar_side] = {frame_piece(4, 96)};
  // Drawn 32 times its size behind the binding lists: 8 rows reach below the longest list.
  Picture pattern(16, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) pattern.at(x, y) = colour(Ramp::blue, (x + y) % 4 == 0 ? 3 : 1);
  tiles[tile::menu_backdrop] = {pattern};
  tiles[tile::backdrop] = {plating()};
  tiles[tile::view_frame_side] = {frame_piece(4, 64)};
  tiles[tile::view_frame_corner] = {frame_piece(4, 4)};
}

}  // namespace starter
