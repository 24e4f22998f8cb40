// The films are built frame by frame from the pictures of the screens; only small parts move, so that
// the frame deltas, and the files, stay small.
#include "starter/data/films.h"

#include <algorithm>
#include <string>

#include "starter/builders/anm.h"
#include "starter/data/models.h"
#include "starter/data/paint.h"
#include "starter/data/screens.h"

namespace starter {
namespace {

std::array<uint8_t, 768> film_palette() {
  std::array<uint8_t, 768> out{};
  const Palette& base = base_palette();
  for (size_t c = 0; c < 256; ++c) {
    const Rgb rgb = c == 255 ? Rgb{0, 0, 0} : base[c];
    out[c * 3] = static_cast<uint8_t>(rgb.r << 2 | rgb.r >> 4);
    out[c * 3 + 1] = static_cast<uint8_t>(rgb.g << 2 | rgb.g >> 4);
    out[c * 3 + 2] = static_cast<uint8_t>(rgb.b << 2 | rgb.b >> 4);
  }
  return out;
}

void stamp(Picture& onto, const Picture& sprite, int32_t x, int32_t y) {
  for (int32_t sy = 0; sy < sprite.height; ++sy)
    for (int32_t sx = 0; sx < sprite.width; ++sx)
      if (sprite.at(sx, sy) != transparent) onto.put(x + sx, y + sy, sprite.at(sx, sy));
}

// Text that appears a character at a time, line by line, over a still picture.
std::vector<Picture> typed(const Picture& background, const std::vector<std::string>& lines, int32_t frames) {
  size_t total = 0;
  for (const auto& line : lines) total += line.size();
  std::vector<Picture> out;
  for (int32_t f = 0; f < frames; ++f) {
    Picture p = background;
    size_t shown = total * static_cast<size_t>(f + 1) / static_cast<size_t>(std::max(1, frames - 4));
    int32_t y = 70;
    for (const auto& line : lines) {
      const std::string part = line.substr(0, std::min(shown, line.size()));
      shown -= part.size();
      // A shadow under the letters keeps them clear where they cross the planet or a lit window.
      const int32_t x = (320 - text_width(line.c_str())) / 2;
      draw_text(p, x + 1, y + 1, part.c_str(), colour(Ramp::grey, 0));
      draw_text(p, x, y, part.c_str(), colour(Ramp::cream, 15));
      y += 12;
    }
    out.push_back(p);
  }
  return out;
}

// A shuttle crossing the picture from left to right, with a caption for the last frames.
std::vector<Picture> flyby(const Picture& background, int32_t frames, const char* caption) {
  const Model shuttle = {{Solid::box, 0, 0, 10, 14, 6, 5, Ramp::steel, 13},
                         {Solid::ellipsoid, 0, 14, 12, 8, 5, 4, Ramp::sky, 15},
                         {Solid::box, 0, -6, 16, 4, 4, 6, Ramp::grey, 11},
                         {Solid::ellipsoid, 0, -16, 10, 5, 3, 3, Ramp::fire, 15}};
  const Picture ship = render_model(shuttle, 2, 48, 28);
  std::vector<Picture> out;
  for (int32_t f = 0; f < frames; ++f) {
    Picture p = background;
    stamp(p, ship, -48 + (320 + 48) * f / frames, 120 - f * 60 / frames);
    if (f > frames * 2 / 3) title_text(p, 160, 24, caption, Ramp::gold, 2);
    out.push_back(p);
  }
  return out;
}

// A world growing out of the dark as the ship comes close.
std::vector<Picture> approach(int32_t frames, const char* caption) {
  Picture stars(320, 200, colour(Ramp::blue, 0));
  for (int32_t i = 0; i < 150; ++i) {
    const uint32_t h = hash3(i, 5, 1201);
    stars.at(static_cast<int32_t>(h % 320), static_cast<int32_t>(h / 320 % 200)) =
        colour(Ramp::grey, 8 + static_cast<int32_t>(h >> 29));
  }
  std::vector<Picture> out;
  for (int32_t f = 0; f < frames; ++f) {
    Picture p = stars;
    const int32_t r = 8 + 70 * f / frames;
    for (int32_t y = 100 - r; y <= 100 + r; ++y)
      for (int32_t x = 160 - r; x <= 160 + r; ++x) {
        // Round on the screen: a 320 x 200 picture is shown at 4:3, its pixels 6/5 as tall as wide.
        const int32_t dx = x - 160, dy = y - 100, tall = dy * 6 / 5;
        if (dx * dx + tall * tall > r * r) continue;
        const int32_t light = 255 - (dx + dy + r) * 128 / std::max(1, r);
        p.put(x, y, ramp_colour(Ramp::teal, 1, 11, light));
      }
    if (f > frames * 3 / 4) title_text(p, 160, 180, caption, Ramp::cream, 1);
    out.push_back(p);
  }
  return out;
}

// A word whose letters light one after another.
std::vector<Picture> lettering(Ramp sky, const char* word, int32_t frames) {
  const Picture background = colony_backdrop(sky);
  std::vector<Picture> out;
  const std::string text = word;
  for (int32_t f = 0; f < frames; ++f) {
    Picture p = background;
    const size_t shown =
        std::min(text.size(), text.size() * static_cast<size_t>(f + 1) / static_cast<size_t>(std::max(1, frames - 6)));
    std::string lit = text.substr(0, shown);
    const int32_t left = 160 - text_width(word, 4) / 2;
    Picture part(320, 200);
    title_text(part, left + text_width(lit.c_str(), 4) / 2, 80, lit.c_str(), Ramp::gold, 4);
    stamp(p, part, 0, 0);
    out.push_back(p);
  }
  return out;
}

}  // namespace

std::vector<ArchiveEntry> film_files() {
  const auto palette = film_palette();
  auto file = [&](const char* name, const std::vector<Picture>& frames) {
    return ArchiveEntry{name, anm_file(frames, palette)};
  };
  const Picture dusk = colony_backdrop(Ramp::violet), night = colony_backdrop(Ramp::blue);
  return {
      file("logo.anm", lettering(Ramp::violet, "KESSEL", 20)),
      file("cineov2.anm", flyby(night, 125, "DOWN THE SHAFTS")),
      file("cineov3.anm", approach(159, "THE HOLLOW CROWN LIES AHEAD")),
      file("VLNLOGO.ANM", lettering(Ramp::fire, "CROWN", 30)),
      file("VAZIVIVA.ANM", lettering(Ramp::blue, "FOUGHT", 24)),
      file("vol41a.anm", typed(dusk, {"The last light of Kessel Reach", "burns in the pit below."}, 27)),
      file("vol42a.anm", typed(dusk, {"Brax Tovar takes the long drop", "with one rivet pistol."}, 35)),
      file("vol43a.anm", typed(dusk, {"Down."}, 11)),
      file("vol4e1.anm", flyby(dusk, 36, "LIGHTS OUT")),
      file("vol4e2.anm", typed(night, {"The colossus is scrap.", "The Reach is quiet."}, 51)),
      file("vol4e3.anm", typed(night, {"Salvage rights:", "granted to Brax Tovar."}, 51)),
  };
}

}  // namespace starter
