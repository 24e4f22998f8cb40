// The event pump: window events become key states, mouse and joystick motion.
#pragma once

void events_pump();
void events_pump_idle();  // pumps when a window exists, then rests 1 ms

// Fills the table from the window system's key symbols to set-1 codes; part of the driver's start-up.
void events_fill_key_table();

// What happens when the player asks for the full-screen toggle (Alt+Enter). Without a request installed the
// display toggles at once; the shell installs one that holds the toggle while a frame is being drawn and
// carries it out before the next one.
using FullscreenRequest = void (*)();
void set_fullscreen_request(FullscreenRequest request);
