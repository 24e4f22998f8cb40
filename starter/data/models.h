// Figures modelled from a few solids and lit, so that one model gives every view and frame of a sprite.
#pragma once

#include <vector>

#include "starter/builders/art.h"
#include "starter/data/palette.h"

namespace starter {

// Model space: x to the figure's right, y forward (the way it faces), z up; one unit is one pixel.
struct Solid {
  enum Shape { ellipsoid, box } shape;
  float cx, cy, cz;  // centre
  float rx, ry, rz;  // radii or half sizes
  Ramp ramp;
  int32_t brightest = 13;  // the ramp step of a fully lit surface
  float tilt = 0;          // turn about the x axis, in turns (a swinging limb)
};
using Model = std::vector<Solid>;

// The picture of a model seen from the front turned by `view` eighths of a turn (0 faces the viewer,
// 4 shows the back), standing on the bottom row, in a picture of the given size.
Picture render_model(const Model& model, int32_t view, int32_t width, int32_t height);

// Sprites of the actors and pickups.
void add_figures(TileSet& tiles);
// The icons of the items on the status bar and the mini HUD.
void add_hud_icons(TileSet& tiles);

}  // namespace starter
