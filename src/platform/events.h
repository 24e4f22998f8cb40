// The event pump: window events become key states, mouse and joystick motion.
#pragma once

void events_pump();
void events_pump_idle();  // pumps when a window exists, then rests 1 ms

// What happens when the player asks for the full-screen toggle (Alt+Enter): the shell holds the request while a
// frame is being drawn and carries it out before the next one.
using FullscreenRequest = void (*)();
void set_fullscreen_request(FullscreenRequest request);
