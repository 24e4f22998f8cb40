// Overlays around and over the view: the frag bar, the view border and the map-checksum list.
#pragma once

#include <cstdint>

void drawfragbar();
void drawviewborder();
void drawmapcrclist();

// The HUD's steps of the frame's pass over the view, in the order the pass runs them. A help page replaces
// everything else, and Escape closes it: false when none is shown. Then the overhead map's seen sectors, the
// camera's frame or the weapon, the overhead map, the status bar and the message lines; the crosshair, unless a
// camera, the map or the settings hide it; and last the viewed player's flash, brightness or splash.
bool draw_help_page();
void draw_view_overlays(int32_t smoothratio);
void draw_crosshair();
void apply_palette_flashes();
// The frame over the view while the player looks through a camera; static while the camera is broken.
void drawcamerascreen(int16_t camera);
void drawpositionreadout(int16_t player);
void drawlockedlist();
