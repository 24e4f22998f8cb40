// Weapons in the hand are modelled like the figures and seen from behind the shoulder; they are tall
// pictures, because the game centres them near or below the bottom edge of the screen and only their top
// shows. Effects are painted: glowing balls of noise that swell and fade.
#include "starter/data/equipment.h"

#include <algorithm>
#include <cstdlib>

#include "game/content/tiles.h"
#include "starter/data/effects.h"
#include "starter/data/figure_frames.h"
#include "starter/data/models.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

// Solids of the views, in centimetres: x to the right, y forward, z up.
Solid box(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t bright = 12, float shine = 0.3f) {
  return {Solid::box, x, y, z, rx, ry, rz, ramp, bright, 0, shine};
}
Solid rod(Solid::Shape axis, float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t bright = 12,
          float shine = 0.4f) {
  return {axis, x, y, z, rx, ry, rz, ramp, bright, 0, shine};
}
Solid ellipsoid(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t bright = 12,
                float shine = 0.15f) {
  return {Solid::ellipsoid, x, y, z, rx, ry, rz, ramp, bright, 0, shine};
}

void append(Model& m, const Model& more) { m.insert(m.end(), more.begin(), more.end()); }

// Moves and turns a part about its own origin, so that a model can be put together from parts.
Model placed(Model m, float dx, float dy, float dz) {
  for (Solid& s : m) s.cx += dx, s.cy += dy, s.cz += dz;
  return m;
}

constexpr Ramp sleeve = Ramp::olive, glove = Ramp::sand;

// A right hand closed round an upright grip at the origin, seen from behind: the fingers wrap its front, the
// thumb lies along its left side, and the forearm runs back and down out of the view. `left` mirrors it.
Model gripping_hand(bool left = false, float reach = 1) {
  const float side = left ? -1.0f : 1.0f;
  Model m = {
      box(1.9f * side, -0.3f, 0.2f, 0.9f, 2.0f, 3.3f, glove, 11, 0.15f),                    // the back of the hand
      rod(Solid::rod_y, -1.5f * side, 0.6f, 2.9f, 0.75f, 1.9f, 0.75f, glove, 12, 0.15f),    // the thumb
      ellipsoid(0.9f * side, -2.6f, -0.6f, 2.3f, 2.4f, 2.8f, glove, 10),                    // the wrist
      ellipsoid(1.4f * side, -8.0f * reach, -3.2f, 2.9f, 6.5f * reach, 3.1f, sleeve, 11),   // the cuff
      ellipsoid(1.8f * side, -17.0f * reach, -7.0f, 3.6f, 8.0f * reach, 3.8f, sleeve, 10),  // the forearm
  };
  for (int32_t f = 0; f < 4; ++f) {
    const float z = 2.4f - 1.65f * static_cast<float>(f);
    m.push_back(rod(Solid::rod_x, 0.2f * side, 1.7f, z, 1.9f, 0.85f, 0.8f, glove, 12, 0.15f));
    m.push_back(ellipsoid(-1.6f * side, 0.9f, z, 0.8f, 0.9f, 0.78f, glove, 11));  // the finger tips round the grip
  }
  return m;
}

// A hand open and flat, palm down, fingers forward; `curl` bends the fingers down.
Model open_hand(bool left = false, float curl = 0) {
  const float side = left ? -1.0f : 1.0f;
  Model m = {
      box(0, 0, 0, 2.6f, 2.6f, 0.9f, glove, 12, 0.15f),
      rod(Solid::rod_y, -3.0f * side, 0.2f, -0.4f, 0.75f, 2.2f, 0.75f, glove, 12, 0.15f),
      ellipsoid(0.3f * side, -3.2f, -0.3f, 2.5f, 2.4f, 1.8f, glove, 10),
      ellipsoid(0.6f * side, -7.5f, -3.2f, 2.8f, 4.5f, 3.0f, sleeve, 11),
      ellipsoid(0.9f * side, -12.0f, -10.0f, 3.4f, 5.0f, 7.0f, sleeve, 10),
  };
  for (int32_t f = 0; f < 4; ++f) {
    const float x = (-1.8f + 1.25f * static_cast<float>(f)) * side;
    const float length = f == 0 || f == 3 ? 1.6f : 2.0f;
    m.push_back(rod(Solid::rod_y, x, 2.6f + length - curl * 0.6f, -curl, 0.58f, length, 0.6f, glove, 12, 0.15f));
  }
  return m;
}

// A fist, knuckles forward, seen from behind: the rounded back of the hand rises to a ridge of four knuckles,
// the fingers fold down in front of it over the thumb, and the wrist runs back into the cuff.
Model fist(bool left = false) {
  const float side = left ? -1.0f : 1.0f;
  Model m = {
      ellipsoid(0, -0.2f, 0.1f, 2.7f, 2.5f, 1.6f, glove, 10, 0.15f),                       // the back of the hand
      box(0, 0.6f, -0.6f, 2.4f, 1.6f, 1.3f, glove, 9, 0.1f),                               // the palm under it
      rod(Solid::rod_y, -2.5f * side, 1.0f, -0.5f, 0.75f, 1.6f, 0.75f, glove, 12, 0.15f),  // the thumb
      ellipsoid(0.2f * side, -3.0f, -0.4f, 2.3f, 2.4f, 2.1f, glove, 10),                   // the wrist
      ellipsoid(0.5f * side, -7.5f, -3.4f, 2.8f, 4.5f, 3.0f, sleeve, 11),
      ellipsoid(0.8f * side, -12.0f, -10.0f, 3.4f, 5.0f, 7.0f, sleeve, 10),
  };
  for (int32_t f = 0; f < 4; ++f) {
    const float x = (-1.95f + 1.3f * static_cast<float>(f)) * side;
    const float rise = f == 0 || f == 3 ? 0.0f : 0.25f;  // the middle knuckles stand higher
    m.push_back(ellipsoid(x, 1.5f, 0.9f + rise, 0.78f, 1.0f, 0.8f, glove, 12, 0.2f));  // the knuckle
    m.push_back(box(x, 2.45f, 0.0f + rise / 2, 0.58f, 0.55f, 1.2f, glove, 11, 0.1f));  // the folded finger
  }
  return m;
}

