// The event pump: window events become key states, mouse and joystick motion.
#pragma once

#include "base/upward_call.h"

void events_pump();
void events_pump_idle();  // pumps when a window exists, then rests 1 ms

// Fills the table from the window system's key symbols to set-1 codes; part of the driver's start-up.
void events_fill_key_table();

// What happens when the player asks for the full-screen toggle (Alt+Enter). The pump also runs inside the
// drawing loops, where a new surface would pull the frame buffer from under the drawer; so without a request
// installed the toggle waits for the next presentation of a frame. The shell may install its own.
extern upward_call<void()> fullscreen_request;

// What the game finishes before the program ends because the window was closed (a demo being recorded
// is closed properly); the exit itself stays the pump's.
extern upward_call<void()> window_close_handler;
