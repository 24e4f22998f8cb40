// Figures modelled from a few solids and lit, so that one model gives every view and frame of a sprite.
#pragma once

#include <vector>

#include "starter/builders/art.h"
#include "starter/data/palette.h"

namespace starter {

// Model space: x to the figure's right, y forward (the way it faces), z up; one unit is one pixel.
struct Solid {
  // Rods are cylinders whose axis runs along x, y or z.
  enum Shape { ellipsoid, box, rod_x, rod_y, rod_z } shape;
  float cx, cy, cz;  // centre
  float rx, ry, rz;  // radii or half sizes
  Ramp ramp;
  int32_t brightest = 13;  // the ramp step of a fully lit surface
  float tilt = 0;          // turn about the x axis, in turns (a swinging limb)
  float shine = 0.2f;      // strength of the highlight: about 0.1 for cloth and skin, 0.6 for polished metal
  bool glow = false;       // lit from within: flames, lamps and sparks take no shading
};
using Model = std::vector<Solid>;

// The plain solids the figures and props are made of: a lit ellipsoid, and a box that `tilt` turns about x.
Solid ball(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t brightest = 13);
Solid block(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t brightest = 13, float tilt = 0);
// A ball lit from within: a flame, a lamp or a spark.
Solid glowing_ball(float x, float y, float z, float rx, float ry, float rz, Ramp ramp = Ramp::fire,
                   int32_t brightest = 14);

// Where a model stands in front of an eye that looks along +y with z up: turned by `yaw` (about z, positive
// to the left), `pitch` (about x, positive raising the front) and `roll` (about y, positive dropping the right
// side), all in turns, and moved to `at`.
struct Pose {
  float x = 0, y = 0, z = 0;
  float yaw = 0, pitch = 0, roll = 0;
};

// Sine and cosine of a fraction of a turn from the rounded table that the renderer uses.
float turn_sine(float turns);
float turn_cosine(float turns);

// A model seen in perspective by an eye at the centre of a 320 by 200 screen (160 pixels from the eye to the
// screen), cropped to a picture of the given size whose centre lies at screen point (cx, cy).
Picture render_view(const Model& model, const Pose& pose, int32_t cx, int32_t cy, int32_t width, int32_t height);

// The picture of a model seen from the front turned by `view` eighths of a turn (0 faces the viewer,
// 4 shows the back), standing on the bottom row, in a picture of the given size.
Picture render_model(const Model& model, int32_t view, int32_t width, int32_t height);
// The same in twelfths of a turn, for the sprites drawn from seven views over half a turn and mirrored.
Picture render_model_twelfths(const Model& model, int32_t view, int32_t width, int32_t height);

// Sprites of the actors and pickups.
void add_figures(TileSet& tiles);
// The icons of the items on the status bar and the mini HUD.
void add_hud_icons(TileSet& tiles);

}  // namespace starter