// The part of the screen a view can show: the game only ever lowers a weapon from where it rests, or sways it a
// little, so the picture holds what falls within the screen and a margin, and `rise` rows more below it for
// hands that the game brings up from under the edge. The picture is cut down to what was drawn, and its
// offsets put the point that the game names at (cx, cy).
Tile shot(const Model& m, const Pose& pose, int32_t cx, int32_t cy, int32_t rise = 0) {
  constexpr int32_t left = -32, top = -12, right = 352;
  const int32_t bottom = 212 + rise;
  const Picture full = render_view(m, pose, (left + right) / 2, (top + bottom) / 2, right - left, bottom - top);
  int32_t x0 = full.width, y0 = full.height, x1 = 0, y1 = 0;
  for (int32_t y = 0; y < full.height; ++y)
    for (int32_t x = 0; x < full.width; ++x)
      if (full.at(x, y) != transparent)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
  if (x0 >= x1) return {Picture(1, 1)};
  // The offsets are single bytes: where the point lies too far from the middle, the picture grows on that side.
  int32_t ax = cx - left, ay = cy - top;
  const auto reach = [](int32_t anchor, int32_t& from, int32_t& to) {
    while (anchor - (from + to) / 2 > 127) ++to;
    while (anchor - (from + to) / 2 < -128) --from;
  };
  reach(ax, x0, x1);
  reach(ay, y0, y1);
  Picture p(x1 - x0, y1 - y0);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if (full.inside(x + x0, y + y0)) p.at(x, y) = full.at(x + x0, y + y0);
  ax -= x0, ay -= y0;
  return {p, animation_word(0, animation::none, 0, static_cast<int8_t>(ax - p.width / 2),
                            static_cast<int8_t>(ay - p.height / 2))};
}

// The pistol, grip at the origin: a slab-sided slide over a frame, the rivet feed along its right side.
Model pistol(float slide_back = 0, bool flash = false) {
  Model m = {
      box(0, -0.6f, -0.5f, 1.3f, 1.7f, 3.9f, Ramp::grey, 7, 0.2f),                  // the grip
      box(0, 3.0f, 4.0f, 1.4f, 6.4f, 1.1f, Ramp::grey, 10, 0.4f),                   // the frame
      box(0, 3.4f - slide_back, 6.2f, 1.6f, 7.4f, 1.2f, Ramp::steel, 13, 0.7f),     // the slide
      rod(Solid::rod_y, 0, 11.0f, 5.7f, 0.8f, 0.5f, 0.8f, Ramp::grey, 2, 0),        // the muzzle
      rod(Solid::rod_y, 1.9f, 3.5f, 4.6f, 0.6f, 4.2f, 0.6f, Ramp::gold, 13, 0.7f),  // the rivet feed
      box(-0.8f, -3.6f - slide_back, 7.7f, 0.4f, 0.5f, 0.5f, Ramp::grey, 6),        // the rear sight
      box(0.8f, -3.6f - slide_back, 7.7f, 0.4f, 0.5f, 0.5f, Ramp::grey, 6),
      box(0, 10.2f - slide_back, 7.7f, 0.35f, 0.5f, 0.5f, Ramp::red, 14),  // the front sight
      box(0, 2.6f, 2.0f, 0.5f, 1.6f, 0.35f, Ramp::grey, 8),                // the trigger guard
      box(0, -4.4f, 6.0f, 0.6f, 0.7f, 1.1f, Ramp::grey, 9, 0.5f),          // the hammer
  };
  for (int32_t i = 0; i < 3; ++i)  // grooves on the slide
    m.push_back(box(0, -2.6f + 0.9f * static_cast<float>(i) - slide_back, 6.2f, 1.65f, 0.2f, 1.0f, Ramp::grey, 7));
  if (flash) {
    append(m, {glowing_ball(0, 14.5f, 5.8f, 2.8f, 3.5f, 2.8f, Ramp::fire, 13),
               glowing_ball(0, 12.8f, 5.8f, 1.4f, 1.8f, 1.4f, Ramp::cream, 15),
               glowing_ball(-2.4f, 13.0f, 5.8f, 1.6f, 1.0f, 0.7f), glowing_ball(2.4f, 13.0f, 5.8f, 1.6f, 1.0f, 0.7f)});
  }
  return m;
}

Model in_right_hand(Model gun) {
  append(gun, gripping_hand());
  return gun;
}

// The scattergun, right hand on the stock's grip: a long barrel over its magazine tube and a wooden pump
// that the left hand works.
Model scattergun(float pump = 0, bool flash = false, bool hands = true) {
  Model m = {
      box(0, 4.0f, 2.8f, 1.8f, 5.0f, 2.0f, Ramp::grey, 9, 0.5f),                    // the receiver
      box(0, -5.0f, 0.8f, 1.5f, 4.5f, 2.0f, Ramp::sand, 11, 0.25f),                 // the stock
      rod(Solid::rod_y, 0, 24.0f, 3.6f, 1.0f, 16.0f, 1.0f, Ramp::steel, 12, 0.7f),  // the barrel
      rod(Solid::rod_y, 0, 21.0f, 1.6f, 0.9f, 13.0f, 0.9f, Ramp::grey, 10, 0.5f),   // the magazine tube
      rod(Solid::rod_y, 0, 40.05f, 3.6f, 0.65f, 0.1f, 0.65f, Ramp::grey, 1, 0),     // the bore
      ellipsoid(0, 39.4f, 4.7f, 0.4f, 0.4f, 0.45f, Ramp::gold, 14, 0.6f),           // the bead sight
      box(1.85f, 4.5f, 3.2f, 0.1f, 2.0f, 0.8f, Ramp::grey, 3),                      // the ejection port
  };
  const float at = 22.0f - pump;
  m.push_back(rod(Solid::rod_y, 0, at, 1.5f, 1.7f, 4.5f, 1.6f, Ramp::sand, 12, 0.3f));
  for (int32_t i = 0; i < 4; ++i)
    m.push_back(rod(Solid::rod_y, 0, at - 3 + 2 * static_cast<float>(i), 1.5f, 1.75f, 0.25f, 1.65f, Ramp::rust, 8));
  // The left hand under the pump: palm beneath, fingers up its right side, the arm off to the lower left.
  if (hands) {
    append(m, {ellipsoid(0, at, -0.4f, 2.0f, 2.8f, 1.3f, glove, 11),
               rod(Solid::rod_y, 1.7f, at + 0.4f, 1.9f, 0.7f, 2.4f, 0.7f, glove, 12, 0.15f),
               rod(Solid::rod_y, 1.5f, at + 0.4f, 0.4f, 0.7f, 2.5f, 0.7f, glove, 11, 0.15f),
               rod(Solid::rod_y, -1.8f, at + 0.8f, 1.7f, 0.6f, 1.8f, 0.6f, glove, 12, 0.15f),
               ellipsoid(-2.5f, at - 5.5f, -2.6f, 2.6f, 5.0f, 2.6f, sleeve, 11),
               ellipsoid(-5.0f, at - 15.0f, -6.0f, 3.4f, 8.0f, 3.6f, sleeve, 10)});
    append(m, placed(gripping_hand(), 0, -1.5f, -0.5f));
  }
  if (flash) {
    append(m, {glowing_ball(0, 44.0f, 3.6f, 4.5f, 5.0f, 4.0f, Ramp::fire, 13),
               glowing_ball(0, 41.5f, 3.6f, 2.2f, 2.5f, 2.0f, Ramp::cream, 15),
               glowing_ball(-3.5f, 42.0f, 3.6f, 2.5f, 1.2f, 1.0f), glowing_ball(3.5f, 42.0f, 3.6f, 2.5f, 1.2f, 1.0f)});
  }
  return m;
}

