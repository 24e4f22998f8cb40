// What the parts of the platform layer share in SDL's own terms. Nothing outside the layer includes this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

extern SDL_Surface* display_surface;  // the surface of the current mode; null while video is shut

// A key's release among the events that a mode change throws away: the key goes up all the same.
void events_on_discarded_release(const SDL_KeyboardEvent& event);

// The mouse's share of the event pump.
void events_on_mouse_button(const SDL_MouseButtonEvent& event);
void events_on_motion(const SDL_Event& event);  // mouse motion or joystick-ball motion

// Carries out a full-screen toggle that the pump held back, if there is one; run after a frame is shown and by
// the idle pump.
void run_held_fullscreen_toggle();

// The window system's side of the input grab, one table so that tests can stand in for a screen whose pointer
// another program holds. `window_system_grab` is the driver's own.
struct InputGrabCalls {
  bool (*take)(int tries);  // takes the grab, trying up to `tries` times a moment apart; whether it is held now
  void (*release)();
  bool (*held)();
  bool (*screen_free)();  // whether a full screen could take the pointer now, tried for a moment; nothing is kept
};
extern const InputGrabCalls window_system_grab;
extern InputGrabCalls input_grab_calls;

// Whether the window holds the input grab.
bool input_grabbed();
// The window gained or lost the input focus.
void mouse_on_focus(bool gained);
// Run by the pump after its events: a grab that the game wants but could not take is tried again now and then,
// while the window has the focus.
void mouse_keep_grab();

// The pixels the game draws into for a new surface: the surface's own when its rows are the frame buffer's,
// else a buffer of the driver's, copied to the surface whenever it is shown. `detach_frame_buffer` forgets
// both when the video goes.
uint8_t* attach_frame_buffer(SDL_Surface* surface);
void detach_frame_buffer();

// What the screen shows, its pixels and colours, kept over a change of surface: a new surface of the same size
// shows it again at once, whatever screen of the game stands (one drawn once and waiting for a key among them).
// A surface of another size gets the colours only; its pixels are the game's next frame.
struct ShownScreen {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<SDL_Color> colours;
};
ShownScreen keep_shown_screen();
void show_again(ShownScreen shown);

// The window icon: a 32 by 32 palettized BMP file, colour 0 its transparent white.
const uint8_t* window_icon_bmp();
int window_icon_bmp_size();
