// The event pump: window events become key states, mouse and joystick motion.
#pragma once

#include "base/upward_call.h"

// Alt+Enter is one of the keys the pump handles itself. The pump also runs inside the drawing loops, where a new
// surface would pull the frame buffer from under the drawer; so the full-screen toggle waits for the next frame
// shown, or for the next idle pump, which only waits outside the drawing. Every press counts.
void events_pump();
// Pumps when a window exists and carries out a full-screen toggle that waits, then rests 1 ms.
void events_pump_idle();

// Fills the table from the window system's key symbols to set-1 codes; part of the driver's start-up.
void events_fill_key_table();

// What the game finishes before the program ends because the window was closed (a demo being recorded
// is closed properly); the exit itself stays the pump's.
extern upward_call<void()> window_close_handler;