// The nailer: a heavy box of a gun with a carrying handle, a strip of nails feeding its side and four barrels
// that turn as it fires. `turn` is a sixteenth of a turn of the barrels a step.
Model nailer(int32_t turn, bool barrels_only = false, bool hands = true) {
  Model m;
  if (!barrels_only) {
    m = {
        box(0, 3.5f, 3.0f, 2.6f, 7.0f, 2.6f, Ramp::gold, 12, 0.35f),  // the body
        box(0, 3.0f, 6.4f, 0.6f, 4.5f, 0.5f, Ramp::grey, 9, 0.4f),    // the handle
        box(0, -0.5f, 5.3f, 0.6f, 0.5f, 1.0f, Ramp::grey, 9),
        box(0, 6.5f, 5.3f, 0.6f, 0.5f, 1.0f, Ramp::grey, 9),
        box(2.9f, 3.0f, 2.0f, 0.4f, 5.0f, 1.6f, Ramp::grey, 6),       // the nail strip
        box(0, -1.0f, -0.6f, 1.2f, 1.6f, 3.6f, Ramp::grey, 7, 0.2f),  // the grip
        box(-2.65f, 4.0f, 3.0f, 0.1f, 4.0f, 0.3f, Ramp::red, 13),     // a warning band
    };
    for (int32_t i = 0; i < 8; ++i)
      m.push_back(
          rod(Solid::rod_z, 3.4f, -1.0f + 1.1f * static_cast<float>(i), 2.0f, 0.3f, 0.3f, 1.4f, Ramp::gold, 14, 0.7f));
    if (hands) append(m, gripping_hand());
  }
  m.push_back(rod(Solid::rod_y, 0, 12.0f, 3.0f, 2.1f, 1.6f, 2.1f, Ramp::grey, 10, 0.5f));
  for (int32_t b = 0; b < 4; ++b) {
    const float a = static_cast<float>(b) / 4 + static_cast<float>(turn) / 16;
    const float x = 1.2f * turn_cosine(a), z = 3.0f + 1.2f * turn_sine(a);
    m.push_back(rod(Solid::rod_y, x, 17.0f, z, 0.7f, 4.0f, 0.7f, Ramp::steel, 13, 0.7f));
    m.push_back(rod(Solid::rod_y, x, 21.05f, z, 0.4f, 0.1f, 0.4f, Ramp::grey, 1, 0));
  }
  m.push_back(rod(Solid::rod_y, 0, 19.5f, 3.0f, 2.0f, 0.5f, 2.0f, Ramp::grey, 9, 0.5f));
  return m;
}

// The howler: a rocket tube on the shoulder, its grip below, a sight box on its left and a rocket's nose in
// its mouth. `loaded` hides the nose once it has gone.
Model howler(bool loaded, float smoke = 0, bool flash = false, bool hands = true) {
  Model m = {
      rod(Solid::rod_y, 0, 14.0f, 0, 4.2f, 22.0f, 4.2f, Ramp::olive, 12, 0.3f),      // the tube
      rod(Solid::rod_y, 0, 36.1f, 0, 3.3f, 0.2f, 3.3f, Ramp::grey, 1, 0),            // its mouth
      rod(Solid::rod_y, 0, 35.0f, 0, 4.6f, 1.2f, 4.6f, Ramp::grey, 9, 0.5f),         // the muzzle ring
      rod(Solid::rod_y, 0, -6.0f, 0, 4.7f, 1.5f, 4.7f, Ramp::grey, 8, 0.5f),         // the breech ring
      rod(Solid::rod_y, 0, 12.0f, 0, 4.4f, 0.6f, 4.4f, Ramp::red, 12),               // a band
      box(-4.6f, 8.0f, 2.5f, 1.0f, 3.0f, 1.6f, Ramp::grey, 9, 0.5f),                 // the sight box
      rod(Solid::rod_y, -4.6f, 11.1f, 2.8f, 0.8f, 0.1f, 0.8f, Ramp::sky, 14, 0.8f),  // its lens
      box(0, 5.0f, -4.8f, 1.2f, 1.5f, 1.0f, Ramp::grey, 8),
  };
  if (loaded) m.push_back(ellipsoid(0, 35.4f, 0, 2.6f, 2.2f, 2.6f, Ramp::red, 13, 0.6f));
  if (hands) append(m, placed(gripping_hand(), 0, 4.5f, -8.5f));
  m.push_back(box(0, 4.3f, -8.3f, 1.2f, 1.5f, 3.4f, Ramp::grey, 7));  // the grip, under the hand
  if (flash)
    append(m, {glowing_ball(0, 40.0f, 0, 6.0f, 5.0f, 6.0f, Ramp::fire, 13),
               glowing_ball(0, 38.0f, 0, 3.0f, 2.5f, 3.0f, Ramp::cream, 15)});
  if (smoke > 0)
    append(m,
           {ellipsoid(-1.0f, 42.0f + 4 * smoke, 1.0f + 2 * smoke, 4.0f + 2 * smoke, 4.0f, 3.5f + 2 * smoke, Ramp::grey,
                      12, 0),
            ellipsoid(2.0f, 39.0f + 3 * smoke, 3.0f + 3 * smoke, 3.0f + smoke, 3.0f, 3.0f + smoke, Ramp::grey, 13, 0)});
  return m;
}

