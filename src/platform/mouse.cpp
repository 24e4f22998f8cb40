// The mouse: motion and buttons gathered from the window events until the engine takes them, and the grab.
#include "platform/mouse.h"

#include "engine/render/frame.h"
#include "platform/sdl_state.h"

namespace {

int32_t drv_mouse_dx = 0;
int32_t drv_mouse_dy = 0;
int16_t drv_mouse_buttons = 0;
int16_t drv_mouse_pressed = 0;  // buttons pressed since the last take, released or not
bool grab_wanted = false;       // asked for by a mode change or the player, whether it could be taken or not

constexpr int16_t wheel_bits = mouse_bit::wheel_up | mouse_bit::wheel_down;
constexpr int first_unused_button = 16;
constexpr int ball_units_per_pixel = 100;

// SDL numbers the buttons 1 left, 2 middle, 3 right; the game counts right before middle.
int game_button(int sdl_button) {
  if (sdl_button == SDL_BUTTON_MIDDLE) return SDL_BUTTON_RIGHT;
  if (sdl_button == SDL_BUTTON_RIGHT) return SDL_BUTTON_MIDDLE;
  return sdl_button;
}

// While another window holds the grab the cursor stays in sight, as it does with the grab let go.
void take_grab() {
  grab_wanted = true;
  if (window_grab_free()) {
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    SDL_ShowCursor(SDL_ENABLE);
  }
}

void release_grab() {
  grab_wanted = false;
  SDL_WM_GrabInput(SDL_GRAB_OFF);
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace

bool input_grabbed() { return SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON; }

void events_on_mouse_button(const SDL_MouseButtonEvent& event) {
  if (event.button == 0 || event.button >= first_unused_button) return;
  const int button = game_button(event.button);
  const auto mask = static_cast<int16_t>(1 << (button - 1));
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    drv_mouse_buttons |= mask;
    drv_mouse_pressed |= mask;
  } else if (!(mask & wheel_bits)) {
    // A release clears its bit even when its press was lost (the grab discards queued events).
    drv_mouse_buttons &= static_cast<int16_t>(~mask);
  }
}

void events_on_motion(const SDL_Event& event) {
  if (!display_surface) return;
  if (event.type == SDL_JOYBALLMOTION) {
    drv_mouse_dx = event.jball.xrel / ball_units_per_pixel;
    drv_mouse_dy = event.jball.yrel / ball_units_per_pixel;
  } else if (input_grabbed()) {
    drv_mouse_dx += event.motion.xrel;
    drv_mouse_dy += event.motion.yrel;
  } else {
    // A mouse that is not captured does not turn the view.
    drv_mouse_dx = 0;
    drv_mouse_dy = 0;
  }
}

void mouse_take_motion(int16_t* dx, int16_t* dy) {
  if (dx) *dx = static_cast<int16_t>(drv_mouse_dx * 4);
  if (dy) *dy = static_cast<int16_t>(drv_mouse_dy * 4);
  drv_mouse_dx = 0;
  drv_mouse_dy = 0;
}

// A click that began and ended between two takes shows as held in the first of them.
void mouse_take_buttons(int16_t* buttons) {
  if (buttons) *buttons = static_cast<int16_t>(drv_mouse_buttons | drv_mouse_pressed);
  drv_mouse_pressed = 0;
  drv_mouse_buttons &= static_cast<int16_t>(~wheel_bits);
}

bool mouse_grabbed() { return display_surface != nullptr && input_grabbed(); }

void mouse_toggle_grab() {
  if (!display_surface) return;
  if (input_grabbed())
    release_grab();
  else
    take_grab();
}

void mouse_on_focus_gained() {
  if (display_surface && grab_wanted && !input_grabbed()) take_grab();
}

int32_t mouse_grab() {
  if (!display_surface) return 0;
  take_grab();
  drv_mouse_dx = 0;
  drv_mouse_dy = 0;
  // The releases of buttons held now may be among the events thrown away: none stays held past the grab.
  drv_mouse_buttons = 0;
  drv_mouse_pressed = 0;
  mouseactive = 1;
  SDL_Event discarded;
  while (SDL_PollEvent(&discarded)) {
  }
  return 1;
}
