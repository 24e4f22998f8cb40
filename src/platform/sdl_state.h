// What the parts of the platform layer share in SDL's own terms. Nothing outside the layer includes this.
#pragma once

#include <SDL.h>

extern SDL_Surface* display_surface;  // the surface of the current mode; null while video is shut

// The mouse's share of the event pump.
void events_on_mouse_button(const SDL_MouseButtonEvent& event);
void events_on_motion(const SDL_Event& event);  // mouse motion or joystick-ball motion

// Carries out a full-screen toggle that the pump held back, if there is one; run after a frame is shown.
void run_held_fullscreen_toggle();

// Whether SDL holds the input grab.
bool input_grabbed();
// Takes the window system's pointer grab for the window, trying for a moment: false while another client holds
// it. Where SDL's grab never waits, true without taking anything.
bool window_grab_free();
// Whether the pointer is free for a full screen to take, tried for a moment before a mode opens; nothing is kept.
bool screen_grab_free();
// The window gained the input focus: a grab that could not be taken before is tried again.
void mouse_on_focus_gained();

// The pixels the game draws into for a new surface: the surface's own when its rows are the frame buffer's,
// else a buffer of the driver's, copied to the surface whenever it is shown. `detach_frame_buffer` forgets
// both when the video goes.
uint8_t* attach_frame_buffer(SDL_Surface* surface);
void detach_frame_buffer();

// The window icon: a 32 by 32 palettized BMP file, colour 0 its transparent white.
const uint8_t* window_icon_bmp();
int window_icon_bmp_size();