// A bomb: a squat drum with a steel cap and a lamp.
Model bomb() {
  return {rod(Solid::rod_z, 0, 0, 0, 2.6f, 2.6f, 2.0f, Ramp::red, 12, 0.4f),
          rod(Solid::rod_z, 0, 0, 2.3f, 2.0f, 2.0f, 0.5f, Ramp::steel, 12, 0.6f),
          rod(Solid::rod_z, 0, 0, -2.2f, 2.7f, 2.7f, 0.3f, Ramp::grey, 9, 0.4f),
          glowing_ball(0, 0, 3.1f, 0.6f, 0.6f, 0.5f, Ramp::gold, 15)};
}

// The shard cannon: a broad body with a crystal in its chamber, seen through slots in its top, and three
// fins round the emitter. `body` gives the two forms their colours.
Model shard_cannon(Ramp body, bool bright, bool hands = true) {
  Model m = {
      box(0, 4.0f, 3.5f, 3.0f, 8.0f, 2.8f, body, 12, 0.4f),
      rod(Solid::rod_y, 0, 13.5f, 3.5f, 2.0f, 2.0f, 2.0f, Ramp::grey, 10, 0.6f),
      rod(Solid::rod_y, 0, 15.7f, 3.5f, 1.3f, 0.3f, 1.3f, Ramp::sky, bright ? 15 : 12, 0.8f),
      box(0, -1.0f, -0.6f, 1.2f, 1.6f, 3.6f, Ramp::grey, 7, 0.2f),
  };
  for (int32_t i = 0; i < 3; ++i) {
    const float x = -1.8f + 1.8f * static_cast<float>(i);
    m.push_back(box(x, 3.0f, 6.35f, 0.45f, 4.0f, 0.1f, Ramp::grey, 2));
    Solid crystal = glowing_ball(x, 3.0f, 6.25f, 0.35f, 3.6f, 0.15f, Ramp::sky, bright ? 15 : 12);
    m.push_back(crystal);
  }
  append(m, {box(0, 14.0f, 6.2f, 0.3f, 2.0f, 1.2f, Ramp::grey, 9, 0.5f),
             box(-2.7f, 14.0f, 1.8f, 1.2f, 2.0f, 0.3f, Ramp::grey, 9, 0.5f),
             box(2.7f, 14.0f, 1.8f, 1.2f, 2.0f, 0.3f, Ramp::grey, 9, 0.5f)});
  if (hands) append(m, gripping_hand());
  return m;
}

// A hand-held rocket pistol of the pair: a short fat tube over a grip.
Model twin_howler(bool flash, bool hands = true) {
  Model m = {
      rod(Solid::rod_y, 0, 5.0f, 4.2f, 2.3f, 8.0f, 2.3f, Ramp::sky, 11, 0.5f),
      rod(Solid::rod_y, 0, 13.1f, 4.2f, 1.7f, 0.2f, 1.7f, Ramp::grey, 1, 0),
      rod(Solid::rod_y, 0, 12.0f, 4.2f, 2.6f, 1.0f, 2.6f, Ramp::grey, 9, 0.5f),
      rod(Solid::rod_y, 0, -2.6f, 4.2f, 2.5f, 0.8f, 2.5f, Ramp::grey, 8, 0.5f),
      box(0, 1.0f, 7.0f, 0.5f, 1.2f, 0.6f, Ramp::red, 13),
      box(0, -0.6f, -0.5f, 1.3f, 1.7f, 3.9f, Ramp::grey, 7, 0.2f),
  };
  if (hands) append(m, gripping_hand());
  if (flash)
    append(m, {glowing_ball(0, 16.5f, 4.2f, 3.5f, 3.5f, 3.5f, Ramp::fire, 13),
               glowing_ball(0, 14.5f, 4.2f, 1.8f, 1.6f, 1.8f, Ramp::cream, 15)});
  return m;
}

// The arc lance: a coil-wound body with two prongs forward, and the arc between them while it fires.
Model arc_lance(int32_t arc, bool firing, bool hands = true) {
  Model m = {
      box(0, 2.0f, 3.0f, 2.0f, 6.0f, 2.2f, Ramp::teal, 11, 0.4f),
      box(0, -1.0f, -0.6f, 1.2f, 1.6f, 3.6f, Ramp::grey, 7, 0.2f),
      box(-1.3f, 13.0f, 3.4f, 0.45f, 5.5f, 0.45f, Ramp::steel, 13, 0.7f),
      box(1.3f, 13.0f, 3.4f, 0.45f, 5.5f, 0.45f, Ramp::steel, 13, 0.7f),
  };
  for (int32_t i = 0; i < 4; ++i)
    m.push_back(
        rod(Solid::rod_y, 0, 7.0f + 1.2f * static_cast<float>(i), 3.2f, 2.3f, 0.45f, 2.3f, Ramp::gold, 13, 0.7f));
  if (firing) {
    for (int32_t i = 0; i < 5; ++i) {
      const float wobble = static_cast<float>((i * 7 + arc * 3) % 5 - 2) * 0.35f;
      m.push_back(glowing_ball(-1.3f + 0.65f * static_cast<float>(i), 18.2f, 3.4f + wobble, 0.45f, 0.35f, 0.35f,
                               Ramp::sky, 15));
    }
    m.push_back(glowing_ball(0, 18.4f, 3.4f, 2.2f, 0.8f, 1.2f + 0.3f * static_cast<float>(arc), Ramp::blue, 13));
  }
  if (hands) append(m, gripping_hand());
  return m;
}

