// Overlays around and over the view: the frag bar, the view border and the map-checksum list.
#pragma once

#include <cstdint>

void drawfragbar();
void drawviewborder();
void drawmapcrclist();

// Everything drawn over the view: status bar, HUD, messages, menus and the console.
void drawoverlays(int32_t smoothratio);
// The frame over the view while the player looks through a camera; static while the camera is broken.
void drawcamerascreen(int16_t camera);
void drawpositionreadout(int16_t player);
void drawlockedlist();
