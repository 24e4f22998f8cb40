// Overlays around and over the view: the frag bar, the view border and the map-checksum list.
#pragma once

void drawfragbar();
void drawviewborder();
void drawmapcrclist();