// The detonator in the left hand: a box with an aerial and a red push.
Model detonator(int32_t press) {
  Model m = {
      box(0, 1.0f, 1.8f, 2.0f, 3.0f, 1.0f, Ramp::grey, 10, 0.5f),
      rod(Solid::rod_z, 1.2f, 3.0f, 5.0f, 0.25f, 0.25f, 3.0f, Ramp::steel, 13, 0.7f),
      rod(Solid::rod_z, 0, 0.5f, 2.9f - 0.2f * static_cast<float>(press), 0.9f, 0.9f, 0.4f, Ramp::red, 13, 0.5f),
  };
  if (press == 2) m.push_back(glowing_ball(1.2f, 3.0f, 8.2f, 0.6f, 0.6f, 0.6f, Ramp::red, 15));
  append(m, placed(open_hand(true, 0.6f), 0, -1.0f, 0));
  m.push_back(
      rod(Solid::rod_y, -0.3f, 0.3f, 3.3f - 0.5f * static_cast<float>(press), 0.7f, 1.6f, 0.7f, glove, 12, 0.15f));
  return m;
}

// A boot seen from above as it kicks: sole, toe cap and laces, and the leg of the suit running back from
// the heel and down out of the view.
Model boot() {
  Model m = {
      box(0, 4.0f, -1.0f, 4.0f, 9.0f, 1.2f, Ramp::grey, 5),
      box(0, 0.5f, 2.2f, 3.6f, 6.5f, 2.6f, Ramp::rust, 10, 0.3f),
      ellipsoid(0, 9.5f, 1.6f, 3.7f, 3.4f, 2.5f, Ramp::steel, 12, 0.6f),
      rod(Solid::rod_y, 0, -7.0f, 3.5f, 4.2f, 3.5f, 4.0f, Ramp::rust, 9, 0.2f),
      rod(Solid::rod_y, 0, -16.0f, 3.5f, 4.8f, 6.0f, 4.8f, sleeve, 10),
      rod(Solid::rod_y, 0, -10.5f, 3.5f, 5.0f, 0.6f, 5.0f, sleeve, 8),
  };
  for (int32_t i = 0; i < 3; ++i)
    m.push_back(box(0, 1.0f + 2.0f * static_cast<float>(i), 5.0f - 0.3f * static_cast<float>(i), 2.4f, 0.3f, 0.25f,
                    Ramp::sand, 13));
  return m;
}

// A key card held between thumb and fingers.
Model card_in_hand() {
  Model m = {box(0, 4.5f, 0.8f, 2.7f, 1.8f, 0.12f, Ramp::blue, 14, 0.8f),
             box(0, 4.5f, 0.95f, 2.0f, 0.4f, 0.05f, Ramp::grey, 4)};
  append(m, open_hand(false, 0.4f));
  return m;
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

// A posed model's picture on a tile, cut as `shot` cuts it.
void put(TileSet& tiles, int32_t tile, const Model& m, const Pose& pose, int32_t cx, int32_t cy, int32_t rise = 0) {
  tiles[tile] = shot(m, pose, cx, cy, rise);
}

// The leg kicking up into the view, and at the top of its swing.
void add_kick_views(TileSet& tiles) {
  put(tiles, tile::kicking_leg, boot(), {.x = 8, .y = 34, .z = -19, .yaw = 0.03f, .pitch = 0.07f}, 221, 170);
  put(tiles, tile::kicking_leg_raised, boot(), {.x = 3, .y = 38, .z = -12, .yaw = 0, .pitch = 0.1f}, 161, 134);
}

// The pistol: at rest, firing with its slide back, kicking up; then the reload: lowered and turned,
// its grip open, the left hand bringing a fresh feed and slapping it home.
void add_pistol_views(TileSet& tiles) {
  const Pose pistol_pose{.x = 7.5f, .y = 28, .z = -11, .yaw = 0.035f, .pitch = -0.025f, .roll = -0.02f};
  put(tiles, tile::pistol_held, in_right_hand(pistol()), pistol_pose, 184, 164);
  put(tiles, tile::pistol_held + 1, in_right_hand(pistol(1.5f, true)), pistol_pose, 184, 164);
  put(tiles, tile::pistol_held + 2, in_right_hand(pistol(0.8f)),
      {.x = 7.5f, .y = 27, .z = -10, .yaw = 0.035f, .pitch = 0.015f, .roll = -0.02f}, 181, 164);
  put(tiles, tile::pistol_lowered, in_right_hand(pistol()),
      {.x = 8, .y = 26, .z = -14, .yaw = 0.03f, .pitch = -0.055f, .roll = -0.06f}, 194, 150);
  put(tiles, tile::pistol_open, in_right_hand(pistol()),
      {.x = 7, .y = 26, .z = -11, .yaw = 0.05f, .pitch = 0.025f, .roll = -0.12f}, 224, 140, 12);
  Model feed = {rod(Solid::rod_z, 0, 2.2f, 3.2f, 0.9f, 0.9f, 3.0f, Ramp::gold, 14, 0.7f),
                rod(Solid::rod_z, 0, 2.2f, 6.3f, 0.6f, 0.6f, 0.3f, Ramp::steel, 13, 0.7f)};
  append(feed, placed(gripping_hand(true), 0, 0, 0));
  put(tiles, tile::pistol_feed, feed, {.x = 3, .y = 27, .z = -19, .yaw = -0.045f, .pitch = -0.015f}, 162, 198, 80);
  put(tiles, tile::pistol_feed + 1, feed, {.x = 3.5f, .y = 27, .z = -16, .yaw = -0.04f, .pitch = 0.01f}, 162, 198,
      80);  // lifted to the grip
  put(tiles, tile::reloading_hand, open_hand(true, 0.5f), {.x = 3, .y = 27, .z = -13, .yaw = -0.035f, .pitch = 0.015f},
      184, 155);
}

// The scattergun: at rest, its flash, the kick, and the pump worked back and forward.
void add_scattergun_views(TileSet& tiles) {
  const Pose scatter{.x = 8, .y = 21, .z = -14, .yaw = 0.025f, .pitch = -0.015f};
  put(tiles, tile::scattergun_held, scattergun(), scatter, 139, 122);
  Model flash_only = scattergun(0, true);
  flash_only.erase(flash_only.begin(), flash_only.end() - 4);
  put(tiles, tile::scattergun_flash, flash_only, scatter, 161, 121);
  put(tiles, tile::scattergun_kick, scattergun(), {.x = 8, .y = 19, .z = -13, .yaw = 0.025f, .pitch = 0.015f}, 151,
      140);
  put(tiles, tile::scattergun_pump, scattergun(3),
      {.x = 9, .y = 21, .z = -14, .yaw = 0.035f, .pitch = -0.01f, .roll = -0.02f}, 191, 130);
  put(tiles, tile::scattergun_pump + 1, scattergun(6),
      {.x = 10, .y = 21, .z = -14, .yaw = 0.045f, .pitch = -0.005f, .roll = -0.04f}, 227, 116);
  Model ejecting = scattergun(6);
  ejecting.push_back(rod(Solid::rod_x, 4.0f, 5.0f, 5.0f, 1.2f, 0.6f, 0.6f, Ramp::red, 13, 0.5f));  // a spent shell
  put(tiles, tile::scattergun_pump + 2, ejecting,
      {.x = 10, .y = 21, .z = -14, .yaw = 0.05f, .pitch = -0.005f, .roll = -0.05f}, 233, 116);
}

// The nailer: its body, then the whole gun with the barrels a step further round each frame.
void add_nailer_views(TileSet& tiles) {
  const Pose nail{.x = 8, .y = 23, .z = -13, .yaw = 0.02f, .pitch = -0.02f};
  put(tiles, tile::nailer_body, nailer(0), nail, 169, 180);
  for (int32_t f = 0; f < 4; ++f) put(tiles, tile::nailer_barrels + f, nailer(f), nail, 179, 153);
  tiles[tile::nailer_flash] = {burst(40, 1, 4, Ramp::fire, 3103)};
  tiles[tile::nailer_flash + 1] = {burst(40, 2, 4, Ramp::fire, 3105)};
}

// The howler: loaded, firing, smoking, and loaded again as it settles.
void add_howler_views(TileSet& tiles) {
  const Pose tube{.x = 10, .y = 21, .z = -8, .yaw = 0.015f, .pitch = -0.005f};
  put(tiles, tile::howler_held, howler(true), tube, 165, 96);
  put(tiles, tile::howler_held + 1, howler(false, 0, true), {.x = 10, .y = 19, .z = -8, .yaw = 0.015f, .pitch = 0.01f},
      165, 96);
  put(tiles, tile::howler_held + 2, howler(false, 1), {.x = 10, .y = 20, .z = -8, .yaw = 0.015f, .pitch = 0.005f}, 165,
      96);
  put(tiles, tile::howler_held + 3, howler(true, 2), tube, 165, 96);
}

// A bomb held, drawn back to throw, and the empty hand after.
void add_bomb_views(TileSet& tiles) {
  Model held = placed(bomb(), 0, 3.2f, 2.2f);
  append(held, gripping_hand());
  put(tiles, tile::bomb_held, held, {.x = 7, .y = 25, .z = -12, .yaw = 0.02f, .pitch = -0.015f}, 191, 180);
  put(tiles, tile::bomb_held + 1, held, {.x = 9, .y = 22, .z = -7, .yaw = 0.03f, .pitch = 0.045f}, 191, 170);
  put(tiles, tile::bomb_held + 2, open_hand(false, 0), {.x = 6, .y = 29, .z = -9, .yaw = 0.01f, .pitch = -0.055f}, 191,
      170);
}

// The shard cannon, in its two forms, and the glow of its emitter at rest and firing.
void add_shard_cannon_views(TileSet& tiles) {
  const Pose shard{.x = 9, .y = 25, .z = -12, .yaw = 0.02f, .pitch = -0.02f};
  const Pose shard_kick{.x = 9, .y = 24, .z = -11.5f, .yaw = 0.02f, .pitch = -0.005f};
  put(tiles, tile::shard_cannon_held, shard_cannon(Ramp::teal, false), shard, 217, 178);
  put(tiles, tile::shard_cannon_held + 1, shard_cannon(Ramp::teal, true), shard_kick, 217, 178);
  put(tiles, tile::shard_spread_held, shard_cannon(Ramp::violet, false), shard, 217, 178);
  put(tiles, tile::shard_spread_held + 1, shard_cannon(Ramp::violet, true), shard_kick, 217, 178);
  put(tiles, tile::shard_cannon_glow, {glowing_ball(0, 16.5f, 3.5f, 2.4f, 1.0f, 2.4f, Ramp::sky, 13)}, shard, 213, 178);
  for (int32_t f = 0; f < 4; ++f) {
    const float r = 2.5f + static_cast<float>(f % 2) * 1.2f + static_cast<float>(f) * 0.4f;
    put(tiles, tile::shard_cannon_flare + f,
        {glowing_ball(0, 17.0f + r, 3.5f, r, r, r, Ramp::sky, 13),
         glowing_ball(0, 16.5f, 3.5f, r / 2, r / 2, r / 2, Ramp::cream, 15)},
        shard_kick, 213, 178);
  }
}

// The twin howlers, one in each hand (the game mirrors the picture for the left one).
void add_twin_howlers_views(TileSet& tiles) {
  const Pose twin{.x = 12, .y = 32, .z = -13, .yaw = 0.03f, .pitch = -0.025f};
  put(tiles, tile::twin_howler_held, twin_howler(false), twin, 269, 158);
  put(tiles, tile::twin_howler_held + 1, twin_howler(true),
      {.x = 12, .y = 31, .z = -12.5f, .yaw = 0.03f, .pitch = -0.005f}, 269, 158);
}

// The left hand (mirrored for the right) holding a wall mine, pressing it on, drawing back.
void add_wall_mine_views(TileSet& tiles) {
  put(tiles, tile::wall_mine_hand, open_hand(true, 0.8f),
      {.x = -4.5f, .y = 21, .z = -9, .yaw = 0.01f, .pitch = 0.02f, .roll = -0.18f}, 139, 179);
  put(tiles, tile::wall_mine_hand + 1, open_hand(true, 0.2f),
      {.x = -4.0f, .y = 24, .z = -8, .yaw = 0.01f, .pitch = 0.05f, .roll = -0.2f}, 139, 179);
  put(tiles, tile::wall_mine_hand + 2, open_hand(true, 0.6f),
      {.x = -5.0f, .y = 19, .z = -11, .yaw = 0, .pitch = -0.02f, .roll = -0.12f}, 139, 179);
}

// The arc lance at rest, pushed back while it fires, and the arc leaping between its prongs.
void add_arc_lance_views(TileSet& tiles) {
  const Pose lance{.x = 9, .y = 20, .z = -9, .yaw = -0.01f, .pitch = 0.015f};
  const Pose lance_kick{.x = 9, .y = 19, .z = -9, .yaw = -0.01f, .pitch = 0.025f};
  put(tiles, tile::arc_lance_held, arc_lance(0, false), lance, 211, 181);
  put(tiles, tile::arc_lance_firing, arc_lance(0, false), lance_kick, 211, 197);
  for (int32_t f = 0; f < 3; ++f) put(tiles, tile::arc_lance_arc + f, arc_lance(f, true), lance_kick, 211, 171);
}

// The detonator: held, thumb on the push, pushed.
void add_detonator_views(TileSet& tiles) {
  for (int32_t f = 0; f < 3; ++f)
    put(tiles, tile::detonator_held + f, detonator(f),
        {.x = -7, .y = 20, .z = -9, .yaw = 0, .pitch = 0.03f, .roll = 0.04f}, 102, 178);
}

// Hands of the overlays: the punch (and the small hands of a shrunken player), cracking the knuckles, the
// tip of the hat and the key card.
void add_hands_views(TileSet& tiles) {
  put(tiles, tile::fist, fist(), {.x = 6, .y = 16, .z = -6, .yaw = -0.01f, .pitch = 0.03f}, 200, 190, 60);
  for (int32_t f = 0; f < 4; ++f) {
    const float push = static_cast<float>(f) * 0.7f, turn = static_cast<float>(f) * 0.02f;
    Model both = placed(fist(true), -2.8f, 0, 0);
    append(both, placed(fist(false), 2.8f, 0, 0));
    put(tiles, tile::cracking_knuckles + f, both, {.x = 0, .y = 30 + push, .z = -13, .pitch = 0.03f + turn}, 160, 180);
  }
  put(tiles, tile::tipping_hat, open_hand(false, 0.3f),
      {.x = 2, .y = 20, .z = -14, .yaw = -0.02f, .pitch = 0.1f, .roll = 0.05f}, 170, 240, 60);
  put(tiles, tile::tipping_hat + 1, open_hand(false, 0.9f),
      {.x = 2, .y = 20, .z = -13, .yaw = -0.02f, .pitch = 0.16f, .roll = 0.05f}, 170, 240, 60);
  put(tiles, tile::card_hand, card_in_hand(), {.x = 1.2f, .y = 20, .z = -18.5f, .yaw = 0, .pitch = 0.04f}, 170, 266,
      112);
}

// Over the view: slime on the visor, the diving mask, and the crosshair.
void add_view_marks_views(TileSet& tiles) {
  tiles[tile::visor_splat] = {
      burst(24, 1, 4, Ramp::olive, static_cast<uint32_t>(tile::visor_splat))};  // a splat of slime on the visor
  tiles[tile::scuba_mask] = {mask_half()};
  // The crosshair: four ticks round an open centre.
  Picture cross(15, 15);
  for (int32_t i = 0; i < 5; ++i) {
    cross.at(7, i) = cross.at(7, 14 - i) = cross.at(i, 7) = cross.at(14 - i, 7) = colour(Ramp::green, 14);
  }
  tiles[tile::crosshair] = {cross};
}

}  // namespace

// Each picture is cut round the point of the screen where the game puts its centre when the weapon is at
// rest, so that a model shows where it is posed; the game's own offsets between the frames of a weapon are
// allowed for by posing each frame where it should be seen.
void add_weapon_views(TileSet& tiles) {
  add_kick_views(tiles);
  add_pistol_views(tiles);
  add_scattergun_views(tiles);
  add_nailer_views(tiles);
  add_howler_views(tiles);
  add_bomb_views(tiles);
  add_shard_cannon_views(tiles);
  add_twin_howlers_views(tiles);
  add_wall_mine_views(tiles);
  add_arc_lance_views(tiles);
  add_detonator_views(tiles);
  add_hands_views(tiles);
  add_view_marks_views(tiles);
}

namespace {

// A weapon lying about: its model without the hand, seen from the side and scaled to fill the picture, its
// lowest point on the bottom row.
Picture lying(Model m, int32_t w, int32_t h) {
  float y0 = 1e9f, y1 = -1e9f, z0 = 1e9f, z1 = -1e9f, x0 = 1e9f, x1 = -1e9f;
  for (const Solid& s : m) {
    x0 = std::min(x0, s.cx - s.rx), x1 = std::max(x1, s.cx + s.rx);
    y0 = std::min(y0, s.cy - s.ry), y1 = std::max(y1, s.cy + s.ry);
    z0 = std::min(z0, s.cz - s.rz), z1 = std::max(z1, s.cz + s.rz);
  }
  const float k = std::min((static_cast<float>(w) - 2) / (y1 - y0), (static_cast<float>(h) - 1.5f) / (z1 - z0));
  for (Solid& s : m) {
    s.cx = (s.cx - (x0 + x1) / 2) * k, s.cy = (s.cy - (y0 + y1) / 2) * k, s.cz = (s.cz - z0) * k + 0.5f;
    s.rx *= k, s.ry *= k, s.rz *= k;
  }
  return render_model(m, 2, w, h);
}

}  // namespace

void add_weapon_pickups(TileSet& tiles) {
  tiles[tile::pistol_pickup] = {lying(pistol(), 24, 16)};
  tiles[tile::nailer_pickup] = {lying(nailer(0, false, false), 32, 16)};
  tiles[tile::howler_pickup] = {lying(howler(true, 0, false, false), 40, 18)};
  tiles[tile::arc_lance_pickup] = {lying(arc_lance(0, false, false), 36, 18)};
  tiles[tile::shard_cannon_pickup] = {lying(shard_cannon(Ramp::teal, false, false), 36, 18)};
  tiles[tile::thrown_bomb] = {lying(bomb(), 14, 16)};
  tiles[tile::scattergun_pickup] = {lying(scattergun(0, false, false), 40, 16)};
  tiles[tile::twin_howler_pickup] = {lying(twin_howler(false, false), 32, 18)};
}

namespace {

// Effects that play their pictures once: bursts and splats, and the smoke a blast leaves.
void add_bursts(TileSet& tiles) {
  struct Run {
    int32_t first, count, size;
    Ramp ramp;
  };
  const Run runs[] = {{tile::sparkle, 4, 24, Ramp::sky},      {tile::shard_splash, 4, 24, Ramp::teal},
                      {tile::explosion, 16, 64, Ramp::fire},  {tile::small_explosion_ring, 4, 40, Ramp::fire},
                      {tile::smoke, 4, 20, Ramp::grey},       {tile::teleport_flare, 1, 40, Ramp::violet},
                      {tile::spit, 4, 16, Ramp::green},       {tile::arc_bolt, 1, 14, Ramp::sky},
                      {tile::shard_burst, 4, 20, Ramp::teal}, {tile::splash, 5, 16, Ramp::sky}};
  for (const Run& run : runs)
    for (int32_t f = 0; f < run.count; ++f)
      tiles[run.first + f] = {burst(run.size, f, run.count, run.ramp, static_cast<uint32_t>(run.first))};
  // Spit that has stopped fades by its shade, which steps it through sixteen more pictures of a thinning splat.
  constexpr int32_t spit_faded = tile::spit + 4;
  for (int32_t f = 0; f < 16; ++f)
    tiles[spit_faded + f] = {fading(burst(16, 3, 4, Ramp::green, static_cast<uint32_t>(tile::spit)), f + 1, 17,
                                    static_cast<uint32_t>(spit_faded))};
  // A blast's last pictures: the fire gone to a drifting cloud of smoke.
  constexpr int32_t smoke_cloud = tile::explosion + 16;
  for (int32_t f = 0; f < 5; ++f)
    tiles[smoke_cloud + f] = {fading(burst(64, 9, 16, Ramp::grey, static_cast<uint32_t>(smoke_cloud + f)), f + 1, 7,
                                     static_cast<uint32_t>(smoke_cloud))};
}

// Shots drawn as they fly or lie in wait.
void add_shots(TileSet& tiles) {
  // Rockets: a body with a flame, seen from seven sides over half a turn.
  const Model rocket = {{Solid::box, 0, 0, 6, 2.5f, 9, 2.5f, Ramp::olive, 13},
                        {Solid::ellipsoid, 0, 9, 6, 2.5f, 3, 2.5f, Ramp::red, 13},
                        {Solid::ellipsoid, 0, -11, 6, 2, 4, 2, Ramp::fire, 15}};
  for (int32_t v = 0; v < seven_views; ++v) tiles[tile::rocket + v] = {render_model_twelfths(rocket, v, 24, 12)};
  tiles[tile::wall_mine] = {render_model(
      {{Solid::box, 0, 0, 3, 5, 2, 3, Ramp::olive, 12}, {Solid::ellipsoid, 0, 2, 4, 1.5f, 1, 1.5f, Ramp::red, 15}}, 0,
      12, 8)};
  Picture beam(4, 2, colour(Ramp::red, 14));
  tiles[tile::tripwire_beam] = {beam};
}

// What lies about after a fight: holes, casings, pools, footprints, scrap and the pieces of bodies.
void add_debris(TileSet& tiles) {
  tiles[tile::bullet_hole] = {chunk(Ramp::grey, 4, 9)};
  tiles[tile::pistol_casing] = {chunk(Ramp::gold, 3, 10)};
  tiles[tile::pistol_casing + 1] = {chunk(Ramp::gold, 3, 12)};  // the casing tumbling, its other side up
  tiles[tile::pellet_casing] = {chunk(Ramp::red, 4, 11)};
  tiles[tile::blood_pool] = {chunk(Ramp::red, 24, 12)};
  for (int32_t i = 0; i < 4; ++i) tiles[tile::footprints[i]] = {footprint(i % 2 == 0, i / 2)};
  for (int32_t i = 0; i < 25; ++i)
    tiles[tile::body_pieces[0] + i] = {
        chunk(i < 12 ? Ramp::steel : Ramp::grey, 8 + i % 4 * 2, static_cast<uint32_t>(tile::body_pieces[0] + i))};
  for (int32_t i = 0; i < 8; ++i)
    tiles[tile::gibs + i] = {chunk(Ramp::red, 8 + i % 3 * 3, static_cast<uint32_t>(tile::gibs + i))};
  for (int32_t i = 0; i < 3; ++i)
    tiles[tile::glass_shard + i] = {chunk(Ramp::sky, 6 + i * 2, static_cast<uint32_t>(tile::glass_shard + i))};
  // Scrap: shards of glass, then bent metal, then splinters of wood.
  for (int32_t i = 0; i < 30; ++i) {
    const Ramp ramp = i < 10 ? Ramp::sky : i < 18 ? Ramp::steel : Ramp::sand;
    tiles[tile::scrap + i] = {chunk(ramp, 5 + i % 4, static_cast<uint32_t>(tile::scrap + i))};
  }
  // What is left of a body, by whom it was: Brax's, a scrapper's, a husk's.
  for (int32_t i = 0; i < 24; ++i)
    tiles[tile::torso + i] = {
        chunk(i < 8 ? Ramp::olive : Ramp::flesh, 6 + i % 4 * 2, static_cast<uint32_t>(tile::torso + i))};
  for (int32_t i = 0; i < 12; ++i)
    tiles[tile::trooper_pieces[0] + i] = {
        chunk(i < 4 ? Ramp::steel : Ramp::rust, 6 + i % 4 * 2, static_cast<uint32_t>(tile::trooper_pieces[0] + i))};
  for (int32_t i = 0; i < 12; ++i)
    tiles[tile::crawler_pieces[0] + i] = {
        chunk(i < 4 ? Ramp::green : Ramp::teal, 6 + i % 4 * 2, static_cast<uint32_t>(tile::crawler_pieces[0] + i))};
}

}  // namespace

void add_effects(TileSet& tiles) {
  add_bursts(tiles);
  add_event_effects(tiles);
  add_shots(tiles);
  add_debris(tiles);
}

void add_frag_bar(TileSet& tiles) {
  Picture frags(320, 8);
  fill_rect(frags, 0, 0, 320, 8, colour(Ramp::steel, 4));
  for (int32_t x = 0; x < 320; x += 80) bevel(frags, x, 0, x + 80, 8, 1);
  tiles[tile::frag_bar] = {frags};
}

}  // namespace starter
